/*
 * Builds the presenter-picking tool: a pick view showing the prompt or the last drawn number over
 * its name, a pick button with a caption, a strip of chips for the numbers drawn in the current
 * round, and a number board that can be opened to mark absences. Inputs arrive through setInputs,
 * and every change of inputs or of the local flags goes through refresh, which rewrites the
 * subtitle, pick lines, button text and caption and then calls refreshRound and refreshBoard. The
 * picker keeps no list of picks itself: pool and round are recomputed from m_inputs.presenter for
 * today, and a draw is only handed on through recordPresenterPick. The board's cells sit in a host
 * inside a scroll area, and a resize of its viewport reaches layOutCells through the event filter.
 */
#include "features/tools/presenter_picker.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/shrink.h"
#include "features/common/rounded_panel.h"
#include "features/tools/tool_shell.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace veltro {

namespace presenter_picker_detail {

// Base sizes in pixels; each is scaled by the theme (scaledPx or the theme scale) before it
// reaches a font.
constexpr qreal kPromptSize = 36;
constexpr qreal kNumberSize = 40;
constexpr qreal kNameSize = 144;
// The name's line box is its font size times this factor, not the font metrics' height;
// contentHeight and paintEvent both measure it this way.
constexpr qreal kNameLineHeight = 1.1;
constexpr qreal kDoneSize = 24;
constexpr qreal kButtonLabelSize = 36;
constexpr qreal kButtonAcross = 80;
constexpr qreal kButtonDown = 22;
constexpr qreal kCaptionSize = 16;
// The column's spacing is 12, so the spacing added before the caption is 8 − 12 = −4, which leaves
// a net 8 px between button and caption.
constexpr int kCaptionGap = 8;
constexpr int kStripHeight = 44;
constexpr int kBoardHeight = 150;
// Ten cells a row, each 2.6 times as wide as high, 6 px apart; layOutCells derives the sizes from
// the viewport width.
constexpr int kPickerColumns = 10;
constexpr qreal kCellAspect = 2.6;
constexpr int kCellGap = 6;
constexpr qreal kCellRadius = 10;
constexpr qreal kCellTextSize = 14.4;
// Pen width of the outline drawn on away cells while absences are being edited.
constexpr qreal kAwayBorder = 1.5;
constexpr qreal kLabelSize = 16;

// kPrompt is the single line the pick view shows before any draw; kRoundOver becomes its third
// line when a draw emptied the round.
const QString kPrompt = u"아래 「뽑기」를 누르세요"_s;
const QString kRoundOver = u"이번 바퀴 마지막 — 모두 발표했어요"_s;
const QString kAwayTip = u"출결에 적혀 있어요 — 고치려면 출결에서"_s;

} // namespace presenter_picker_detail

using namespace presenter_picker_detail;

// The background stays translucent so that only the rounded rectangle painted below is seen.
NumberCell::NumberCell(const Look& look, std::function<void(qint64)> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setLook(look);
}

void NumberCell::setLook(const Look& look) {
    // The empty-name check makes the constructor's first call apply even when the look equals the
    // default m_look (number 0, no flags), which would otherwise be skipped.
    if (look == m_look && !objectName().isEmpty())
        return;
    m_look = look;
    // The name is keyed by the roster number, e.g. "presenter-number-7".
    setObjectName(u"presenter-number-"_s + QString::number(look.no));
    // Only away cells get a tooltip, and it is HTML-escaped so the text shows as written.
    setToolTip(look.away ? kAwayTip.toHtmlEscaped() : QString());
    setCursor(look.tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QString NumberCell::text() const {
    // "7 Name", or just "7" when the roster line has no name.
    return m_look.name.isEmpty() ? QString::number(m_look.no) : QString::number(m_look.no) + u' ' + m_look.name;
}

void NumberCell::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    // Absent wins over picked: red for absent, accent for a number drawn this round, the soft
    // accent otherwise; opacity() dims absent cells to 0.35 unless editing.
    const QColor fill = m_look.absent   ? QColor(kWarningRed)
                        : m_look.picked ? theme.palette.accent
                                        : theme.palette.softAccent;
    painter.setBrush(fill);
    // Only away cells in editing mode get an outline; the rectangle is inset by half the pen width
    // so the 1.5 px stroke stays inside the widget.
    if (m_look.away && m_look.editing) {
        painter.setPen(QPen(theme.palette.ink, kAwayBorder));
        const qreal half = kAwayBorder / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kCellRadius, kCellRadius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()), kCellRadius, kCellRadius);
    }
    QFont font = theme.textFont(scaledPx(kCellTextSize, theme));
    font.setStrikeOut(m_look.absent);
    painter.setFont(font);
    // White text on the red and accent fills, ink on the soft one.
    painter.setPen(m_look.absent || m_look.picked ? QColor(Qt::white) : theme.palette.ink);
    const QRectF box = QRectF(rect()).adjusted(6, 0, -6, 0);
    // Text is padded 6 px on each side and elided on the right when it does not fit.
    painter.drawText(box, Qt::AlignCenter,
                     QFontMetricsF(font).elidedText(text(), Qt::ElideRight, box.width()));
}

void NumberCell::mouseReleaseEvent(QMouseEvent* event) {
    // A tap counts only for a left-button release inside the cell; refreshBoard makes a cell
    // tappable only while absences are edited and the number is not away.
    if (event->button() == Qt::LeftButton && m_look.tappable && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap(m_look.no);
}

// The pick in the middle of the screen: the prompt, or the number over the big name.
class PresenterPicker::PickView final : public QWidget {
public:
    PickView() {
        setObjectName(u"presenter-pick"_s);
        repaintOnThemeChange(this);
    }
    void set(const QStringList& lines) {
        // Repaints only when the lines really changed.
        if (lines != m_lines) {
            m_lines = lines;
            update();
        }
    }
    [[nodiscard]] const QStringList& lines() const { return m_lines; }
    // The share of its width the name keeps to fit the screen: only the width shrinks.
    [[nodiscard]] qreal nameSqueeze() const {
        // The prompt alone has no name line, so nothing is squeezed.
        if (m_lines.size() < 2)
            return 1;
        const BoardTheme theme = BoardTheme::of(this);
        return shrinkFactor(QFontMetricsF(theme.textFont(scaledPx(kNameSize, theme))).horizontalAdvance(m_lines.at(1)),
                            width());
    }

    [[nodiscard]] qreal contentHeight(qreal scale) const {
        const BoardTheme theme = BoardTheme::of(this);
        // Full-size height of the pick: number line, name box and, with a third line, the done
        // line; paintEvent compares it with the widget height to scale everything down.
        return QFontMetricsF(theme.textFont(kNumberSize * scale)).height() + kNameSize * scale * kNameLineHeight +
               (m_lines.size() > 2 ? QFontMetricsF(theme.textFont(kDoneSize * scale)).height() : 0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With fewer than two lines only the prompt is drawn, muted and centred; value(0) gives an
        // empty string for an empty list.
        if (m_lines.size() < 2) {
            painter.setFont(theme.textFont(scaledPx(kPromptSize, theme)));
            painter.setPen(theme.palette.mutedInk);
            painter.drawText(QRectF(rect()), Qt::AlignCenter, m_lines.value(0));
            return;
        }
        // On a short window with the number board open the whole pick is written smaller to stay whole.
        const qreal fit = shrinkFactor(contentHeight(theme.scale), height());
        const qreal scale = theme.scale * fit;
        const QFont numberFont = theme.textFont(kNumberSize * scale);
        const QFont nameFont = theme.textFont(kNameSize * scale);
        const QFont doneFont = theme.textFont(kDoneSize * scale);
        const qreal numberHeight = QFontMetricsF(numberFont).height();
        const qreal nameHeight = kNameSize * scale * kNameLineHeight;
        const qreal doneHeight = m_lines.size() > 2 ? QFontMetricsF(doneFont).height() : 0;
        // The number, name and done lines are centred as one block; y starts at the top of the
        // number line.
        qreal y = (height() - numberHeight - nameHeight - doneHeight) / 2;
        painter.setFont(numberFont);
        painter.setPen(theme.palette.ink);
        painter.drawText(QRectF(0, y, width(), numberHeight), Qt::AlignCenter, m_lines.at(0));
        y += numberHeight;
        // save and restore keep the horizontal squeeze from reaching the done line.
        painter.save();
        const qreal squeeze = shrinkFactor(QFontMetricsF(nameFont).horizontalAdvance(m_lines.at(1)), width());
        // The origin moves to the horizontal centre and only x is scaled, so the name narrows
        // without getting shorter.
        painter.translate(width() / 2.0, 0);
        painter.scale(squeeze, 1);
        painter.setFont(nameFont);
        painter.setPen(theme.palette.accent);
        // The box is widened by 1/squeeze so it spans the widget after scaling: width 800, squeeze
        // 0.8 gives a 1000-wide box from −500 to 500, drawn from −400 to 400 and shifted to 0…800.
        const qreal full = width() / squeeze;
        painter.drawText(QRectF(-full / 2, y, full, nameHeight), Qt::AlignCenter, m_lines.at(1));
        painter.restore();
        y += nameHeight;
        // The third line, kRoundOver, only appears when the draw closed the round.
        if (m_lines.size() > 2) {
            painter.setFont(doneFont);
            painter.setPen(theme.palette.mutedInk);
            painter.drawText(QRectF(0, y, width(), doneHeight), Qt::AlignCenter, m_lines.at(2));
        }
    }

private:
    QStringList m_lines;
};

// The big accent button that picks.
class PresenterPicker::PickButton final : public QAbstractButton {
public:
    PickButton() {
        setObjectName(u"presenter-pick-button"_s);
        setCursor(Qt::PointingHandCursor);
        repaintOnThemeChange(this);
    }
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(theme.textFont(scaledPx(kButtonLabelSize, theme)));
        // The label's width plus 80 px (scaled) on each side, and its height plus 22 px above and
        // below.
        return QSizeF(metrics.horizontalAdvance(text()) + 2 * scaledPx(kButtonAcross, theme),
                      metrics.height() + 2 * scaledPx(kButtonDown, theme))
            .toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // While pressed, the accent is mixed 15% toward black.
        painter.setBrush(isDown() ? mixed(theme.palette.accent, Qt::black, 0.15) : theme.palette.accent);
        // A radius of half the height gives round pill ends.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setFont(theme.textFont(scaledPx(kButtonLabelSize, theme)));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }
};

// m_roundChips and m_cellsScroll start null and are set while the body is built below, before the
// first refresh.
PresenterPicker::PresenterPicker(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_shell(new ToolShell(u"발표자 뽑기"_s)),
      m_boardPill(new ToolPill(QString())), m_view(new PickView), m_button(new PickButton),
      m_caption(new BoardLabel(QString(), kCaptionSize)), m_roundPanel(new QWidget), m_roundChips(nullptr),
      m_boardPanel(new QWidget), m_editPill(new ToolPill(QString())), m_note(new BoardLabel(QString(), kLabelSize)),
      m_cellsHost(new QWidget), m_cellsScroll(nullptr) {
    setObjectName(u"presenter-picker"_s);
    m_shell->setCloseLabel(u"닫기"_s);
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    auto* reset = new ToolPill(u"오늘 기록 지우기"_s);
    reset->setObjectName(u"presenter-reset"_s);
    connect(reset, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.resetPresenterPicks)
            m_callbacks.resetPresenterPicks();
    });
    m_boardPill->setObjectName(u"presenter-board"_s);
    // Folding the board also ends absence editing, so the cells are not tappable when the board is
    // opened again.
    connect(m_boardPill, &QAbstractButton::clicked, this, [this] {
        m_showBoard = !m_showBoard;
        if (!m_showBoard)
            m_editAbsent = false;
        refresh();
    });
    m_shell->setActions({reset, m_boardPill});

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The pick view takes all height the other rows leave.
    column->addWidget(m_view, 1);
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    connect(m_button, &QAbstractButton::clicked, this, &PresenterPicker::pick);
    m_caption->setObjectName(u"presenter-caption"_s);
    m_caption->setTone(BoardLabel::Tone::mutedInk);
    m_caption->setAlignment(Qt::AlignCenter);
    column->addSpacing(kCaptionGap - 12);
    column->addWidget(m_caption);

    m_roundPanel->setObjectName(u"presenter-round"_s);
    auto* roundColumn = new QVBoxLayout(m_roundPanel);
    roundColumn->setContentsMargins(0, 8, 0, 0);
    roundColumn->setSpacing(6);
    auto* roundTitle = new BoardLabel(u"이번 바퀴에 발표한 아이"_s, kLabelSize);
    roundTitle->setTone(BoardLabel::Tone::mutedInk);
    roundColumn->addWidget(roundTitle);
    auto* strip = new QWidget;
    m_roundChips = new QHBoxLayout(strip);
    m_roundChips->setContentsMargins(0, 0, 0, 0);
    m_roundChips->setSpacing(6);
    // The trailing stretch keeps the chips packed to the left; refreshRound inserts chips before
    // it.
    m_roundChips->addStretch(1);
    auto* stripScroll = plainScrollArea(strip);
    stripScroll->setObjectName(u"presenter-round-strip"_s);
    stripScroll->setWidgetResizable(true);
    stripScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One row of chips, 44 px high, scrolling sideways when the round is long.
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll->setFixedHeight(kStripHeight);
    roundColumn->addWidget(stripScroll);
    column->addWidget(m_roundPanel);

    m_boardPanel->setObjectName(u"presenter-board-panel"_s);
    auto* boardColumn = new QVBoxLayout(m_boardPanel);
    boardColumn->setContentsMargins(0, 8, 0, 0);
    boardColumn->setSpacing(8);
    auto* boardRow = new QHBoxLayout;
    boardRow->setSpacing(10);
    boardRow->addWidget(new BoardLabel(u"번호판"_s, kLabelSize));
    m_editPill->setObjectName(u"presenter-edit-absent"_s);
    connect(m_editPill, &QAbstractButton::clicked, this, [this] {
        m_editAbsent = !m_editAbsent;
        refresh();
    });
    boardRow->addWidget(m_editPill);
    m_note->setObjectName(u"presenter-note"_s);
    m_note->setTone(BoardLabel::Tone::mutedInk);
    boardRow->addWidget(m_note, 1);
    boardColumn->addLayout(boardRow);
    m_cellsScroll = plainScrollArea(m_cellsHost);
    // The host is not resized by the scroll area; layOutCells sets its size itself.
    m_cellsScroll->setWidgetResizable(false);
    m_cellsScroll->setFixedHeight(kBoardHeight);
    m_cellsScroll->setObjectName(u"presenter-cells"_s);
    // Resizes of the viewport arrive in eventFilter, which lays the cells out again for the new
    // width.
    m_cellsScroll->viewport()->installEventFilter(this);
    boardColumn->addWidget(m_cellsScroll);
    column->addWidget(m_boardPanel);
    m_shell->setBody(body);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_shell);
    // The first refresh runs on an empty Inputs, showing the prompt with nothing to pick yet.
    refresh();
}

PresenterPicker::~PresenterPicker() = default;

void PresenterPicker::setInputs(const Inputs& inputs) {
    // m_hasInputs makes the first call refresh even if the inputs equal the default ones.
    if (m_hasInputs && inputs == m_inputs)
        return;
    m_inputs = inputs;
    m_hasInputs = true;
    refresh();
}

QList<qint64> PresenterPicker::numbers() const {
    // Numbers are roster lines: a blank line keeps its number out of play instead of shifting everyone after it.
    return presenterNumbers(m_inputs.students, m_inputs.presenter);
}

PresenterPool PresenterPicker::pool() const {
    // value() gives an empty list when nothing was picked today.
    return pickablePool(numbers(), m_inputs.absentNumbers, m_inputs.presenter.pickedByDate.value(m_inputs.today));
}

QList<qint64> PresenterPicker::round() const {
    return currentRound(m_inputs.presenter.pickedByDate.value(m_inputs.today), pool().pool);
}

void PresenterPicker::pick() {
    // remaining is read before the draw, so it still holds the number about to be drawn.
    const QList<qint64> remaining = pool().remaining;
    const std::optional<qint64> number = drawPresenter(remaining, m_random.next());
    // When drawPresenter gives no number, nothing changes and no pick is recorded.
    if (!number)
        return;
    // The round is done when the drawn number was the last one left: remaining {3} draws 3 and
    // sets m_roundDone.
    m_roundDone = remaining.size() == 1;
    m_shown = number;
    if (m_callbacks.recordPresenterPick)
        m_callbacks.recordPresenterPick(*number);
    refresh();
}

QString PresenterPicker::subtitle() const {
    if (m_roundDone)
        return u"모두 발표했습니다. 다음 사람을 뽑겠습니다."_s;
    // e.g. "이번 바퀴 4/25명": the count of numbers in the round over the size of the pool.
    return u"이번 바퀴 "_s + QString::number(round().size()) + u'/' + QString::number(pool().pool.size()) +
           u"명 · 아직 발표 안 한 아이 중에서 뽑아요"_s;
}

QStringList PresenterPicker::pickTexts() const {
    return m_view->lines();
}

void PresenterPicker::refresh() {
    m_shell->setSubtitle(subtitle());
    m_boardPill->setText(m_showBoard ? u"번호판 접기"_s : u"번호판 · 결석"_s);
    m_boardPill->setSelected(m_showBoard);
    if (!m_shown) {
        m_view->set({kPrompt});
    } else {
        // The lines are "7번" and the student's name for that number.
        QStringList lines{QString::number(*m_shown) + u"번"_s, nameOfNumber(m_inputs.students, *m_shown)};
        if (m_roundDone)
            lines << kRoundOver;
        m_view->set(lines);
    }
    m_button->setText(m_roundDone ? u"다음 사람 뽑기"_s : u"뽑기"_s);
    // The button's size hint depends on its text, so the layout is asked to recompute it.
    m_button->updateGeometry();
    m_caption->setText(m_roundDone ? u"새 발표 순서를 시작해요"_s
                                   : u"아직 "_s + QString::number(pool().remaining.size()) + u"명 남았어요"_s);
    refreshRound();
    refreshBoard();
}

void PresenterPicker::refreshRound() {
    const QList<qint64> inRound = round();
    // The round panel is hidden until the round holds at least one number.
    m_roundPanel->setVisible(!inRound.isEmpty());
    QList<std::pair<qint64, bool>> shows;
    for (const qint64 number : inRound)
        shows.append({number, m_shown == number});
    // Chips are only touched when the numbers or the shown mark changed.
    if (shows == m_roundShows)
        return;
    m_roundShows = shows;
    // Chips are kept and relabelled, one per number of the round; the strip grows and shrinks at its end.
    while (m_roundPills.size() > shows.size())
        delete m_roundPills.takeLast();
    while (m_roundPills.size() < shows.size()) {
        auto* chip = new ToolPill(QString());
        // The chips show state only; mouse events pass through them.
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        chip->setSoft(true);
        // Inserting at the current count places each new chip before the trailing stretch.
        m_roundChips->insertWidget(int(m_roundPills.size()), chip);
        m_roundPills.append(chip);
    }
    for (qsizetype i = 0; i < shows.size(); ++i) {
        const QString name = nameOfNumber(m_inputs.students, shows.at(i).first);
        ToolPill* chip = m_roundPills.at(i);
        // A chip shows the name, or the number when the roster line is blank.
        chip->setText(name.isEmpty() ? QString::number(shows.at(i).first) : name);
        chip->setObjectName(u"presenter-round-"_s + QString::number(shows.at(i).first));
        chip->setSelected(shows.at(i).second);
    }
}

void PresenterPicker::refreshBoard() {
    m_boardPanel->setVisible(m_showBoard);
    m_editPill->setText(m_editAbsent ? u"결석 수정 끝내기"_s : u"결석 수정"_s);
    m_editPill->setSelected(m_editAbsent);
    // The note is updated even while the board is hidden.
    if (m_editAbsent)
        m_note->setText(u"오늘 안 온 아이를 누르세요"_s);
    else if (!m_inputs.awayNumbers.isEmpty())
        m_note->setText(u"출결에 적힌 "_s + QString::number(m_inputs.awayNumbers.size()) + u"명은 저절로 빠져 있어요"_s);
    else
        m_note->setText(QString());
    // While the board is folded its cells are left as they were; refresh after opening it brings
    // them up to date.
    if (!m_showBoard)
        return;
    const QList<qint64> all = numbers();
    const QList<qint64> inRound = round();
    // Surplus cells are deleted from the end; the rest are reused in order.
    while (m_cells.size() > all.size())
        delete m_cells.takeLast();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const qint64 no = all.at(i);
        const bool away = m_inputs.awayNumbers.contains(no);
        // Fields in order: number, name, picked = in this round, absent, away, editing, and
        // tappable only while editing and not away, since away numbers come from attendance.
        const NumberCell::Look look{no,
                                    nameOfNumber(m_inputs.students, no),
                                    inRound.contains(no),
                                    m_inputs.absentNumbers.contains(no),
                                    away,
                                    m_editAbsent,
                                    m_editAbsent && !away};
        if (i < m_cells.size()) {
            m_cells.at(i)->setLook(look);
        } else {
            auto* cell = new NumberCell(look,
                                        [this](qint64 number) {
                                            if (m_callbacks.toggleAbsent)
                                                m_callbacks.toggleAbsent(number);
                                        },
                                        m_cellsHost);
            // The host is already visible, so a cell added to it later must be shown explicitly.
            cell->show();
            m_cells.append(cell);
        }
    }
    layOutCells();
}

bool PresenterPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_cellsScroll->viewport() && event->type() == QEvent::Resize)
        layOutCells();
    // The event is passed on, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void PresenterPicker::layOutCells() {
    // Ten numbers a row, each cell 2.6 times as wide as high.
    const int width = m_cellsScroll->viewport()->width();
    // Viewport width 654 gives (654 − 9 × 6) / 10 = 60 px wide and 60 / 2.6 ≈ 23.08 px high.
    const qreal cellWidth = (width - qreal(kPickerColumns - 1) * kCellGap) / kPickerColumns;
    const qreal cellHeight = cellWidth / kCellAspect;
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        const qsizetype row = i / kPickerColumns;
        const qsizetype column = i % kPickerColumns;
        m_cells.at(i)->setGeometry(QRectF(qreal(column) * (cellWidth + kCellGap), qreal(row) * (cellHeight + kCellGap),
                                          cellWidth, cellHeight)
                                       .toRect());
    }
    // Rows round up: 23 cells make 3 rows.
    const qsizetype rows = (m_cells.size() + kPickerColumns - 1) / kPickerColumns;
    // The host gets the full grid height, so the scroll area can scroll it: 3 × (23.08 + 6) ≈
    // 87.2, rounded up to 88.
    m_cellsHost->resize(width, qCeil(qreal(rows) * (cellHeight + kCellGap)));
}

} // namespace veltro
