/*
 * Shows a five-day week of subjects as a grid inside a tool shell. The teacher can step between
 * weeks, edit slots by tapping and paste a table from the clipboard. Every change of week, mode,
 * selection or inputs goes through refresh, which updates the subtitle and pills, then refreshGrid
 * (day headers and one row of cells per period) and refreshEditBar. A day's subjects come from
 * dayOf, which combines the locked days with the saved and fetched timetables. Edits never touch
 * m_inputs: swaps, writes, clears and pastes build LockedDays for onLockDays, and the grid shows
 * them once setInputs brings new inputs. placeWeekCell sizes each cell's subject and places its
 * lesson mark.
 */
#include "features/timetable/week_timetable.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "features/common/rounded_panel.h"
#include "features/tools/tool_shell.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The fixed width of the grid's first column, which holds the period numbers.
constexpr int periodColumn = 70;
constexpr int rowGap = 8;
constexpr qreal subjectSize = 28;
constexpr qreal cellRadius = 12;
// The width the paste preview's dialog is sized from, plus 48.
constexpr int previewWidth = 640;
constexpr int previewFirstColumn = 56;
constexpr int weekdays = 5;

// Indexed by weekday − 1, where weekday 1 is the day m_week points to.
const QString weekdayLetters = u"월화수목금"_s;
constexpr qreal subjectPad = 8;
constexpr qreal markTop = 4;
constexpr qreal markRight = 6;
constexpr qreal markBox = 1.4; // the mark's box, in multiples of its size

// One cell of the grid: a period of a day.
class WeekCell final : public QWidget {
public:
    using Look = WeekTimetablePage::CellLook;

    explicit WeekCell(std::function<void()> onTap) : m_onTap(std::move(onTap)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(20, 20);
    }
    // An equal look is ignored. The hand cursor appears only while the cell is tappable, which
    // means edit mode.
    void setLook(const Look& look) {
        if (look == m_look) {
            return;
        }
        m_look = look;
        setCursor(look.tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    [[nodiscard]] const Look& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        // A subject of only spaces counts as blank.
        const bool blank = m_look.subject.trimmed().isEmpty();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Fill by priority: selected first, then blank, then today, then any other filled cell.
        QColor fill = m_look.selected ? palette.surface
                      : blank         ? palette.background
                      : m_look.today  ? palette.accent
                                      : palette.softAccent;
        QPen pen(Qt::NoPen);
        // Selected cells get a 4 px accent line. Changed cells get 3 px, in 70% ink on today's
        // accent fill (where an accent line would vanish) and in accent elsewhere. In edit mode
        // the other cells get a faint 1 px line.
        if (m_look.selected) {
            pen = QPen(palette.accent, 4);
        } else if (m_look.changed) {
            QColor ink = palette.ink;
            ink.setAlphaF(0.7);
            pen = QPen(m_look.today && !blank ? ink : palette.accent, 3);
        } else if (m_look.tappable) {
            QColor line = palette.mutedInk;
            line.setAlphaF(0.25);
            pen = QPen(line, 1);
        }
        // Inset by half the pen width so the outline stays inside the cell.
        const qreal inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
        painter.setPen(pen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cellRadius, cellRadius);

        const WeekCellPlacement place = placeWeekCell(theme, size(), m_look.subject, m_look.lessonMark);
        if (!m_look.subject.isEmpty()) {
            painter.setFont(place.subjectFont);
            // White is used only on today's filled accent cell; a selected cell has the surface
            // fill, so it keeps ink.
            painter.setPen(!blank && m_look.today && !m_look.selected ? QColor(Qt::white)
                           : blank                                    ? palette.mutedInk
                                                                      : palette.ink);
            painter.drawText(place.room, Qt::AlignCenter, m_look.subject);
        }
        // The placement clears the mark when it cannot fit, so nothing is drawn then.
        if (!place.mark.isEmpty()) {
            painter.setFont(theme.textFont(theme.size(1.0)));
            painter.drawText(place.mark, Qt::AlignCenter, u"🎯"_s);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_look.tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    Look m_look;
};

// A weekday's heading: letter, date and, for a fixed day, its tag.
class DayHeader final : public QWidget {
public:
    // onUnlock runs when the tag strip is tapped.
    explicit DayHeader(std::function<void()> onUnlock) : m_onUnlock(std::move(onUnlock)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The cursor shows a hand only when the tag can be tapped.
    void set(const QString& letter, const QString& date, bool today, const QString& tag, bool tagTappable) {
        m_letter = letter;
        m_date = date;
        m_today = today;
        m_tag = tag;
        m_tagTappable = tagTappable;
        setCursor(tagTappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        updateGeometry();
        update();
    }
    [[nodiscard]] QString tag() const { return m_tag; }
    // Letter line plus date line plus the 1.8 em tag strip; the strip is reserved even when there
    // is no tag, so all headers keep one height.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal h = QFontMetricsF(theme.textFont(theme.size(1.5))).height() +
                        QFontMetricsF(theme.textFont(theme.size(0.95))).height() + theme.size(1.8);
        return {80, int(std::ceil(h))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont letterFont = theme.textFont(theme.size(1.5));
        const QFont dateFont = theme.textFont(theme.size(0.95));
        const qreal letterHeight = QFontMetricsF(letterFont).height();
        const qreal dateHeight = QFontMetricsF(dateFont).height();
        painter.setFont(letterFont);
        painter.setPen(m_today ? palette.accent : palette.ink);
        painter.drawText(QRectF(0, 0, width(), letterHeight), Qt::AlignCenter, m_letter);
        painter.setFont(dateFont);
        painter.setPen(palette.mutedInk);
        painter.drawText(QRectF(0, letterHeight, width(), dateHeight), Qt::AlignCenter, m_date);
        if (!m_tag.isEmpty()) {
            QFont tagFont = theme.textFont(theme.size(0.9));
            tagFont.setUnderline(m_tagTappable);
            painter.setFont(tagFont);
            painter.setPen(palette.accent);
            painter.drawText(tagRect(), Qt::AlignCenter, m_tag);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // Only releases inside the tag strip count, and only when the tag is tappable.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_tagTappable && tagRect().contains(event->position()) && m_onUnlock) {
            m_onUnlock();
        }
    }

private:
    [[nodiscard]] QRectF tagRect() const {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal tagHeight = theme.size(1.8);
        return {0, height() - tagHeight, qreal(width()), tagHeight};
    }

    std::function<void()> m_onUnlock;
    QString m_letter;
    QString m_date;
    bool m_today = false;
    QString m_tag;
    bool m_tagTappable = false;
};

} // namespace

// The mark is a square of 1.4 em in the top-right corner, 4 px from the top and 6 px from the
// right.
WeekCellPlacement placeWeekCell(const BoardTheme& theme, QSizeF cell, const QString& subject, bool lessonMark) {
    WeekCellPlacement out;
    const qreal markSize = theme.size(1.0);
    if (lessonMark)
        out.mark =
            QRectF(cell.width() - markRight - markBox * markSize, markTop, markBox * markSize, markBox * markSize);
    // The subject is shrunk or grown as a whole to fill its room. A marked cell keeps the mark's room free on
    // both sides, or above and below, whichever leaves the subject larger, so it stays centred like the others.
    const QRectF whole(QPointF(0, 0), cell);
    const QFont base = theme.textFont(theme.size(subjectSize / BoardTheme::baseEm));
    const QFontMetricsF baseMetrics(base);
    // The text width is at least 1 so factorIn never divides by zero for an empty subject.
    const QSizeF text(std::max<qreal>(1, baseMetrics.horizontalAdvance(subject)), baseMetrics.height());
    // The scale that fits the text inside a room on both axes, never below 0.1.
    const auto factorIn = [&](const QRectF& room) {
        return std::max<qreal>(0.1, std::min(room.width() / text.width(), room.height() / text.height()));
    };
    QRectF room = whole.adjusted(subjectPad, 0, -subjectPad, 0);
    if (lessonMark) {
        // The width from the mark's left edge to the cell's right edge is kept free on both sides.
        // With a 120 px cell and a 16 px em, the mark is 22.4 wide at left 91.6, so side is 28.4
        // and the room beside is 63.2 wide.
        const qreal side = std::max(subjectPad, cell.width() - out.mark.left());
        const QRectF beside = whole.adjusted(side, 0, -side, 0);
        // The band between the mark's bottom and the same distance from the cell's bottom.
        const QRectF below = whole.adjusted(subjectPad, out.mark.bottom(), -subjectPad, -out.mark.bottom());
        // Picks whichever room lets the text scale larger; on a tie the room beside wins.
        const QRectF& larger = factorIn(beside) >= factorIn(below) ? beside : below;
        // A cell too small for both keeps its subject and leaves the mark out.
        if (larger.width() >= 1 && larger.height() >= 1)
            room = larger;
        else
            out.mark = QRectF();
    }
    // Whole pixels may round a size up past the room: beside a mark, one step down until it fits.
    qreal pixels = std::max<qreal>(1, base.pixelSize() * factorIn(room));
    QSizeF drawn;
    for (;;) {
        out.subjectFont = theme.textFont(pixels);
        const QFontMetricsF metrics(out.subjectFont);
        drawn = QSizeF(metrics.horizontalAdvance(subject), metrics.height());
        // Only marked cells step down. An unmarked cell keeps the first size, and the loop stops
        // at 1 px.
        if (!lessonMark || pixels <= 1 || (drawn.width() <= room.width() && drawn.height() <= room.height()))
            break;
        // Rounding before subtracting makes each step land on a whole pixel size.
        pixels = std::max<qreal>(1, std::round(pixels) - 1);
    }
    out.room = room;
    // The drawn subject is centred in its room; its box is what the mark is checked against.
    out.subject = QRectF(room.center().x() - drawn.width() / 2, room.center().y() - drawn.height() / 2, drawn.width(),
                         drawn.height());
    // The mark is dropped if it overlaps the subject or sticks out of the cell, for example when
    // the cell is narrower than the mark.
    if (out.subject.intersects(out.mark) || !whole.contains(out.mark))
        out.mark = QRectF();
    return out;
}

// The week starts at the first day of today's week. The clipboard reader and the dialog opener are
// kept as members, and paste and writeSubject call them through those members.
WeekTimetablePage::WeekTimetablePage(Callbacks callbacks, const Inputs& inputs, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_inputs(inputs), m_week(weekRangeOf(inputs.todayYmd).from),
      m_readClipboard([] { return QGuiApplication::clipboard()->text(); }), m_openSlotDialog(showSlotDialog),
      m_shell(new ToolShell(u"주간 시간표"_s)), m_thisWeek(new ToolPill(u"이번 주"_s)),
      m_pasteButton(new ToolPill(u"📋 표 붙여 넣기"_s)), m_editToggle(new ToolPill(u"✎ 고치기"_s)), m_grid(new QWidget),
      m_gridLayout(new QGridLayout(m_grid)), m_editBar(new RoundedPanel(cellRadius, QMargins(16, 10, 16, 10))),
      m_editText(new BoardLabel(QString(), 16.8)), m_editButtons(new QWidget) {
    setObjectName(u"week-timetable"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_shell);
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose) {
            m_callbacks.onClose();
        }
    });

    auto* previous = new ToolPill(u"◀ 지난주"_s);
    previous->setObjectName(u"week-previous"_s);
    // Steps the shown week by seven days; goTo also clears the selection.
    connect(previous, &QAbstractButton::clicked, this, [this] { goTo(shiftYmd(m_week, -7)); });
    m_thisWeek->setObjectName(u"week-this"_s);
    connect(m_thisWeek, &QAbstractButton::clicked, this, [this] { goTo(weekRangeOf(m_inputs.todayYmd).from); });
    auto* next = new ToolPill(u"다음 주 ▶"_s);
    next->setObjectName(u"week-next"_s);
    connect(next, &QAbstractButton::clicked, this, [this] { goTo(shiftYmd(m_week, 7)); });
    auto* gap = new QWidget;
    gap->setFixedWidth(16);
    m_pasteButton->setObjectName(u"timetable-paste"_s);
    connect(m_pasteButton, &QAbstractButton::clicked, this, &WeekTimetablePage::paste);
    m_editToggle->setObjectName(u"week-edit"_s);
    // setEditing turns editing on only when canChangeWeek allows it.
    connect(m_editToggle, &QAbstractButton::clicked, this, [this] { setEditing(!m_editing); });
    m_shell->setActions({previous, m_thisWeek, next, gap, m_pasteButton, m_editToggle});

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setHorizontalSpacing(rowGap);
    m_gridLayout->setVerticalSpacing(rowGap);
    column->addWidget(m_grid, 1);

    m_editBar->setObjectName(u"week-edit-bar"_s);
    auto* bar = new QHBoxLayout;
    m_editBar->column()->addLayout(bar);
    m_editText->setMaxLines(2);
    bar->addWidget(m_editText, 1);
    auto* buttons = new QHBoxLayout(m_editButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto addButton = [&](const QString& key, const QString& label, auto action) {
        auto* button = new ToolPill(label);
        button->setObjectName(key);
        connect(button, &QAbstractButton::clicked, this, action);
        buttons->addWidget(button);
    };
    addButton(u"week-write"_s, u"과목 적기"_s, [this] {
        if (m_selected) {
            writeSubject(*m_selected);
        }
    });
    addButton(u"week-lesson"_s, u"🎯 목표·활동"_s, [this] {
        if (m_selected) {
            writeLesson(*m_selected);
        }
    });
    // Clears a slot by writing empty text through onLockDays; the selection is cleared even
    // without the callback.
    addButton(u"week-clear"_s, u"비우기"_s, [this] {
        if (m_selected && m_callbacks.onLockDays) {
            const Slot slot = *m_selected;
            // setSlot gets dayOf as its lookup of each day's current subjects.
            m_callbacks.onLockDays(setSlot(slot, QString(), [this](const QString& ymd) { return dayOf(ymd); }));
        }
        clearSelected();
    });
    addButton(u"week-unselect"_s, u"고르기 취소"_s, [this] { clearSelected(); });
    bar->addWidget(m_editButtons);
    column->addWidget(m_editBar);
    m_shell->setBody(body);
    // The first refresh builds the headers and cells for the starting week.
    refresh();
}

void WeekTimetablePage::setInputs(const Inputs& inputs) {
    // Equal inputs are ignored, so a repeated push keeps the selection and skips the grid refresh.
    if (inputs == m_inputs) {
        return;
    }
    m_inputs = inputs;
    refresh();
}

// Weekday 1…5 maps to the week's first day plus weekday − 1 days.
QString WeekTimetablePage::ymdOf(int weekday) const {
    return shiftYmd(m_week, weekday - 1);
}

PeriodSubjects WeekTimetablePage::dayOf(const QString& ymd) const {
    return subjectsOn(ymd, m_inputs.timetableDays, m_inputs.savedTimetable, m_inputs.timetables);
}

// The subjects as fetched, without this page's locked days; cellLook compares against it to mark
// changed slots.
PeriodSubjects WeekTimetablePage::fetchedOf(const QString& ymd) const {
    return fetchedSubjectsOn(ymd, m_inputs.savedTimetable, m_inputs.timetables);
}

// At least periodCount (and at least 1), raised to the highest period with a non-blank subject on
// any of the five days. With periodCount 6 and a subject in Wednesday's period 7, the grid has 7
// rows.
int WeekTimetablePage::rowCount() const {
    qint64 rows = std::max<qint64>(1, m_inputs.periodCount);
    for (int w = 1; w <= weekdays; ++w) {
        for (const auto& [period, subject] : dayOf(ymdOf(w))) {
            if (!subject.trimmed().isEmpty()) {
                rows = std::max(rows, period);
            }
        }
    }
    return int(rows);
}

QString WeekTimetablePage::weekLabel(const QString& monday) const {
    const QString thisWeek = weekRangeOf(m_inputs.todayYmd).from;
    // Earlier and later weeks are told apart by comparing the day texts as strings.
    return monday == thisWeek ? u"이번 주"_s : (monday < thisWeek ? u"지난주"_s : u"다음 주"_s);
}

bool WeekTimetablePage::canChangeWeek() const {
    // Always true when today's text is not a valid day; otherwise the shown week's first day must
    // be no earlier than kLockedDaysKept days before today.
    return !isDayText(m_inputs.todayYmd) || m_week >= shiftYmd(m_inputs.todayYmd, -kLockedDaysKept);
}

QString WeekTimetablePage::subtitle() const {
    const QString range = dateLabel(m_week) + u" ~ "_s + dateLabel(ymdOf(weekdays));
    QString text = weekLabel(m_week) + u" · "_s + range;
    // In edit mode only the editing note follows the range; the other notes are left out.
    if (m_editing) {
        return text + u" · 고치는 중이에요"_s;
    }
    bool anySubject = false;
    bool anyFixed = false;
    for (int w = 1; w <= weekdays; ++w) {
        const QString ymd = ymdOf(w);
        // A day counts as having subjects if dayOf returns any entry, even a blank one.
        anySubject = anySubject || !dayOf(ymd).isEmpty();
        anyFixed = anyFixed || m_inputs.timetableDays.contains(ymd);
    }
    if (!anySubject) {
        text += u" · 받아 온 시간표가 없어요"_s;
    }
    if (anyFixed) {
        text += u" · 🔒 고친 날은 나이스를 다시 받아도 그대로예요"_s;
    }
    if (!canChangeWeek()) {
        text += u" · 8주보다 지난 주는 고칠 수 없어요"_s;
    }
    return text;
}

WeekTimetablePage::CellLook WeekTimetablePage::cellLook(int weekday, qint64 period) const {
    const QString ymd = ymdOf(weekday);
    CellLook look;
    look.subject = dayOf(ymd).value(period);
    const bool fixed = m_inputs.timetableDays.contains(ymd);
    // Changed only on a fixed day whose trimmed subject differs from the fetched one; differences
    // in spaces alone don't count.
    look.changed = fixed && look.subject.trimmed() != fetchedOf(ymd).value(period).trimmed();
    look.today = ymd == m_inputs.todayYmd;
    look.selected = m_selected && m_selected->ymd == ymd && m_selected->period == period;
    look.lessonMark = lessonPlanAt(m_inputs.lessonPlans, ymd, period) != nullptr;
    look.tappable = m_editing;
    return look;
}

void WeekTimetablePage::refresh() {
    // Editing ends by itself once the shown week leaves the editable range.
    if (m_editing && !canChangeWeek()) {
        m_editing = false;
    }
    m_shell->setSubtitle(subtitle());
    m_thisWeek->setSelected(m_week == weekRangeOf(m_inputs.todayYmd).from);
    m_editToggle->setText(m_editing ? u"✓ 다 고쳤어요"_s : u"✎ 고치기"_s);
    m_editToggle->setSelected(m_editing);
    m_editToggle->setEnabled(canChangeWeek());
    m_pasteButton->setEnabled(canChangeWeek());
    // The toggle's text changes width between modes, so the layout is asked to remeasure it.
    m_editToggle->updateGeometry();
    refreshGrid();
    refreshEditBar();
}

void WeekTimetablePage::refreshGrid() {
    const int rows = rowCount();
    // Headers are created once, on the first refresh; later refreshes only reset their text.
    if (m_headers.isEmpty()) {
        auto* periodHead = new BoardLabel(u"교시"_s, 16);
        periodHead->setTone(BoardLabel::Tone::mutedInk);
        periodHead->setAlignment(Qt::AlignCenter);
        periodHead->setFixedWidth(periodColumn);
        m_gridLayout->addWidget(periodHead, 0, 0);
        for (int w = 1; w <= weekdays; ++w) {
            // ymdOf is evaluated at tap time, so the header unlocks the day of whichever week is
            // shown then.
            auto* header = new DayHeader([this, w] {
                if (m_callbacks.onUnlockDay) {
                    m_callbacks.onUnlockDay(ymdOf(w));
                }
                clearSelected();
            });
            header->setObjectName(u"week-day-"_s + QString::number(w));
            m_gridLayout->addWidget(header, 0, w);
            m_gridLayout->setColumnStretch(w, 1);
            m_headers << header;
        }
    }
    for (int w = 1; w <= weekdays; ++w) {
        const QString ymd = ymdOf(w);
        const bool fixed = m_inputs.timetableDays.contains(ymd);
        // Only fixed days get a tag, and it is tappable only in edit mode, where it offers to go
        // back to the fetched timetable.
        static_cast<DayHeader*>(m_headers.at(w - 1))
            ->set(weekdayLetters.at(w - 1), monthDayLabel(ymd), ymd == m_inputs.todayYmd,
                  fixed ? (m_editing ? u"🔒 나이스대로"_s : u"🔒 고친 날"_s) : QString(), fixed && m_editing);
    }
    // One row of cells per period; rows come and go when the number of periods changes.
    const qsizetype wanted = qsizetype(rows) * (weekdays + 1);
    while (m_cells.size() > wanted) {
        QWidget* cell = m_cells.takeLast();
        // Taken out of the layout at once; deletion waits for deleteLater, since the removal may
        // happen inside an event from the cell.
        m_gridLayout->removeWidget(cell);
        cell->hide();
        cell->deleteLater();
    }
    while (m_cells.size() < wanted) {
        const int index = int(m_cells.size());
        const int period = index / (weekdays + 1) + 1;
        const int w = index % (weekdays + 1);
        QWidget* cell = nullptr;
        if (w == 0) {
            auto* number = new BoardLabel(QString::number(period), 24);
            number->setTone(BoardLabel::Tone::mutedInk);
            number->setAlignment(Qt::AlignCenter);
            number->setFixedWidth(periodColumn);
            cell = number;
        } else {
            // The cell keeps its weekday and period, and resolves the date at tap time, so the
            // same cell serves every week.
            cell = new WeekCell([this, w, period] { tapSlot({period, ymdOf(w)}); });
        }
        m_gridLayout->addWidget(cell, period, w);
        m_gridLayout->setRowStretch(period, 1);
        m_cells << cell;
    }
    // Rows past the current count lose their stretch, so removed periods leave no empty stretched
    // space.
    for (int r = rows + 1; r < m_gridLayout->rowCount(); ++r) {
        m_gridLayout->setRowStretch(r, 0);
    }
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        const int w = int(i % (weekdays + 1));
        if (w == 0) {
            continue;
        }
        const qint64 period = i / (weekdays + 1) + 1;
        auto* cell = static_cast<WeekCell*>(m_cells.at(i));
        // Renamed on every refresh, because the date in the name changes with the week.
        cell->setObjectName(u"slot-"_s + ymdOf(w) + u'-' + QString::number(period));
        cell->setLook(cellLook(w, period));
    }
}

void WeekTimetablePage::refreshEditBar() {
    // The bar shows only in edit mode; its buttons show only while a cell is selected.
    m_editBar->setVisible(m_editing);
    m_editButtons->setVisible(m_selected.has_value());
    if (!m_selected) {
        m_editText->setText(
            u"고칠 칸을 누르세요. 고른 칸을 한 번 더 누르면 과목을 적고, 다른 칸을 누르면 둘이 서로 바뀝니다."_s);
        return;
    }
    // The hint names the selected slot and its trimmed subject, or says the slot is empty.
    const QString subject = dayOf(m_selected->ymd).value(m_selected->period).trimmed();
    m_editText->setText(dateLabel(m_selected->ymd) + u' ' + QString::number(m_selected->period) + u"교시 "_s +
                        (subject.isEmpty() ? u"빈 칸"_s : u"「"_s + subject + u"」"_s) +
                        u"을 골랐어요 — 다른 칸을 누르면 서로 바뀝니다."_s);
}

void WeekTimetablePage::goTo(const QString& monday) {
    m_week = monday;
    // A selected slot belongs to the old week, so it is dropped.
    m_selected.reset();
    refresh();
}

void WeekTimetablePage::setEditing(bool editing) {
    m_editing = editing && canChangeWeek();
    m_selected.reset();
    refresh();
}

void WeekTimetablePage::clearSelected() {
    m_selected.reset();
    refresh();
}

void WeekTimetablePage::tapSlot(const Slot& slot) {
    if (!m_editing) {
        return;
    }
    if (!m_selected) {
        m_selected = slot;
        refresh();
        return;
    }
    if (*m_selected == slot) {
        writeSubject(slot);
        return;
    }
    const Slot from = *m_selected;
    if (m_callbacks.onLockDays) {
        m_callbacks.onLockDays(swapSlots(from, slot, [this](const QString& ymd) { return dayOf(ymd); }));
    }
    if (m_callbacks.lessons.onSwap) {
        m_callbacks.lessons.onSwap({from.period, from.ymd}, {slot.period, slot.ymd});
    }
    clearSelected();
}

// Collects the shown and the fetched subjects of all five days and passes them to subjectChoices.
QStringList WeekTimetablePage::weekSubjectChoices() const {
    QStringList texts;
    for (int w = 1; w <= weekdays; ++w) {
        for (const auto& [period, subject] : dayOf(ymdOf(w))) {
            texts << subject;
        }
        for (const auto& [period, subject] : fetchedOf(ymdOf(w))) {
            texts << subject;
        }
    }
    return subjectChoices(texts);
}

// The current subject is captured before the dialog opens, and the answer is compared with it. The
// callback does nothing if the page is gone or hidden; otherwise it clears the selection even on
// cancel, and writes only a SlotSubject whose trimmed text differs from the current one.
void WeekTimetablePage::writeSubject(const Slot& slot) {
    const QString current = dayOf(slot.ymd).value(slot.period);
    SlotDialog::Setup setup;
    setup.choices = weekSubjectChoices();
    setup.current = current;
    setup.title = dateLabel(slot.ymd) + u' ' + QString::number(slot.period) + u"교시"_s;
    QPointer<WeekTimetablePage> self(this);
    m_openSlotDialog(this, setup, [self, slot, current](std::optional<SlotChoice> choice) {
        if (!self || !self->isVisible()) {
            return;
        }
        self->clearSelected();
        const auto* subject = choice ? std::get_if<SlotSubject>(&*choice) : nullptr;
        if (subject != nullptr && subject->text.trimmed() != current.trimmed() && self->m_callbacks.onLockDays) {
            self->m_callbacks.onLockDays(
                setSlot(slot, subject->text.trimmed(), [self](const QString& ymd) { return self->dayOf(ymd); }));
        }
    });
}

void WeekTimetablePage::writeLesson(const Slot& slot) {
    QPointer<WeekTimetablePage> self(this);
    // After the lesson editor finishes, the selection is cleared whatever its result, but only
    // while the page is still alive and visible.
    LessonHooks(m_callbacks.lessons, m_inputs.lessonPlans).edit(this, dayOf(slot.ymd), slot.period, slot.ymd, [self](bool) {
        if (self && self->isVisible()) {
            self->clearSelected();
        }
    });
}

void WeekTimetablePage::paste() {
    if (!canChangeWeek()) {
        return;
    }
    // The week the teacher pasted into, even if another week is shown by the time the answer comes.
    const QString monday = m_week;
    const QString label = weekLabel(monday);
    // Without a clipboard reader, empty text is parsed.
    const std::optional<PastedWeek> pasted = parsePastedWeek(m_readClipboard ? m_readClipboard() : QString());
    // When parsing fails, a message box opens without blocking and deletes itself when closed.
    if (!pasted) {
        auto* box = new QMessageBox(QMessageBox::NoIcon, u"붙여 넣을 표가 없어요"_s,
                                    u"엑셀이나 한글에서 시간표 표를 드래그해 복사(Ctrl+C)한 뒤 다시 눌러 주세요.\n"
                                    "맨 윗줄에 월·화·수·목·금, 맨 왼쪽에 교시가 있으면 가장 잘 읽습니다."_s,
                                    QMessageBox::NoButton, this);
        box->setObjectName(u"timetable-paste-none"_s);
        box->setTextFormat(Qt::PlainText);
        box->addButton(u"알겠어요"_s, QMessageBox::AcceptRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    // Pasted weekdays whose dates are already fixed; they are sorted so the note lists them in
    // weekday order.
    QList<qint64> overwritten;
    for (const auto& [weekday, subjects] : pasted->days) {
        if (m_inputs.timetableDays.contains(shiftYmd(monday, int(weekday) - 1))) {
            overwritten << weekday;
        }
    }
    std::sort(overwritten.begin(), overwritten.end());
    // Turns weekday numbers into their letters joined by a middle dot; {1, 3} gives the first and
    // third letters.
    const auto letters = [](const QList<qint64>& days) {
        QStringList out;
        for (const qint64 d : days) {
            out << weekdayLetters.mid(int(d) - 1, 1);
        }
        return out.join(u'·');
    };

    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"timetable-paste-preview"_s);
    dialog->setWindowTitle(label + u" 시간표로 넣을까요?"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(label + u" 시간표로 넣을까요?"_s);
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    auto* first = new QLabel(dateLabel(monday) + u" ~ "_s + dateLabel(shiftYmd(monday, 4)) +
                             u" · 이 주에만 들어가고, 넣은 날은 🔒 고친 날로 잠깁니다."_s);
    first->setTextFormat(Qt::PlainText);
    first->setWordWrap(true);
    first->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(first);
    column->addSpacing(12);
    // The preview shows at least periodCount rows, or more if the pasted table has later periods.
    const qint64 periods = std::max(m_inputs.periodCount, pasted->lastPeriod());
    auto* table = new QTableWidget(int(periods), weekdays + 1);
    table->setObjectName(u"timetable-paste-table"_s);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setColumnWidth(0, previewFirstColumn);
    QStringList headers{u"교시"_s};
    for (int w = 1; w <= weekdays; ++w) {
        const QString letter = weekdayLetters.mid(w - 1, 1);
        // Weekdays missing from the paste get a header note that they won't be inserted.
        headers << (pasted->days.contains(w) ? letter : letter + u" (안 넣음)"_s);
    }
    table->setHorizontalHeaderLabels(headers);
    for (int p = 1; p <= periods; ++p) {
        auto* number = new QTableWidgetItem(QString::number(p));
        number->setTextAlignment(Qt::AlignCenter);
        table->setItem(p - 1, 0, number);
        for (int w = 1; w <= weekdays; ++w) {
            // Missing days or periods show as empty cells.
            auto* item = new QTableWidgetItem(pasted->days.value(w).value(p));
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(p - 1, w, item);
        }
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    column->addWidget(table, 1);
    if (!pasted->emptyDays.isEmpty()) {
        column->addSpacing(10);
        auto* note = new QLabel(letters(pasted->emptyDays) + u"요일은 표가 비어 있어 넣지 않습니다."_s);
        note->setTextFormat(Qt::PlainText);
        column->addWidget(note);
    }
    if (!overwritten.isEmpty()) {
        column->addSpacing(6);
        auto* note = new QLabel(letters(overwritten) + u"요일은 이미 고친 것이 있어 이 표로 바뀝니다."_s);
        note->setObjectName(u"timetable-paste-overwritten"_s);
        note->setTextFormat(Qt::PlainText);
        column->addWidget(note);
    }
    auto* buttons = new QDialogButtonBox;
    auto* no = buttons->addButton(u"그만두기"_s, QDialogButtonBox::RejectRole);
    no->setObjectName(u"timetable-paste-cancel"_s);
    auto* yes = buttons->addButton(u"이 주에 넣기"_s, QDialogButtonBox::AcceptRole);
    yes->setObjectName(u"timetable-paste-apply"_s);
    connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(buttons);
    dialog->resize(previewWidth + 48, 520);
    QPointer<WeekTimetablePage> self(this);
    // The parsed week is copied into the handler so it doesn't depend on the local optional.
    const PastedWeek week = *pasted;
    // The handler writes into the week captured when Paste was pressed, placing each pasted
    // weekday at that week's first day plus weekday − 1. It does nothing if the page is gone or
    // hidden.
    connect(dialog, &QDialog::accepted, this, [self, monday, week] {
        if (!self || !self->isVisible()) {
            return;
        }
        LockedDays changes;
        for (const auto& [weekday, subjects] : week.days) {
            changes.insert(shiftYmd(monday, int(weekday) - 1), subjects);
        }
        if (self->m_callbacks.onLockDays) {
            self->m_callbacks.onLockDays(changes);
        }
        self->clearSelected();
    });
    // open returns at once with the dialog window-modal; the changes are applied only in the
    // accepted handler.
    dialog->open();
}

} // namespace veltro
