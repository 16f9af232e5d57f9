/*
 * The student manager tool: a fixed menu on the left and a stack of pages on the right, all
 * redrawn by one refresh that sets the subtitle, the menu entries, the roster action pills and the
 * current page, then emits refreshed. It keeps its own working copy of the roster lines, taken
 * from the first inputs only. Every edit (add, rename, remove, gender, text mode, import) goes
 * through save, which renumbers the lines and passes them out through the setStudents callback. A
 * pending text edit must be applied before leaving the roster, and a refused text blocks the move.
 * After close, answers from file dialogs or the worker read go through stillOpen, and the records
 * page is made by a callback and dropped whenever the menu leaves it or the lock flag changes.
 */
#include "features/tools/student_manager.h"

#include "core/data/roster_import.h"
#include "core/logic/calendar/time.h"
#include "core/logic/homework/passes.h"
#include "core/print/class_sheets.h"
#include "core/store/atomic_file.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "features/common/bottom_message.h"
#include "features/common/rounded_panel.h"
#include "features/common/screen_services.h"
#include "features/common/worker_answer.h"
#include "features/tools/student_child_page.h"
#include "features/tools/student_coupons_page.h"
#include "features/tools/student_homework_page.h"
#include "features/tools/student_manager_parts.h"
#include "features/tools/student_roster_page.h"
#include "features/tools/tool_shell.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace student_manager_detail {

// Plain pixel sizes; the Px values are passed through scaledPx with the theme before use.
// kMenuWidth is both the list's fixed width and each entry's size-hint width.
constexpr int kMenuWidth = 250;
constexpr int kMenuGap = 24;
constexpr int kActionGap = 6;
constexpr qreal kMenuLabelPx = 19;
constexpr qreal kMenuHintPx = 13.5;
constexpr qreal kMenuLockPx = 17;
constexpr qreal kMenuRadius = 14;
constexpr qreal kJoinedNamePx = 19;
constexpr qreal kJoinedDayPx = 16;

// One menu entry's fixed data: its key names the entry widget ("student-menu-" + key), and hint is
// the default second line that StudentMenuList::show may replace.
struct MenuInfo {
    StudentManager::Menu menu;
    QString key;
    QString label;
    QString hint;
};

// The order must match the Menu enum's values: infoOf and StudentMenuList::show both index this
// list and the entry list by static_cast of a Menu.
const QList<MenuInfo>& menus() {
    using M = StudentManager::Menu;
    static const QList<MenuInfo> all{
        {M::roster, u"roster"_s, u"명단"_s, u"쿠폰 주기 · 이름 고치기"_s},
        {M::homework, u"homework"_s, u"숙제 확인"_s, u"누가 냈는지 · 낸 사람에게 한 장씩"_s},
        {M::coupons, u"coupons"_s, u"개인 쿠폰"_s, u"종류 만들기 · 쓰는 곳 · 내역"_s},
        {M::joined, u"joined"_s, u"학기 중에 온 아이"_s, u"전학 온 날"_s},
        {M::records, u"records"_s, u"행동 기록"_s, u"칭찬 · 다툼 · 훈계 — 잠금"_s},
    };
    return all;
}

const MenuInfo& infoOf(StudentManager::Menu menu) {
    return menus().at(static_cast<qsizetype>(menu));
}

// The lines as stored: position, a space, the name and the gender word; lines without a name go.
QStringList renumbered(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) {
        const QString name = studentName(line);
        if (name.isEmpty())
            continue;
        out.append(rosterLine(out.size() + 1, name, genderOfLine(line)));
    }
    return out;
}

} // namespace student_manager_detail

using namespace student_manager_detail;

// One entry of the menu on the left: its label (with the lock on the records entry) over a one-line hint.
class StudentMenuEntry final : public QAbstractButton {
public:
    // The fixed vertical policy keeps each entry at its size hint, so the stretch at the end of
    // the list's column takes the spare height.
    explicit StudentMenuEntry(const MenuInfo& info, QWidget* parent) : QAbstractButton(parent), m_info(info) {
        repaintOnThemeChange(this);
        setObjectName(u"student-menu-"_s + info.key);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // A nullopt lock means no icon, true shows the open lock and false the closed one. When
    // nothing has changed it returns before update(), so a full refresh does not repaint every
    // entry.
    void show(bool current, const QString& second, std::optional<bool> lock) {
        const LockMark mark = !lock ? LockMark::none : *lock ? LockMark::open : LockMark::closed;
        if (current == m_current && second == m_second && mark == m_lock)
            return;
        m_current = current;
        m_second = second;
        m_lock = mark;
        update();
    }
    [[nodiscard]] QString second() const { return m_second; }

    // Height is one label line, one hint line and 20 scaled px of padding: 10 above, as paintEvent
    // uses, and 10 below.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal h = QFontMetricsF(theme.textFont(scaledPx(kMenuLabelPx, theme))).height() +
                        QFontMetricsF(theme.textFont(scaledPx(kMenuHintPx, theme))).height() + scaledPx(20, theme);
        return {kMenuWidth, qCeil(h)};
    }

protected:
    // The current entry gets a soft-accent rounded background and an ink label. Other entries have
    // no background and a muted label.
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.palette.softAccent);
            painter.drawRoundedRect(QRectF(rect()), kMenuRadius, kMenuRadius);
        }
        const qreal pad = scaledPx(14, theme);
        const QFont labelFont = theme.textFont(scaledPx(kMenuLabelPx, theme));
        const QFont hintFont = theme.textFont(scaledPx(kMenuHintPx, theme));
        const QFontMetricsF labelMetrics(labelFont);
        const qreal top = scaledPx(10, theme);
        painter.setFont(labelFont);
        painter.setPen(m_current ? theme.palette.ink : theme.palette.mutedInk);
        const QRectF labelBox(pad, top, width() - 2 * pad, labelMetrics.height());
        painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter, m_info.label);
        if (m_lock != LockMark::none) {
            const qreal side = scaledPx(kMenuLockPx, theme);
            // The lock sits 6 scaled px after the label's measured width and is centred on the
            // label line. It is drawn in the label's pen colour, so it follows the current/muted
            // tone.
            const qreal x = pad + labelMetrics.horizontalAdvance(m_info.label) + scaledPx(6, theme);
            paintIcon(painter, QRectF(x, top + (labelMetrics.height() - side) / 2, side, side),
                      m_lock == LockMark::open ? u"lock-open"_s : u"lock"_s, painter.pen().color());
        }
        painter.setFont(hintFont);
        painter.setPen(theme.palette.mutedInk);
        const QFontMetricsF hintMetrics(hintFont);
        const qreal width = this->width() - 2 * pad;
        // The hint is elided on the right so it fits within the padded width; the counts put in
        // front of it by the list can make it long.
        painter.drawText(QRectF(pad, top + labelMetrics.height(), width, hintMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, hintMetrics.elidedText(m_second, Qt::ElideRight, width));
    }

private:
    MenuInfo m_info;
    bool m_current = false;
    QString m_second;
    enum class LockMark { none, closed, open };
    LockMark m_lock = LockMark::none; // open or closed, on the records entry only
};

// A fixed-width column with one entry per menu, in menus() order, ending in a stretch. A click
// calls pick with that entry's Menu.
class StudentMenuList final : public QWidget {
public:
    explicit StudentMenuList(const std::function<void(StudentManager::Menu)>& pick, QWidget* parent) : QWidget(parent) {
        setFixedWidth(kMenuWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        for (const MenuInfo& info : menus()) {
            auto* entry = new StudentMenuEntry(info, this);
            // pick and the menu value are captured by copy, so the lambda does not depend on the
            // loop variable or the constructor's argument.
            QObject::connect(entry, &QAbstractButton::clicked, this, [pick, menu = info.menu] { pick(menu); });
            m_entries.append(entry);
            column->addWidget(entry);
        }
        column->addStretch(1);
    }

    // Works out each entry's second line. Roster puts the name count in front of its hint, for
    // example "25명 · …". Coupons shows the number of kinds. Records changes its text only while
    // unlocked. Only the records entry gets a lock state.
    void show(StudentManager::Menu current, bool unlocked, qsizetype names, qsizetype kinds) {
        for (const MenuInfo& info : menus()) {
            QString second = info.hint;
            if (info.menu == StudentManager::Menu::roster)
                second = QString::number(names) + u"명 · "_s + info.hint;
            else if (info.menu == StudentManager::Menu::coupons)
                second = QString::number(kinds) + u"가지 · 쓰는 곳 · 내역"_s;
            else if (info.menu == StudentManager::Menu::records && unlocked)
                second = u"열려 있어요 — 닫으면 잠깁니다"_s;
            const std::optional<bool> lock =
                info.menu == StudentManager::Menu::records ? std::optional(unlocked) : std::nullopt;
            // Indexing by the enum value relies on m_entries having been filled in menus() order.
            m_entries.at(static_cast<qsizetype>(info.menu))->show(info.menu == current, second, lock);
        }
    }

private:
    QList<StudentMenuEntry*> m_entries;
};

// The menu list and the pages are created without a parent. Adding them to the body's layout and
// to the stack reparents them to this widget.
StudentManager::StudentManager(Callbacks callbacks, QWidget* parent, Timers& timers)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_shell(new ToolShell(u"학생 관리"_s, this)),
      m_menuList(new StudentMenuList([this](Menu menu) { pickMenu(menu); }, nullptr)), m_pages(new QStackedWidget),
      m_roster(new StudentRosterPage(*this)), m_coupons(new StudentCouponsPage(*this)), m_joined(new QWidget),
      m_homeworkPage(new StudentHomeworkPage(*this)), m_childPage(new StudentChildPage(*this)),
      m_recordsHost(new QWidget), m_message(new BottomMessage(this, timers)) {
    setObjectName(u"student-manager"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_shell);
    m_shell->setCloseLabel(u"닫기"_s);
    connect(m_shell, &ToolShell::closeRequested, this, &StudentManager::close);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kMenuGap);
    row->addWidget(m_menuList);
    row->addWidget(m_pages, 1);
    m_shell->setBody(body);

    m_joined->setObjectName(u"student-joined-page"_s);
    auto* joinedColumn = new QVBoxLayout(m_joined);
    joinedColumn->setContentsMargins(0, 0, 0, 0);
    auto* joinedList = new QWidget;
    auto* joinedRows = new QVBoxLayout(joinedList);
    joinedRows->setContentsMargins(0, 0, 0, 0);
    joinedRows->setSpacing(8);
    joinedRows->addStretch(1);
    // The joined page is a scroll area around a column that ends in a stretch. refreshJoined finds
    // this scroll area later and inserts its rows above that stretch.
    joinedColumn->addWidget(plainScrollArea(joinedList));

    m_recordsHost->setObjectName(u"student-records-host"_s);
    auto* recordsColumn = new QVBoxLayout(m_recordsHost);
    recordsColumn->setContentsMargins(0, 0, 0, 0);

    // The order in the stack does not matter: refreshBody selects the page by widget, not by
    // index.
    for (QWidget* page :
         {static_cast<QWidget*>(m_roster), static_cast<QWidget*>(m_childPage), static_cast<QWidget*>(m_homeworkPage),
          static_cast<QWidget*>(m_coupons), m_joined, m_recordsHost})
        m_pages->addWidget(page);
    refresh();
}

StudentManager::~StudentManager() = default;

// After the first call, equal inputs do nothing. Later student lists in the inputs never overwrite
// m_lines, because edits here are pushed out through setStudents. Pass kinds are rebuilt only on
// the first call or when the term, kinds or term uses differ.
void StudentManager::setInputs(const Inputs& inputs) {
    if (m_hasInputs && inputs == m_in)
        return;
    const bool kindsChanged = !m_hasInputs || inputs.passTerm != m_in.passTerm || inputs.passKinds != m_in.passKinds ||
                              inputs.passTermUses != m_in.passTermUses;
    if (!m_hasInputs)
        m_lines = inputs.students; // the working copy, made once
    m_in = inputs;
    m_hasInputs = true;
    if (kindsChanged)
        m_kinds = allPassKinds(m_in.passTerm, m_in.passKinds, m_in.passTermUses);
    refresh();
}

// Does what close does but without onClose: a pending text is applied, even if refused, and later
// answers see the tool as closed.
void StudentManager::finishBeforeRemoval() {
    if (m_textMode) {
        applyText();
        m_textMode = false;
        m_roster->setTextMode(false);
    }
    m_closed = true;
}

// Guards against a stale index after the list shrank. For example, selected 5 with only 4 lines
// gives nullopt.
std::optional<qsizetype> StudentManager::selectedIndex() const {
    if (m_selected && *m_selected < m_lines.size())
        return m_selected;
    return std::nullopt;
}

// Returns the kind whose id equals m_givingId, else the first kind, else a built-in homework pass.
// The built-in is static, so the returned reference outlives the call.
const PassKind& StudentManager::giving() const {
    static const PassKind builtIn{
        kHomeworkPassId.toString(), kDefaultPassTerm.toString(), {kHomeworkPassId.toString()}};
    for (const PassKind& kind : m_kinds) {
        if (kind.id == m_givingId)
            return kind;
    }
    return m_kinds.isEmpty() ? builtIn : m_kinds.first();
}

// The shell's subtitle for the current menu. The roster has three cases: text mode, one child
// open, and the tag list naming the kind that ＋ gives.
QString StudentManager::hint() const {
    switch (m_menu) {
    case Menu::roster:
        if (m_textMode)
            return u"한 줄에 한 명씩. \"3 파하가 여\"처럼 적으면 성별까지 함께 들어갑니다"_s;
        if (selectedIndex())
            return u"쿠폰은 여기서도 주고 거둡니다. 숙제·칭찬은 보기만 합니다"_s;
        return u"딱지를 누르면 그 아이 한 사람이 펼쳐집니다. ＋ 로 "_s + giving().name +
               u"을 그 자리에서 한 장 줍니다"_s;
    case Menu::homework:
        return u"숙제를 누르면 누가 냈는지 펼쳐집니다"_s;
    case Menu::coupons:
        return u"숙제 면제권 말고도 쿠폰을 만들 수 있어요. 만들 때 어디에 쓸지 눌러 고릅니다"_s;
    case Menu::joined:
        return u"전학 온 날보다 먼저 만든 숙제·제출에는 대상으로 안 잡힙니다"_s;
    case Menu::records:
        return m_unlocked ? u"열려 있어요 — 학생 관리를 닫으면 다시 잠깁니다"_s : u"아이들의 기록이라 잠겨 있습니다"_s;
    }
    return {};
}

QString StudentManager::message() const {
    return m_message->text();
}

QTextEdit* StudentManager::textEditor() const {
    return m_textMode ? m_roster->textEditor() : nullptr;
}

// If the text editor holds a refused text, the menu stays put so the text can be fixed. Otherwise
// text mode ends, any open child closes and renaming stops.
void StudentManager::pickMenu(Menu menu) {
    if (m_textMode && !applyText())
        return;
    m_textMode = false;
    m_roster->setTextMode(false);
    leaveMenuFor(menu);
    m_selected.reset();
    m_renaming = false;
    refresh();
}

void StudentManager::leaveMenuFor(Menu menu) {
    // The records start afresh each time their entry is shown again.
    if (m_menu == Menu::records && menu != Menu::records)
        dropRecordsPage();
    m_menu = menu;
}

// Renumbering comes before both the refresh and the callback, so what is shown and what is stored
// have contiguous positions.
void StudentManager::save() {
    m_lines = renumbered(m_lines);
    refresh();
    if (m_callbacks.setStudents)
        m_callbacks.setStudents(m_lines);
}

// Parses the editor's text. On refusal the reason is shown at the bottom, m_lines stays as it was,
// and false is returned. m_notice is set directly because save's refresh shows it.
bool StudentManager::applyText() {
    const QString text = m_textMode ? m_roster->textEditor()->toPlainText() : QString();
    const TypedRoster typed = typedRoster(QStringView(text));
    if (typed.refused()) {
        say(*typed.refusal);
        return false;
    }
    // The rule may have dropped or cleaned lines; the notice says what was stored, as an import's does.
    m_lines = typed.lines;
    m_notice = rosterStoredText(m_lines.size());
    save();
    return true;
}

void StudentManager::toggleTextMode() {
    // A refused text stays in the editor to be mended.
    if (m_textMode && !applyText())
        return;
    // This is reached from text mode only when the text was accepted and saved, so switching back
    // shows the stored lines.
    m_textMode = !m_textMode;
    m_roster->setTextMode(m_textMode);
    refresh();
}

// Selecting a child switches the roster body to the child page on the next refresh, as long as the
// index stays below the line count.
void StudentManager::openStudent(qsizetype index) {
    m_selected = index;
    m_renaming = false;
    refresh();
}

void StudentManager::closeStudent() {
    m_selected.reset();
    m_renaming = false;
    refresh();
}

void StudentManager::setRenaming(bool renaming) {
    m_renaming = renaming;
    refresh();
}

// Works as a toggle: picking the gender the line already has clears it, and picking another
// replaces it. For example, a line marked 여 and code 여 becomes unmarked.
void StudentManager::setGender(qsizetype index, const QString& code) {
    if (index < 0 || index >= m_lines.size())
        return;
    const QString& line = m_lines.at(index);
    m_lines[index] = setGenderInLine(line, genderOfLine(line) == code ? QString() : code);
    save();
}

// Keeps the selection on the same child. With selection 3, removing 1 moves it to 2; removing 3
// itself closes the child page.
void StudentManager::removeStudent(qsizetype index) {
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    if (m_selected) {
        if (*m_selected == index)
            m_selected.reset();
        else if (*m_selected > index)
            --*m_selected;
    }
    m_renaming = false;
    save();
}

// Parses the field as a one-line roster. A refusal is shown, but if the parse still produced lines
// the first is returned. No lines gives nullopt.
std::optional<QString> StudentManager::typedLine(const QString& text) {
    // The field's text is one line: a line break pasted into it is a space, not a second student.
    const TypedRoster typed = typedRoster(QStringList{text});
    if (typed.refused())
        say(*typed.refusal);
    if (typed.lines.isEmpty())
        return std::nullopt;
    return typed.lines.first();
}

// The cap is checked on the named students before parsing. The appended line's number is fixed by
// save's renumbering.
void StudentManager::addStudent(const QString& text) {
    if (namesOf(m_lines).size() >= kMaxRosterStudents) {
        say(tooManyStudentsText());
        return;
    }
    const std::optional<QString> line = typedLine(text);
    if (!line)
        return;
    m_lines.append(*line);
    save();
}

// Only the typed name is used: the position stays index + 1 and the gender is taken from the
// existing line.
void StudentManager::rename(qsizetype index, const QString& text) {
    if (index < 0 || index >= m_lines.size())
        return;
    const std::optional<QString> line = typedLine(text);
    if (!line)
        return;
    m_lines[index] = rosterLine(index + 1, studentName(*line), genderOfLine(m_lines.at(index)));
    save();
}

void StudentManager::setGivingId(const QString& id) {
    m_givingId = id;
    refresh();
}

void StudentManager::setNotice(const std::optional<QString>& notice) {
    m_notice = notice;
    refresh();
}

void StudentManager::setLedgerKind(const std::optional<QString>& id) {
    m_ledgerKind = id;
    refresh();
}

void StudentManager::setLedgerSpan(HistorySpan span) {
    m_ledgerSpan = span;
    refresh();
}

// Works like pickMenu to the homework menu, and also sets which homework is open. It is blocked
// the same way by a refused text.
void StudentManager::openHomework(const QString& id) {
    if (m_textMode && !applyText())
        return;
    m_textMode = false;
    m_roster->setTextMode(false);
    leaveMenuFor(Menu::homework);
    m_homeworkId = id;
    m_selected.reset();
    m_renaming = false;
    refresh();
}

void StudentManager::setHomeworkId(const std::optional<QString>& id) {
    m_homeworkId = id;
    refresh();
}

// The pending text is applied first, so the template is built from the edited roster.
void StudentManager::saveTemplate() {
    if (m_textMode && !applyText())
        return;
    QFileDialog* dialog = makeFileDialog(u"student-template-dialog"_s, u"양식 받기"_s, u"CSV (*.csv)"_s,
                                         [this](const QString& path) { writeTemplate(path); });
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // With the suffix set, the dialog's overwrite question is about the very file that is written.
    dialog->setDefaultSuffix(u"csv"_s);
    dialog->selectFile(kRosterTemplateFileName.toString());
    dialog->open();
}

// The dialog is parented to the manager and deletes itself when closed. onChosen runs only for a
// non-empty path while the tool is still open.
QFileDialog* StudentManager::makeFileDialog(const QString& key, const QString& title, const QString& filter,
                                            std::function<void(const QString&)> onChosen) {
    auto* dialog = new QFileDialog(this, title, QString(), filter);
    dialog->setObjectName(key);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // An answer that comes after the tool closed changes nothing.
    connect(dialog, &QFileDialog::fileSelected, this, [this, onChosen = std::move(onChosen)](const QString& path) {
        if (stillOpen() && !path.isEmpty())
            onChosen(path);
    });
    return dialog;
}

// The CSV is made from the current working lines, encoded as UTF-8 and written through
// writeFileAtomically. A failure is shown as a bottom message; success is shown as the notice.
void StudentManager::writeTemplate(const QString& path) {
    const QByteArray bytes = rosterTemplateCsv(m_lines).toUtf8();
    if (!writeFileAtomically(path, bytes)) {
        say(u"양식 파일을 쓰지 못했어요. 다른 곳에 담아 주세요"_s);
        return;
    }
    setNotice(kRosterTemplateSaved.toString());
}

void StudentManager::importRoster() {
    QFileDialog* dialog =
        makeFileDialog(u"student-import-dialog"_s, u"명단 넣기"_s, u"명단 표 (*.csv *.txt *.xlsx *.xls)"_s,
                       [this](const QString& path) { readImport(path); });
    // Only an existing file can be chosen, since the path is read and not written.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->open();
}

// On success the read rows replace the whole roster, and the notice gives the stored count. A
// failed read sets the notice to its message or to the generic unreadable text.
void StudentManager::readImport(const QString& path) {
    // Read on a worker; an answer that comes after the tool closed (or went) changes nothing.
    whenWorkerAnswers(readRosterForClass(path), this, [this](const RosterRead& read) {
        if (!stillOpen())
            return;
        if (!read.isOk()) {
            setNotice(read.message.value_or(kRosterFileUnreadable.toString()));
            return;
        }
        m_lines = read.rows;
        m_notice = rosterStoredText(read.rows.size());
        save();
        // While the text editor is open its text is replaced too. Otherwise a later applyText
        // would store the old text over the imported lines.
        if (m_textMode)
            m_roster->replaceText(m_lines.join(u'\n'));
    });
}

// Does nothing for an empty roster; the print pill is disabled in that case as well. A print error
// is shown as a bottom message.
void StudentManager::printRosterSheet() {
    if (m_lines.isEmpty())
        return;
    const Result<QString> printed =
        printRoster(m_in.classLabel, m_in.todayLabel, m_lines, *ScreenServices::of(this).clock);
    if (!printed)
        say(printed.error());
}

void StudentManager::say(const QString& text) {
    m_message->show(text);
}

// A refused text is shown but does not stop closing; m_lines then keeps its last saved state.
void StudentManager::close() {
    if (m_textMode) {
        applyText();
        m_textMode = false;
        m_roster->setTextMode(false);
    }
    m_closed = true;
    if (m_callbacks.onClose)
        m_callbacks.onClose();
}

// Every setter and edit ends here. The order is subtitle, menu, action pills, current page, and
// then refreshed for listeners.
void StudentManager::refresh() {
    m_shell->setSubtitle(hint());
    m_menuList->show(m_menu, m_unlocked, namesOf(m_lines).size(), m_kinds.size());
    refreshActions();
    refreshBody();
    Q_EMIT refreshed();
}

// Pills appear only on the roster list, not on an open child. They are rebuilt only when
// visibility, text mode or printability changed; otherwise the existing pills stay.
void StudentManager::refreshActions() {
    const bool shown = m_menu == Menu::roster && !selectedIndex();
    const bool canPrint = !m_lines.isEmpty();
    if (shown == m_actionsShown && m_textMode == m_actionsText && canPrint == m_actionsCanPrint)
        return;
    m_actionsShown = shown;
    m_actionsText = m_textMode;
    m_actionsCanPrint = canPrint;
    if (!shown) {
        m_shell->setActions({});
        return;
    }
    // Makes one pill with an object name, an optional icon and a click handler. The shell takes
    // the group that holds them.
    const auto pill = [this](const QString& label, const QString& icon, const QString& key, auto run) {
        auto* p = new ToolPill(label);
        p->setObjectName(key);
        if (!icon.isEmpty())
            p->setIcon(QIcon(iconPath(icon)));
        connect(p, &QAbstractButton::clicked, this, run);
        return p;
    };
    auto* print = pill(u"🖨 명단 인쇄"_s, QString(), u"student-print"_s, [this] { printRosterSheet(); });
    print->setEnabled(canPrint);
    auto* form = pill(u"양식 받기"_s, u"download"_s, u"student-template"_s, [this] { saveTemplate(); });
    auto* import = pill(u"명단 넣기"_s, u"upload"_s, u"student-import"_s, [this] { importRoster(); });
    auto* mode = pill(m_textMode ? u"딱지로 고치기"_s : u"글로 고치기"_s, m_textMode ? u"grid"_s : u"notes"_s,
                      u"student-text-mode"_s, [this] { toggleTextMode(); });
    mode->setSelected(m_textMode);
    auto* group = new QWidget;
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kActionGap);
    for (QWidget* w : {static_cast<QWidget*>(print), static_cast<QWidget*>(form), static_cast<QWidget*>(import),
                       static_cast<QWidget*>(mode)})
        row->addWidget(w);
    m_shell->setActions({group});
}

// Only the page being shown is refreshed. The stack is switched only when the page differs, so the
// current page is not reset on every refresh.
void StudentManager::refreshBody() {
    QWidget* page = nullptr;
    switch (m_menu) {
    case Menu::roster:
        if (const std::optional<qsizetype> open = selectedIndex()) {
            page = m_childPage;
            m_childPage->refresh(*open);
        } else {
            page = m_roster;
            m_roster->refresh();
        }
        break;
    case Menu::homework:
        page = m_homeworkPage;
        m_homeworkPage->refresh();
        break;
    case Menu::coupons:
        page = m_coupons;
        m_coupons->refresh();
        break;
    case Menu::joined:
        page = m_joined;
        refreshJoined();
        break;
    case Menu::records:
        page = m_recordsHost;
        refreshRecords();
        break;
    }
    if (m_pages->currentWidget() != page)
        m_pages->setCurrentWidget(page);
}

void StudentManager::refreshJoined() {
    // A handful of rows at most: they are made again whenever the map changes.
    const QString shownKey = [this] {
        QString key;
        for (const auto& [name, day] : m_in.studentJoined)
            key += name + u'\x1f' + day + u'\x1e';
        return key;
    }();
    // The made flag is needed because an empty map gives an empty key, which equals the unset
    // property. Without it the empty-state label would never be built.
    if (m_joined->property("shown").toString() == shownKey && m_joined->property("made").toBool())
        return;
    m_joined->setProperty("shown", shownKey);
    m_joined->setProperty("made", true);
    auto* scroll = m_joined->findChild<QScrollArea*>();
    auto* rows = qobject_cast<QVBoxLayout*>(scroll->widget()->layout());
    // Old rows are removed before the new ones go in. New rows are inserted from index 0 upward,
    // so they keep the map's order above the trailing stretch.
    discardItems(rows, 1);
    if (m_in.studentJoined.isEmpty()) {
        auto* empty = new BoardLabel(u"아직 없어요 (명단에 새 이름을 넣으면 그 날짜로 표시됩니다)"_s, kJoinedDayPx);
        empty->setObjectName(u"student-joined-empty"_s);
        empty->setTone(BoardLabel::Tone::mutedInk);
        rows->insertWidget(0, empty);
        return;
    }
    qsizetype at = 0;
    for (const auto& [joinedName, joinedDay] : m_in.studentJoined) {
        const QString name = joinedName;
        auto* box = new manager::Box(std::nullopt);
        auto* line = new QHBoxLayout;
        box->column()->addLayout(line);
        auto* who = new BoardLabel(name, kJoinedNamePx);
        // A day that parses as day text is shown as a date label; anything else is shown as it is.
        auto* day =
            new BoardLabel((isDayText(joinedDay) ? dateLabel(joinedDay) : joinedDay) + u" 전학"_s, kJoinedDayPx);
        day->setTone(BoardLabel::Tone::mutedInk);
        auto* remove = new manager::PassStep(u"close"_s);
        remove->setObjectName(u"student-joined-remove-"_s + name);
        remove->setIconSide(20);
        remove->setTip(u"처음부터 있던 아이로 되돌립니다"_s);
        // Removing only asks, through setStudentJoined with nullopt, for the date to be cleared.
        // The row goes when new inputs arrive with the changed map and the key differs.
        remove->setAction([this, name] {
            if (m_callbacks.setStudentJoined)
                m_callbacks.setStudentJoined(name, std::nullopt);
        });
        line->addWidget(who);
        line->addSpacing(12);
        line->addWidget(day, 1);
        line->addWidget(remove);
        rows->insertWidget(at++, box);
    }
}

// Clearing m_recordsBuiltFor makes refreshRecords build a new page the next time the records menu
// is shown.
void StudentManager::dropRecordsPage() {
    if (m_records) {
        // The records page may be what asked for the change; it goes after its click.
        m_records->hide();
        m_records->deleteLater();
    }
    m_records = nullptr;
    m_recordsBuiltFor.reset();
}

void StudentManager::refreshRecords() {
    // A page is rebuilt only when none exists or it was built for the other lock state.
    if (m_records && m_recordsBuiltFor == m_unlocked)
        return;
    dropRecordsPage();
    m_recordsBuiltFor = m_unlocked;
    if (!m_callbacks.recordsPage)
        return;
    // The page opens and locks itself and keeps its view, student and span meanwhile; the manager
    // only follows the flag.
    const QPointer<StudentManager> self(this);
    const auto follow = [self](bool unlocked) {
        if (self && self->stillOpen()) {
            self->m_unlocked = unlocked;
            // Updating m_recordsBuiltFor here makes the refresh below keep the page that reported
            // the change instead of rebuilding it.
            self->m_recordsBuiltFor = unlocked;
            self->refresh();
        }
    };
    m_records = m_callbacks.recordsPage(
        m_unlocked, [follow] { follow(true); }, [follow] { follow(false); });
    // The callback may return no page; the host then stays empty.
    if (m_records)
        m_recordsHost->layout()->addWidget(m_records);
}

} // namespace veltro
