/*
 * Runs the group-splitting tool: a ToolShell whose action pills (past splits, left-out children,
 * print, confirm, draw) sit above a body column holding the split settings, the left-out panel,
 * the past-splits panel and the area where the GroupBoard appears. Every action changes only
 * member state and then calls refresh(), which rewrites the pill texts and rebuilds the settings,
 * left-out, history and board sections from that state. draw() builds groups from the present
 * students, confirm() passes their names to the recordPairing callback, restore() rebuilds groups
 * from a logged split, and print() prints either the picked past splits or the current groups.
 * Nothing meaningful shows until setInputs has run, because present(), the subtitle and the past
 * list all read m_inputs.
 */
#include "features/tools/group_maker.h"

#include "core/logic/calendar/time.h"
#include "core/logic/records/behaviour.h"
#include "core/print/class_sheets.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/icons.h"
#include "features/common/bottom_message.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/common/screen_services.h"
#include "features/tools/group_board.h"
#include "features/tools/past_plans.h"
#include "features/tools/tool_shell.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QIcon>
#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace group_maker_detail {

constexpr int kBodyGap = 12;
constexpr int kPillGap = 6;
constexpr qreal kWordSize = 16;
constexpr qreal kEmptySize = 24;
// Caps the past splits listed in the history panel and counted on its pill; print() searches every
// group log, so this limit does not apply there.
constexpr int kPastListed = 20;
// Passed to PastPlansPanel as the minimum width of each row's date-and-count column.
constexpr int kPastColumn = 118;
constexpr qreal kChipTextSize = 16;

// The key becomes the pill's object name so each pill can be found by it; selected only sets the
// highlighted look.
ToolPill* groupPill(const QString& label, const QString& key, bool selected = false) {
    auto* pill = new ToolPill(label);
    pill->setObjectName(key);
    pill->setSelected(selected);
    return pill;
}

// "<i>모둠 " and the names joined by "·", on the soft accent: one group of a past split.
class PastGroupChip final : public QWidget {
public:
    // The label sits inside 10/4 px margins so the rounded tint painted by paintEvent shows around
    // the text.
    explicit PastGroupChip(const QString& text) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, 10, 4);
        auto* label = new BoardLabel(text, kChipTextSize);
        row->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(BoardTheme::of(this).palette.softAccent);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace group_maker_detail

using namespace group_maker_detail;

// The four pills named in the initializer start with empty labels and the constructor never calls
// refresh(), so their texts and enabled states first appear when setInputs runs.
GroupMaker::GroupMaker(Callbacks callbacks, QWidget* parent, Timers& timers)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_shell(new ToolShell(u"모둠 짜기"_s)),
      m_historyPill(groupPill(QString(), u"groups-history"_s)), m_outPill(groupPill(QString(), u"groups-out"_s)),
      m_printPill(groupPill(QString(), u"groups-print"_s)), m_confirmPill(groupPill(QString(), u"groups-confirm"_s)),
      m_settings(nullptr), m_outPanel(nullptr), m_outNames(nullptr), m_historyPanel(nullptr), m_groupsArea(nullptr),
      m_empty(new BoardLabel(QString(), kEmptySize)), m_message(nullptr) {
    setObjectName(u"group-maker"_s);
    m_shell->setCloseLabel(u"닫기"_s);
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    // The draw pill keeps this fixed label and stays selected; refresh() never touches it.
    auto* drawPill = groupPill(u"모둠 짜기"_s, u"groups-draw"_s, true);
    drawPill->setIcon(QIcon(iconPath(u"shuffle"_s)));
    m_historyPill->setIcon(QIcon(iconPath(u"history"_s)));
    m_shell->setActions({m_historyPill, m_outPill, m_printPill, m_confirmPill, drawPill});
    // The history and left-out panels exclude each other: opening one closes the other, while
    // closing one leaves the other as it is.
    connect(m_historyPill, &QAbstractButton::clicked, this, [this] {
        m_showHistory = !m_showHistory;
        if (m_showHistory)
            m_showOut = false;
        refresh();
    });
    connect(m_outPill, &QAbstractButton::clicked, this, [this] {
        m_showOut = !m_showOut;
        if (m_showOut)
            m_showHistory = false;
        refresh();
    });
    connect(m_printPill, &QAbstractButton::clicked, this, &GroupMaker::print);
    connect(m_confirmPill, &QAbstractButton::clicked, this, &GroupMaker::confirm);
    connect(drawPill, &QAbstractButton::clicked, this, &GroupMaker::draw);

    // Body order, top to bottom: settings, left-out panel, history panel, then the groups area,
    // which alone has stretch 1 so the board gets the spare height.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kBodyGap);
    auto* settings = new QWidget;
    settings->setObjectName(u"groups-settings"_s);
    m_settings = new QVBoxLayout(settings);
    m_settings->setContentsMargins(0, 0, 0, 0);
    column->addWidget(settings);

    auto* outPanel = new RoundedPanel(16, {14, 10, 14, 12});
    outPanel->setObjectName(u"groups-out-panel"_s);
    m_outPanel = outPanel;
    auto* outNote = new BoardLabel(u"오늘 뺄 아이를 누르세요 — 누른 아이는 모둠에 안 들어갑니다"_s, kWordSize);
    outNote->setTone(BoardLabel::Tone::mutedInk);
    outPanel->column()->addWidget(outNote);
    outPanel->column()->addSpacing(8);
    auto* names = new QWidget;
    m_outNames = new QVBoxLayout(names);
    m_outNames->setContentsMargins(0, 0, 0, 0);
    outPanel->column()->addWidget(names);
    column->addWidget(outPanel);

    // Toggling a pick only needs a refresh (the print pill shows the pick count), while restore
    // and delete are routed to this tool's own handlers.
    m_historyPanel = new PastPlansPanel(
        {.idleNote = u"확정했던 모둠이에요. 체크해서 고르면 위의 「인쇄」로 한꺼번에 뽑고, 「이대로 다시」를 누르면 "
                     u"그때 모둠으로 되돌립니다"_s,
         .keyPrefix = u"groups"_s,
         .rowPrefix = u"group"_s,
         .deleteTooltip = u"지난 모둠 기록 삭제"_s,
         .columnWidth = kPastColumn},
        {.onPicks = [this] { refresh(); },
         .onRestore = [this](const PairingLog& log) { restore(log); },
         .onDelete = [this](const PairingLog& log) { deletePast(log); }});
    column->addWidget(m_historyPanel);

    auto* groups = new QWidget;
    m_groupsArea = new QVBoxLayout(groups);
    m_groupsArea->setContentsMargins(0, 0, 0, 0);
    m_empty->setObjectName(u"groups-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setAlignment(Qt::AlignCenter);
    m_groupsArea->addWidget(m_empty);
    column->addWidget(groups, 1);
    m_shell->setBody(body);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_shell);
    // Parented to this widget; it shows print failures, and message() reads its current text.
    m_message = new BottomMessage(this, timers);
}

GroupMaker::~GroupMaker() = default;

void GroupMaker::setInputs(const Inputs& inputs) {
    // m_hasInputs makes the first call always go through, even when it brings the same values as
    // the default Inputs; later identical snapshots skip the whole refresh.
    if (m_hasInputs && inputs == m_inputs)
        return;
    m_inputs = inputs;
    m_hasInputs = true;
    if (!m_out) {
        // Today's absentees are left out from the start; later changes of the attendance do not reach an open
        // tool, the teacher changes the list by hand.
        QSet<QString> out;
        // Absent numbers that nameOfNumber cannot turn into a name come back empty and are
        // skipped.
        for (const qint64 number : inputs.absentNumbers)
            if (const QString name = nameOfNumber(inputs.students, number); !name.isEmpty())
                out.insert(name);
        m_out = out;
    }
    refresh();
}

QStringList GroupMaker::out() const {
    // Sorted so the left-out names come in a fixed order on the print sheet; before the first
    // setInputs the list is empty.
    QStringList names = m_out ? QStringList(m_out->begin(), m_out->end()) : QStringList();
    names.sort();
    return names;
}

QList<Student> GroupMaker::present() const {
    // The roster is parsed again on each call, so present() always follows the latest inputs and
    // the current left-out set; unnamed entries never count as present.
    QList<Student> out = parseStudents(m_inputs.students);
    out.removeIf([this](const Student& s) { return s.name.isEmpty() || (m_out && m_out->contains(s.name)); });
    return out;
}

qint64 GroupMaker::groupCount() const {
    // By groups, the chosen count is used directly; by size, the count is derived from the present
    // headcount and the chosen size through groupCountForSize.
    if (m_split == Split::byGroups)
        return m_count;
    return groupCountForSize(present().size(), m_size);
}

const QSet<QString>& GroupMaker::printPicks() const {
    return m_historyPanel->picks();
}

QList<PairingLog> GroupMaker::pastSplits() const {
    return groupLogs(m_inputs.pairings, kPastListed);
}

void GroupMaker::draw() {
    // Each draw takes a fresh random source from m_random, so repeated draws give new splits. The
    // draw is unconfirmed and drops any missing-names notice left by a restore.
    m_groups = makeGroups(present(), groupCount(), m_mode, m_random.next(), m_inputs.apartRules);
    m_confirmed = false;
    m_missing.clear();
    refresh();
}

void GroupMaker::confirm() {
    // Guarding on m_confirmed means a second click cannot record the same split twice; the confirm
    // pill is disabled in the same two cases.
    if (m_groups.isEmpty() || m_confirmed)
        return;
    QList<QStringList> names;
    for (const StudentGroup& group : std::as_const(m_groups)) {
        QStringList members;
        for (const Student& s : group)
            members.append(s.name);
        names.append(members);
    }
    if (m_callbacks.recordPairing)
        m_callbacks.recordPairing(names);
    m_confirmed = true;
    refresh();
}

// Picked past splits take priority. They are looked up among all group logs, including ones beyond
// the listed limit. Only when none is picked are the current groups printed, labelled with today
// and the left-out names; with neither, nothing happens and no message appears.
void GroupMaker::print() {
    QList<GroupSheet> sheets;
    for (const PairingLog& log : groupLogs(m_inputs.pairings))
        if (m_historyPanel->picks().contains(log.id))
            sheets.append(GroupSheet{log.groups, dateLabel(log.ymd), {}});
    if (sheets.isEmpty()) {
        if (m_groups.isEmpty())
            return;
        GroupSheet sheet{{}, m_inputs.todayLabel, out()};
        for (const StudentGroup& group : std::as_const(m_groups)) {
            QStringList members;
            for (const Student& s : group)
                members.append(s.name);
            sheet.groups.append(members);
        }
        sheets.append(sheet);
    }
    const Result<QString> printed = printGroupSheets(m_inputs.classLabel, sheets, *ScreenServices::of(this).clock);
    // Only failures are reported; a successful print leaves the bottom message unchanged.
    if (!printed)
        m_message->show(printed.error());
}

// Rebuilds a logged split using today's present students. Names from the log that are not present
// now end up in m_missing for the subtitle. The result counts as confirmed because the log is
// already recorded, and the history panel closes so the board is visible.
void GroupMaker::restore(const PairingLog& log) {
    QHash<QString, Student> byName; // with a repeated name the later student wins
    QStringList names;
    for (const Student& s : present()) {
        byName.insert(s.name, s);
        names.append(s.name);
    }
    m_groups.clear();
    for (const QStringList& group : restoreGroups(log, names)) {
        StudentGroup members;
        for (const QString& name : group)
            members.append(byName.value(name));
        m_groups.append(members);
    }
    m_missing = notInGroups(log, names);
    m_confirmed = true;
    m_showHistory = false;
    refresh();
}

void GroupMaker::deletePast(const PairingLog& log) {
    // The question dialog answers only while this tool is open, so the answer may reach it directly.
    confirmPastDeletion(this, u"지난 모둠 기록을 지울까요?"_s, dateLabel(log.ymd), u"모둠 활동"_s, [this, id = log.id] {
        // The pick is dropped before refresh so the print pill stops counting it. refresh still
        // reads the old m_inputs.pairings, so the row leaves the list only once setInputs receives
        // pairings without it.
        m_historyPanel->dropPick(id);
        refresh();
        if (m_callbacks.removePairing)
            m_callbacks.removePairing(id);
    });
}

// Parts are joined with " · ". For example, 24 present by groups with count 4 gives "24명을 4모둠으로
// 나눕니다"; by size the derived count from groupCount() is appended instead. Apart rules that the
// current groups still break, as reported by groupConflicts, are listed by pair.
QString GroupMaker::subtitle() const {
    const qsizetype n = present().size();
    QStringList parts;
    if (m_split == Split::byGroups)
        parts << QString::number(n) + u"명을 "_s + QString::number(m_count) + u"모둠으로 나눕니다"_s;
    else
        parts << QString::number(n) + u"명을 "_s + QString::number(m_size) + u"명씩 — "_s +
                     QString::number(groupCount()) + u"모둠이 됩니다"_s;
    if (m_confirmed)
        parts << u"✓ 확정해서 학생 기록에 남겼어요"_s;
    if (m_out && !m_out->isEmpty())
        parts << QString::number(m_out->size()) + u"명 빼고"_s;
    if (!m_inputs.apartRules.isEmpty())
        parts << u"떨어뜨릴 "_s + QString::number(m_inputs.apartRules.size()) + u"쌍은 다른 모둠으로"_s;
    if (const QList<ApartRule> left = groupConflicts(m_groups, m_inputs.apartRules); !left.isEmpty()) {
        QStringList pairs;
        for (const ApartRule& rule : left)
            pairs << rule.a + u"·"_s + rule.b;
        parts << pairs.join(u", "_s) + u"는 못 갈랐어요"_s;
    }
    if (!m_missing.isEmpty())
        parts << m_missing.join(u"·"_s) + u"은(는) 그때 없던 아이예요"_s;
    return parts.join(u" · "_s);
}

QString GroupMaker::message() const {
    return m_message->text();
}

// Pill texts and states come first, then the four sections are rebuilt. Print is enabled when
// either of print()'s two sources exists, and confirm only when unconfirmed groups exist,
// mirroring confirm()'s guard. The history pill hides when there are no past splits.
void GroupMaker::refresh() {
    m_shell->setSubtitle(subtitle());
    const qsizetype past = pastSplits().size();
    m_historyPill->setVisible(past > 0);
    m_historyPill->setText(u"지난 모둠 "_s + QString::number(past));
    m_historyPill->setSelected(m_showHistory);
    const qsizetype outCount = m_out ? m_out->size() : 0;
    m_outPill->setText(outCount == 0 ? u"빼는 아이"_s : QString::number(outCount) + u"명 뺐어요"_s);
    m_outPill->setSelected(m_showOut);
    const qsizetype picks = m_historyPanel->picks().size();
    m_printPill->setText(picks > 0 ? u"🖨 인쇄 "_s + QString::number(picks) + u"장"_s : u"🖨 인쇄"_s);
    m_printPill->setSelected(picks > 0);
    m_printPill->setEnabled(!m_groups.isEmpty() || picks > 0);
    m_confirmPill->setText(m_confirmed ? u"기록에 남겼어요"_s : u"확정하기"_s);
    m_confirmPill->setIcon(m_confirmed ? QIcon(iconPath(u"check"_s)) : QIcon());
    m_confirmPill->setSelected(m_confirmed);
    m_confirmPill->setEnabled(!m_groups.isEmpty() && !m_confirmed);
    refreshSettings();
    refreshOut();
    refreshHistory();
    refreshGroups();
}

void GroupMaker::refreshSettings() {
    // All settings pills are discarded and rebuilt on every refresh so their selected state always
    // matches the members; each pill's setter is captured by value.
    discardItems(m_settings);
    auto* row = new QWidget;
    auto* flow = new FlowLayout(row, kPillGap, kPillGap);
    // Every choice applies from the next draw; the groups on screen stay, but are no longer the confirmed ones.
    const auto choice = [this, flow](const QString& label, const QString& key, bool selected, auto set) {
        auto* pill = groupPill(label, key, selected);
        connect(pill, &QAbstractButton::clicked, this, [this, set] {
            set();
            m_confirmed = false;
            refresh();
        });
        flow->addWidget(pill);
    };
    choice(u"모둠 수"_s, u"groups-split-byGroups"_s, m_split == Split::byGroups, [this] { m_split = Split::byGroups; });
    choice(u"모둠당 인원"_s, u"groups-split-bySize"_s, m_split == Split::bySize, [this] { m_split = Split::bySize; });
    // Counts run from 2 to 10 and sizes from 2 to 8; the defaults of 4 fall inside both ranges.
    if (m_split == Split::byGroups) {
        for (qint64 n = 2; n <= 10; ++n)
            choice(QString::number(n) + u"모둠"_s, u"groups-count-"_s + QString::number(n), n == m_count,
                   [this, n] { m_count = n; });
    } else {
        for (qint64 n = 2; n <= 8; ++n)
            choice(QString::number(n) + u"명씩"_s, u"groups-size-"_s + QString::number(n), n == m_size,
                   [this, n] { m_size = n; });
    }
    auto* word = new BoardLabel(u"남녀"_s, kWordSize);
    word->setTone(BoardLabel::Tone::mutedInk);
    flow->addWidget(word);
    const QList<std::pair<GroupMode, QString>> modes{
        {GroupMode::mixed, u"혼성"_s}, {GroupMode::same, u"동성"_s}, {GroupMode::random, u"랜덤"_s}};
    // Indexed in step with modes, so both lists must keep the same order.
    static const QStringList modeKeys{u"mixed"_s, u"same"_s, u"random"_s};
    for (qsizetype i = 0; i < modes.size(); ++i) {
        const GroupMode mode = modes.at(i).first;
        choice(modes.at(i).second, u"groups-mode-"_s + modeKeys.at(i), m_mode == mode, [this, mode] { m_mode = mode; });
    }
    m_settings->addWidget(row);
}

void GroupMaker::refreshOut() {
    // The names are rebuilt only while the panel is shown; when hidden, the old pills stay until
    // the next time it opens.
    m_outPanel->setVisible(m_showOut);
    if (!m_showOut)
        return;
    discardItems(m_outNames);
    auto* row = new QWidget;
    auto* flow = new FlowLayout(row, kPillGap, kPillGap);
    // Every roster name is offered, including absentees, so a child marked absent can be put back
    // in.
    for (const QString& name : namesOf(m_inputs.students)) {
        auto* pill = groupPill(name, u"groups-out-"_s + name, m_out && m_out->contains(name));
        connect(pill, &QAbstractButton::clicked, this, [this, name] {
            // remove returns false when the name was not in the set, and then it is added, so one
            // click toggles it.
            if (!m_out->remove(name))
                m_out->insert(name);
            refresh();
        });
        flow->addWidget(pill);
    }
    m_outNames->addWidget(row);
}

void GroupMaker::refreshHistory() {
    // Each row's content lists the groups numbered from 1, and its counts line reads "<groups>모둠 ·
    // <people>명".
    m_historyPanel->showPlans(m_showHistory, pastSplits(), [](const PairingLog& log) {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, kPillGap, kPillGap);
        for (qsizetype i = 0; i < log.groups.size(); ++i)
            flow->addWidget(new PastGroupChip(QString::number(i + 1) + u"모둠 "_s + log.groups.at(i).join(u"·"_s)));
        return PastPlansPanel::Described{
            QString::number(log.groups.size()) + u"모둠 · "_s + QString::number(peopleIn(log)) + u"명"_s, chips};
    });
}

void GroupMaker::refreshGroups() {
    // The empty note depends on whether anyone is present: with no roster it asks for the class
    // list, otherwise it points to the draw pill.
    m_empty->setVisible(m_groups.isEmpty());
    m_empty->setText(present().isEmpty() ? u"설정에서 학급 명단을 먼저 넣어 주세요."_s
                                         : u"「모둠 짜기」를 누르면 나뉩니다"_s);
    // The board is rebuilt only when the split differs from the one it was built from, so
    // refreshes that only change pills or panels keep the existing cards.
    if (m_board && m_boardShows == m_groups)
        return;
    if (m_board) {
        // Hiding removes the old board from view at once, while deleteLater defers its deletion to
        // the event loop.
        m_board->hide();
        m_board->deleteLater();
        m_board = nullptr;
    }
    m_boardShows = m_groups;
    if (!m_groups.isEmpty()) {
        m_board = new GroupBoard(m_groups);
        m_groupsArea->addWidget(m_board, 1);
    }
}

} // namespace veltro
