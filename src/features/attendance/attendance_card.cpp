/*
 * Shows a class's attendance on the board in one of two layouts, both inside one content box. The
 * today layout has a header with a count, chips in a flow layout (or a sentence when nobody is
 * away) and an upcoming line, all inside a clipping scroll area. The week layout is built the
 * first time the box is wide enough, and has five day columns. Resizes of the box pass through the
 * event filter to chooseLayout, which switches the stacked layout. setInputs refreshes only the
 * layout that is showing, so the other one is refreshed when chooseLayout brings it back. Today's
 * week column fits its chips with a searched font size, other days list rows, and a left click
 * released inside the card calls onOpen.
 */
#include "features/attendance/attendance_card.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "features/common/flow_layout.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace attendance_card_detail {

// The card frame's inner inset.
constexpr int cardPadH = 20;
constexpr int cardPadV = 14;

// Which layout a content box gets.
constexpr qreal weekMinWidth = 760;
// The week layout needs both a width of at least 760 and a width of at least 2.2 times the height:
// a 900×400 box gives week (900 ≥ 880), while 900×420 stays on today (924 > 900).
constexpr qreal weekWidthPerHeight = 2.2;

// Texts at scale 1, in logical pixels.
constexpr qreal titleSize = 24;
constexpr qreal summarySize = 18;
constexpr qreal expandSize = 18;
constexpr qreal upcomingSize = 16;
constexpr qreal chipNameSize = 24;
constexpr qreal chipSmallSize = 16;
constexpr qreal headSize = 16;
// Today's head is drawn at 16×1.4 = 22.4 and the other heads at 16×1.15 = 18.4, both before
// scaledPx.
constexpr qreal headTodayFactor = 1.4;
constexpr qreal headOtherFactor = 1.15;
constexpr qreal headNoteSize = 15.2;
constexpr qreal otherNameSize = 16.8;
// Each row of another day is 1.45×16.8 = 24.36 logical pixels high before scaling, whatever the
// row's own font size.
constexpr qreal otherRowFactor = 1.45;
constexpr qreal otherLineSize = 14.4;
constexpr qreal otherRestSize = 15.2;

// Fixed gaps and radii.
constexpr int titleGap = 10;
constexpr int bodyGap = 6;
constexpr int weekGap = 8;
constexpr int columnGap = 10;
constexpr int chipGapH = 14;
constexpr int chipGapV = 6;
constexpr qreal chipInnerGap = 6;
constexpr qreal chipBadgeRadius = 8;
constexpr qreal chipBadgePadH = 8;
constexpr qreal chipBadgePadV = 2;
constexpr qreal columnRadius = 14;
constexpr qreal columnBorder = 2;
constexpr int columnPadLeft = 12;
constexpr int columnPadTop = 10;
constexpr int columnPadRight = 12;
constexpr int columnPadBottom = 8;
constexpr int headGap = 6;
constexpr qreal headNoteGap = 6;
// Opacity applied to a column's fill when the column reports itself faded.
constexpr qreal holidayOpacity = 0.4;
// Stretch of today's column against 1 for each other column: with five columns today takes 3 of 7
// shares of the width left after the gaps.
constexpr int todayShares = 3;
constexpr qreal dotSize = 10;
constexpr qreal dotGap = 6;
// Upper bound of the row count in otherDayRows, so a huge height still gives a bounded count.
constexpr qsizetype rowCap = 1048576;
// The upcoming line names at most this many entries and counts the rest.
constexpr int upcomingShown = 3;
constexpr int nobodyLines = 3;
// Number of week columns; refreshWeek reads days[i] for each of them, so the week list it gets
// must hold at least this many days.
constexpr int schoolWeekDays = 5;

// Today's column of the week, in multiples of the fitted size.
constexpr qreal bigGapH = 0.7;
constexpr qreal bigGapV = 0.3;
constexpr qreal bigNoneShare = 0.8;
constexpr qreal bigSmallShare = 0.62;
constexpr qreal bigNameGap = 0.25;
constexpr qreal bigBadgeRadius = 0.25;
constexpr qreal bigBadgePadH = 0.25;
constexpr qreal bigBadgePadV = 0.04;

// Built once on the first call and shared by every badge's text painting.
const QColor& white() {
    static const QColor c(Qt::white);
    return c;
}

// Turns a size given at scale 1 into the widget theme's font through scaledPx, so every text
// follows the board's scale.
QFont fontAt(const QWidget* widget, qreal pixelsAtScaleOne) {
    const BoardTheme theme = BoardTheme::of(widget);
    return theme.textFont(scaledPx(pixelsAtScaleOne, theme));
}

// Weekday letter, a space, then the day of month without a leading zero.
QString headLabel(const QString& day) {
    return weekdayLetter(weekdayOfYmd(day)) + u' ' + QString::number(dateOfYmdDate(day).day());
}

// Zero gives the "everybody came" sentence; any other count gives the number and 명, e.g. 3 gives
// "3명".
QString countText(qsizetype entries) {
    return entries == 0 ? u"모두 나왔어요"_s : QString::number(entries) + u'명';
}

// The board is on the classroom screen all day, in front of the whole class: it names an entry by its kind
// alone. Why a student is away (a sickness, a family matter) stays in the attendance tool and the records.
QString kindLabelOf(const AttendanceEntry& entry) {
    return attendanceKind(entry.kind).label;
}

// With five coming entries the first three are joined by " / " and " 외 2건" is appended; with three
// or fewer nothing is appended.
QString upcomingLine(const QList<AttendanceEntry>& coming) {
    QStringList parts;
    for (qsizetype i = 0; i < std::min<qsizetype>(coming.size(), upcomingShown); ++i)
        parts.append(spanLabel(coming[i]) + u' ' + coming[i].student + u' ' + kindLabelOf(coming[i]));
    QString line = u"다가오는 것 · "_s + parts.join(u" / "_s);
    if (coming.size() > upcomingShown)
        line += u" 외 "_s + QString::number(coming.size() - upcomingShown) + u'건';
    return line;
}

// The first event line of another day's column, with the count of the others.
QString otherLineOf(const QStringList& lines) {
    // Needs a non-empty list, since first() is read; the only caller checks this. Three lines give
    // "· first 외 2".
    QString text = u"· "_s + lines.first();
    if (lines.size() > 1)
        text += u" 외 "_s + QString::number(lines.size() - 1);
    return text;
}

// Fills a rounded box with no outline; the brush stays set on the painter after the call.
void paintBadge(QPainter& p, const QRectF& box, qreal radius, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);
}

// The mark at the end of a header that says a tap opens more.
class ExpandMark final : public QWidget {
public:
    // Transparent to the mouse so presses on the mark fall through to the card and open it.
    explicit ExpandMark(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }
    [[nodiscard]] QSize sizeHint() const override {
        // A square of the scaled mark size rounded up, so the icon never gets less than its full
        // size.
        const int side = qCeil(scaledPx(expandSize, BoardTheme::of(this)));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintIcon(p, QRectF(rect()), u"fullscreen"_s, BoardTheme::of(this).palette.mutedInk);
    }
};

// The label is made without a parent; adding it to a layout later gives it one.
BoardLabel* label(const QString& text, qreal size, BoardLabel::Tone tone) {
    auto* l = new BoardLabel(text, size);
    l->setTone(tone);
    return l;
}

} // namespace attendance_card_detail

using namespace attendance_card_detail;

// Qt's open height QWIDGETSIZE_MAX is filtered out by chooseLayout before this is asked.
bool showsAttendanceWeek(QSizeF size) {
    return size.width() >= weekMinWidth && size.width() >= weekWidthPerHeight * size.height();
}

// Splits a column's height into rows: one row goes to the event line when there is one, and when
// the entries overflow, one more goes to the "외 N명" row.
OtherDayRows otherDayRows(qsizetype entries, bool hasLines, qreal height, qreal rowHeight) {
    // A rowHeight of zero or less gives no rows, and a negative height counts as zero: height 100
    // with rowHeight 24 gives 4.
    qsizetype rows = rowHeight > 0 ? static_cast<qsizetype>(std::floor(std::max(0.0, height) / rowHeight)) : 0;
    // With an event line, 4 rows become 3; the clamp keeps the count between 0 and rowCap.
    rows = std::clamp<qsizetype>(rows - (hasLines ? 1 : 0), 0, rowCap);
    if (entries > rows) {
        // Five entries in 3 rows show 2 and leave 3 out; with no room at all every entry is left
        // out and none shown.
        const qsizetype shown = std::max<qsizetype>(0, rows - 1);
        return {shown, entries - shown};
    }
    // Entries that fit are all shown with nothing left out, including the empty case.
    return {entries, 0};
}

// ---- AttendanceEntryChip ----

AttendanceEntryChip::AttendanceEntryChip(const AttendanceEntry& entry, QWidget* parent)
    : QWidget(parent), m_text{entry.student, kindLabelOf(entry), QColor::fromRgba(attendanceKind(entry.kind).color),
                              periodLabel(entry)} {
    // The chip text holds the name, the kind label as badge, the kind's colour and the period
    // label as detail.
    setObjectName(u"attendance-chip"_s);
    // Transparent to the mouse so the card underneath gets clicks on its chips.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    repaintOnThemeChange(this);
}

// Width is name, gap, badge text with its side padding, and the detail with its own gap only when
// it is not empty; height is the taller of the name and the padded badge.
QSize AttendanceEntryChip::sizeHint() const {
    const QFontMetricsF name(fontAt(this, chipNameSize));
    const QFontMetricsF small(fontAt(this, chipSmallSize));
    qreal width = name.horizontalAdvance(m_text.name) + chipInnerGap + small.horizontalAdvance(m_text.badge) +
                  2 * chipBadgePadH;
    if (!m_text.detail.isEmpty())
        width += chipInnerGap + small.horizontalAdvance(m_text.detail);
    const qreal height = std::max(name.height(), small.height() + 2 * chipBadgePadV);
    return {qCeil(width), qCeil(height)};
}

// Paints left to right in the order sizeHint measures: name, then the badge centred on the middle
// line, then the detail.
void AttendanceEntryChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = BoardTheme::of(this).palette;
    const QFont nameFont = fontAt(this, chipNameSize);
    const QFont smallFont = fontAt(this, chipSmallSize);
    const QFontMetricsF name(nameFont);
    const QFontMetricsF small(smallFont);
    const qreal mid = height() / 2.0;
    qreal x = 0;
    p.setFont(nameFont);
    p.setPen(palette.ink);
    const qreal nameWidth = name.horizontalAdvance(m_text.name);
    p.drawText(QRectF(x, 0, nameWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text.name);
    x += nameWidth + chipInnerGap;
    const qreal badgeWidth = small.horizontalAdvance(m_text.badge) + 2 * chipBadgePadH;
    const qreal badgeHeight = small.height() + 2 * chipBadgePadV;
    const QRectF badge(x, mid - badgeHeight / 2, badgeWidth, badgeHeight);
    paintBadge(p, badge, chipBadgeRadius, m_text.color);
    p.setFont(smallFont);
    p.setPen(white());
    p.drawText(badge, Qt::AlignCenter, m_text.badge);
    x += badgeWidth;
    if (!m_text.detail.isEmpty()) {
        x += chipInnerGap;
        p.setPen(palette.mutedInk);
        // The detail gets whatever width is left, clamped at zero, and is elided at its right end
        // when the chip is narrower than its hint.
        p.drawText(QRectF(x, 0, std::max(0.0, width() - x), height()), Qt::AlignLeft | Qt::AlignVCenter,
                   small.elidedText(m_text.detail, Qt::ElideRight, std::max(0.0, width() - x)));
    }
}

// ---- AttendanceTodayBody ----

struct AttendanceTodayBody::Piece {
    AttendanceChipText text;
    QRectF name;
    QRectF badge;
};

// The positions of today's chips, the nobody text and event lines at one font size and width,
// which both measuring and painting read.
struct AttendanceTodayBody::Layout {
    QList<Piece> chips;
    QRectF none;                             // "모두 나왔어요" when nobody is away
    QList<std::pair<QString, QRectF>> lines; // the event lines
    qreal height = 0;
    // Widest chip (or the nobody text) divided by the width given; above 1 means something does
    // not fit on its line.
    qreal widthRatio = 0;
};

// Height-for-width is turned on so layouts ask this body for the height that its width gives.
AttendanceTodayBody::AttendanceTodayBody(QWidget* parent) : FitContent(parent) {
    setObjectName(u"attendance-today-body"_s);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Equal entries and lines return early, so repeated inputs trigger no relayout.
void AttendanceTodayBody::setDay(const QList<AttendanceEntry>& entries, const QStringList& lines) {
    if (entries == m_entries && lines == m_lines)
        return;
    m_entries = entries;
    m_lines = lines;
    updateGeometry();
    update();
    // The size is searched again only when who is shown or what the day holds changes.
    QStringList ids;
    for (const AttendanceEntry& e : entries)
        ids.append(e.id);
    // The key covers entry ids and lines only: an entry whose kind changes under the same id
    // updates the geometry but emits no fitKeyChanged.
    const size_t key = qHashMulti(0, ids, lines);
    if (key != m_key) {
        m_key = key;
        Q_EMIT fitKeyChanged();
    }
}

// Each badge is the kind label, plus " N교시" when the entry has a period (period 3 appends " 3교시");
// the detail stays empty here.
QList<AttendanceChipText> AttendanceTodayBody::chips() const {
    QList<AttendanceChipText> out;
    for (const AttendanceEntry& e : m_entries) {
        QString badge = kindLabelOf(e);
        if (e.period)
            badge += u' ' + QString::number(*e.period) + u"교시"_s;
        out.append({e.student, badge, QColor::fromRgba(attendanceKind(e.kind).color), {}});
    }
    return out;
}

// A width of zero or less returns an empty layout with height 0 and ratio 0.
AttendanceTodayBody::Layout AttendanceTodayBody::layOut(int fontSize, qreal width) const {
    Layout out;
    if (width <= 0)
        return out;
    const BoardTheme theme = BoardTheme::of(this);
    const qreal s = fontSize;
    const QFont name = theme.textFont(s);
    const QFont small = theme.textFont(bigSmallShare * s);
    qreal top = 0;
    const QList<AttendanceChipText> texts = chips();
    // With nobody away the layout is the single sentence at 0.8 s, and its width alone sets the
    // ratio.
    if (texts.isEmpty()) {
        const QFont none = theme.textFont(bigNoneShare * s);
        const QString text = u"모두 나왔어요"_s;
        out.none = QRectF(0, 0, textWidth(none, text), fontHeight(none));
        out.widthRatio = out.none.width() / width;
        top = out.none.height();
    } else {
        // Chips flow in lines; each line is as high as its highest chip and centres the others on it.
        qreal x = 0;
        qreal lineHeight = 0;
        qsizetype lineStart = 0;
        const auto closeLine = [&] {
            for (qsizetype i = lineStart; i < out.chips.size(); ++i) {
                Piece& piece = out.chips[i];
                for (QRectF* part : {&piece.name, &piece.badge})
                    part->moveTop(top + (lineHeight - part->height()) / 2);
            }
            top += lineHeight;
        };
        // Font heights and text widths come from the caches below, since the fit search lays out
        // the same texts at many sizes.
        const qreal nameHeight = fontHeight(name);
        const qreal smallHeight = fontHeight(small);
        for (const AttendanceChipText& text : texts) {
            const qreal nameWidth = textWidth(name, text.name);
            const qreal badgeWidth = textWidth(small, text.badge) + 2 * bigBadgePadH * s;
            const qreal badgeHeight = smallHeight + 2 * bigBadgePadV * s;
            const qreal chipWidth = nameWidth + bigNameGap * s + badgeWidth;
            // A line breaks only when it already holds a chip, so a chip wider than the whole
            // width sits alone on its line and pushes widthRatio above 1.
            if (x > 0 && x + chipWidth > width) {
                closeLine();
                top += bigGapV * s;
                x = 0;
                lineHeight = 0;
                lineStart = out.chips.size();
            }
            Piece piece{text, QRectF(x, top, nameWidth, nameHeight), {}};
            piece.badge = QRectF(x + nameWidth + bigNameGap * s, top, badgeWidth, badgeHeight);
            // The line's height is its tallest part, which closeLine uses to centre each name and
            // badge vertically.
            lineHeight = std::max({lineHeight, piece.name.height(), piece.badge.height()});
            out.widthRatio = std::max(out.widthRatio, chipWidth / width);
            out.chips.append(piece);
            // x includes the trailing gap, so the next chip fits when x plus its width stays
            // within the width.
            x += chipWidth + bigGapH * s;
        }
        closeLine();
    }
    const QFont lineFont = theme.textFont(bigSmallShare * s);
    const QFontMetricsF line(lineFont);
    // Each event line is prefixed "· ", wrapped to the full width, and preceded by a gap of 0.3 s.
    for (const QString& text : m_lines) {
        top += bigGapV * s;
        const QString shown = u"· "_s + text;
        // The tall bounding box lets word wrapping take any number of lines, so the returned
        // height is the wrapped text's full height.
        const QRectF box = line.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, shown);
        out.lines.append({shown, QRectF(0, top, width, box.height())});
        top += box.height();
    }
    out.height = top;
    return out;
}

// Widths are cached by font and text; when 4096 are kept the whole cache is dropped at once
// instead of evicting single entries.
qreal AttendanceTodayBody::textWidth(const QFont& font, const QString& text) const {
    // A day's names and badges at the sizes tried: a few thousand at most, unless the day keeps changing.
    constexpr qsizetype kMostKept = 4096;
    auto known = m_widths.constFind({font, text});
    if (known == m_widths.cend()) {
        if (m_widths.size() >= kMostKept)
            m_widths.clear();
        known = m_widths.insert({font, text}, QFontMetricsF(font).horizontalAdvance(text));
    }
    return *known;
}

// Heights are cached per font, one entry for each distinct font size tried.
qreal AttendanceTodayBody::fontHeight(const QFont& font) const {
    auto known = m_heights.constFind(font);
    if (known == m_heights.cend())
        known = m_heights.insert(font, QFontMetricsF(font).height());
    return *known;
}

FitMeasure AttendanceTodayBody::measureFit(int fontSize, int width) const {
    const Layout layout = layOut(fontSize, width);
    // The overflow flag allows 0.1% over the width, so a chip that is exactly as wide as the box
    // still counts as fitting.
    return {layout.height, layout.widthRatio, layout.widthRatio > 1.0 + 1e-3};
}

// Only a real change of size triggers a relayout and repaint.
void AttendanceTodayBody::setFitFontSize(int fontSize) {
    if (fontSize != m_fontSize) {
        m_fontSize = fontSize;
        updateGeometry();
        update();
    }
}

QSize AttendanceTodayBody::sizeHint() const {
    // Uses the current width, at least 1, so the hint's height matches what the current layout
    // would paint.
    const int w = std::max(1, width());
    return {w, heightForWidth(w)};
}

int AttendanceTodayBody::heightForWidth(int width) const {
    // Each call lays everything out again at the current fitted size; the text caches keep this
    // cheap.
    return qCeil(layOut(m_fontSize, width).height);
}

void AttendanceTodayBody::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BoardTheme theme = BoardTheme::of(this);
    const qreal s = m_fontSize;
    // Painting recomputes the layout for the actual width rather than keeping one from measuring.
    const Layout layout = layOut(m_fontSize, width());
    const QFont nameFont = theme.textFont(s);
    const QFont smallFont = theme.textFont(bigSmallShare * s);
    // The nobody sentence is drawn only when the layout has no chips and the sentence has a box.
    if (layout.chips.isEmpty() && !layout.none.isEmpty()) {
        p.setFont(theme.textFont(bigNoneShare * s));
        p.setPen(theme.palette.mutedInk);
        p.drawText(layout.none, Qt::AlignLeft | Qt::AlignVCenter, u"모두 나왔어요"_s);
    }
    for (const Piece& piece : layout.chips) {
        p.setFont(nameFont);
        p.setPen(theme.palette.ink);
        p.drawText(piece.name, Qt::AlignLeft | Qt::AlignVCenter, piece.text.name);
        paintBadge(p, piece.badge, bigBadgeRadius * s, piece.text.color);
        p.setFont(smallFont);
        p.setPen(white());
        p.drawText(piece.badge, Qt::AlignCenter, piece.text.badge);
    }
    p.setFont(smallFont);
    p.setPen(theme.palette.mutedInk);
    for (const auto& [text, box] : layout.lines)
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

// ---- AttendanceDayColumn ----

// The day's head: weekday and date, then the holiday's name or "오늘", on one baseline.
class AttendanceDayColumn::Head final : public QWidget {
public:
    // Its width policy is Ignored so a long holiday name never widens the column; the height is
    // fixed to one line.
    explicit Head(const AttendanceDayColumn& column, QWidget* parent = nullptr) : QWidget(parent), m_column(column) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        repaintOnThemeChange(this);
    }
    [[nodiscard]] QFont bigFont() const {
        // The size depends on whether the column is today's, so setDay updates this widget's
        // geometry when that changes.
        return fontAt(this, headSize * (m_column.isToday() ? headTodayFactor : headOtherFactor));
    }
    [[nodiscard]] QSize sizeHint() const override { return {0, qCeil(QFontMetricsF(bigFont()).height())}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        // Columns are cleared before the board knows today, and an empty day paints nothing.
        if (m_column.day().isEmpty())
            return;
        QPainter p(this);
        const QFont big = bigFont();
        const QFont small = fontAt(this, headNoteSize);
        const QFontMetricsF bigMetrics(big);
        const QFontMetricsF smallMetrics(small);
        // Head and note share the big font's baseline, so the smaller note lines up with the date.
        const qreal baseline = bigMetrics.ascent();
        const QString head = m_column.headText();
        p.setPen(m_column.headColor());
        p.setFont(big);
        p.drawText(QPointF(0, baseline), head);
        const QString note = m_column.headNote();
        if (note.isEmpty())
            return;
        // The note starts after the head text and a gap, and is elided to the width left.
        const qreal x = bigMetrics.horizontalAdvance(head) + headNoteGap;
        p.setFont(small);
        p.drawText(QPointF(x, baseline), smallMetrics.elidedText(note, Qt::ElideRight, std::max(0.0, width() - x)));
    }

private:
    const AttendanceDayColumn& m_column;
};

// Another day's entries as rows of a dot and a name, as many as its height allows.
class AttendanceDayColumn::OtherBody final : public QWidget {
public:
    explicit OtherBody(const AttendanceDayColumn& column, QWidget* parent = nullptr)
        : QWidget(parent), m_column(column) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        repaintOnThemeChange(this);
    }

    // A row without a dot is the event line or the "외 N명" remainder, and both are muted.
    struct Row {
        QString text;
        std::optional<QColor> dot;
        qreal size = otherNameSize;
        bool muted = false;
    };

    // The rows depend on the body's current height, so a resize changes how many names show;
    // rowTexts reads this same list.
    [[nodiscard]] QList<Row> rows() const {
        const qreal rowHeight = scaledPx(otherRowFactor * otherNameSize, BoardTheme::of(this));
        const QStringList& lines = m_column.m_marks.lines;
        const QList<AttendanceEntry>& entries = m_column.m_entries;
        const OtherDayRows fit = otherDayRows(entries.size(), !lines.isEmpty(), height(), rowHeight);
        QList<Row> out;
        if (!lines.isEmpty())
            out.append({otherLineOf(lines), std::nullopt, otherLineSize, true});
        for (qsizetype i = 0; i < fit.shown; ++i)
            out.append({entries[i].student, QColor::fromRgba(attendanceKind(entries[i].kind).color), otherNameSize,
                        false});
        if (fit.leftOut > 0)
            out.append({u"외 "_s + QString::number(fit.leftOut) + u'명', std::nullopt, otherRestSize, true});
        return out;
    }

protected:
    // Every row gets the same height, whatever its font size, so the row count matches what rows()
    // allowed for.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const BoardTheme theme = BoardTheme::of(this);
        const qreal rowHeight = scaledPx(otherRowFactor * otherNameSize, theme);
        qreal top = 0;
        for (const Row& row : rows()) {
            qreal x = 0;
            if (row.dot) {
                p.setPen(Qt::NoPen);
                p.setBrush(*row.dot);
                // The dot is centred in its row and sized in unscaled logical pixels, unlike the
                // text.
                p.drawEllipse(QRectF(0, top + (rowHeight - dotSize) / 2, dotSize, dotSize));
                x = dotSize + dotGap;
            }
            const QFont font = theme.textFont(scaledPx(row.size, theme));
            p.setFont(font);
            p.setPen(row.muted ? theme.palette.mutedInk : theme.palette.ink);
            const qreal room = std::max(0.0, width() - x);
            p.drawText(QRectF(x, top, room, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(font).elidedText(row.text, Qt::ElideRight, room));
            top += rowHeight;
        }
    }

private:
    const AttendanceDayColumn& m_column;
};

// The head and the other-day body keep a reference to this column and read its day, entries and
// marks when they paint.
AttendanceDayColumn::AttendanceDayColumn(QWidget* parent)
    : QWidget(parent), m_head(new Head(*this)), m_other(new OtherBody(*this)), m_fit(new FitToCard),
      m_todayBody(new AttendanceTodayBody) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(columnPadLeft, columnPadTop, columnPadRight, columnPadBottom);
    column->setSpacing(headGap);
    column->addWidget(m_head);
    column->addWidget(m_other, 1);
    m_fit->setObjectName(u"attendance-today-fit"_s);
    // Today's fit box searches sizes within the card's shared range; it starts hidden, and setDay
    // shows it when the column becomes today's.
    m_fit->setRange(AttendanceCard::fitStart, AttendanceCard::fitMin, AttendanceCard::fitMax);
    m_fit->setContent(m_todayBody);
    m_fit->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_fit, 1);
    m_fit->hide();
    repaintOnThemeChange(this);
}

// Equal inputs return early; otherwise the day is stored and the parts repainted.
void AttendanceDayColumn::setDay(const QString& day, bool isToday, const QList<AttendanceEntry>& entries,
                                 const DayMarks& marks) {
    if (day == m_day && isToday == m_today && entries == m_entries && marks == m_marks)
        return;
    const bool todayChanged = isToday != m_today;
    m_day = day;
    m_today = isToday;
    m_entries = entries;
    m_marks = marks;
    setObjectName(u"attendance-day-"_s + day);
    // Only a change of today swaps the two bodies and resizes the head, whose font grows for
    // today.
    if (todayChanged) {
        m_head->updateGeometry();
        m_other->setVisible(!isToday);
        m_fit->setVisible(isToday);
    }
    // Only today's body keeps its own copy of the day; the other-day body reads this column's
    // fields directly.
    if (isToday)
        m_todayBody->setDay(entries, marks.lines);
    update();
    m_head->update();
    m_other->update();
}

QString AttendanceDayColumn::headText() const {
    return m_day.isEmpty() ? QString() : headLabel(m_day);
}

// A holiday's name is shown before "오늘", so a holiday today shows its name.
QString AttendanceDayColumn::headNote() const {
    if (m_marks.holiday)
        return *m_marks.holiday;
    return m_today ? u"오늘"_s : QString();
}

// Same order as the note: holiday red first, then accent for today, else muted ink.
QColor AttendanceDayColumn::headColor() const {
    if (m_marks.holiday)
        return QColor::fromRgba(kWarningRed);
    const Palette& palette = BoardTheme::of(this).palette;
    return m_today ? palette.accent : palette.mutedInk;
}

QStringList AttendanceDayColumn::rowTexts() const {
    QStringList out;
    for (const OtherBody::Row& row : m_other->rows())
        out.append(row.text);
    return out;
}

void AttendanceDayColumn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = BoardTheme::of(this).palette;
    const QColor fill = isFaded() ? withOpacity(palette.softAccent, holidayOpacity) : palette.softAccent;
    // Today's outline is a 2-pixel pen centred on the path, so the box is inset by half of it to
    // keep the stroke inside the widget.
    const qreal inset = m_today ? columnBorder / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setBrush(fill);
    if (m_today)
        p.setPen(QPen(palette.accent, columnBorder));
    else
        p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, columnRadius, columnRadius);
}

// ---- AttendanceCard ----

AttendanceCard::AttendanceCard(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_box(new QWidget), m_todayView(new QWidget),
      m_todayCount(label({}, summarySize, BoardLabel::Tone::mutedInk)), m_chips(new QWidget),
      m_nobody(label(u"빠진 아이가 없습니다. 눌러서 결석·체험학습을 미리 적어 둘 수 있어요."_s, summarySize,
                     BoardLabel::Tone::mutedInk)),
      m_upcoming(label({}, upcomingSize, BoardLabel::Tone::mutedInk)) {
    // The pointing cursor covers the whole card, which opens on a left click.
    setObjectName(u"attendance-card"_s);
    setCursor(Qt::PointingHandCursor);
    auto* card = new BoardCard(this);
    card->setPadding(QMargins(cardPadH, cardPadV, cardPadH, cardPadV));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    // The content joins the card before it is filled and measured, so it is styled once, in the card's theme.
    card->setContent(m_box);

    // Today: a header, the chips of today or a sentence, and one line of what is coming.
    m_todayView->setObjectName(u"attendance-today"_s);
    // The today view stacks the header, the chips or the nobody sentence, and the upcoming line
    // with no spacing of its own.
    auto* today = new QVBoxLayout(m_todayView);
    today->setContentsMargins(0, 0, 0, 0);
    today->setSpacing(0);
    auto* todayHead = new QHBoxLayout;
    todayHead->setSpacing(titleGap);
    todayHead->addWidget(label(u"오늘 출결"_s, titleSize, BoardLabel::Tone::ink));
    m_todayCount->setObjectName(u"attendance-count"_s);
    todayHead->addWidget(m_todayCount);
    todayHead->addStretch(1);
    todayHead->addWidget(new ExpandMark, 0, Qt::AlignVCenter);
    today->addLayout(todayHead);
    today->addSpacing(bodyGap);
    m_chips->setObjectName(u"attendance-chips"_s);
    // The flow layout installs itself on m_chips, and refreshToday refills it through
    // m_chips->layout().
    new FlowLayout(m_chips, chipGapH, chipGapV);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);
    today->addWidget(m_chips);
    m_nobody->setObjectName(u"attendance-nobody"_s);
    m_nobody->setMaxLines(nobodyLines);
    m_nobody->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    today->addWidget(m_nobody);
    today->addSpacing(bodyGap);
    m_upcoming->setObjectName(u"attendance-upcoming"_s);
    today->addWidget(m_upcoming);
    // The stretch keeps the content at the top when the card is taller than it.
    today->addStretch(1);

    // A card too low for all of today's chips cuts them off at its edge; the lines below never ride up
    // over them.
    auto* todayClip = new QScrollArea(m_box);
    todayClip->setFrameShape(QFrame::NoFrame);
    todayClip->setWidgetResizable(true);
    todayClip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    todayClip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    todayClip->viewport()->setAutoFillBackground(false);
    // The clip takes no mouse events, so a click anywhere on the content reaches the card's
    // handlers.
    todayClip->setAttribute(Qt::WA_TransparentForMouseEvents);
    todayClip->setWidget(m_todayView);
    m_todayView->setAutoFillBackground(false);
    // The today clip is index 0 and the week view, once made, index 1; chooseLayout switches by
    // these indexes.
    m_stack = new QStackedLayout(m_box);
    m_stack->addWidget(todayClip);
    // Resizes of the content box drive the layout choice through eventFilter.
    m_box->installEventFilter(this);
    // Fills the today layout once before any inputs, which shows an empty day.
    refreshToday();
}

// The week: a header with the days it covers, then five columns.
void AttendanceCard::makeWeekView() {
    // Built once, the first time chooseLayout wants the week, and then kept; it becomes stack
    // index 1.
    m_weekView = new QWidget(m_box);
    m_weekRange = label({}, summarySize, BoardLabel::Tone::mutedInk);
    m_weekView->setObjectName(u"attendance-week"_s);
    auto* week = new QVBoxLayout(m_weekView);
    week->setContentsMargins(0, 0, 0, 0);
    week->setSpacing(weekGap);
    auto* weekHead = new QHBoxLayout;
    weekHead->setSpacing(titleGap);
    weekHead->addWidget(label(u"이번 주 출결"_s, titleSize, BoardLabel::Tone::ink));
    m_weekRange->setObjectName(u"attendance-week-range"_s);
    m_weekRange->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    weekHead->addWidget(m_weekRange, 1);
    weekHead->addWidget(new ExpandMark, 0, Qt::AlignVCenter);
    week->addLayout(weekHead);
    m_days = new QHBoxLayout;
    m_days->setSpacing(columnGap);
    // The columns are added with equal stretch; refreshWeek then gives today's column todayShares.
    for (int i = 0; i < schoolWeekDays; ++i) {
        auto* column = new AttendanceDayColumn;
        m_columns.append(column);
        m_days->addWidget(column, 1);
    }
    week->addLayout(m_days, 1);
    m_stack->addWidget(m_weekView);
    // Filled with the inputs already held, since setInputs skipped the week while it did not
    // exist.
    refreshWeek();
}

// Equal inputs return early, so the board can hand them over repeatedly at no cost.
void AttendanceCard::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    // The layout that shows is brought up to date; the other one when it shows again.
    if (showsWeek())
        refreshWeek();
    else
        refreshToday();
}

// False until the week view exists, so setInputs refreshes the today layout before then.
bool AttendanceCard::showsWeek() const {
    return m_weekView != nullptr && m_stack->currentWidget() == m_weekView;
}

void AttendanceCard::refreshToday() {
    // Before the board hands it a day the card shows an empty day.
    const bool day = isDayText(m_inputs.today);
    const QList<AttendanceEntry> entries =
        day ? entriesOn(*AttendanceByDay::kept(m_inputs.attendance), m_inputs.today) : QList<AttendanceEntry>();
    m_todayCount->setText(countText(entries.size()));
    // Chips are made again only when today's entries change, which is rare; the card holds no input.
    QLayout* flow = m_chips->layout();
    // Every old chip's widget and layout item are deleted before the new chips are added.
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const AttendanceEntry& e : entries)
        flow->addWidget(new AttendanceEntryChip(e, m_chips));
    // Exactly one of the chips and the nobody sentence is visible.
    m_chips->setVisible(!entries.isEmpty());
    m_nobody->setVisible(entries.isEmpty());
    const QList<AttendanceEntry> coming = day ? upcoming(m_inputs.attendance, m_inputs.today) : QList<AttendanceEntry>();
    m_upcoming->setText(coming.isEmpty() ? QString() : upcomingLine(coming));
    m_upcoming->setVisible(!coming.isEmpty());
}

void AttendanceCard::refreshWeek() {
    if (!m_weekView)
        return;
    // Without a valid today the range is cleared and every column set to an empty day, which
    // paints only its box.
    if (!isDayText(m_inputs.today)) {
        m_weekRange->setText({});
        for (AttendanceDayColumn* column : std::as_const(m_columns))
            column->setDay({}, false, {}, {});
        return;
    }
    const QStringList days = attendanceWeekOf(m_inputs.today);
    // The board has indexed the class's list by day already, for its homework values.
    const std::shared_ptr<const AttendanceByDay> byDay = AttendanceByDay::kept(m_inputs.attendance);
    // The range reads first day " ~ " last day, with " · 오늘 " and the count added only when today
    // is one of the days shown.
    QString range = shortDate(days.first()) + u" ~ "_s + shortDate(days.last());
    if (days.contains(m_inputs.today))
        range += u" · 오늘 "_s + countText(entriesOn(*byDay, m_inputs.today).size());
    m_weekRange->setText(range);
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const QString& day = days[i];
        const bool isToday = day == m_inputs.today;
        m_columns[i]->setDay(day, isToday, entriesOn(*byDay, day),
                             dayMarks(m_inputs.schoolEvents, m_inputs.classEvents, day));
        // Today's column gets 3 shares and each other column 1, which also resets a column that
        // was today before.
        m_days->setStretch(static_cast<int>(i), isToday ? todayShares : 1);
    }
}

void AttendanceCard::chooseLayout() {
    // A height Qt leaves open has no end, and an endless card keeps the today layout.
    const QSize box = m_box->size();
    // The week needs a finite height as well as the size test.
    const bool week = box.height() < QWIDGETSIZE_MAX && showsAttendanceWeek(QSizeF(box));
    // makeWeekView refreshes the week itself; otherwise a layout coming back is refreshed, since
    // setInputs skipped it while it was hidden.
    if (week && !m_weekView) {
        makeWeekView();
    } else if (week != showsWeek()) {
        if (week)
            refreshWeek();
        else
            refreshToday();
    }
    // Index 1 exists here, because a week choice has made the week view by this point.
    m_stack->setCurrentIndex(week ? 1 : 0);
}

bool AttendanceCard::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on unchanged; the filter only watches the box's size.
    if (watched == m_box && event->type() == QEvent::Resize)
        chooseLayout();
    return QWidget::eventFilter(watched, event);
}

void AttendanceCard::mousePressEvent(QMouseEvent* event) {
    // Only a left press is accepted, so the release of that press is delivered here; other buttons
    // go on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void AttendanceCard::mouseReleaseEvent(QMouseEvent* event) {
    // The card opens only when the release is still inside it, so moving off before letting go
    // cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_callbacks.onOpen)
        m_callbacks.onOpen();
}

} // namespace veltro
