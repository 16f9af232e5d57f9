/*
 * Builds the students-by-homework record table and its printout. The homework list and its
 * historyGrid rows go into HistoryGridModel through set(). That call also caches each column's day
 * text and the palette whose colours data() hands out. The custom delegate and header read those
 * roles to paint marks, tints and the turned titles. HistoryGridView owns the model, table and
 * legend and sizes the sections from the theme's scale; it rebuilds colours and legend only when a
 * theme change brings a different look. historyPrintout reuses the same row logic for paper, with
 * its own day and empty-rate texts.
 */
#include "features/homework/homework_history_grid.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/digit_cells.h"
#include "core/theme/scaled_px.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/homework/homework_chip.h"
#include "features/homework/homework_marks.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Section widths and the heading height in unscaled pixels. applySizes multiplies each by the
// theme's scale and rounds, so at scale 1.25 the name column is 120, the rate column 84, each
// homework column and each row 52, and the heading 150.
constexpr qreal kGridNameWidth = 96;
constexpr qreal kGridRateWidth = 67.2;
constexpr qreal kGridCell = 41.6;
constexpr qreal kGridHeadHeight = 120;
constexpr qreal kGridBoxRadius = 16;
constexpr qreal kGridNameSize = 16.8;
constexpr qreal kGridRateSize = 16;
constexpr qreal kGridGlyphSize = 18;
constexpr qreal kGridDaySize = 12.8;
constexpr qreal kGridTitleSize = 14.4;
constexpr qreal kGridLegendSize = 15.2;
constexpr int kGridLegendGap = 14;
constexpr int kGridLegendTop = 10;
constexpr int kGridNameInset = 12;
// historyPrintout keeps at most this many homework columns: with 30 listed items only the first 24
// are printed.
constexpr int kGridPrintedItems = 24;
// Opacities laid over the muted ink: odd rows, cells of students a homework did not target, the
// cells' left borders, and the line under the headings.
constexpr qreal kGridOddTint = 0.04;
constexpr qreal kGridNoTargetTint = 0.08;
constexpr qreal kGridBorderOpacity = 0.15;
constexpr qreal kGridDividerOpacity = 0.3;

// Gives "handedIn/counted", so 3 handed in of 4 counted gives "3/4". When nothing counts, the
// caller's placeholder is returned instead: "—" on screen and an empty text in print.
QString gridRateText(const HistoryGridRow& row, const QString& nothing) {
    const SubmitRate rate = row.rate();
    return rate.counted == 0 ? nothing : QString::number(rate.handedIn) + u'/' + QString::number(rate.counted);
}

// A faint vertical line on the left edge. Item cells and item headings both draw it, so the lines
// of the heading and the body meet.
void gridLeftBorder(QPainter& painter, const QRect& rect, const Palette& palette) {
    painter.setPen(withOpacity(palette.mutedInk, kGridBorderOpacity));
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
}

// Paints the cells: the name, the rate and one mark per homework, with the odd rows tinted.
class HistoryGridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The theme is looked up through the table that parents this delegate, so fonts and colours
    // follow the board's scale and look at paint time. save and restore keep the fonts and pens
    // set here from reaching later painting.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const BoardTheme theme = BoardTheme::of(qobject_cast<const QWidget*>(parent()));
        const Palette& palette = theme.palette;
        const QRect rect = option.rect;
        painter->save();
        // Rows 1, 3, 5… get the tint first, so a grey or missing fill in a mark column is painted
        // over it.
        if (index.row() % 2 == 1)
            painter->fillRect(rect, withOpacity(palette.mutedInk, kGridOddTint));
        const QString text = index.data(Qt::DisplayRole).toString();
        const QColor ink = index.data(Qt::ForegroundRole).value<QColor>();
        if (index.column() == 0) {
            painter->setFont(theme.textFont(scaledPx(kGridNameSize, theme)));
            painter->setPen(palette.ink);
            // 12 px in on the left and 4 on the right, with the name elided to that width so a
            // long name never runs into the rate column.
            const QRect box = rect.adjusted(kGridNameInset, 0, -4, 0);
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
        } else if (index.column() == 1) {
            // The ForegroundRole colour turns the rate red when the student has any missing
            // homework.
            painter->setPen(ink);
            drawDigitCellsIn(*painter, rect, Qt::AlignHCenter, text, theme.textFont(scaledPx(kGridRateSize, theme)));
        } else {
            // The fill is chosen from the mark key, not from BackgroundRole. An empty key (the
            // homework was not the student's) gets the grey tint, the missing key gets the soft
            // missing colour, and every other mark gets no fill.
            const QString key = index.data(HistoryGridModel::kMarkRole).toString();
            if (key.isEmpty())
                painter->fillRect(rect, withOpacity(palette.mutedInk, kGridNoTargetTint));
            else if (key == homeworkMarkKey(HomeworkMark::missing))
                painter->fillRect(rect, homework_colors::missingSoft);
            gridLeftBorder(*painter, rect, palette);
            QFont font = theme.textFont(scaledPx(kGridGlyphSize, theme));
            // Only the missing glyph is drawn bold.
            font.setBold(key == homeworkMarkKey(HomeworkMark::missing));
            painter->setFont(font);
            painter->setPen(ink);
            painter->drawText(rect, Qt::AlignCenter, text);
        }
        painter->restore();
    }
};

// The heading row: "낸 수" over the rates, and per homework its day over its title turned a quarter turn.
class HistoryGridHeader final : public QHeaderView {
public:
    // Sections are clickable so that sectionClicked reaches the view's open-item handler; fixed
    // sections keep the widths applySizes sets.
    explicit HistoryGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(true);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        painter->save();
        // Section 0 gets only this fill, since the name column has no heading text.
        painter->fillRect(rect, palette.surface);
        const QString text = model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        if (section == 1) {
            painter->setFont(theme.textFont(scaledPx(kGridTitleSize, theme)));
            painter->setPen(palette.mutedInk);
            painter->drawText(rect, Qt::AlignCenter, text);
        } else if (section >= HistoryGridModel::kFirstItemColumn) {
            gridLeftBorder(*painter, rect, palette);
            const QFont dayFont = theme.textFont(scaledPx(kGridDaySize, theme));
            // The day line takes the font height plus 6 px, starting 4 px below the top.
            const int dayHeight = QFontMetrics(dayFont).height() + 6;
            painter->setFont(dayFont);
            painter->setPen(palette.mutedInk);
            painter->drawText(QRect(rect.left(), rect.top() + 4, rect.width(), dayHeight),
                              Qt::AlignHCenter | Qt::AlignTop, text);
            // The title reads top to bottom in the free height under the day.
            const QRect free(rect.left(), rect.top() + 4 + dayHeight, rect.width(), rect.height() - dayHeight - 10);
            const QFont titleFont = theme.textFont(scaledPx(kGridTitleSize, theme));
            painter->setFont(titleFont);
            // The title is drawn in the homework kind's strong colour, which headerData gives
            // under kMarkRole.
            painter->setPen(model()->headerData(section, Qt::Horizontal, HistoryGridModel::kMarkRole).value<QColor>());
            const QString title = model()->headerData(section, Qt::Horizontal, HistoryGridModel::kTitleRole).toString();
            // Rotating 90 degrees about the free area's centre turns the text clockwise, so the
            // box is laid out with width and height swapped and the title is elided along the free
            // height. With a 120 px heading and a 20 px day line, the free area starts 24 px down
            // and is 90 px tall, leaving 6 px below.
            painter->translate(free.center());
            painter->rotate(90);
            const QRect turned(-free.height() / 2, -free.width() / 2, free.height(), free.width());
            painter->drawText(turned, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, turned.width()));
        }
        painter->restore();
    }
};

} // namespace

// toInt drops leading zeros: a day text whose month part is "03" and day part "05" shows "3/5". A
// missing day, or one isDayText rejects, shows "—".
QString historyGridDay(const Homework& homework) {
    const std::optional<QString> ymd = homeworkYmd(homework);
    if (!ymd || !isDayText(*ymd))
        return u"—"_s;
    return QString::number(ymd->mid(4, 2).toInt()) + u'/' + QString::number(ymd->mid(6, 2).toInt());
}

QString historyGridRate(const HistoryGridRow& row) {
    return gridRateText(row, u"—"_s);
}

// Takes the first kGridPrintedItems of `listed` and reverses them by prepending. If `listed` runs
// newest first, the printed columns then run oldest first, left to right. The marks are worked out
// again for just these items with historyGrid.
HistoryPrintout historyPrintout(const QList<HistorySummary>& listed, const QStringList& students,
                                const JoinDays& joined, const QList<AttendanceEntry>& attendance) {
    QList<Homework> items;
    for (const HistorySummary& summary : listed.first(std::min<qsizetype>(listed.size(), kGridPrintedItems)))
        items.prepend(summary.homework);
    HistoryPrintout out;
    for (const Homework& item : items) {
        const std::optional<QString> ymd = homeworkYmd(item);
        // Unlike the on-screen heading, a homework with no day prints an empty day, and one whose
        // day is not a day text prints "—". A readable day uses the longer dateLabel form.
        const QString day = !ymd ? QString() : isDayText(*ymd) ? dateLabel(*ymd) : u"—"_s;
        out.columns.append({day, item.text});
    }
    for (const HistoryGridRow& row : historyGrid(items, students, joined, attendance)) {
        // An empty rate text stands for a row where nothing counts. Each mark becomes its key, or
        // no value where the homework was not the student's.
        HomeworkGridRow printed{.name = row.name, .count = gridRateText(row, QString())};
        for (const auto& mark : row.marks)
            printed.marks.append(mark ? std::optional(homeworkMarkKey(*mark)) : std::nullopt);
        out.rows.append(std::move(printed));
    }
    return out;
}

HistoryGridModel::HistoryGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Resetting the model makes attached views drop everything they knew about rows and columns. The
// palette is kept because data() returns colours from it. The day texts are worked out once here,
// so headerData only looks them up.
void HistoryGridModel::set(const QList<Homework>& items, const QList<HistoryGridRow>& rows, const Palette& palette) {
    beginResetModel();
    m_items = items;
    m_rows = rows;
    m_palette = palette;
    m_days.clear();
    for (const Homework& item : m_items)
        m_days.append(historyGridDay(item));
    endResetModel();
}

int HistoryGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryGridModel::columnCount(const QModelIndex& parent) const {
    // Two fixed columns (name and rate) precede one column per homework, so three homework items
    // give five columns.
    return parent.isValid() ? 0 : int(m_items.size()) + kFirstItemColumn;
}

QVariant HistoryGridModel::data(const QModelIndex& index, int role) const {
    // Rows out of range answer nothing rather than reading past m_rows.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const HistoryGridRow& row = m_rows.at(index.row());
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(row.name) : QVariant();
    if (index.column() == 1) {
        if (role == Qt::DisplayRole)
            return historyGridRate(row);
        // Any missing mark in the row turns its rate red.
        if (role == Qt::ForegroundRole)
            return row.missing() > 0 ? homework_colors::missing : m_palette.ink;
        return {};
    }
    const qsizetype column = index.column() - kFirstItemColumn;
    // A row with fewer marks than there are items leaves the extra cells blank.
    if (column >= row.marks.size())
        return {};
    const std::optional<HomeworkMark> mark = row.marks.at(column);
    switch (role) {
    case Qt::DisplayRole:
        return mark ? homeworkMarkGlyph(*mark) : QString();
    case Qt::ToolTipRole:
        // The label is HTML-escaped because tool tips may be read as rich text.
        return mark ? QVariant(homeworkMarkLabel(*mark).toHtmlEscaped()) : QVariant();
    case Qt::ForegroundRole:
        return mark ? QVariant(homeworkMarkColor(*mark, m_palette)) : QVariant();
    // BackgroundRole gives the same fills the delegate paints, for any other view of the model.
    case Qt::BackgroundRole:
        if (!mark)
            return withOpacity(m_palette.mutedInk, kGridNoTargetTint);
        return *mark == HomeworkMark::missing ? QVariant(homework_colors::missingSoft) : QVariant();
    case kMarkRole:
        return mark ? homeworkMarkKey(*mark) : QString();
    default:
        return {};
    }
}

QVariant HistoryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    // Only section 1 has heading text of its own. For other roles, sections 0 and 1 fall through
    // to the range check below and answer nothing.
    if (section == 1 && role == Qt::DisplayRole)
        return u"낸 수"_s;
    const qsizetype column = section - kFirstItemColumn;
    if (column < 0 || column >= m_items.size())
        return {};
    const Homework& item = m_items.at(column);
    switch (role) {
    case Qt::DisplayRole:
        return m_days.at(column);
    case Qt::ToolTipRole:
        return item.text.toHtmlEscaped();
    case kTitleRole:
        return item.text;
    case kMarkRole:
        // kMarkRole is reused in the heading to carry the kind's strong colour, which the header
        // paints the title in.
        return kindColorsOf(item.kind, m_palette).strong;
    default:
        return {};
    }
}

// The table sits in a rounded surface panel that takes all spare height, with the legend
// kGridLegendTop px below it. The FlowLayout is built with m_legend as its widget, which is why
// m_legend->layout() reaches it afterwards.
HistoryGridView::HistoryGridView(std::function<void(const QString& id)> onOpenItem, QWidget* parent)
    : QWidget(parent), m_onOpenItem(std::move(onOpenItem)), m_model(new HistoryGridModel(this)),
      m_table(new QTableView), m_legend(new QWidget) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGridLegendTop);
    auto* box = new RoundedPanel(kGridBoxRadius, {4, 4, 4, 4}, RoundedPanel::Fill::surface);
    box->column()->addWidget(m_table);
    column->addWidget(box, 1);
    column->addWidget(m_legend);
    new FlowLayout(m_legend, kGridLegendGap, 6);
    m_legend->layout()->setContentsMargins(0, 0, 0, 0);

    m_table->setObjectName(u"history-grid"_s);
    // The header and delegate are parented to the table, and the delegate finds the theme through
    // that parent.
    m_table->setHorizontalHeader(new HistoryGridHeader(m_table));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new HistoryGridDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    // No selection, editing or focus: the only interaction is a tap on a homework heading.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setStyleSheet(u"QTableView { background: transparent; border: none; }"_s);
    m_table->horizontalHeader()->setStyleSheet(u"QHeaderView { background: transparent; border: none; }"_s);
    // Sections 0 and 1 map to negative columns and are ignored. A tap on a homework heading hands
    // that homework's id to m_onOpenItem when one was given.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const qsizetype column = section - HistoryGridModel::kFirstItemColumn;
        if (column >= 0 && column < m_model->items().size() && m_onOpenItem)
            m_onOpenItem(m_model->items().at(column).id);
    });
    fillLegend();
}

void HistoryGridView::set(const QList<Homework>& items, const QList<HistoryGridRow>& rows) {
    // The palette in effect now goes into the model so its colours match the current look. Sizes
    // are reapplied afterwards because the column count may have changed.
    m_model->set(items, rows, BoardTheme::of(this).palette);
    applySizes();
}

void HistoryGridView::applySizes() {
    const qreal scale = BoardTheme::of(this).scale;
    QHeaderView* header = m_table->horizontalHeader();
    // A minimum section size of 1 keeps a larger style minimum from widening small scaled
    // sections.
    header->setFixedHeight(qRound(kGridHeadHeight * scale));
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(qRound(kGridCell * scale));
    // Each section gets its width from its column: 96 for the name, 67.2 for the rate and 41.6 for
    // each homework, all times the scale.
    for (int c = 0; c < m_model->columnCount(); ++c)
        header->resizeSection(c, qRound((c == 0 ? kGridNameWidth : c == 1 ? kGridRateWidth : kGridCell) * scale));
    m_table->verticalHeader()->setMinimumSectionSize(1);
    // The row height equals the homework column width, so each mark cell is square.
    m_table->verticalHeader()->setDefaultSectionSize(qRound(kGridCell * scale));
    // The divider under the headings.
    m_table->horizontalHeader()->setStyleSheet(
        u"QHeaderView { background: transparent; border: none; border-bottom: 1px solid %1; }"_s.arg(
            withOpacity(BoardTheme::of(this).palette.mutedInk, kGridDividerOpacity).name(QColor::HexArgb)));
}

// Empties the flow first, so that calling this again on a theme change does not stack a second
// legend. One label per mark shows its glyph and label in the mark's colour, followed by a muted
// note. The look recorded at the end is what event() compares against.
void HistoryGridView::fillLegend() {
    const Palette palette = BoardTheme::of(this).palette;
    QLayout* flow = m_legend->layout();
    discardItems(flow);
    for (HomeworkMark mark : kHomeworkMarks) {
        auto* label = new BoardLabel(homeworkMarkGlyph(mark) + u' ' + homeworkMarkLabel(mark), kGridLegendSize);
        label->setColor(homeworkMarkColor(mark, palette));
        flow->addWidget(label);
    }
    auto* note = new BoardLabel(
        u"회색 칸은 대상이 아니었던 숙제 · 낸 수에 결석과 아직은 안 셈 · 위 제목을 누르면 자세히"_s, kGridLegendSize);
    note->setTone(BoardLabel::Tone::mutedInk);
    flow->addWidget(note);
    m_look = BoardTheme::of(this).madeLook();
}

bool HistoryGridView::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        // Colours are rebuilt only when the theme's look differs from the recorded one. The model
        // is re-set with its own items and rows just to take in the new palette.
        if (BoardTheme::of(this).madeLook() != m_look) {
            fillLegend();
            m_model->set(m_model->items(), m_model->rows(), BoardTheme::of(this).palette);
        }
        // Sizes are reapplied on every theme change, whether or not the look changed.
        applySizes();
    }
    return QWidget::event(event);
}

} // namespace veltro
