/*
 * Draws a classroom seat grid: a chalkboard bar across the top, an optional line of just-shown
 * text under it, and rows × cols SeatCell widgets below that. SeatGrid owns the cells, creates
 * them again only when the seat count changes, and hands each one its SeatLook. place() sets the
 * cells' geometry whenever the shape, the presence of the just-shown line, or the widget size
 * changes. Each cell reports a left-button tap and a long press, through its LongPressFilter, with
 * its seat index.
 */
#include "features/tools/seat_grid.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "features/common/long_press.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace seat_grid_detail {

constexpr qreal kCellRadius = 12;
constexpr int kRowGap = 8;
constexpr int kSeatGap = 8;
constexpr int kDeskGap = 22;
constexpr qreal kNameSize = 24;   // × scale
constexpr qreal kMarkSize = 12;   // × scale: "고정", "🎟 자리 선택"
constexpr qreal kHiddenSize = 34; // × scale: "?"
constexpr qreal kNameMargin = 8;  // a name must fit the seat less this
constexpr qreal kBarHeight = 44;  // × scale
constexpr qreal kBarTextSize = 20;
constexpr qreal kBarBorder = 4;
constexpr qreal kBarRadius = 10;
constexpr qreal kJustShownSize = 40; // × scale
// The cap on a seat's height, scaled in place.
constexpr qreal kMaxCellHeight = 120;
constexpr qreal kMinCellHeight = 56; // × scale: a name and its "고정" line
constexpr QRgb kBoardGreen = 0xFF2F6B4F;
constexpr QRgb kBoardFrame = 0xFF8A5A2B;

} // namespace seat_grid_detail

using namespace seat_grid_detail;

SeatCell::SeatCell(qint64 seat, std::function<void(qint64)> onTap, std::function<void(qint64)> onLongPress,
                   Timers& timers, QWidget* parent)
    : QWidget(parent), m_seat(seat), m_onTap(std::move(onTap)),
      m_longPress(new LongPressFilter(
          this, [this, onLongPress = std::move(onLongPress)](QPoint) { onLongPress(m_seat); }, timers)) {
    // The name is keyed by seat index, e.g. "seat-12".
    setObjectName(u"seat-"_s + QString::number(seat));
    setAttribute(Qt::WA_TranslucentBackground);
}

void SeatCell::setLook(const SeatLook& look) {
    // Repaints only when the look changed.
    if (look == m_look)
        return;
    m_look = look;
    update();
}

QString SeatCell::shownName() const {
    if (!m_look.occupant)
        return {};
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF metrics(theme.textFont(scaledPx(kNameSize, theme)));
    const QString& name = m_look.occupant->name;
    // When the name is wider than the seat minus 8 px the number is shown instead: a 95 px name in
    // a 100 px seat becomes the number.
    return metrics.horizontalAdvance(name) > width() - kNameMargin ? QString::number(m_look.occupant->no) : name;
}

std::pair<QColor, qreal> SeatCell::border() const {
    const Palette& palette = BoardTheme::of(this).palette;
    // Checked in order selected, pinned, target, blocked; the first match sets colour and width,
    // and width 0 means no outline.
    if (m_look.selected)
        return {palette.accent, 3};
    if (m_look.pinned)
        return {student_colors::pass, 3};
    if (m_look.target)
        return {withOpacity(student_colors::pass, 0.45), 2};
    if (m_look.blocked)
        return {withOpacity(palette.mutedInk, 0.3), 1};
    return {Qt::transparent, 0};
}

void SeatCell::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fill: background for a blocked seat, surface for an occupied one, the soft accent for an
    // empty one.
    painter.setBrush(m_look.blocked ? palette.background : m_look.occupant ? palette.surface : palette.softAccent);
    const auto [colour, width] = border();
    if (width > 0) {
        painter.setPen(QPen(colour, width));
        // The rectangle is inset by half the pen width so the stroke stays inside the cell.
        const qreal half = width / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kCellRadius, kCellRadius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()), kCellRadius, kCellRadius);
    }

    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (m_look.blocked) {
        painter.setFont(theme.textFont(scaledPx(kNameSize, theme)));
        painter.setPen(withOpacity(palette.mutedInk, 0.5));
        painter.drawText(box, Qt::AlignCenter, u"✕"_s);
    } else if (m_look.occupant) {
        const QFont nameFont = theme.textFont(scaledPx(kNameSize, theme));
        const QFont markFont = theme.textFont(scaledPx(kMarkSize, theme));
        const qreal nameHeight = QFontMetricsF(nameFont).height();
        const qreal markHeight = m_look.pinned ? QFontMetricsF(markFont).height() : 0;
        // The name and the optional mark line are centred together as one block.
        const qreal top = box.top() + (box.height() - nameHeight - markHeight) / 2;
        painter.setFont(nameFont);
        painter.setPen(student_colors::ofGender(m_look.occupant->gender, palette.ink));
        painter.drawText(QRectF(box.left(), top, box.width(), nameHeight), Qt::AlignCenter, shownName());
        if (m_look.pinned) {
            painter.setFont(markFont);
            painter.setPen(student_colors::pass);
            painter.drawText(QRectF(box.left(), top + nameHeight, box.width(), markHeight), Qt::AlignCenter,
                             m_look.couponSeat ? u"🎟 자리 선택"_s : u"고정"_s);
        }
    } else if (m_look.hidden) {
        painter.setFont(theme.textFont(scaledPx(kHiddenSize, theme)));
        painter.setPen(withOpacity(palette.mutedInk, 0.5));
        painter.drawText(box, Qt::AlignCenter, u"?"_s);
    }
}

void SeatCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap(m_seat);
}

SeatGrid::SeatGrid(std::function<void(qint64)> onTap, std::function<void(qint64)> onLongPress, Timers& timers,
                   QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_onLongPress(std::move(onLongPress)), m_timers(timers) {
    setObjectName(u"seat-grid"_s);
    repaintOnThemeChange(this);
}

int SeatGrid::gapBefore(qint64 column, bool pairMode) {
    // In pair mode an even column starts a new desk: with 4 columns the gaps before columns 1, 2
    // and 3 are 8, 22 and 8.
    return pairMode && column % 2 == 0 ? kDeskGap : kSeatGap;
}

void SeatGrid::setSeats(qint64 rows, qint64 cols, bool pairMode, const QList<SeatLook>& looks) {
    // Taken before the members are overwritten, so it compares against the previous shape.
    const bool reshaped = rows != m_rows || cols != m_cols || pairMode != m_pairMode;
    // Cells are made again only when the count changes: 4 × 6 to 6 × 4 keeps the 24 cells but
    // still counts as reshaped and is placed again.
    if (rows * cols != m_cells.size()) {
        for (SeatCell* cell : std::as_const(m_cells)) {
            cell->hide();
            cell->deleteLater();
        }
        m_cells.clear();
        for (qint64 seat = 0; seat < rows * cols; ++seat) {
            auto* cell = new SeatCell(seat, m_onTap, m_onLongPress, m_timers, this);
            cell->show();
            m_cells.append(cell);
        }
    }
    m_rows = rows;
    m_cols = cols;
    m_pairMode = pairMode;
    // Looks beyond the cell count are ignored; with fewer looks the remaining cells keep their old
    // ones.
    for (qsizetype i = 0; i < m_cells.size() && i < looks.size(); ++i)
        m_cells.at(i)->setLook(looks.at(i));
    if (reshaped) {
        updateGeometry();
        place();
    }
}

void SeatGrid::setJustShown(const QString& line) {
    if (line == m_justShown)
        return;
    // Only a switch between empty and non-empty changes the layout height; other new text just
    // repaints.
    const bool linesChanged = line.isEmpty() != m_justShown.isEmpty();
    m_justShown = line;
    if (linesChanged) {
        updateGeometry();
        place();
    }
    update();
}

qreal SeatGrid::barHeight() const {
    return scaledPx(kBarHeight, BoardTheme::of(this));
}

qreal SeatGrid::lineHeight() const {
    // With no line the seats start right under the bar's gaps.
    if (m_justShown.isEmpty())
        return 0;
    const BoardTheme theme = BoardTheme::of(this);
    return QFontMetricsF(theme.textFont(scaledPx(kJustShownSize, theme))).height() + kRowGap;
}

QSize SeatGrid::minimumSizeHint() const {
    // Width 0; height is the bar, two gaps, the line, 56 px (scaled) per row and 8 px between
    // rows.
    const qreal seats = scaledPx(qreal(m_rows) * kMinCellHeight, BoardTheme::of(this)) + qreal(std::max<qint64>(m_rows - 1, 0)) * kRowGap;
    return {0, qCeil(barHeight() + kRowGap * 2 + lineHeight() + seats)};
}

void SeatGrid::place() {
    // With no rows or columns there are no cells to place.
    if (m_cols < 1 || m_rows < 1)
        return;
    const qreal top = barHeight() + kRowGap * 2 + lineHeight();
    qreal gaps = 0;
    for (qint64 c = 1; c < m_cols; ++c)
        gaps += gapBefore(c, m_pairMode);
    // Width 638 with 4 paired columns: gaps 38, so each seat is (638 − 38) / 4 = 150 px wide,
    // never less than 1.
    const qreal cellWidth = std::max<qreal>(1, (width() - gaps) / qreal(m_cols));
    // Row height shares what is left below the top area, held between 1 and the scaled 120 px cap.
    const qreal cellHeight = std::clamp<qreal>((height() - top - kRowGap * qreal(m_rows - 1)) / qreal(m_rows), 1,
                                               scaledPx(kMaxCellHeight, BoardTheme::of(this)));
    for (qint64 r = 0; r < m_rows; ++r) {
        qreal x = 0;
        for (qint64 c = 0; c < m_cols; ++c) {
            if (c > 0)
                x += gapBefore(c, m_pairMode);
            const qreal y = top + qreal(r) * (cellHeight + kRowGap);
            // Cells are stored row by row, so seat r × cols + c is row r, column c.
            m_cells.at(r * m_cols + c)->setGeometry(QRectF(x, y, cellWidth, cellHeight).toRect());
            x += cellWidth;
        }
    }
}

void SeatGrid::resizeEvent(QResizeEvent*) {
    // Every resize places the cells again for the new size.
    place();
}

void SeatGrid::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = kBarBorder / 2;
    // The bar is inset by half its 4 px border so the stroke stays inside the widget.
    const QRectF bar(half, half, width() - kBarBorder, barHeight() - kBarBorder);
    painter.setPen(QPen(QColor(kBoardFrame), kBarBorder));
    painter.setBrush(QColor(kBoardGreen));
    painter.drawRoundedRect(bar, kBarRadius, kBarRadius);
    QFont barFont = theme.textFont(scaledPx(kBarTextSize, theme));
    // Letters are spaced 6 px (scaled) apart.
    barFont.setLetterSpacing(QFont::AbsoluteSpacing, scaledPx(6, theme));
    painter.setFont(barFont);
    painter.setPen(Qt::white);
    painter.drawText(bar, Qt::AlignCenter, u"칠 판"_s);
    if (!m_justShown.isEmpty()) {
        painter.setFont(theme.textFont(scaledPx(kJustShownSize, theme)));
        painter.setPen(theme.palette.accent);
        // The just-shown line fills the band under the bar, its height less the gap that
        // lineHeight adds.
        painter.drawText(QRectF(0, barHeight() + kRowGap, width(), lineHeight() - kRowGap), Qt::AlignCenter,
                         m_justShown);
    }
}

} // namespace veltro
