/*
 * Shows the homework record either as a filterable list with a detail pane or as the
 * students-by-homework grid, and offers ways to correct marks, spend coupons and set hand-in days.
 * Every change goes through refresh(). There, refreshRows recomputes the summaries only when the
 * homework data, filter, kind or search differ from the last run, and then the empty message, the
 * list or the grid is shown. The list is built in batches as the scroll nears its end and reuses
 * widgets by key. The detail is rebuilt only when its DetailSource differs. Corrections are not
 * applied here: they go to the host's callbacks, and new data comes back through setInputs.
 */
#include "features/homework/homework_history_panel.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/homework.h"
#include "core/logic/homework/passes.h"
#include "core/print/homework_sheets.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/digit_cells.h"
#include "core/theme/icons.h"
#include "core/theme/pill.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "features/common/bottom_message.h"
#include "features/common/choice_dialog.h"
#include "features/common/date_picker.h"
#include "features/common/flow_layout.h"
#include "features/common/field_mark.h"
#include "features/common/rounded_panel.h"
#include "features/common/screen_services.h"
#include "features/homework/homework_chip.h"
#include "features/homework/homework_history_grid.h"
#include "features/homework/homework_marks.h"
#include "features/tools/tool_shell.h"

#include <QAction>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// How many list entries (month headings and rows) are built at first, and how many more are added
// each time the scroll nears the bottom.
constexpr int kHistoryRowsAtOnce = 40;
constexpr int kHistorySearchWidth = 260;
constexpr int kHistoryFilterGap = 16;
constexpr int kHistoryPaneGap = 24;
// On a small board the list keeps room for a readable title; the detail beside it takes what is left.
constexpr int kHistoryListLeastWidth = 460;
constexpr int kHistoryRowGap = 6;
constexpr int kHistoryCardGap = 10;
constexpr int kHistoryTagGap = 6;
constexpr qreal kHistoryChipSize = 14.4;
// Chips are filled with their colour at 14% opacity; name tags at 12%.
constexpr qreal kHistoryChipOpacity = 0.14;
constexpr qreal kHistoryTagOpacity = 0.12;
constexpr qreal kHistorySegmentSize = 16;
constexpr qreal kHistorySearchSize = 18;
constexpr qreal kHistoryEmptySize = 20;
constexpr qreal kHistoryHeadingSize = 18;
constexpr qreal kHistoryRowDaySize = 16;
constexpr qreal kHistoryRowDayWidth = 83.2;
constexpr qreal kHistoryRowTitleSize = 18;
constexpr qreal kHistoryRowCountSize = 16;
constexpr qreal kHistoryRowCountWidth = 54.4;
constexpr qreal kHistoryRowRadius = 12;
constexpr qreal kHistoryRowInset = 14;
constexpr qreal kHistoryRowPad = 10;
constexpr qreal kHistoryRowItemGap = 10;
constexpr qreal kHistoryRowMinTitle = 96; // the least room a row's title keeps before chips give way
constexpr qreal kHistoryDetailRadius = 16;
constexpr qreal kHistoryDetailTitleSize = 24;
constexpr qreal kHistoryMetaSize = 16;
constexpr qreal kHistoryTodoLineSize = 18;
constexpr qreal kHistoryAllDoneSize = 24;
constexpr qreal kHistoryTodoNameSize = 22.4;
constexpr qreal kHistoryTodoButtonSize = 16.8;
constexpr qreal kHistoryOthersSize = 16;
constexpr qreal kHistoryGroupLineSize = 16;
constexpr qreal kHistoryTagNameSize = 16.8;
constexpr qreal kHistoryTagDaySize = 12.8;
constexpr qreal kHistoryHintSize = 15.2;
constexpr qreal kHistoryOpenButtonSize = 16.8;
constexpr qreal kHistoryPrintButtonSize = 16;
constexpr int kHistoryMenuHeadHeight = 32;
constexpr int kHistoryMenuHeadSize = 16;
constexpr int kHistoryMenuEntryHeight = 48;
constexpr int kHistoryMenuDividerHeight = 16;
// The day text of work handed in after the due day is drawn in the make-up colour.
const QColor kHistoryLateInk = homework_colors::makeup;

// The marks the detail shows folded away, in their order.
constexpr std::array<HomeworkMark, 4> kHistoryOtherMarks{HomeworkMark::done, HomeworkMark::madeUp, HomeworkMark::pass,
                                                         HomeworkMark::absent};

// The order the correction menu offers the marks in.
constexpr std::array<HomeworkMark, 6> kHistoryMenuMarks{HomeworkMark::pass,    HomeworkMark::madeUp,
                                                        HomeworkMark::done,    HomeworkMark::absent,
                                                        HomeworkMark::missing, HomeworkMark::waiting};

// The filter pills and their picked handler share these keys. The handler maps a key back by
// running through kHistoryFilters. A value outside the switch falls back to "all".
QString historyFilterKey(HistoryFilter filter) {
    switch (filter) {
    case HistoryFilter::all:
        return u"all"_s;
    case HistoryFilter::open:
        return u"open"_s;
    case HistoryFilter::makeup:
        return u"makeup"_s;
    case HistoryFilter::settled:
        return u"settled"_s;
    }
    return u"all"_s;
}

// A stored day as the record shows it: "—" without one, and for a text that is not a day (a hand-edited
// file), which the calendar cannot read.
QString historyDayLabel(const std::optional<QString>& ymd) {
    return ymd && isDayText(*ymd) ? dateLabel(*ymd) : u"—"_s;
}

struct HistoryStatus {
    QString text;
    QColor color;
};

// An outcome wins over the settled state: an item with success or fail shows 성공 or 실패 even when
// settled. Only an item without an outcome shows 마감 or 진행 중.
HistoryStatus historyStatusOf(const HistorySummary& summary, const Palette& palette) {
    if (summary.outcome == HomeworkOutcome::success)
        return {u"성공"_s, homework_colors::done};
    if (summary.outcome == HomeworkOutcome::fail)
        return {u"실패"_s, homework_colors::missing};
    if (summary.settled)
        return {u"마감"_s, homework_colors::makeup};
    return {u"진행 중"_s, palette.mutedInk};
}

// Chips are filled with their colour at kHistoryChipOpacity and written in the full colour.
HomeworkChip::Look historyChipLook(const QColor& color) {
    return {.fill = withOpacity(color, kHistoryChipOpacity), .ink = color, .pixelSize = kHistoryChipSize};
}

QFont historyFont(const BoardTheme& theme, qreal size) {
    return theme.textFont(scaledPx(size, theme));
}

// A chip painted in place, as the detail's chips look; answers its width.
qreal historyPaintChip(QPainter& painter, qreal x, qreal centreY, const QString& text, const QColor& color,
                       const BoardTheme& theme) {
    // The width is the text advance plus the look's left and right insets; the height is the font
    // height plus its top and bottom insets. A radius of half the height rounds the ends. The
    // caller advances its x by the returned width.
    const QFont font = historyFont(theme, kHistoryChipSize);
    const QFontMetricsF metrics(font);
    const HomeworkChip::Look look = historyChipLook(color);
    const qreal width = metrics.horizontalAdvance(text) + look.inset.left() + look.inset.right();
    const qreal height = metrics.height() + look.inset.top() + look.inset.bottom();
    const QRectF box(x, centreY - height / 2, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*look.fill);
    painter.drawRoundedRect(box, height / 2, height / 2);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
    return width;
}

// Uses the same font and insets as historyPaintChip without painting, so a list row can decide
// which chips fit before drawing any. The colour does not affect the width, hence the empty
// QColor.
qreal historyChipWidth(const QString& text, const BoardTheme& theme) {
    const HomeworkChip::Look look = historyChipLook(QColor());
    return QFontMetricsF(historyFont(theme, kHistoryChipSize)).horizontalAdvance(text) + look.inset.left() +
           look.inset.right();
}

// An outlined button with a line icon before its text: "체크 창 열기" and "표 인쇄".
class HistoryOutlinedButton final : public QAbstractButton {
public:
    HistoryOutlinedButton(const QString& text, const QString& icon, qreal size, const QString& key)
        : m_icon(icon), m_size(size) {
        repaintOnThemeChange(this);
        setText(text);
        setObjectName(key);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    // Leaves room for the text, a square icon one font height wide with a 6 px gap, and 16 scaled
    // px of padding on each side. The height is the font height plus 8 px above and below.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(historyFont(theme, m_size));
        const qreal pad = scaledPx(16, theme);
        return {int(std::ceil(metrics.horizontalAdvance(text()) + metrics.height() + 6 + 2 * pad)),
                int(std::ceil(metrics.height() + 2 * scaledPx(8, theme)))};
    }
    // Layouts may not squeeze the button below its full text.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A disabled button is drawn in muted ink at half opacity.
        const QColor ink = isEnabled() ? theme.palette.accent : theme.palette.mutedInk;
        if (!isEnabled())
            painter.setOpacity(0.5);
        // Inset by 1 px so the 1.5 px outline is not clipped at the edges.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(isDown() ? withOpacity(theme.palette.accent, 0.12) : QColor(Qt::transparent));
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QFont font = historyFont(theme, m_size);
        const QFontMetricsF metrics(font);
        const qreal side = metrics.height();
        const qreal width = side + 6 + metrics.horizontalAdvance(text());
        // Icon and text are centred as one group but never start closer than 8 px to the left
        // edge. On a narrow button the text is elided to what is left after the icon, the 6 px gap
        // and 8 px on the right.
        const qreal left = std::max(box.left() + 8, box.center().x() - width / 2);
        paintIcon(painter, QRectF(left, box.center().y() - side / 2, side, side), m_icon, ink);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(left + side + 6, box.top(), box.right() - left - side - 6, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text(), Qt::ElideRight, box.right() - left - side - 14));
    }

private:
    QString m_icon;
    qreal m_size;
};

// A student in an unfolded group: the name and, when known, the day it was handed in. Pressing it opens
// the correction menu at the touch point at once.
class HistoryNameTag final : public QWidget {
public:
    HistoryNameTag(const QString& name, const QColor& color, const std::optional<DoneDay>& day,
                   std::function<void(QPoint)> onTapAt)
        : m_name(name), m_color(color), m_day(day), m_onTapAt(std::move(onTapAt)) {
        repaintOnThemeChange(this);
        setObjectName(u"tag-"_s + name);
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] QString dayText() const {
        // The hand-in day's label, with " · 마감 뒤" added when it came after the due day; empty when
        // no day is known.
        return m_day ? m_day->label + (m_day->late ? u" · 마감 뒤"_s : QString()) : QString();
    }
    // The width is the wider of the name and day lines plus 24 scaled px; the height is their
    // heights plus 12. Without a day the tag is one line tall.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF name(historyFont(theme, kHistoryTagNameSize));
        const QFontMetricsF day(historyFont(theme, kHistoryTagDaySize));
        qreal width = name.horizontalAdvance(m_name);
        qreal height = name.height();
        if (m_day) {
            width = std::max(width, day.horizontalAdvance(dayText()));
            height += day.height();
        }
        return {int(std::ceil(width + scaledPx(24, theme))), int(std::ceil(height + scaledPx(12, theme)))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_color, kHistoryTagOpacity));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        const QFont nameFont = historyFont(theme, kHistoryTagNameSize);
        const qreal nameHeight = QFontMetricsF(nameFont).height();
        // 12 px in from each side and 6 px from the top, scaled. The day line fills the height
        // below the name.
        const QRectF inner = QRectF(rect()).adjusted(scaledPx(12, theme), scaledPx(6, theme), -scaledPx(12, theme), 0);
        painter.setFont(nameFont);
        painter.setPen(theme.palette.ink);
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         m_name);
        if (m_day) {
            painter.setFont(historyFont(theme, kHistoryTagDaySize));
            painter.setPen(m_day->late ? kHistoryLateInk : theme.palette.mutedInk);
            painter.drawText(QRectF(inner.left(), inner.top() + nameHeight, inner.width(), inner.height() - nameHeight),
                             Qt::AlignLeft | Qt::AlignTop, dayText());
        }
    }
    // Reacts on press rather than release and passes the global position, so the menu opens right
    // where the tag was touched.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onTapAt)
            m_onTapAt(event->globalPosition().toPoint());
    }

private:
    QString m_name;
    QColor m_color;
    std::optional<DoneDay> m_day;
    std::function<void(QPoint)> m_onTapAt;
};

// A student still to hand the item in, with the buttons that settle it.
class HistoryTodoCard final : public QWidget {
public:
    // A missing student's card gets the soft missing fill; other cards use the board background.
    explicit HistoryTodoCard(bool missing) : m_missing(missing) { repaintOnThemeChange(this); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_missing ? homework_colors::missingSoft : BoardTheme::of(this).palette.background);
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
    }

private:
    bool m_missing;
};

// Without an action, the button is shown disabled in the surface colour with muted ink, so a
// student without a coupon still sees 면제 greyed out. The click is connected with the button as
// context, so the connection ends with the button.
HomeworkChip* historyTodoButton(const QString& text, const QColor& color, const QString& key, std::function<void()> act,
                                const Palette& palette) {
    HomeworkChip::Look look{.fill = color, .ink = Qt::white, .pixelSize = kHistoryTodoButtonSize, .radius = 10};
    look.inset = {12, 6, 12, 6};
    if (!act) {
        look.fill = palette.surface;
        look.ink = palette.mutedInk;
    }
    auto* button = new HomeworkChip(text, look);
    button->setObjectName(key);
    button->setEnabled(bool(act));
    if (act)
        QObject::connect(button, &QAbstractButton::clicked, button, std::move(act));
    return button;
}

} // namespace

// One line of the list, painted: day, kind, title, make-up count, outcome and done out of total.
class HistoryListRow final : public QWidget {
public:
    // The vertical Fixed policy holds each row at its sizeHint height, so rows never stretch to
    // fill the list.
    explicit HistoryListRow(std::function<void(const QString&)> onTap) : m_onTap(std::move(onTap)) {
        repaintOnThemeChange(this);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The same summary and selection leave the row untouched, so a refreshList that reuses the row
    // does not repaint it for nothing. The object name follows the homework id.
    void set(const HistorySummary& summary, bool selected) {
        if (m_summary == summary && m_selected == selected)
            return;
        m_summary = summary;
        m_selected = selected;
        setObjectName(u"history-row-"_s + summary.homework.id);
        setAccessibleName(summary.homework.text);
        update();
    }
    [[nodiscard]] const HistorySummary& summary() const { return m_summary; }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal title = QFontMetricsF(historyFont(theme, kHistoryRowTitleSize)).height();
        // The height is the title font's height plus kHistoryRowPad above and below, scaled. The
        // width of 200 is only a hint.
        return {200, int(std::ceil(title + 2 * scaledPx(kHistoryRowPad, theme)))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        const Homework& item = m_summary.homework;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // The selected row gets a 2 px accent outline and the soft accent fill.
        painter.setPen(m_selected ? QPen(palette.accent, 2) : QPen(Qt::NoPen));
        painter.setBrush(m_selected ? palette.softAccent : palette.surface);
        painter.drawRoundedRect(box, kHistoryRowRadius, kHistoryRowRadius);

        const qreal s = theme.scale;
        const qreal mid = box.center().y();
        // The left part is laid out with x moving right: first the day in a fixed 83.2 px slot
        // (scaled) so that titles line up, then the kind chip and a gap.
        qreal x = box.left() + kHistoryRowInset * s;
        painter.setPen(palette.mutedInk);
        drawDigitCellsIn(painter, QRectF(x, box.top(), kHistoryRowDayWidth * s, box.height()), Qt::AlignLeft,
                         historyDayLabel(homeworkYmd(item)), historyFont(theme, kHistoryRowDaySize));
        x += kHistoryRowDayWidth * s;
        x += historyPaintChip(painter, x, mid, homeworkKindLabel(item.kind), kindColorsOf(item.kind, palette).strong,
                              theme) +
             kHistoryRowItemGap * s;

        // From the right: done out of total, the outcome, the make-up count.
        qreal right = box.right() - kHistoryRowInset * s;
        painter.setPen(palette.ink);
        // The done/total count, such as "12/20", sits in a fixed 54.4 px slot at the right edge.
        drawDigitCellsIn(painter,
                         QRectF(right - kHistoryRowCountWidth * s, box.top(), kHistoryRowCountWidth * s, box.height()),
                         Qt::AlignRight, QString::number(m_summary.done()) + u'/' + QString::number(m_summary.total()),
                         historyFont(theme, kHistoryRowCountSize));
        right -= kHistoryRowCountWidth * s + kHistoryRowItemGap * s;
        // On a narrow list the title keeps some room: the outcome goes first, then the make-up count (the
        // detail shows both).
        const HistoryStatus status = historyStatusOf(m_summary, palette);
        const QString owing = u"보강 "_s + QString::number(m_summary.owing.size());
        const qreal statusWidth = historyChipWidth(status.text, theme);
        // The make-up chip's width includes a 6 px gap to the outcome chip. It is 0 when nobody
        // owes a make-up, which also keeps the chip hidden.
        const qreal owingWidth = m_summary.owing.isEmpty() ? 0 : historyChipWidth(owing, theme) + 6 * s;
        const qreal titleRoom = kHistoryRowMinTitle * s;
        // The chips are kept only while the title still has kHistoryRowMinTitle; the outcome chip
        // goes first, then the make-up chip. At scale 1, take a title starting at 200, an outcome
        // chip 60 wide and a make-up chip 70 wide including its gap. With right at 600 both stay
        // (270 left). At 380 the outcome goes but the make-up stays (110 left). At 330 both go.
        const bool showStatus = right - statusWidth - owingWidth - x >= titleRoom;
        const bool showOwing = owingWidth > 0 && right - owingWidth - (showStatus ? statusWidth : 0) - x >= titleRoom;
        if (showStatus) {
            right -= statusWidth;
            // The outcome chip is painted rightmost and the make-up chip to its left.
            historyPaintChip(painter, right, mid, status.text, status.color, theme);
        }
        if (showOwing) {
            right -= owingWidth;
            historyPaintChip(painter, right, mid, owing, homework_colors::makeup, theme);
        }
        right -= kHistoryRowItemGap * s;

        const QFont titleFont = historyFont(theme, kHistoryRowTitleSize);
        painter.setFont(titleFont);
        painter.setPen(palette.ink);
        // The title takes what is left between x and right, never a negative width, and is elided
        // to fit.
        const QRectF title(x, box.top(), std::max<qreal>(0, right - x), box.height());
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(titleFont).elidedText(item.text, Qt::ElideRight, title.width()));
    }
    // Fires only if the release is still inside the row, so pressing and then dragging off the row
    // cancels the tap.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap(m_summary.homework.id);
    }

private:
    std::function<void(const QString&)> m_onTap;
    HistorySummary m_summary;
    bool m_selected = false;
};

HomeworkHistoryPanel::HomeworkHistoryPanel(Callbacks callbacks, const Inputs& inputs, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_inputs(inputs),
      m_shell(new ToolShell(u"숙제 기록"_s, this)), m_view(new PillChoice), m_filters(new PillChoice),
      m_kinds(new PillChoice), m_search(new QLineEdit), m_empty(new BoardLabel(QString(), kHistoryEmptySize)),
      m_listView(new QWidget), m_listScroll(nullptr), m_listContent(new QWidget),
      m_listColumn(new QVBoxLayout(m_listContent)), m_detailHost(new QWidget),
      m_detailColumn(new QVBoxLayout(m_detailHost)),
      m_hint(new BoardLabel(u"왼쪽에서 숙제를 누르면 누가 언제 냈는지 펼쳐져요."_s, kHistoryHeadingSize)),
      m_gridView(new HistoryGridView([this](const QString& id) {
          // A tap on a grid heading switches to the list with that homework selected. Unlike
          // showDetail, it leaves the unfolded groups as they were.
          m_grid = false;
          m_selectedId = id;
          refresh();
      })) {
    setObjectName(u"homework-history"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });

    m_view->setOptions({{u"list"_s, u"목록"_s}, {u"grid"_s, u"한눈에 표"_s}}, u"history-view-"_s);
    m_view->setPixelSize(kHistorySegmentSize);
    m_view->setSelected(u"list"_s);
    // Picking a view goes through showGrid, which does nothing when that view is already shown.
    connect(m_view, &PillChoice::picked, this, [this](const QString& key) { showGrid(key == u"grid"_s); });
    auto* print = new HistoryOutlinedButton(u"표 인쇄"_s, u"print"_s, kHistoryPrintButtonSize, u"history-print"_s);
    connect(print, &QAbstractButton::clicked, this, [this] { printGrid(); });
    // The print button sits in the shell's actions, but refresh shows it only in grid view.
    m_printButton = print;
    m_view->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_shell->setBesideTitle(m_view);
    m_shell->setActions({print});

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(makeFilters());
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_empty->setObjectName(u"history-empty"_s);
    // The message stands at the top left of the free body.
    auto* emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyBox);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    // The empty message, the list view and the grid view share the body's spare height, and
    // refresh keeps exactly one of them visible.
    column->addWidget(emptyBox, 1);
    column->addWidget(m_listView, 1);
    column->addWidget(m_gridView, 1);
    m_shell->setBody(body);

    auto* panes = new QHBoxLayout(m_listView);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(kHistoryPaneGap);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(kHistoryRowGap);
    m_listScroll = plainScrollArea(m_listContent);
    m_listScroll->setObjectName(u"history-list"_s);
    // The list takes two parts of the width to the detail's three, but never less than 460 px.
    m_listScroll->setMinimumWidth(kHistoryListLeastWidth);
    panes->addWidget(m_listScroll, 2);
    panes->addWidget(m_detailHost, 3);
    m_detailColumn->setContentsMargins(0, 0, 0, 0);
    m_hint->setTone(BoardLabel::Tone::mutedInk);
    m_hint->setMaxLines(3);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_hint->setObjectName(u"history-hint"_s);
    // The hint is the detail column's first widget. refreshDetail puts the detail after it at
    // index 1 and shows one or the other.
    m_detailColumn->addWidget(m_hint);
    const QScrollBar* bar = m_listScroll->verticalScrollBar();
    // Both signals call makeMoreRows. valueChanged fires as the list scrolls. rangeChanged fires
    // after a batch changes the content height, so batches keep coming while the list still does
    // not fill the view.
    connect(bar, &QScrollBar::valueChanged, this, [this] { makeMoreRows(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { makeMoreRows(); });

    // The look recorded here lets event() tell whether a theme change needs the built pieces
    // rebuilt.
    m_look = BoardTheme::of(this).madeLook();
    refresh();
}

HomeworkHistoryPanel::~HomeworkHistoryPanel() = default;

QWidget* HomeworkHistoryPanel::makeFilters() {
    auto* row = new QWidget;
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kHistoryFilterGap);
    QList<PillChoice::Option> filters;
    // Options come from kHistoryFilters, keyed by historyFilterKey. The picked handler maps a key
    // back the same way, and an unknown key leaves m_filter as it was.
    for (HistoryFilter filter : kHistoryFilters)
        filters.append({historyFilterKey(filter), historyFilterLabel(filter)});
    m_filters->setOptions(filters, u"history-filter-"_s);
    m_filters->setPixelSize(kHistorySegmentSize);
    m_filters->setSelected(u"all"_s);
    connect(m_filters, &PillChoice::picked, this, [this](const QString& key) {
        for (HistoryFilter filter : kHistoryFilters)
            if (historyFilterKey(filter) == key)
                m_filter = filter;
        refresh();
    });
    m_kinds->setOptions({{u"all"_s, u"숙제·제출"_s}, {u"homework"_s, u"숙제"_s}, {u"submit"_s, u"제출"_s}},
                        u"history-kind-"_s);
    m_kinds->setPixelSize(kHistorySegmentSize);
    m_kinds->setSelected(u"all"_s);
    connect(m_kinds, &PillChoice::picked, this, [this](const QString& key) {
        // The "all" option means no kind filter; every other key is parsed into a kind.
        m_kind = key == u"all"_s ? std::nullopt : std::optional(parseHomeworkKind(key));
        refresh();
    });
    m_search->setObjectName(u"history-search"_s);
    m_search->setPlaceholderText(u"제목으로 찾기"_s);
    m_search->setFixedWidth(kHistorySearchWidth);
    addFieldMark(m_search, u"search"_s);
    addFieldClear(m_search, u"history-search-clear"_s);
    // Every keystroke refreshes. The search text is part of refreshRows' cache check, so a changed
    // text recomputes the summaries.
    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    styleSearch();
    for (PillChoice* choice : {m_filters, m_kinds})
        choice->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(m_filters, 0, Qt::AlignVCenter);
    line->addWidget(m_kinds, 0, Qt::AlignVCenter);
    line->addWidget(m_search, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return row;
}

void HomeworkHistoryPanel::setInputs(const Inputs& inputs) {
    // Equal inputs change nothing, so a host that pushes the same data again causes no rebuild.
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    refresh();
}

QString HomeworkHistoryPanel::message() const {
    // isHidden reads each widget's own hidden flag, so the answer holds even while the panel
    // itself is not on screen. The hint only counts in list view.
    if (!m_empty->parentWidget()->isHidden())
        return m_empty->text();
    if (!m_grid && !m_hint->isHidden())
        return m_hint->text();
    return {};
}

void HomeworkHistoryPanel::showGrid(bool grid) {
    if (m_grid == grid)
        return;
    m_grid = grid;
    refresh();
}

// Opens an item from outside: switches to the list, selects the item and unfolds its other groups
// at once.
void HomeworkHistoryPanel::showDetail(const QString& id) {
    m_grid = false;
    m_selectedId = id;
    m_openId = id;
    refresh();
}

void HomeworkHistoryPanel::select(const QString& id) {
    // A tap on the row shown already folds the detail away.
    if (m_selectedId == id)
        m_selectedId.reset();
    else
        m_selectedId = id;
    refresh();
}

void HomeworkHistoryPanel::refreshRows() {
    const QString search = m_search->text();
    // The cache key is the homework, roster, join days, attendance, filter, kind and search of the
    // last run. Other inputs, such as passes, pass kinds or today, are not passed to
    // homeworkHistory, so a change in them never forces a recompute.
    const bool same =
        m_rowsFrom && m_rowsFrom->homework == m_inputs.homework && m_rowsFrom->students == m_inputs.students &&
        m_rowsFrom->studentJoined == m_inputs.studentJoined && m_rowsFrom->attendance == m_inputs.attendance &&
        m_rowsFilter == m_filter && m_rowsKind == m_kind && m_rowsSearch == search;
    if (same)
        return;
    m_rows = homeworkHistory(m_inputs.homework, m_inputs.students, m_inputs.studentJoined, m_inputs.attendance,
                             m_filter, m_kind, search);
    m_rowsFrom = m_inputs;
    m_rowsFilter = m_filter;
    m_rowsKind = m_kind;
    m_rowsSearch = search;
    // New rows leave the grid out of date; it is rebuilt the next time refresh runs in grid view.
    m_gridStale = true;
}

void HomeworkHistoryPanel::refresh() {
    // Rows come first because every step below reads m_rows.
    refreshRows();
    m_view->setSelected(m_grid ? u"grid"_s : u"list"_s);
    // The print button shows only in grid view and is disabled when no rows are listed.
    m_printButton->setVisible(m_grid);
    m_printButton->setEnabled(!m_rows.isEmpty());

    const bool empty = m_rows.isEmpty();
    // The message tells a class with no homework at all apart from one whose homework is all
    // filtered out.
    m_empty->setText(m_inputs.homework.isEmpty() ? u"아직 숙제가 없어요."_s : u"고른 조건에 맞는 숙제가 없어요."_s);
    m_empty->parentWidget()->setVisible(empty);
    m_listView->setVisible(!empty && !m_grid);
    m_gridView->setVisible(!empty && m_grid);
    // With no rows, the list and the detail are left as they were, only hidden.
    if (empty)
        return;
    if (m_grid) {
        // The grid is rebuilt only when stale, so switching between views costs nothing while the
        // rows stay the same. Its items are the filtered rows' homework, in list order.
        if (m_gridStale) {
            QList<Homework> items;
            items.reserve(m_rows.size());
            for (const HistorySummary& summary : m_rows)
                items.append(summary.homework);
            m_gridView->set(items, historyGrid(items, m_inputs.students, m_inputs.studentJoined, m_inputs.attendance));
            m_gridStale = false;
        }
        return;
    }
    // In list view both parts are brought up to date on each refresh. The list reuses its widgets
    // by key, and the detail is kept when its source is unchanged.
    refreshList();
    refreshDetail();
}

void HomeworkHistoryPanel::refreshList() {
    m_entries.clear();
    QString heading;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QString month = historyMonthOf(m_rows[i].homework);
        // A month heading precedes the first row of each run of rows in one month. Its key carries
        // the index of that first row, so two runs of the same month never share a widget. A
        // heading whose run starts elsewhere after filtering also gets a fresh widget.
        if (i == 0 || month != heading) {
            heading = month;
            m_entries.append({u"month:"_s + month + u'#' + QString::number(i), -1, month});
        }
        // Row entries are keyed by homework id and point into m_rows; headings carry row -1.
        m_entries.append({m_rows[i].homework.id, i, {}});
    }
    // Never fewer than one batch, and never fewer than already built, so a refresh keeps the rows
    // already scrolled through.
    qsizetype made = std::max<qsizetype>(m_madeEntries, kHistoryRowsAtOnce);
    // The selected row is made even when it lies further down than the list has come (chosen in the grid).
    if (m_selectedId) {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].row >= 0 && m_entries[i].key == *m_selectedId)
                made = std::max(made, i + 1);
    }
    // Clamped to the entries that exist. For example, with 100 entries, 40 built and the selection
    // at entry 57, 58 are built.
    m_madeEntries = std::min(made, m_entries.size());

    // Widgets are reused by key. The old map is taken and the layout is emptied; deleting layout
    // items leaves their widgets alive. Each entry then takes its widget back from the old map or
    // makes a new one.
    QHash<QString, QWidget*> old = std::move(m_entryWidgets);
    m_entryWidgets.clear();
    while (QLayoutItem* item = m_listColumn->takeAt(0))
        delete item;
    for (const Entry& entry : m_entries.first(m_madeEntries)) {
        QWidget* widget = old.take(entry.key);
        if (entry.row < 0) {
            if (!widget) {
                auto* label = new BoardLabel(entry.heading, kHistoryHeadingSize);
                label->setTone(BoardLabel::Tone::mutedInk);
                label->setContentsMargins(4, 8, 0, 0);
                widget = label;
            }
        } else {
            auto* row = static_cast<HistoryListRow*>(widget);
            if (!row)
                row = new HistoryListRow([this](const QString& id) { select(id); });
            // Each row is told its summary and whether it is selected; set() repaints only on a
            // change.
            row->set(m_rows[entry.row], m_selectedId == entry.key);
            widget = row;
        }
        m_listColumn->addWidget(widget);
        m_entryWidgets.insert(entry.key, widget);
    }
    // The stretch keeps the rows packed at the top when they do not fill the scroll area.
    m_listColumn->addStretch(1);
    // Widgets whose entries are gone, or lie past the built count, are hidden now and deleted
    // later. This way a row is not destroyed while its own tap handler, which led here through
    // select, is still running.
    for (QWidget* widget : std::as_const(old)) {
        widget->hide();
        widget->deleteLater();
    }
}

void HomeworkHistoryPanel::makeMoreRows() {
    const QScrollBar* bar = m_listScroll->verticalScrollBar();
    // m_makingMore stops the rangeChanged that refreshList emits from re-entering. A batch is
    // added only in list view, while entries remain, and when the scroll is within one page of its
    // end: with a maximum of 1000 and a page step of 400, from value 600 on. An empty range passes
    // the check at value 0, so batches keep coming until the view fills or all entries are built.
    if (m_makingMore || m_grid || m_madeEntries >= m_entries.size() || bar->value() < bar->maximum() - bar->pageStep())
        return;
    m_makingMore = true;
    m_madeEntries += kHistoryRowsAtOnce;
    refreshList();
    m_makingMore = false;
}

void HomeworkHistoryPanel::refreshDetail() {
    const HistorySummary* shown = nullptr;
    // The selection is looked up among the filtered rows, so a selected item that the filters now
    // hide falls back to the hint.
    if (m_selectedId) {
        for (const HistorySummary& summary : m_rows)
            if (summary.homework.id == *m_selectedId) {
                shown = &summary;
                break;
            }
    }
    if (!shown) {
        // Clearing m_detailFrom forces a fresh build when an item is shown again.
        m_detailFrom.reset();
        if (m_detail) {
            m_detail->hide();
            m_detail->deleteLater();
            m_detail = nullptr;
            m_detailScroll = nullptr;
        }
        m_hint->show();
        return;
    }
    m_hint->hide();
    // DetailSource holds everything the detail is built from: the summary, the unfolded item, the
    // coupons and their kinds, and the look. An equal source keeps the built detail as it is.
    DetailSource source{*shown, m_openId, m_inputs.passes, m_inputs.passKinds, BoardTheme::of(this).madeLook()};
    if (m_detail && m_detailFrom == source)
        return;
    // The detail's scroll position survives a correction made in it.
    const bool sameItem = m_detailFrom && m_detailFrom->summary.homework.id == shown->homework.id;
    // The scroll position is read before makeDetail runs, because makeDetail points m_detailScroll
    // at the new detail's scroll area.
    const int scrolled = sameItem && m_detailScroll ? m_detailScroll->verticalScrollBar()->value() : 0;
    QWidget* detail = makeDetail(*shown);
    if (m_detail) {
        // The new detail takes the old one's place in the layout. The old one is hidden and
        // deleted later, because a click inside it, such as the fold toggle, may be what led here.
        m_detailColumn->replaceWidget(m_detail, detail);
        m_detail->hide();
        m_detail->deleteLater();
    } else {
        // On the first build the detail goes after the hint, at index 1, with a stretch so it
        // fills the column.
        m_detailColumn->insertWidget(1, detail, 1);
    }
    m_detail = detail;
    m_detailFrom = std::move(source);
    if (m_detailScroll && scrolled > 0) {
        // adjustSize lays out the new content now, so the scroll bar has its range before the old
        // position is set back; otherwise the value would be clamped to an empty range.
        m_detailScroll->widget()->adjustSize();
        m_detailScroll->verticalScrollBar()->setValue(scrolled);
    }
}

QWidget* HomeworkHistoryPanel::makeDetail(const HistorySummary& summary) {
    const Homework& item = summary.homework;
    const Palette palette = BoardTheme::of(this).palette;
    auto* panel = new RoundedPanel(kHistoryDetailRadius, {22, 20, 22, 20}, RoundedPanel::Fill::surface);
    panel->setObjectName(u"history-detail"_s);
    QVBoxLayout* column = panel->column();
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    // The title wraps to at most two lines, with the status chip kept at the top beside it.
    auto* title = new BoardLabel(item.text, kHistoryDetailTitleSize);
    title->setMaxLines(2);
    title->setObjectName(u"history-detail-title"_s);
    head->addWidget(title, 1);
    const HistoryStatus status = historyStatusOf(summary, palette);
    head->addWidget(new HomeworkChip(status.text, historyChipLook(status.color)), 0, Qt::AlignTop);
    column->addLayout(head);

    QStringList meta{homeworkKindLabel(item.kind)};
    // The date part: the due day with 마감 when there is one. Otherwise 날짜 없음 when the item has no
    // day at all, or its day with 냄 · 마감 없음.
    if (item.due)
        meta << historyDayLabel(item.due) + u" 마감"_s;
    else if (!homeworkYmd(item))
        meta << u"날짜 없음"_s;
    else
        meta << historyDayLabel(homeworkYmd(item)) + u" 냄 · 마감 없음"_s;
    // Then, where they apply: how many students are left out, the day everyone had handed in, and
    // the make-up due day when someone still owes a make-up and makeupDueLabel gives one.
    if (!item.excluded.isEmpty())
        meta << QString::number(item.excluded.size()) + u"명 빼고"_s;
    // completedAt holds milliseconds since the epoch, which are turned into a day text for the
    // label.
    if (item.completedAt)
        meta << historyDayLabel(ymdOf(QDateTime::fromMSecsSinceEpoch(*item.completedAt))) + u" 모두 냄"_s;
    if (!summary.owing.isEmpty())
        if (const std::optional<QString> makeup = makeupDueLabel(item))
            meta << u"보강 "_s + *makeup;
    auto* metaLine = new BoardLabel(meta.join(u" · "_s), kHistoryMetaSize);
    metaLine->setTone(BoardLabel::Tone::mutedInk);
    metaLine->setMaxLines(3);
    metaLine->setObjectName(u"history-detail-meta"_s);
    column->addWidget(metaLine);

    // Everything below the meta line scrolls: the to-do cards, the fold toggle and the groups,
    // with 8 px kept free on the right.
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 4, 8, 4);
    innerColumn->setSpacing(12);
    innerColumn->addWidget(makeTodo(summary));

    QStringList counts;
    // The toggle adds a label and count for each other mark that has students, in
    // kHistoryOtherMarks order; marks without students are left out.
    for (HomeworkMark mark : kHistoryOtherMarks) {
        const qsizetype n = summary.studentsByMark.value(mark).size();
        if (n > 0)
            counts << homeworkMarkLabel(mark) + u' ' + QString::number(n);
    }
    const bool open = m_openId == item.id;
    HomeworkChip::Look othersLook{.ink = palette.mutedInk, .pixelSize = kHistoryOthersSize};
    othersLook.inset = {0, 4, 0, 4};
    QString othersText = QString(open ? u"▾"_s : u"▸"_s) + u" 나머지 보기"_s;
    if (!counts.isEmpty())
        othersText += u" · "_s + counts.join(u" · "_s);
    auto* others = new HomeworkChip(othersText, othersLook);
    others->setObjectName(u"show-others"_s);
    // Only one item is unfolded at a time because m_openId holds a single id, and tapping the open
    // item's toggle folds it. The id is copied into the lambda, since the summary is rebuilt.
    connect(others, &QAbstractButton::clicked, this, [this, id = item.id] {
        if (m_openId == id)
            m_openId.reset();
        else
            m_openId = id;
        refresh();
    });
    innerColumn->addWidget(others, 0, Qt::AlignLeft);
    if (open)
        innerColumn->addWidget(makeGroups(summary));
    innerColumn->addStretch(1);
    // m_detailScroll now points to this detail's scroll area, which refreshDetail reads to keep
    // the scroll position.
    m_detailScroll = plainScrollArea(inner);
    m_detailScroll->setObjectName(u"history-detail-scroll"_s);
    column->addWidget(m_detailScroll, 1);

    auto* openButton = new HistoryOutlinedButton(u"체크 창 열기"_s, u"check-circle"_s, kHistoryOpenButtonSize,
                                                 u"history-open-drawer"_s);
    // The id is captured rather than the item, so the button opens the homework by id whatever
    // happens to m_rows later.
    connect(openButton, &QAbstractButton::clicked, this, [this, id = item.id] {
        if (m_callbacks.onOpenHomework)
            m_callbacks.onOpenHomework(id);
    });
    column->addWidget(openButton);
    return panel;
}

QWidget* HomeworkHistoryPanel::makeTodo(const HistorySummary& summary) {
    const Homework& item = summary.homework;
    const Palette palette = BoardTheme::of(this).palette;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const QStringList missing = summary.studentsByMark.value(HomeworkMark::missing);
    const QStringList waiting = summary.studentsByMark.value(HomeworkMark::waiting);
    // With nobody missing or waiting, only the all-done line is shown.
    if (missing.isEmpty() && waiting.isEmpty()) {
        auto* done = new BoardLabel(u"모두 냈어요 🎉"_s, kHistoryAllDoneSize);
        done->setColor(homework_colors::done);
        done->setObjectName(u"history-all-done"_s);
        column->addWidget(done);
        return box;
    }
    // Missing and waiting students are counted together: 2 missing and 3 waiting give 안 낸 아이 5명.
    auto* count = new BoardLabel(u"안 낸 아이 "_s + QString::number(missing.size() + waiting.size()) + u"명"_s,
                                 kHistoryTodoLineSize);
    count->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(count);
    auto* cards = new QWidget;
    auto* flow = new FlowLayout(cards, kHistoryCardGap, kHistoryCardGap);
    flow->setContentsMargins(0, 0, 0, 0);
    // The 면제 button appears only when the homework takes some pass kind.
    const bool passes = !passKindsOf(item).isEmpty();
    // Missing students' cards come first, in the soft missing colour, then the waiting ones.
    for (const QStringList* names : {&missing, &waiting}) {
        const bool isMissing = names == &missing;
        const HomeworkMark mark = isMissing ? HomeworkMark::missing : HomeworkMark::waiting;
        for (const QString& name : *names) {
            auto* card = new HistoryTodoCard(isMissing);
            card->setObjectName(u"todo-"_s + name);
            auto* cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(12, 8, 12, 10);
            cardColumn->setSpacing(6);
            cardColumn->addWidget(new BoardLabel(name, kHistoryTodoNameSize));
            auto* buttons = new QHBoxLayout;
            buttons->setSpacing(6);
            buttons->addWidget(historyTodoButton(
                u"냈어요"_s, homework_colors::done, u"todo-done-"_s + name,
                [this, id = item.id, name, isMissing] {
                    if (m_callbacks.setStudentMark)
                        m_callbacks.setStudentMark(id, name, isMissing ? HomeworkMark::madeUp : HomeworkMark::done);
                },
                palette));
            if (passes) {
                std::function<void()> act;
                // The button stays disabled unless the student holds at least one coupon of a kind
                // this homework takes. usePass is given the student's current mark.
                if (!leftOf(item, name).isEmpty())
                    act = [this, item, name, mark] { usePass(item, name, mark); };
                buttons->addWidget(historyTodoButton(u"면제"_s, student_colors::pass, u"todo-pass-"_s + name,
                                                     std::move(act), palette));
            }
            buttons->addStretch(1);
            cardColumn->addLayout(buttons);
            flow->addWidget(card);
        }
    }
    column->addWidget(cards);
    return box;
}

QWidget* HomeworkHistoryPanel::makeGroups(const HistorySummary& summary) {
    const Homework& item = summary.homework;
    const Palette palette = BoardTheme::of(this).palette;
    auto* box = new QWidget;
    box->setObjectName(u"history-groups"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Set when any student outside the absent group has no hand-in day; it adds the explanation to
    // the hint.
    bool undated = false;
    for (HomeworkMark mark : kHistoryOtherMarks) {
        const QStringList names = summary.studentsByMark.value(mark);
        if (names.isEmpty())
            continue;
        const QColor color = homeworkMarkColor(mark, palette);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(new HomeworkChip(homeworkMarkLabel(mark), historyChipLook(color)));
        auto* count = new BoardLabel(QString::number(names.size()) + u"명"_s, kHistoryGroupLineSize);
        count->setTone(BoardLabel::Tone::mutedInk);
        line->addWidget(count);
        line->addStretch(1);
        column->addLayout(line);
        auto* tags = new QWidget;
        auto* flow = new FlowLayout(tags, kHistoryTagGap, kHistoryTagGap);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& name : names) {
            // An absent student is not expected to have a day, so only the other groups count as
            // undated.
            const std::optional<DoneDay> day = doneDayOf(item, name);
            if (!day && mark != HomeworkMark::absent)
                undated = true;
            // Each tag opens the correction menu for its student, with the group's mark as the
            // current one.
            flow->addWidget(new HistoryNameTag(
                name, color, day, [this, item, name, mark](QPoint at) { openMenu(item, name, mark, at); }));
        }
        column->addWidget(tags);
    }
    QString hint = u"이름을 누르면 바로 고칠 수 있어요."_s;
    if (undated)
        hint += u" 날짜가 없는 이름은 낸 날을 적기 전에 체크한 아이예요. 「낸 날 고치기」로 적을 수 있어요."_s;
    auto* hintLabel = new BoardLabel(hint, kHistoryHintSize);
    hintLabel->setTone(BoardLabel::Tone::mutedInk);
    hintLabel->setMaxLines(4);
    hintLabel->setObjectName(u"history-groups-hint"_s);
    column->addWidget(hintLabel);
    return box;
}

QList<PassKind> HomeworkHistoryPanel::passKindsOf(const Homework& item) const {
    return passKindsForHomework(item, m_inputs.passKinds);
}

// Lists each of the homework's pass kinds the student holds at least one of, with the count. Kinds
// A with 2 left and B with 0 give only (A, 2).
QList<QPair<PassKind, qint64>> HomeworkHistoryPanel::leftOf(const Homework& item, const QString& name) const {
    QList<QPair<PassKind, qint64>> out;
    for (const PassKind& kind : passKindsOf(item)) {
        const qint64 n = balanceOf(m_inputs.passes, name, kind.id);
        if (n >= 1)
            out.append({kind, n});
    }
    return out;
}

void HomeworkHistoryPanel::openMenu(const Homework& item, const QString& name, HomeworkMark mark, QPoint globalAt) {
    // The total over all kinds decides whether the pass entry is enabled, and it is passed on to
    // homeworkMarkMenuText.
    qint64 left = 0;
    for (const auto& [kind, n] : leftOf(item, name))
        left += n;
    const bool passes = !passKindsOf(item).isEmpty();

    auto* menu = new QMenu(this);
    menu->setObjectName(u"history-mark-menu"_s);
    // The menu deletes itself once closed. popup does not block, so nothing here waits for a
    // choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(u"QMenu::item { min-height: %1px; padding: 0 24px; }"_s.arg(kHistoryMenuEntryHeight - 4));
    auto* header = new QWidgetAction(menu);
    auto* title = new BoardLabel(name + u" — 지금 「"_s + homeworkMarkLabel(mark) + u"」"_s, kHistoryMenuHeadSize);
    title->setFixedHeight(kHistoryMenuHeadHeight);
    title->setContentsMargins(12, 0, 12, 0);
    header->setDefaultWidget(title);
    // The disabled heading names the student and the current mark and cannot be chosen.
    header->setEnabled(false);
    menu->addAction(header);

    // A choice acts only while the panel is still on screen.
    const auto add = [&](const QString& key, const QString& text, bool enabled, std::function<void()> act) {
        QAction* action = menu->addAction(text);
        action->setObjectName(key);
        action->setEnabled(enabled);
        // The QPointer turns null if the panel is destroyed while the menu is open; a hidden panel
        // ignores the choice as well.
        connect(action, &QAction::triggered, this, [self = QPointer(this), act = std::move(act)] {
            if (self && self->isVisible())
                act();
        });
    };
    // When the current mark is pass, the coupon-return note is added to every entry.
    const QString giveBack = mark == HomeworkMark::pass ? u" · 쿠폰 돌려주기"_s : QString();
    for (HomeworkMark entry : kHistoryMenuMarks) {
        // The current mark is not offered, and the pass entry is offered only when the homework
        // takes passes.
        if (entry == mark || (entry == HomeworkMark::pass && !passes))
            continue;
        const QString key = u"mark-"_s + homeworkMarkKey(entry);
        const QString text = homeworkMarkMenuText(entry, left) + giveBack;
        if (entry == HomeworkMark::pass) {
            // Pass goes through usePass and is enabled only with a coupon left; every other mark
            // is set directly through setStudentMark.
            add(key, text, left > 0, [this, item, name, mark] { usePass(item, name, mark); });
        } else {
            add(key, text, true, [this, id = item.id, name, entry] {
                if (m_callbacks.setStudentMark)
                    m_callbacks.setStudentMark(id, name, entry);
            });
        }
    }
    // Changing the hand-in day is offered only for students in completedBy, set apart by a blank
    // gap.
    if (item.completedBy.contains(name)) {
        auto* divider = new QWidgetAction(menu);
        auto* gap = new QWidget;
        gap->setFixedHeight(kHistoryMenuDividerHeight);
        divider->setDefaultWidget(gap);
        divider->setEnabled(false);
        menu->addAction(divider);
        add(u"done-day"_s, u"📅 낸 날 고치기"_s, true, [this, item, name] { pickDoneDay(item, name); });
    }
    menu->popup(globalAt);
}

void HomeworkHistoryPanel::usePass(const Homework& item, const QString& name, HomeworkMark mark) {
    const QList<QPair<PassKind, qint64>> left = leftOf(item, name);
    if (left.isEmpty())
        return;
    // May run after a dialog, so it checks that the panel is still there and visible. A student
    // who is not waiting is first reset to waiting, and only then is toggleHomeworkPass called
    // with the chosen kind.
    const auto spend = [self = QPointer(this), id = item.id, name, mark](const QString& kindId) {
        if (!self || !self->isVisible())
            return;
        const Callbacks& cb = self->m_callbacks;
        if (mark != HomeworkMark::waiting && cb.setStudentMark)
            cb.setStudentMark(id, name, HomeworkMark::waiting);
        if (cb.toggleHomeworkPass)
            cb.toggleHomeworkPass(id, name, kindId);
    };
    // A single kind with coupons left is spent at once. With several, a dialog lists each kind
    // with its count to choose from.
    if (left.size() == 1) {
        spend(left.first().first.id);
        return;
    }
    QList<ChoiceOption> options;
    for (const auto& [kind, n] : left)
        options.append({u"pass-kind-"_s + kind.id, kind.name + u" ("_s + QString::number(n) + u"장)"_s});
    // Keys are "pass-kind-" plus the kind id, and the id is recovered by cutting off the prefix's
    // length, so both uses of the prefix must stay the same.
    openChoiceDialog(this, u"pass-choice"_s, name + u" — 어떤 쿠폰으로 면제할까요?"_s, options,
                     [spend](const QString& key) { spend(key.mid(QStringView(u"pass-kind-").size())); });
}

void HomeworkHistoryPanel::pickDoneDay(const Homework& item, const QString& name) {
    // Today comes from the inputs when it is a valid day text, and from the screen clock
    // otherwise.
    const QDate today =
        isDayText(m_inputs.today) ? dateOfYmdDate(m_inputs.today) : ScreenServices::of(this).clock->now().date();
    QDate initial = today;
    // The calendar opens on the recorded hand-in day, else on the due day if it is readable, else
    // on today.
    if (const std::optional<DoneDay> done = doneDayOf(item, name))
        initial = dateOfYmdDate(done->ymd);
    else if (item.due && isDayText(*item.due))
        initial = dateOfYmdDate(*item.due);
    // No day after today can be picked, so a due day still ahead opens the calendar on today; the span
    // is taken from that day so that it never comes out empty.
    initial = std::min(initial, today);
    // The range runs from the first day of the year before the initial day's year up to today. An
    // initial day in year Y therefore allows all of Y−1.
    const DatePickerRequest request{
        .initial = initial, .first = QDate(initial.year() - 1, 1, 1), .last = today, .helpText = name + u" — 낸 날"_s};
    // The chosen day is sent as a day text, and only if the panel is still there and visible.
    openDatePicker(this, request, [self = QPointer(this), id = item.id, name](const QDate& day) {
        if (self && self->isVisible() && self->m_callbacks.setStudentDoneDay)
            self->m_callbacks.setStudentDoneDay(id, name, ymdOf(day));
    });
}

void HomeworkHistoryPanel::printGrid() {
    if (m_rows.isEmpty())
        return;
    // The printout uses the current filtered rows, so the filter, kind and search shape the paper,
    // and historyPrintout keeps at most 24 of them.
    const HistoryPrintout printout =
        historyPrintout(m_rows, m_inputs.students, m_inputs.studentJoined, m_inputs.attendance);
    const Result<QString> printed =
        printHomeworkGrid(m_inputs.classLabel, printout.columns, m_inputs.todayLabel, printout.rows,
                          *ScreenServices::of(this).clock);
    // A failed print reports its error at the bottom of the board; success says nothing here.
    if (!printed)
        sayAtBottom(this, printed.error());
}

void HomeworkHistoryPanel::styleSearch() {
    const BoardTheme theme = BoardTheme::of(m_search);
    const QFont font = historyFont(theme, kHistorySearchSize);
    m_search->setFont(font);
    // The height is the font height plus 16 scaled px, and a radius of half the height gives pill
    // ends.
    const int height = int(std::ceil(QFontMetricsF(font).height() + scaledPx(16, theme)));
    m_search->setFixedHeight(height);
    // The colours are read from the palette at call time, which is why event() calls this again on
    // a theme change.
    m_search->setStyleSheet(u"QLineEdit { background: %1; color: %2; border: none; border-radius: %3px;"
                            " padding: 0 8px; }"_s.arg(theme.palette.surface.name(), theme.palette.ink.name())
                                .arg(height / 2));
}

bool HomeworkHistoryPanel::event(QEvent* event) {
    if (isBoardThemeChange(event))
        styleSearch();
    // Built pieces carry the palette they were made in; a new host may bring another one.
    const bool themed = isBoardThemeChange(event) || event->type() == QEvent::ParentChange;
    // Only a different look triggers the rebuild. The grid is marked stale, and refresh rebuilds
    // the detail, whose source includes the look.
    if (themed && BoardTheme::of(this).madeLook() != m_look) {
        m_look = BoardTheme::of(this).madeLook();
        m_gridStale = true;
        refresh();
    }
    return QWidget::event(event);
}

} // namespace veltro
