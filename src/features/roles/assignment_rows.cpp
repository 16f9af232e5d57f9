/*
 * Builds the pieces of one assignment in the editor's list: the line with name, member badge,
 * member names, weekdays and delete button, and, while the row is open, fields for name, count,
 * detail and weekdays plus roster chips that toggle members. Every edit leaves through callbacks
 * as an AssignmentUpdate or a member toggle; the widgets only show what the host sends back
 * through setInputs. CountBox and DayPicker follow the same loop: a tap reports a new value and
 * the display moves only when setValue or setDays is called. It also defines the two label sets,
 * one for roles and one for clubs.
 */
#include "features/roles/assignment_rows.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"
#include "features/common/flow_layout.h"
#include "features/tools/tool_shell.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

// Namespace-scope label sets handed by reference to the editor and its rows, so they live as long
// as those widgets.
const EditorLabels kRoleLabels{u"역할"_s, u"맡을 사람"_s, u"역할 이름을 적고 엔터 (예: 칠판 지킴이)"_s,
                               u"하는 일 (예: 쉬는 시간마다 칠판을 지우고 분필을 채운다)"_s, u"1인 1역"_s};
const EditorLabels kClubLabels{u"동아리"_s, u"부원"_s, u"동아리 이름을 적고 엔터 (예: 보드게임부)"_s,
                               u"무엇을 하는 동아리인지 (예: 매주 금요일에 보드게임을 한다)"_s, u"동아리"_s};

namespace assignment_rows_detail {

constexpr qreal fieldSize = 18;
constexpr qreal fieldRadius = 12;
constexpr qreal rowTextSize = 18;
constexpr qreal smallSize = 15;
constexpr qreal chipSize = 16;
constexpr int countBoxWidth = 44;
constexpr int rowRadius = 14;
constexpr int rowPad = 12;
constexpr int openBorder = 2;
constexpr int gap = 8;
constexpr qreal deleteIcon = 17;
constexpr qreal deleteSide = 34;
// Opacity for chips of students who already hold another assignment.
constexpr qreal elsewhereOpacity = 0.5;

// Concatenates weekday letters in list order, e.g. days 1 and 3 give the letter for 1 then for 3;
// an empty list gives an empty string, which the row hides.
QString weekdayLetters(const QList<qint64>& days) {
    QString out;
    for (const qint64 day : days)
        out += weekdayLetter(int(day));
    return out;
}

// The row's delete button: a red bin on a surface circle.
RoundIconButton* deleteButton() {
    auto* button = new RoundIconButton(u"remove"_s, deleteIcon);
    button->setObjectName(u"assignment-delete"_s);
    button->setToolTip(u"지우기"_s);
    button->setSide(deleteSide);
    button->setLook(RoundIconButton::Look::surface);
    button->setIconColor(QColor::fromRgba(kWarningRed));
    return button;
}

// "<members>/<count>" as a stadium: accent when full.
class CountBadge final : public QWidget {
public:
    CountBadge() { repaintOnThemeChange(this); }
    void set(const QString& text, bool full) {
        m_text = text;
        m_full = full;
        updateGeometry();
        update();
    }
    // Text width plus 18 px and font height plus 4 px, so the stadium hugs its text; set calls
    // updateGeometry because the width changes with the numbers.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF m(theme.textFont(scaledPx(smallSize, theme)));
        return QSizeF(m.horizontalAdvance(m_text) + 18, m.height() + 4).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const BoardTheme theme = BoardTheme::of(this);
        p.setPen(Qt::NoPen);
        p.setBrush(m_full ? theme.palette.accent : theme.palette.surface);
        // A radius of half the height makes both ends fully round.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setFont(theme.textFont(scaledPx(smallSize, theme)));
        p.setPen(m_full ? QColor(Qt::white) : theme.palette.mutedInk);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    bool m_full = false;
};

} // namespace assignment_rows_detail

using namespace assignment_rows_detail;

// ---- InlineField ----

InlineField::InlineField(const QString& value, const QString& hint, std::function<void(const QString&)> onChanged,
                         QWidget* parent)
    : QLineEdit(value, parent) {
    setPlaceholderText(hint);
    setFrame(false);
    // textEdited fires for what the teacher committed, never for text still being composed.
    connect(this, &QLineEdit::textEdited, this, [onChanged = std::move(onChanged)](const QString& text) {
        if (onChanged)
            onChanged(text);
    });
}

bool InlineField::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        const BoardTheme theme = BoardTheme::of(this);
        // Styling sends events of its own; only a new look is applied.
        const QString look = theme.madeLook() + u'|' + QString::number(theme.scale);
        if (look == m_look)
            return QLineEdit::event(event);
        m_look = look;
        setFont(theme.textFont(scaledPx(fieldSize, theme)));
        // Sets font and colours from the theme; the frame is off, so the stylesheet's surface
        // background and rounded corners are the only box.
        setStyleSheet(u"QLineEdit { background: %1; border: none; border-radius: %2px; padding: 6px 10px; color: %3; }"_s
                          .arg(theme.palette.surface.name(), QString::number(fieldRadius), theme.palette.ink.name()));
    }
    return QLineEdit::event(event);
}

// ---- CountBox ----

CountBox::CountBox(std::function<void(qint64)> onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_number(new BoardLabel(u"1"_s, rowTextSize)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* minus = new Pill(u"−"_s);
    minus->setObjectName(u"count-minus"_s);
    auto* plus = new Pill(u"+"_s);
    plus->setObjectName(u"count-plus"_s);
    m_number->setObjectName(u"count-value"_s);
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setFixedWidth(countBoxWidth);
    row->addWidget(minus);
    row->addWidget(m_number);
    row->addWidget(plus);
    auto* unit = new BoardLabel(u"명"_s, rowTextSize);
    unit->setTone(BoardLabel::Tone::mutedInk);
    row->addWidget(unit);
    // At either end the step still answers, with the value it has.
    const auto step = [this](qint64 by) {
        if (m_onChanged)
            m_onChanged(std::clamp(m_value + by, least, most));
    };
    connect(minus, &QAbstractButton::clicked, this, [step] { step(-1); });
    connect(plus, &QAbstractButton::clicked, this, [step] { step(1); });
}

// Called by the owner after onChanged; stores the value the next step starts from and shows it.
void CountBox::setValue(qint64 value) {
    m_value = value;
    m_number->setText(QString::number(value));
}

// ---- DayPicker ----

DayPicker::DayPicker(std::function<void(const QList<qint64>&)> onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_everyDay(new Pill(u"날마다"_s)),
      m_count(new BoardLabel({}, smallSize)) {
    auto* flow = new FlowLayout(this, gap, gap);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* label = new BoardLabel(u"일하는 요일"_s, smallSize);
    label->setTone(BoardLabel::Tone::mutedInk);
    flow->addWidget(label);
    m_everyDay->setObjectName(u"day-every"_s);
    flow->addWidget(m_everyDay);
    // Every day is the empty list, so this pill clears any chosen weekdays.
    connect(m_everyDay, &QAbstractButton::clicked, this, [this] {
        if (m_onChanged)
            m_onChanged({});
    });
    // Only weekdays 1 to 5 get pills.
    for (qint64 day = 1; day <= 5; ++day) {
        auto* pill = new Pill(weekdayLetter(int(day)));
        pill->setObjectName(u"day-"_s + QString::number(day));
        m_weekdays.append(pill);
        flow->addWidget(pill);
        // Works on a copy of the days last given by setDays, so two taps before the host answers
        // both start from the same list. Adding keeps the list sorted, e.g. {1,4} plus 2 gives
        // {1,2,4}; removing keeps the order.
        connect(pill, &QAbstractButton::clicked, this, [this, day] {
            QList<qint64> days = m_days;
            if (days.contains(day)) {
                days.removeAll(day);
            } else {
                days.append(day);
                std::sort(days.begin(), days.end());
            }
            if (m_onChanged)
                m_onChanged(days);
        });
    }
    m_count->setTone(BoardLabel::Tone::mutedInk);
    flow->addWidget(m_count);
}

void DayPicker::setDays(const QList<qint64>& days) {
    m_days = days;
    // The every-day pill is selected exactly when the list is empty, and pill i marks day i + 1.
    m_everyDay->setSelected(days.isEmpty());
    for (qsizetype i = 0; i < m_weekdays.size(); ++i)
        m_weekdays[i]->setSelected(days.contains(i + 1));
    // The weekly count, e.g. 3 for three days, is hidden when every day is chosen.
    m_count->setText(u"주 "_s + QString::number(days.size()) + u'번');
    m_count->setVisible(!days.isEmpty());
}

// ---- MemberChip ----

MemberChip::MemberChip(const QString& name, QWidget* parent) : QAbstractButton(parent), m_name(name) {
    setObjectName(u"member-"_s + name);
    setCursor(Qt::PointingHandCursor);
    repaintOnThemeChange(this);
}

// member fills the chip with the accent, elsewhere dims it, and hadBefore adds a mark only when
// the student is not already a member; the tooltip prefers elsewhere over hadBefore.
void MemberChip::setMarks(bool member, bool elsewhere, bool hadBefore) {
    m_member = member;
    m_elsewhere = elsewhere;
    m_hadBefore = hadBefore;
    setText(hadBefore && !member ? m_name + u" ↺"_s : m_name);
    if (elsewhere)
        setToolTip(u"지금은 다른 것을 맡고 있어요 — 누르면 이쪽으로 옮깁니다"_s);
    else if (hadBefore)
        setToolTip(u"예전에 맡아 본 역할이에요"_s);
    else
        setToolTip({});
    updateGeometry();
    update();
}

QSize MemberChip::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF m(theme.textFont(scaledPx(chipSize, theme)));
    // Text width plus 24 px and font height plus 10 px; setMarks calls updateGeometry because the
    // mark changes the text width.
    return QSizeF(m.horizontalAdvance(text()) + 24, m.height() + 10).toSize();
}

void MemberChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BoardTheme theme = BoardTheme::of(this);
    // The opacity applies to both fill and text, so the whole chip is dimmed.
    if (m_elsewhere)
        p.setOpacity(elsewhereOpacity);
    p.setPen(Qt::NoPen);
    p.setBrush(m_member ? theme.palette.accent : theme.palette.surface);
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.setFont(theme.textFont(scaledPx(chipSize, theme)));
    p.setPen(m_member ? QColor(Qt::white) : theme.palette.ink);
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- AssignmentRow ----

// The row's one line: name, count badge, members, weekdays and the delete button.
class AssignmentRow::Line final : public QWidget {
public:
    explicit Line(std::function<void()> onRemove)
        : name(new BoardLabel({}, rowTextSize)), badge(new CountBadge), members(new BoardLabel({}, rowTextSize)),
          days(new BoardLabel({}, smallSize)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(gap);
        // Ignored widths let name and members shrink and share the free space 3 to 4 instead of
        // stretching the row to fit long text.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        members->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 3);
        row->addWidget(badge, 0, Qt::AlignVCenter);
        row->addWidget(members, 4);
        days->setTone(BoardLabel::Tone::mutedInk);
        row->addWidget(days);
        auto* remove = deleteButton();
        // The button is the connection's context, so the connection ends with the button.
        connect(remove, &QAbstractButton::clicked, remove, std::move(onRemove));
        row->addWidget(remove);
    }
    BoardLabel* name;
    CountBadge* badge;
    BoardLabel* members;
    BoardLabel* days;
};

AssignmentRow::AssignmentRow(const EditorLabels& labels, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_callbacks(std::move(callbacks)),
      m_line(new Line([this] {
          if (m_callbacks.onRemove)
              m_callbacks.onRemove();
      })),
      m_column(new QVBoxLayout(this)) {
    // The padding keeps the line and fields off the rounded border drawn in paintEvent.
    m_column->setContentsMargins(rowPad, rowPad, rowPad, rowPad);
    m_column->setSpacing(gap);
    m_column->addWidget(m_line);
    repaintOnThemeChange(this);
}

void AssignmentRow::setInputs(const Inputs& inputs) {
    // m_fields being set is what open means on screen; the second test rebuilds when that differs
    // from the requested open state even if the inputs are equal.
    if (inputs == m_inputs && (m_fields != nullptr) == inputs.open)
        return;
    const bool wasOpen = m_fields != nullptr;
    m_inputs = inputs;
    const Assignment& a = inputs.assignment;
    setObjectName(u"assignment-"_s + a.id);
    m_line->name->setText(a.name);
    m_line->badge->set(badgeText(), isFull(a));
    m_line->members->setText(membersText());
    m_line->members->setTone(a.members.isEmpty() ? BoardLabel::Tone::mutedInk : BoardLabel::Tone::ink);
    m_line->days->setText(daysText());
    m_line->days->setVisible(!a.days.isEmpty());
    // Fields are built only on the change to open and destroyed only on the change to closed, so
    // they survive updates while open.
    if (inputs.open && !wasOpen)
        openFields();
    else if (!inputs.open && wasOpen)
        closeFields();
    if (m_fields != nullptr) {
        // The fields keep what is typed in them; the count, days and chips follow the document.
        m_count->setValue(a.count);
        // m_days exists only when the row was opened with withDays set.
        if (m_days != nullptr)
            m_days->setDays(a.days);
        refreshChips();
    }
    update();
}

QString AssignmentRow::badgeText() const {
    // e.g. 2 members of a count of 3 gives 2/3.
    return QString::number(m_inputs.assignment.members.size()) + u'/' + QString::number(m_inputs.assignment.count);
}

QString AssignmentRow::membersText() const {
    const QStringList& members = m_inputs.assignment.members;
    return members.isEmpty() ? m_labels.memberNoun + u"을 아직 안 정했어요"_s : members.join(u", "_s);
}

QString AssignmentRow::daysText() const {
    return weekdayLetters(m_inputs.assignment.days);
}

// Builds the fields from the assignment as it is now; later setInputs calls do not write into the
// name and detail fields, so typed text stays while the host echoes it.
void AssignmentRow::openFields() {
    const Assignment& a = m_inputs.assignment;
    m_fields = new QWidget;
    auto* column = new QVBoxLayout(m_fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto* first = new QHBoxLayout;
    first->setSpacing(gap);
    // Each field sends an AssignmentUpdate with only its own member set.
    const auto update = [this](AssignmentUpdate change) {
        if (m_callbacks.onUpdate)
            m_callbacks.onUpdate(change);
    };
    auto* name = new InlineField(a.name, m_labels.noun + u" 이름"_s,
                                 [update](const QString& text) { update({.name = text}); });
    name->setObjectName(u"assignment-name"_s);
    first->addWidget(name, 1);
    m_count = new CountBox([update](qint64 count) { update({.count = count}); });
    first->addWidget(m_count);
    auto* finished = new ToolPill(u"다 고쳤어요"_s);
    finished->setObjectName(u"assignment-finish"_s);
    finished->setSelected(true);
    // The finish pill goes through onToggleOpen, so the editor closes the row just as a tap on the
    // line would.
    connect(finished, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onToggleOpen)
            m_callbacks.onToggleOpen();
    });
    first->addWidget(finished);
    column->addLayout(first);
    auto* detail =
        new InlineField(a.detail, m_labels.detailHint, [update](const QString& text) { update({.detail = text}); });
    detail->setObjectName(u"assignment-detail"_s);
    column->addWidget(detail);
    if (m_inputs.withDays) {
        m_days = new DayPicker([update](const QList<qint64>& days) { update({.days = days}); });
        column->addWidget(m_days);
    }
    m_chips = new QWidget;
    m_chips->setObjectName(u"assignment-members"_s);
    auto* flow = new FlowLayout(m_chips, gap, gap);
    flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chips);
    m_column->addWidget(m_fields);
}

// The fields are deleted later so a close started by a click inside them can finish first; the
// pointers are cleared at once so setInputs and paintEvent treat the row as closed.
void AssignmentRow::closeFields() {
    m_fields->hide();
    m_fields->deleteLater();
    m_fields = nullptr;
    m_count = nullptr;
    m_days = nullptr;
    m_chips = nullptr;
}

void AssignmentRow::refreshChips() {
    const Assignment& a = m_inputs.assignment;
    QLayout* flow = m_chips->layout();
    // With no roster the chip area is hidden, but chips are still rebuilt from the empty roster
    // below.
    m_chips->setVisible(!m_inputs.roster.isEmpty());
    // Chips are kept by name, so a chip being tapped survives the change it asked for.
    QHash<QString, MemberChip*> kept;
    // Chips are found by object name, which MemberChip sets from the student name.
    for (MemberChip* chip : m_chips->findChildren<MemberChip*>(Qt::FindDirectChildrenOnly))
        kept.insert(chip->objectName(), chip);
    // Deleting the layout items leaves the chip widgets alive for reuse below.
    while (QLayoutItem* item = flow->takeAt(0))
        delete item;
    for (const QString& name : m_inputs.roster) {
        MemberChip* chip = kept.take(u"member-"_s + name);
        if (chip == nullptr) {
            chip = new MemberChip(name, m_chips);
            connect(chip, &QAbstractButton::clicked, this, [this, name] {
                if (m_callbacks.onToggleMember)
                    m_callbacks.onToggleMember(name);
            });
        }
        const bool member = a.members.contains(name);
        // A student is elsewhere when not a member here but holding at least one entry in
        // heldRoles.
        const bool elsewhere = !member && !m_inputs.heldRoles.value(name).isEmpty();
        bool hadBefore = false;
        // Past roles are checked only when withDays is set; a student had this before when any
        // past role has the same name as this assignment.
        if (m_inputs.withDays) {
            for (const PastRole& past : m_inputs.pastRoles.value(name))
                hadBefore = hadBefore || past.role == a.name;
        }
        chip->setMarks(member, elsewhere, hadBefore);
        flow->addWidget(chip);
        // Chips created while the row is already visible stay hidden until shown.
        chip->show();
    }
    // Chips of names no longer in the roster are hidden now and deleted later, so a tap on one can
    // finish first.
    for (MemberChip* gone : std::as_const(kept)) {
        gone->hide();
        gone->deleteLater();
    }
}

// The soft accent fill is always drawn; the accent border only while open.
void AssignmentRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = BoardTheme::of(this).palette;
    p.setBrush(palette.softAccent);
    if (m_fields != nullptr)
        p.setPen(QPen(palette.accent, openBorder));
    else
        p.setPen(Qt::NoPen);
    // Insetting by half the pen width keeps the border from being cut off at the widget edge.
    const qreal inset = openBorder / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), rowRadius, rowRadius);
}

void AssignmentRow::mousePressEvent(QMouseEvent* event) {
    // Only the line opens and closes the row; a press elsewhere in it goes on to the editor.
    event->setAccepted(event->button() == Qt::LeftButton && m_line->geometry().contains(event->position().toPoint()));
}

void AssignmentRow::mouseReleaseEvent(QMouseEvent* event) {
    // A press outside the line was not accepted here, so its release goes to the editor, whose
    // release handler closes the open row.
    if (event->button() == Qt::LeftButton && m_line->geometry().contains(event->position().toPoint()) &&
        m_callbacks.onToggleOpen)
        m_callbacks.onToggleOpen();
}

} // namespace veltro
