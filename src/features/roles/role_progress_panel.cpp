/*
 * Shows the class's role week beside the roles editor: the share of role work done over this
 * week's school days, today's roles as tappable rows and one thin bar per role. Everything shown
 * is derived in refresh, which runs when setInputs gets inputs that differ from the stored ones
 * and rebuilds both row lists each time. Rows only report back through the Callbacks: a tap sends
 * today's day and the role id, and the pass button opens pickRoleCoupon, whose pick sends the day,
 * role, student and kind id. Scroll-range changes are collapsed into one deferred placeForView,
 * which picks the starting scroll position only when the view's height changes.
 */
#include "features/roles/role_progress_panel.h"

#include "core/logic/classroom/role_week.h"
#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/pill.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "features/common/board_progress_bar.h"
#include "features/common/choice_dialog.h"
#include "features/common/rounded_panel.h"
#include "features/common/scroll_fade.h"

#include <QAbstractButton>
#include <QHash>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace veltro {

namespace role_panel_detail {

// Fill opacity of the pass button, laid over the pass amber.
constexpr qreal passButtonOpacity = 0.15;
// Opacity of the white note text on a done row, so it reads below the role name.
constexpr qreal doneNoteOpacity = 0.85;

constexpr int panelPad = 18;
constexpr int panelRadius = 20;
constexpr int rowGap = 8;
constexpr int sectionGap = 12;
constexpr int thickBar = 12;
constexpr int thinBar = 6;
constexpr qreal rowRadius = 14;
constexpr qreal rowPadH = 14;
constexpr qreal rowPadV = 10;
constexpr qreal iconSize = 24;
constexpr qreal iconGap = 10;
constexpr qreal buttonPadH = 12;
constexpr qreal buttonPadV = 6;

// Text sizes at scale 1, in logical pixels.
constexpr qreal titleSize = 22;
constexpr qreal lineSize = 16;
constexpr qreal percentSize = 44;
constexpr qreal countSize = 18;
constexpr qreal headingSize = 18;
constexpr qreal nameSize = 19;
constexpr qreal noteSize = 15;


// Both measuring (sizeHint) and drawing (paintEvent) use this, so the heights they use match at
// any theme scale.
QFont scaledFont(const QWidget* widget, qreal size) {
    const BoardTheme theme = BoardTheme::of(widget);
    return theme.textFont(scaledPx(size, theme));
}

} // namespace role_panel_detail

using namespace role_panel_detail;

// Each option becomes one dialog choice whose key encodes student and kind id, e.g. student "A"
// with kind id "k" gives "role-coupon-A-k". The map turns the chosen key back into that pair.
void pickRoleCoupon(QWidget* context, const Assignment& role, const QList<RoleCouponOption>& options,
                    std::function<void(const QString& student, const QString& kindId)> onPicked) {
    QList<ChoiceOption> choices;
    QHash<QString, std::pair<QString, QString>> byKey;
    for (const RoleCouponOption& option : options) {
        const QString key = u"role-coupon-"_s + option.student + u'-' + option.kind.id;
        // The choice reads student, kind name and how many of that kind the student has left.
        choices.append({key, option.student + u" · "_s + option.kind.name + u" 한 장 쓰기 ("_s +
                                 QString::number(option.left) + u"장 있음)"_s});
        // Two options with the same student and kind give the same key, and the map keeps the
        // later one.
        byKey.insert(key, {option.student, option.kind.id});
    }
    openChoiceDialog(context, u"role-coupon"_s, u"「"_s + role.name + u"」 오늘은 쿠폰으로 면제할까요?"_s, choices,
                     [byKey, onPicked = std::move(onPicked)](const QString& key) {
                         const auto it = byKey.constFind(key);
                         if (it != byKey.cend() && onPicked)
                             onPicked(it->first, it->second);
                     });
}

// ---- the panel's pieces ----

// A rounded bar of a share: the accent over the surface, thick for the class and thin for one role.
class RoleProgressPanel::Bar final : public QWidget {
public:
    explicit Bar(bool thin) {
        // Only the height is fixed; the width follows the layout.
        setFixedHeight(thin ? thinBar : thickBar);
        repaintOnThemeChange(this);
    }
    void setValue(qreal value) {
        // Repaints only when the value actually changes.
        if (value != m_value) {
            m_value = value;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Palette& palette = BoardTheme::of(this).palette;
        // The bar is filled with the accent over the surface in proportion to m_value.
        paintProgressBar(p, QRectF(rect()), m_value, palette.surface, palette.accent);
    }

private:
    qreal m_value = 0;
};

namespace {

// "🎟 쿠폰" in the pass amber.
Pill* roleCouponButton(const QString& roleId) {
    auto* button = new Pill(u"🎟 쿠폰"_s);
    button->setObjectName(u"role-coupon-button-"_s + roleId);
    button->setToolTip(u"쿠폰 한 장으로 오늘 이 역할을 면제합니다"_s);
    button->setPixelSize(noteSize);
    button->setPadding(buttonPadH, buttonPadV);
    // Unselected fill is the pass amber at low opacity, with the full amber as its second colour.
    button->setUnselectedColors(withOpacity(student_colors::pass, passButtonOpacity), student_colors::pass);
    return button;
}

} // namespace

// One of today's roles: tapped when done; its pass button lets a member off instead.
class RoleProgressPanel::TodayRow final : public QWidget {
public:
    // The layout holds only a stretch and the optional pass button, which pushes the button to the
    // right edge. The icon, name and note are painted by paintEvent instead of being child
    // widgets.
    TodayRow(const Assignment& role, bool done, const QString& note, std::function<void()> onTap,
             std::function<void()> onCoupon)
        : m_name(role.name), m_note(note), m_done(done), m_onTap(std::move(onTap)) {
        setObjectName(u"role-today-"_s + role.id);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        const int pad = int(rowPadH);
        row->setContentsMargins(pad, int(rowPadV), pad, int(rowPadV));
        row->addStretch(1);
        // An empty onCoupon means no pass button, so the text can run up to the right padding.
        if (onCoupon) {
            auto* button = roleCouponButton(role.id);
            // With the row as the context object, the connection ends when the row is destroyed.
            connect(button, &QAbstractButton::clicked, this, std::move(onCoupon));
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
        repaintOnThemeChange(this);
    }
    [[nodiscard]] QSize sizeHint() const override {
        const qreal name = QFontMetricsF(scaledFont(this, nameSize)).height();
        const qreal note = QFontMetricsF(scaledFont(this, noteSize)).height();
        // The height is the two text lines or the icon, whichever is taller, plus vertical
        // padding. For example, a name 25 px and a note 20 px tall give max(45, 24) + 20 = 65.
        return {200, qCeil(std::max(name + note, iconSize) + 2 * rowPadV)};
    }
    // Zero minimum width lets the row narrow freely; the text is elided to fit.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] const QString& note() const { return m_note; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette& palette = BoardTheme::of(this).palette;
        p.setPen(Qt::NoPen);
        p.setBrush(m_done ? palette.accent : palette.surface);
        p.drawRoundedRect(QRectF(rect()), rowRadius, rowRadius);
        // The icon sits at the left padding, centred vertically.
        const QRectF icon(rowPadH, (height() - iconSize) / 2, iconSize, iconSize);
        if (m_done) {
            paintIcon(p, icon, u"check-circle"_s, Qt::white);
        } else {
            p.setPen(QPen(palette.mutedInk, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(icon.adjusted(2, 2, -2, -2));
        }
        qreal right = width() - rowPadH;
        // With a pass button the text stops one icon gap before it, so the two never overlap.
        if (const auto* button = findChild<QAbstractButton*>())
            right = button->geometry().left() - iconGap;
        const qreal left = icon.right() + iconGap;
        // Clamped at zero so a very narrow row elides everything instead of passing a negative
        // width.
        const qreal room = std::max(0.0, right - left);
        const QFont nameFont = scaledFont(this, nameSize);
        const QFont noteFont = scaledFont(this, noteSize);
        const QFontMetricsF name(nameFont);
        const QFontMetricsF note(noteFont);
        // The name and note are centred together as one block.
        const qreal top = (height() - name.height() - note.height()) / 2;
        p.setFont(nameFont);
        p.setPen(m_done ? QColor(Qt::white) : palette.ink);
        p.drawText(QRectF(left, top, room, name.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   name.elidedText(m_name, Qt::ElideRight, room));
        p.setFont(noteFont);
        p.setPen(m_done ? withOpacity(Qt::white, doneNoteOpacity) : palette.mutedInk);
        p.drawText(QRectF(left, top + name.height(), room, note.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   note.elidedText(m_note, Qt::ElideRight, room));
    }
    // Accepting the left press is what makes the release come back to this row; other buttons are
    // left for the parent.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A tap only counts if the release is still inside the row, so dragging off cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_name;
    QString m_note;
    bool m_done;
    std::function<void()> m_onTap;
};

// One role's week: its name, done of its work days and a thin bar.
class RoleProgressPanel::RoleRow final : public QWidget {
public:
    RoleRow(const Assignment& role, const RoleProgress& progress) {
        setObjectName(u"role-week-"_s + role.id);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* line = new QHBoxLayout;
        auto* name = new BoardLabel(role.name, noteSize + 1);
        line->addWidget(name, 1);
        auto* count = new BoardLabel(QString::number(progress.done) + u'/' + QString::number(progress.total), noteSize);
        count->setObjectName(u"role-week-count"_s);
        // A role with no work days this week (0/0) also counts as reached.
        if (progress.done >= progress.total)
            m_reached = true;
        count->setTone(BoardLabel::Tone::mutedInk);
        m_count = count;
        line->addWidget(count);
        column->addLayout(line);
        auto* bar = new Bar(true);
        bar->setValue(progressFraction(progress));
        column->addWidget(bar);
    }

protected:
    bool event(QEvent* event) override {
        // The reached count turns accent only when a theme change reaches the row, because the
        // accent comes from the current theme.
        if (isBoardThemeChange(event) && m_reached)
            m_count->setColor(BoardTheme::of(this).palette.accent);
        return QWidget::event(event);
    }

private:
    BoardLabel* m_count = nullptr;
    bool m_reached = false;
};

// ---- RoleProgressPanel ----

RoleProgressPanel::RoleProgressPanel(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_week(new BoardLabel({}, lineSize)),
      m_percent(new BoardLabel({}, percentSize)), m_count(new BoardLabel({}, countSize)), m_bar(new Bar(false)),
      m_today(new BoardLabel({}, headingSize)),
      m_noneToday(new BoardLabel(u"오늘은 할 일로 잡아 둔 역할이 없어요."_s, lineSize)),
      m_todayRows(new QVBoxLayout), m_roleRows(new QVBoxLayout) {
    setObjectName(u"role-progress-panel"_s);
    // Everything sits inside one rounded panel that fills this widget.
    auto* panel = new RoundedPanel(panelRadius, QMargins(panelPad, panelPad, panelPad, panelPad));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    // The title stays in sight; what follows scrolls below it.
    auto* title = new BoardLabel(u"이번 주 수행 현황"_s, titleSize);
    title->setObjectName(u"role-panel-title"_s);
    panel->column()->addWidget(title);
    panel->column()->addSpacing(sectionGap);
    // Only this content widget scrolls; the title above it stays put.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionGap);
    m_week->setObjectName(u"role-panel-week"_s);
    m_week->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(m_week);
    auto* share = new QHBoxLayout;
    share->setSpacing(10);
    m_percent->setObjectName(u"role-panel-percent"_s);
    share->addWidget(m_percent, 0, Qt::AlignBottom);
    m_count->setObjectName(u"role-panel-count"_s);
    m_count->setTone(BoardLabel::Tone::mutedInk);
    share->addWidget(m_count, 1, Qt::AlignBottom);
    column->addLayout(share);
    column->addWidget(m_bar);
    m_today->setObjectName(u"role-panel-today"_s);
    column->addWidget(m_today);
    m_noneToday->setObjectName(u"role-panel-none-today"_s);
    m_noneToday->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(m_noneToday);
    m_todayRows->setSpacing(rowGap);
    column->addLayout(m_todayRows);
    column->addWidget(new BoardLabel(u"역할별 이번 주"_s, headingSize));
    m_roleRows->setSpacing(rowGap);
    column->addLayout(m_roleRows);
    column->addStretch(1);
    // With many roles the panel scrolls; its bar is drawn in the panel's own colour, so the fade shows that
    // more lies below.
    m_scroll = plainScrollArea(content);
    panel->column()->addWidget(m_scroll, 1);
    // The fade uses the soft accent as the colour it fades into.
    new ScrollFade(m_scroll, [this] { return BoardTheme::of(this).palette.softAccent; });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // The range can change several times during one layout pass. The flag allows one queued
        // placeForView per turn of the event loop, which then runs after the layouts have settled.
        if (!m_placingPending) {
            m_placingPending = true;
            QTimer::singleShot(0, this, &RoleProgressPanel::placeForView);
        }
    });
    // With default inputs the roles are empty, so the panel starts hidden.
    refresh();
}

void RoleProgressPanel::placeForView() {
    // Cleared first, so range changes from here on can queue another placement.
    m_placingPending = false;
    const int view = m_scroll->viewport()->height();
    // Placement reacts only to a new view height, so content changes that keep the height leave
    // the teacher's scroll position alone.
    if (view == m_placedFor)
        return;
    m_placedFor = view;
    // From the top when the first of today's rows shows there; in a view too short for it (under the checklist
    // on a small display) from today's line, so that what the teacher ticks is in sight. The week's share is
    // a scroll away above.
    m_scroll->widget()->layout()->activate();
    // With no rows for today, the "none today" label stands in for the first row.
    const QWidget* first = m_todayRows->count() > 0 ? m_todayRows->itemAt(0)->widget() : m_noneToday;
    // Geometry is in the content's coordinates, so this tests whether the first row ends inside
    // the view when scrolled to the top.
    const bool fits = first->geometry().bottom() < view;
    m_scroll->verticalScrollBar()->setValue(fits ? 0 : m_today->y());
}

void RoleProgressPanel::setInputs(const Inputs& inputs) {
    // Identical inputs skip the rebuild; otherwise every row would be destroyed and made again.
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    refresh();
}

bool RoleProgressPanel::event(QEvent* event) {
    if (isBoardThemeChange(event))
        m_percent->setColor(BoardTheme::of(this).palette.accent);
    return QWidget::event(event);
}

QString RoleProgressPanel::weekLine() const {
    return m_week->text();
}

QString RoleProgressPanel::percentText() const {
    // Joined with a space, e.g. "40%" and "4 / 10번" give "40% 4 / 10번".
    return m_percent->text() + u' ' + m_count->text();
}

QString RoleProgressPanel::todayLine() const {
    return m_today->text();
}

void RoleProgressPanel::refresh() {
    // With no roles the panel is hidden, but the labels are still filled below.
    setVisible(!m_inputs.roles.isEmpty());
    const QString& today = m_inputs.today;
    // If today is not a valid day text, the labels and rows keep their previous contents.
    if (!isDayText(today))
        return;
    const DayRange week = weekRangeOf(today);
    const QStringList days = roleWeekDays(m_inputs.events, today);
    const RoleProgress progress = classProgress(m_inputs.roles, m_inputs.roleChecks, days);
    // Spans the week's first day to four days later, then gives the number of school days this
    // week.
    m_week->setText(monthDayLabel(week.from) + u'~' + monthDayLabel(shiftYmd(week.from, 4)) + u" · 학교 오는 날 "_s +
                    QString::number(days.size()) + u'일');
    m_percent->setText(QString::number(progressPercent(progress)) + u'%');
    m_count->setText(QString::number(progress.done) + u" / "_s + QString::number(progress.total) + u'번');
    m_bar->setValue(progressFraction(progress));

    // Only the roles on today's schedule get rows; the done count covers just those.
    const QList<Assignment> todays = rolesOn(m_inputs.roles, today);
    const qsizetype done = std::count_if(todays.cbegin(), todays.cend(), [&](const Assignment& role) {
        return roleDoneOn(m_inputs.roleChecks, today, role.id);
    });
    m_today->setText(u"오늘 할 일 "_s + QString::number(done) + u" / "_s + QString::number(todays.size()));
    m_noneToday->setVisible(todays.isEmpty());

    // The rows hold no typing, so they are simply made again for the new values.
    const RolePassLedger ledger = rolePassLedger(m_inputs.passes, m_inputs.roleCouponKinds);
    discardItems(m_todayRows);
    for (const Assignment& role : todays) {
        const bool isDone = roleDoneOn(m_inputs.roleChecks, today, role.id);
        const auto found = ledger.openUses.constFind(roleCouponRef(role.id, today));
        // The open use for this role and day is copied out, if there is one.
        const std::optional<PassTxn> use = found == ledger.openUses.cend() ? std::nullopt : std::optional(*found);
        const QList<RoleCouponOption> options = roleCouponOptions(role, ledger);
        QString note;
        // A pass use takes the note over from the members; a role with no members reads "아직 없음".
        if (use)
            note = u"🎟 "_s + use->student + u" · "_s + passKindName(use->type, m_inputs.roleCouponKinds);
        else
            note = role.members.isEmpty() ? u"아직 없음"_s : role.members.join(u", "_s);
        const QString id = role.id;
        std::function<void()> onCoupon;
        // The button appears only for an unfinished role, with a pass callback set and at least
        // one option.
        if (!isDone && m_callbacks.onUseRoleCoupon && !options.isEmpty()) {
            onCoupon = [this, role, options] {
                pickRoleCoupon(this, role, options,
                               [this, id = role.id, day = m_inputs.today](const QString& student, const QString& kind) {
                                   if (m_callbacks.onUseRoleCoupon)
                                       m_callbacks.onUseRoleCoupon(day, id, student, kind);
                               });
            };
        }
        m_todayRows->addWidget(new TodayRow(
            role, isDone, note,
            [this, id] {
                if (m_callbacks.onToggleCheck)
                    m_callbacks.onToggleCheck(m_inputs.today, id);
            },
            std::move(onCoupon)));
    }
    // The week rows cover every role, not only today's, each measured over this week's school
    // days.
    discardItems(m_roleRows);
    for (const Assignment& role : m_inputs.roles)
        m_roleRows->addWidget(new RoleRow(role, roleProgress(role, m_inputs.roleChecks, days)));
}

} // namespace veltro
