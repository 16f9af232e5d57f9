/*
 * Draws one homework item as a row of pieces: date, kind, make-up, title, student checks or a
 * count, outcome, deadline, finish and edit buttons. Each rebuild works out the item's facts once,
 * then each add step reclaims its piece by name or makes it, updates it and places it in a
 * HomeworkRowLayout. Pieces not reclaimed are deleted later. Reuse keeps a pressed button alive
 * through the rebuild its own press caused, and a piece's click is connected only once. Taps only
 * call the callbacks.
 */
#include "features/homework/homework_row.h"

#include "core/logic/homework/homework.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/touch.h"
#include "features/homework/event_date.h"
#include "features/homework/homework_chip.h"
#include "features/homework/homework_row_layout.h"

#include <QHBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal titleSize = 35.2;
constexpr qreal chipSize = 15.2;
constexpr qreal checkChipSize = 16.8;
constexpr qreal countSize = 22.4;
constexpr qreal pillSize = 20;
constexpr qreal doneOpacity = 0.45;
constexpr qreal iconOpacity = 0.6;
constexpr qreal iconSize = 18; // not scaled
constexpr int kindBoxWidth = 104;
// The same sides as the make-up row's band, so every date of the card starts at one edge.
constexpr QMargins rowInset{12, 2, 12, 2};

// Builds a piece's name from the piece and the homework id: "date" and id h7 give
// "homework-date-h7". The name is both the object name and the key for reuse.
QString keyOf(const QString& piece, const Homework& h) {
    return u"homework-"_s + piece + u'-' + h.id;
}

HomeworkChip::Look chipLook(const QColor& fill, const QColor& ink, qreal opacity = 1) {
    HomeworkChip::Look look;
    look.fill = fill;
    look.ink = ink;
    look.pixelSize = chipSize;
    look.opacity = opacity;
    return look;
}

// A callback that was never set is skipped.
void run(const std::function<void()>& callback) {
    if (callback)
        callback();
}

} // namespace

HomeworkRow::HomeworkRow(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_layout(new HomeworkRowLayout(this)) {}

// m_built makes the first call always build, even when the inputs equal the defaults.
void HomeworkRow::setInputs(const Inputs& inputs) {
    if (m_built && inputs == m_inputs)
        return;
    m_inputs = inputs;
    rebuild();
}

// When a theme change leaves the look the rows were made with unchanged, only the column widths
// are placed again for the new scale; any other look rebuilds every piece.
bool HomeworkRow::event(QEvent* event) {
    if (isBoardThemeChange(event) && m_built)
        BoardTheme::of(this).madeLook() == m_look ? placeColumns() : rebuild();
    return QWidget::event(event);
}

void HomeworkRow::placeColumns() {
    m_layout->placeColumns(kindBoxWidth, rowInset, BoardTheme::of(this).scale);
}

// What the pieces of a row are worked out from, once per rebuild.
struct HomeworkRow::Facts {
    const Homework& h;
    Palette palette;
    KindColors kind;
    bool complete = false;
    bool overdue = false;
    QStringList makeup;
    bool makeupOverdue = false;
    QStringList required;
    QStringList stillToDo;
    std::optional<HomeworkOutcome> outcome;
};

// Takes the piece with this name from the last build if it is there, or else makes a new one and
// names it. Either way the piece joins m_pieces. The static_cast relies on each name always being
// made with the same type.
template <typename T, typename... Args> T* HomeworkRow::piece(const QString& name, bool& made, Args&&... args) {
    QWidget* kept = m_unclaimed.take(name);
    made = kept == nullptr;
    T* widget = made ? new T(std::forward<Args>(args)...) : static_cast<T*>(kept);
    if (made)
        widget->setObjectName(name);
    m_pieces.insert(name, widget);
    return widget;
}

// The text and look are applied on every build, but the click is connected only when the chip is
// new, so reuse never stacks connections. The member pointer means the callback is read from
// m_callbacks at click time. Without a tap, the chip only shows.
HomeworkChip* HomeworkRow::chipPiece(const QString& name, const QString& text, const HomeworkChip::Look& look,
                                     std::function<void()> Callbacks::* tap) {
    bool made = false;
    auto* chipped = piece<HomeworkChip>(name, made, text, look);
    chipped->setText(text);
    chipped->setLook(look);
    if (made) {
        if (tap) {
            keepTouchable(chipped);
            connect(chipped, &QAbstractButton::clicked, this, [this, tap] { run(m_callbacks.*tap); });
        } else {
            chipped->showOnly();
        }
    }
    return chipped;
}

// Every old piece becomes unclaimed, and the layout's items are emptied without deleting any
// widget. The add steps then reclaim and place pieces in their call order, which is the order the
// layout receives them.
void HomeworkRow::rebuild() {
    m_built = true;
    m_unclaimed = std::exchange(m_pieces, {});
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item; // the pieces stay; the steps place them again
    const Homework& h = m_inputs.homework;
    const QStringList& students = m_inputs.students;
    const BoardTheme theme = BoardTheme::of(this);
    m_look = theme.madeLook();
    placeColumns();

    Facts f{.h = h, .palette = theme.palette, .kind = kindColorsOf(h.kind, theme.palette)};
    f.complete = isComplete(h, students, m_inputs.studentJoined, m_inputs.attendance);
    // Overdue only while the item is incomplete and its due day text sorts before today's.
    // Comparing the texts as strings relies on them sorting as the days do.
    f.overdue = h.due && !f.complete && *h.due < m_inputs.today;
    f.makeup = makeupStudents(h, students, m_inputs.studentJoined, m_inputs.attendance);
    // Unlike overdue, this does not look at completion.
    f.makeupOverdue = h.makeupDue && *h.makeupDue < m_inputs.today;
    f.required = requiredStudents(h, students, m_inputs.studentJoined, m_inputs.attendance);
    // The students still to do are the required ones missing from completedBy. With 5 required and
    // 3 of them in completedBy, 2 remain.
    for (const QString& name : std::as_const(f.required)) {
        if (!h.completedBy.contains(name))
            f.stillToDo << name;
    }
    f.outcome = homeworkOutcome(h, students, m_inputs.studentJoined, m_inputs.attendance);

    addDate(f);
    addKind(f);
    addMakeup(f);
    addTitle(f);
    addStudents(f);
    addOutcome(f);
    addDeadline(f);
    addFinish(f);
    addEditButtons(f);

    // A piece may be the button whose press brought us here: it goes once that press is over.
    for (QWidget* unused : std::as_const(m_unclaimed)) {
        unused->hide();
        unused->deleteLater();
    }
    m_unclaimed.clear();
}

void HomeworkRow::addDate(const Facts& f) {
    const Homework& h = f.h;
    bool made = false;
    auto* date = piece<EventDateButton>(keyOf(u"date"_s, h), made);
    // Overdue draws the date in the missing colour instead of the accent.
    date->setInputs({h.due.value_or(QString()), f.overdue ? homework_colors::missing : f.palette.accent, f.overdue,
                     m_inputs.today});
    if (made) {
        keepTouchable(date);
        connect(date, &QAbstractButton::clicked, this, [this] { run(m_callbacks.onEdit); });
    }
    m_layout->addWidgetAs(date, HomeworkRowLayout::Role::date);
}

void HomeworkRow::addKind(const Facts& f) {
    const Homework& h = f.h;
    const qreal kindOpacity = f.complete ? doneOpacity : 1;
    // Items made by a repeat rule get the repeat symbol before their kind label.
    const QString kindText = (h.repeatId ? u"🔁 "_s : QString()) + homeworkKindLabel(h.kind);
    HomeworkChip* kindChip = chipPiece(keyOf(u"kind"_s, h), kindText, chipLook(f.kind.soft, f.kind.strong, kindOpacity),
                                       nullptr);
    HomeworkChip* coupon =
        h.couponExcluded ? chipPiece(keyOf(u"coupon-excluded"_s, h), u"쿠폰 제외"_s,
                                     chipLook(homework_colors::couponSoft, homework_colors::coupon, kindOpacity), nullptr)
                         : nullptr;
    // The kind and the coupon mark share the lead column's first cell.
    bool made = false;
    auto* kindBox = piece<QWidget>(keyOf(u"kind-box"_s, h), made);
    // The box's layout is made only with a new box; a reused box hands back its own. Its items are
    // cleared and refilled, so the coupon chip comes and goes with couponExcluded.
    auto* kindRow = made ? new QHBoxLayout(kindBox) : static_cast<QHBoxLayout*>(kindBox->layout());
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->setSpacing(4);
    while (QLayoutItem* item = kindRow->takeAt(0))
        delete item;
    kindRow->addWidget(kindChip);
    if (coupon)
        kindRow->addWidget(coupon);
    kindRow->addStretch(1);
    m_layout->addWidgetAs(kindBox, HomeworkRowLayout::Role::lead);
}

void HomeworkRow::addMakeup(const Facts& f) {
    const Homework& h = f.h;
    // Shown only when someone owes a make-up. Three such students give the make-up text with 3,
    // plus the make-up due label when there is one. It is filled solid once the make-up day has
    // passed.
    if (!f.makeup.isEmpty()) {
        QString text = u"보강 "_s + QString::number(f.makeup.size()) + u"명"_s;
        if (const std::optional<QString> label = makeupDueLabel(h))
            text += u" · "_s + *label;
        const HomeworkChip::Look look = f.makeupOverdue ? chipLook(homework_colors::makeup, Qt::white)
                                                        : chipLook(homework_colors::makeupSoft, homework_colors::makeup);
        m_layout->addWidgetAs(chipPiece(keyOf(u"makeup"_s, h), text, look, &Callbacks::onOpen),
                              HomeworkRowLayout::Role::lead);
    }
}

void HomeworkRow::addTitle(const Facts& f) {
    const Homework& h = f.h;
    HomeworkChip::Look titleLook;
    // A complete item's title is faded and struck through.
    titleLook.ink = f.complete ? withOpacity(f.kind.strong, doneOpacity) : f.kind.strong;
    titleLook.pixelSize = titleSize;
    titleLook.struck = f.complete;
    titleLook.elide = true;
    titleLook.inset = {};
    m_layout->addWidgetAs(chipPiece(keyOf(u"title"_s, h), h.text, titleLook, &Callbacks::onOpen),
                          HomeworkRowLayout::Role::title);
}

void HomeworkRow::addStudents(const Facts& f) {
    const Homework& h = f.h;
    // One check chip per required student when there are between 1 and maxCheckChips of them.
    // Otherwise, if the roster has names, a count is shown: with 30 required, above the limit, and
    // 3 still to do, it reads 27/30.
    if (!f.required.isEmpty() && f.required.size() <= maxCheckChips) {
        for (const QString& name : f.required) {
            // An item marked done shows every student checked, whatever completedBy holds.
            const bool checked = h.done || h.completedBy.contains(name);
            HomeworkChip::Look look;
            look.fill = checked ? f.kind.strong : f.palette.surface;
            look.border = checked ? f.kind.strong : f.kind.soft;
            look.ink = checked ? QColor(Qt::white) : f.kind.strong;
            look.pixelSize = checkChipSize;
            look.radius = 10;
            const QString text = checked ? u"✓ "_s + name : name;
            bool made = false;
            // The key ends with the student's name, so each student's chip is reused on its own
            // across rebuilds.
            auto* check = piece<HomeworkChip>(u"homework-student-"_s + h.id + u'-' + name, made, text, look);
            check->setText(text);
            check->setLook(look);
            // The name is escaped so that markup-like text in a name shows as plain text in the
            // tooltip.
            check->setToolTip(QString(name + (checked ? u" 체크 해제"_s : u" 완료 체크"_s)).toHtmlEscaped());
            if (made) {
                keepTouchable(check);
                connect(check, &QAbstractButton::clicked, this, [this, name] {
                    if (m_callbacks.onToggleStudent)
                        m_callbacks.onToggleStudent(name);
                });
            }
            m_layout->addWidget(check);
        }
    } else if (!namesOf(m_inputs.students).isEmpty()) {
        // Done is counted as required minus still-to-do, so names in completedBy that are not
        // required are not counted.
        const qsizetype doneCount = f.required.size() - f.stillToDo.size();
        const QString text = QString::number(doneCount) + u'/' + QString::number(f.required.size());
        bool made = false;
        auto* count = piece<BoardLabel>(keyOf(u"count"_s, h), made, text, countSize);
        count->setText(text);
        count->setColor(f.stillToDo.isEmpty() ? f.kind.strong : f.palette.mutedInk);
        m_layout->addWidget(count);
    }
}

void HomeworkRow::addOutcome(const Facts& f) {
    const Homework& h = f.h;
    if (f.outcome) {
        const bool success = *f.outcome == HomeworkOutcome::success;
        m_layout->addWidget(chipPiece(keyOf(u"outcome"_s, h), success ? u"성공"_s : u"실패"_s,
                                      success ? chipLook(homework_colors::doneSoft, homework_colors::done)
                                              : chipLook(homework_colors::missingSoft, homework_colors::missing),
                                      nullptr));
    }
}

void HomeworkRow::addDeadline(const Facts& f) {
    const Homework& h = f.h;
    // Offered only while someone is still to do, no make-up day is set yet and the item is not
    // complete. Past due, the chip is filled with the make-up colour.
    if (!f.stillToDo.isEmpty() && !h.makeupDue && !f.complete) {
        HomeworkChip::Look look;
        look.fill = f.overdue ? std::optional(homework_colors::makeup) : std::nullopt;
        look.border = f.overdue ? homework_colors::makeup : homework_colors::makeupSoft;
        look.ink = f.overdue ? QColor(Qt::white) : homework_colors::makeup;
        look.pixelSize = pillSize;
        look.inset = {12, 3, 12, 3};
        HomeworkChip* late = chipPiece(keyOf(u"late"_s, h), u"마감"_s, look, &Callbacks::onMarkLate);
        late->setToolTip(u"지금 안 낸 "_s + QString::number(f.stillToDo.size()) +
                         u"명을 표시하고 보강 기한(다음 주 월요일)을 붙입니다"_s);
        m_layout->addWidget(late);
    }
}

void HomeworkRow::addFinish(const Facts& f) {
    const Homework& h = f.h;
    // For an item with nobody required, completion cannot come from checks, so this button ends it
    // by hand.
    if (f.required.isEmpty() && !f.complete) {
        HomeworkChip::Look look;
        look.border = f.kind.soft;
        look.ink = f.kind.strong;
        look.pixelSize = pillSize;
        look.inset = {12, 3, 12, 3};
        HomeworkChip* finish = chipPiece(keyOf(u"finish"_s, h), u"끝냄"_s, look, &Callbacks::onFinish);
        finish->setToolTip(u"셀 아이가 없는 줄이라 손으로 끝냅니다"_s);
        m_layout->addWidget(finish);
    }
}

void HomeworkRow::addEditButtons(const Facts& f) {
    const Homework& h = f.h;
    HomeworkChip::Look look;
    look.ink = withOpacity(f.palette.mutedInk, iconOpacity);
    look.iconSize = iconSize;
    look.iconScaled = false;
    look.inset = {4, 4, 4, 4};
    // The lambda changes the shared look by reference, setting just the icon before each button.
    const auto iconButton = [&](const QString& icon, const QString& tip, const QString& key,
                                std::function<void()> Callbacks::* tap) {
        look.icon = icon;
        HomeworkChip* button = chipPiece(keyOf(key, h), QString(), look, tap);
        button->setToolTip(tip);
        m_layout->addWidget(button);
    };
    iconButton(u"edit"_s, u"날짜·내용 고치기"_s, u"edit"_s, &Callbacks::onEdit);
    // The piece key is "delete" while the icon is "close". Renaming either one changes only the
    // object name or only the picture.
    iconButton(u"close"_s, u"지우기"_s, u"delete"_s, &Callbacks::onDelete);
}

} // namespace veltro
