/*
 * Builds the checklist of class roles: a header with period buttons and a count of school days, a
 * scrolling grid with one row per role and one column per school day, and a line naming the
 * weekday holidays left out. Both setInputs and setPeriod end in refresh, which works out the
 * school days, rebuilds the grid through buildTable only when its rows or columns change, and then
 * sets ticks, pass tickets and each role's tally through updateTable. A click on a cell reports
 * the day and role id through onToggleCheck and changes no box by itself; the new state arrives
 * with the next inputs. The period stays empty until the first inputs that carry a valid today.
 */
#include "features/roles/role_checklist.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/passes.h"
#include "core/logic/school_day/holidays.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/pill.h"
#include "features/common/date_picker.h"
#include "features/common/rounded_panel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace veltro {

namespace role_checklist_detail {

// Fixed widths of the name column, each day column and the tally column; the grid's horizontal
// spacing is zero, so these widths alone set how wide the table is.
constexpr int roleColumn = 260;
constexpr int dayColumn = 46;
constexpr int countColumn = 70;
// Multiplied by BoardTheme::baseEm to size the title.
constexpr qreal titleEm = 1.5;
constexpr qreal nameSize = 18;
constexpr qreal smallSize = 14;
constexpr qreal textSize = 16;
// Applied to the muted ink of the dot that stands in a cell on a day the role does not work.
constexpr qreal faintOpacity = 0.35;
constexpr qreal cellRadius = 8;
constexpr qreal cellBorder = 2;
constexpr int gap = 10;

const QString kRolePrefix = u"role:"_s;

// Turns day text into month/day with no leading zeros, so the fifth of March shows as "3/5". Text
// that is not a day passes through unchanged, so a bad end still shows something.
QString dayLabel(const QString& ymd) {
    if (!isDayText(ymd))
        return ymd;
    const QDate d = dateOfYmdDate(ymd);
    return QString::number(d.month()) + u'/' + QString::number(d.day());
}

// A ticket: a rounded band with a notch on each side.
void paintTicket(QPainter& p, const QRectF& box, const QColor& color) {
    // The notch radius follows the band's height: the 12-high ticket in a check box gets notches
    // of radius 2.16, centred on the left and right edges at mid-height.
    const qreal notch = box.height() * 0.18;
    QPainterPath band;
    band.addRoundedRect(box, 3, 3);
    QPainterPath notches;
    notches.addEllipse(QPointF(box.left(), box.center().y()), notch, notch);
    notches.addEllipse(QPointF(box.right(), box.center().y()), notch, notch);
    // The notches are cut out of the band rather than painted over it, so the box colour shows
    // through them.
    p.fillPath(band.subtracted(notches), color);
}

// The label is returned without a parent; the layout it is added to takes it. Muted labels use the
// mutedInk tone.
BoardLabel* label(const QString& text, qreal size, bool muted = false) {
    auto* l = new BoardLabel(text, size);
    if (muted)
        l->setTone(BoardLabel::Tone::mutedInk);
    return l;
}

} // namespace role_checklist_detail

using namespace role_checklist_detail;

// ---- RoleCheckBox ----

RoleCheckBox::RoleCheckBox(bool done, bool isToday, bool byCoupon, QWidget* parent)
    : QAbstractButton(parent), m_done(done), m_isToday(isToday), m_byCoupon(byCoupon) {
    setCursor(Qt::PointingHandCursor);
    // A fixed 36-square cell, so every column lines up with the day headers above it.
    setFixedSize(side, side);
    repaintOnThemeChange(this);
}

// Repaints only when a value differs. isToday is fixed at construction, so a new today needs new
// boxes; refresh provides them because today is part of the table's shape.
void RoleCheckBox::setState(bool done, bool byCoupon) {
    if (done != m_done || byCoupon != m_byCoupon) {
        m_done = done;
        m_byCoupon = byCoupon;
        update();
    }
}

void RoleCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = BoardTheme::of(this).palette;
    // Inset by half the border so the 2-wide pen stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(cellBorder / 2, cellBorder / 2, -cellBorder / 2, -cellBorder / 2);
    p.setBrush(m_done ? palette.accent : palette.softAccent);
    // Done boxes fill with the accent and open ones with the soft accent; only today's column gets
    // an accent ring.
    p.setPen(m_isToday ? QPen(palette.accent, cellBorder) : QPen(Qt::NoPen));
    p.drawRoundedRect(box, cellRadius, cellRadius);
    if (!m_done)
        return;
    // Both marks are placed for the 36-pixel box: the 18 by 12 ticket and the 20-square check are
    // each centred on the point 18,18.
    if (m_byCoupon)
        paintTicket(p, QRectF(9, 12, 18, 12), Qt::white);
    else
        paintIcon(p, QRectF(8, 8, 20, 20), u"check"_s, Qt::white);
}

// ---- the checklist's rules ----

QList<OffDay> offDaysBetween(const QList<SchoolEvent>& events, const QString& from, const QString& to) {
    // Walks from `from` to `to` one day at a time, at most longestDays days, and skips weekends.
    // Returns an empty list when either end is not day text or the ends are reversed; the ends are
    // compared as text.
    QList<OffDay> out;
    if (!isDayText(from) || !isDayText(to) || from > to)
        return out;
    QString day = from;
    for (int i = 0; i < RoleChecklist::longestDays && day <= to; ++i, day = shiftYmd(day, 1)) {
        if (isWeekendYmd(day))
            continue;
        // A fixed note that marks the day off wins and gives its name; `continue` stops an event
        // on the same day from adding a second entry.
        if (const std::optional<DayNote> note = fixedNoteOn(day); note && note->off) {
            out.append({day, note->name});
            continue;
        }
        // Otherwise the first holiday event on that day gives the reason; `break` keeps it to one
        // entry per day, so the list stays in date order with no duplicate days.
        for (const SchoolEvent& e : events) {
            if (e.date == day && e.isHoliday()) {
                out.append({day, e.name});
                break;
            }
        }
    }
    return out;
}

// ---- RoleChecklist ----

RoleChecklist::RoleChecklist(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_range(new Pill({})), m_count(label({}, textSize, true)),
      m_none(label(u"그 기간에는 학교 오는 날이 없어요. 주말과 공휴일은 빼고 셉니다."_s, textSize, true)),
      m_scroll(new QScrollArea), m_off(label({}, textSize, true)) {
    setObjectName(u"role-checklist"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto* header = new QHBoxLayout;
    header->setSpacing(gap);
    auto* title = new BoardLabel(u"수행 체크표"_s, titleEm * BoardTheme::baseEm);
    header->addWidget(title);
    auto* week = new Pill(u"이번 주"_s);
    week->setObjectName(u"checklist-week"_s);
    auto* month = new Pill(u"이번 달"_s);
    month->setObjectName(u"checklist-month"_s);
    m_range->setObjectName(u"checklist-range"_s);
    header->addWidget(week);
    header->addWidget(month);
    header->addWidget(m_range);
    header->addStretch(1);
    m_count->setObjectName(u"checklist-count"_s);
    header->addWidget(m_count);
    column->addLayout(header);
    m_none->setObjectName(u"checklist-none"_s);
    column->addWidget(m_none);
    m_scroll->setObjectName(u"checklist-table"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll);
    m_off->setObjectName(u"checklist-off"_s);
    // Up to three lines, for a period with many holidays.
    m_off->setMaxLines(3);
    column->addWidget(m_off);

    // Both preset buttons work from the today of the last inputs; setPeriod drops the request when
    // the range it gets is not day text.
    connect(week, &QAbstractButton::clicked, this, [this] {
        const DayRange range = weekRangeOf(m_inputs.today);
        setPeriod(range.from, range.to);
    });
    connect(month, &QAbstractButton::clicked, this, [this] {
        const DayRange range = monthRangeOf(m_inputs.today);
        setPeriod(range.from, range.to);
    });
    connect(m_range, &QAbstractButton::clicked, this, &RoleChecklist::pickRange);
}

void RoleChecklist::setInputs(const Inputs& inputs) {
    // Identical inputs return at once, so pushing the same data again rebuilds nothing.
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    // Runs only while no period has been set, so a period the user chose is kept through later
    // inputs even when today moves on.
    if (m_from.isEmpty() && isDayText(inputs.today)) {
        // The school week of today, taken the first time it is needed.
        const DayRange week = weekRangeOf(inputs.today);
        m_from = week.from;
        // Four days after the week's first day, five days in all: a week starting on the 3rd runs
        // to the 7th.
        m_to = shiftYmd(week.from, 4);
    }
    refresh();
}

void RoleChecklist::setPeriod(const QString& from, const QString& to) {
    if (!isDayText(from) || !isDayText(to))
        return;
    // Ends given in either order are sorted by text. The end is then capped at longestDays - 1
    // days after the start, so a 200-day pick starting on a given day keeps that day plus the next
    // 119.
    m_from = std::min(from, to);
    // Only the first days of a long period are counted, so the button shows where the count stops.
    m_to = std::min(std::max(from, to), shiftYmd(m_from, longestDays - 1));
    refresh();
}

void RoleChecklist::pickRange() {
    // The picker needs today's year, so with no valid today the button does nothing.
    if (!isDayText(m_inputs.today))
        return;
    // The picker opens on today's year with the current period marked. Its dates go through
    // setPeriod, which puts reversed or overly long picks in order.
    openDateRangePicker(this,
                        dateRangePickerAround(dateOfYmdDate(m_inputs.today).year(), dateOfYmdDate(m_from),
                                              dateOfYmdDate(m_to), u"체크표에 보일 기간을 고르세요"_s),
                        [this](const QDate& from, const QDate& to) { setPeriod(ymdOf(from), ymdOf(to)); });
}

QString RoleChecklist::rangeText() const {
    return m_range->text();
}

QString RoleChecklist::countText() const {
    return m_count->text();
}

QString RoleChecklist::offText() const {
    // Empty while the holiday line is hidden. isVisibleTo(this) gives the right answer even when
    // the checklist itself is not on screen.
    return m_off->isVisibleTo(this) ? m_off->text() : QString();
}

QStringList RoleChecklist::progressTexts() const {
    return m_progress;
}

void RoleChecklist::refresh() {
    // With no roles the checklist hides but still computes, so its texts are ready as soon as a
    // role appears.
    setVisible(!m_inputs.roles.isEmpty());
    // No period yet means no valid today has arrived, so there is nothing to count.
    if (m_from.isEmpty())
        return;
    const Result<QStringList> days = schoolDaysBetween(m_inputs.events, m_from, m_to);
    // A failed day count is treated as no days, which shows the message about no school days in
    // place of the table.
    m_days = days ? days.value() : QStringList();
    m_range->setText(u"📅 "_s + dayLabel(m_from) + u" ~ "_s + dayLabel(m_to));
    m_count->setText(u"학교 오는 날 "_s + QString::number(m_days.size()) + u'일');
    m_none->setVisible(m_days.isEmpty());
    m_scroll->setVisible(!m_days.isEmpty());
    // Pass marks come from one walk over the ledger, made again only when the ledger changes.
    if (!m_refsReady || m_refsOf != m_inputs.passes) {
        m_refsReady = true;
        m_refsOf = m_inputs.passes;
        m_openRefs = rolePassLedger(m_inputs.passes, {}).openUses;
    }
    const Palette& palette = BoardTheme::of(this).palette;
    // A tick changes only boxes and counts; the table is made again when its rows or columns change.
    QStringList shape{m_inputs.today, m_days.join(u',')};
    for (const Assignment& role : m_inputs.roles) {
        QStringList days;
        for (const qint64 d : role.days)
            days << QString::number(d);
        shape << role.id + u'|' + role.name + u'|' + role.members.join(u',') + u'|' + days.join(u',');
    }
    const QString joined = shape.join(u'\n');
    // The table is also built when the scroll area has none yet, as on the first refresh.
    if (joined != m_shape || m_scroll->widget() == nullptr) {
        m_shape = joined;
        buildTable(palette);
    }
    updateTable(palette);

    QStringList off;
    for (const OffDay& d : offDaysBetween(m_inputs.events, m_from, m_to))
        off << dayLabel(d.day) + u' ' + d.reason;
    // The text is set on every refresh; visibility alone decides whether it shows.
    m_off->setText(u"빠진 날 — "_s + off.join(u" · "_s));
    m_off->setVisible(!off.isEmpty());
}

void RoleChecklist::buildTable(const Palette& palette) {
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    auto* head = label(u"역할 · 맡은 아이"_s, textSize, true);
    head->setFixedWidth(roleColumn);
    grid->addWidget(head, 0, 0);
    // Grid row 0 is the header: column 0 is the role heading, columns 1 to n are the days, and the
    // last column is the tally.
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        const QString& day = m_days[i];
        auto* cell = new QWidget;
        cell->setFixedWidth(dayColumn);
        auto* stack = new QVBoxLayout(cell);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        // Today's date is drawn in the accent and the other dates in muted ink.
        auto* date = label(dayLabel(day), smallSize, day != m_inputs.today);
        if (day == m_inputs.today)
            date->setColor(palette.accent);
        date->setAlignment(Qt::AlignCenter);
        auto* weekday = label(weekdayLetter(weekdayOfYmd(day)), smallSize, true);
        weekday->setAlignment(Qt::AlignCenter);
        stack->addWidget(date);
        stack->addWidget(weekday);
        grid->addWidget(cell, 0, int(i) + 1);
    }
    auto* reached = label(u"달성"_s, textSize, true);
    reached->setFixedWidth(countColumn);
    reached->setAlignment(Qt::AlignCenter);
    grid->addWidget(reached, 0, int(m_days.size()) + 1);

    // Boxes are keyed "roleId|day" and tallies are kept by role index, and both must match the
    // table now being built.
    m_boxes.clear();
    m_counts.clear();
    for (qsizetype r = 0; r < m_inputs.roles.size(); ++r) {
        const Assignment& role = m_inputs.roles[r];
        const int row = int(r) + 1;
        auto* who = new QWidget;
        who->setFixedWidth(roleColumn);
        auto* stack = new QVBoxLayout(who);
        stack->setContentsMargins(0, 0, 8, 0);
        stack->setSpacing(0);
        stack->addWidget(label(role.name, nameSize));
        stack->addWidget(
            label(role.members.isEmpty() ? u"아직 안 정했어요"_s : role.members.join(u", "_s), smallSize, true));
        grid->addWidget(who, row, 0);
        for (qsizetype i = 0; i < m_days.size(); ++i) {
            const QString& day = m_days[i];
            // A role with no work days listed works every day. Otherwise the day's weekday must be
            // listed. A day it does not work gets a faint dot and no box, so updateTable finds
            // nothing under that key.
            const bool works = role.days.isEmpty() || role.days.contains(weekdayOfYmd(day));
            if (!works) {
                auto* dot = label(u"·"_s, textSize);
                dot->setColor(withOpacity(palette.mutedInk, faintOpacity));
                dot->setAlignment(Qt::AlignCenter);
                grid->addWidget(dot, row, int(i) + 1, Qt::AlignCenter);
                continue;
            }
            // A new box starts unticked; updateTable gives it its real state right after
            // buildTable returns.
            auto* box = new RoleCheckBox(false, day == m_inputs.today, false);
            box->setObjectName(u"role-check-"_s + role.id + u'-' + day);
            m_boxes.insert(role.id + u'|' + day, box);
            const QString id = role.id;
            // day and id are copied into the lambda because it outlives this loop's variables.
            connect(box, &QAbstractButton::clicked, this, [this, day, id] {
                if (m_callbacks.onToggleCheck)
                    m_callbacks.onToggleCheck(day, id);
            });
            grid->addWidget(box, row, int(i) + 1, Qt::AlignCenter);
        }
        auto* count = label({}, textSize);
        count->setAlignment(Qt::AlignCenter);
        // The tally at index r belongs to the role at index r, which is how updateTable pairs
        // them.
        m_counts.append(count);
        count->setFixedWidth(countColumn);
        grid->addWidget(count, row, int(m_days.size()) + 1);
    }
    // A stretch column after the tally takes up spare width, so the fixed columns keep their
    // sizes.
    grid->setColumnStretch(int(m_days.size()) + 2, 1);
    // The table holds only buttons and labels, never typing; a new one replaces the old, which goes once
    // the tap on one of its boxes that asked for the change is over.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(table);
    table->setAutoFillBackground(false);
    // As tall as the table where there is room; on a small screen it scrolls instead of covering the rest.
    m_scroll->setMaximumHeight(table->sizeHint().height() + m_scroll->horizontalScrollBar()->sizeHint().height());

}

void RoleChecklist::updateTable(const Palette& palette) {
    m_progress.clear();
    // Stops at the shorter of the roles and the tallies.
    for (qsizetype r = 0; r < m_inputs.roles.size() && r < m_counts.size(); ++r) {
        const Assignment& role = m_inputs.roles[r];
        for (const QString& day : std::as_const(m_days)) {
            // value() gives null for a day the role does not work, and that day is skipped.
            if (RoleCheckBox* box = m_boxes.value(role.id + u'|' + day)) {
                const QStringList* ticked = m_inputs.roleChecks.find(day);
                // Ticked when the day's check list holds the role id. The ticket shows when an
                // open pass use is recorded for that role and day.
                box->setState(ticked && ticked->contains(role.id), m_openRefs.contains(roleCouponRef(role.id, day)));
            }
        }
        // The tally counts only the period's school days.
        const RoleProgress progress = roleProgress(role, m_inputs.roleChecks, m_days);
        const QString text = QString::number(progress.done) + u'/' + QString::number(progress.total);
        m_progress.append(text);
        BoardLabel* count = m_counts[r];
        count->setText(text);
        // The accent marks a full tally, such as 3/3. A role with no work days in the period, at
        // 0/0, also gets it, because done >= total holds.
        if (progress.done >= progress.total)
            count->setColor(palette.accent);
        else
            count->setColor(std::nullopt);
        count->setTone(BoardLabel::Tone::mutedInk);
    }
}

} // namespace veltro
