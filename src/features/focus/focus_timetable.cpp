/*
 * Shows today's periods in a rounded tab beside the focus screen, one Row per time block, with a
 * header, a lock mark and an optional swap bar. setInputs passes the day to DaySlotEditing and
 * grows or shrinks the rows, and refresh() rebuilds each row's RowLook and calls layOut, which
 * places everything by hand. A long press over a row opens that period for editing. A tap on a row
 * counts only while a swap is pending, and then goes to DaySlotEditing::tapPeriod.
 * FocusTimetableHandle is the narrow vertical button that opens the tab again.
 */
#include "features/focus/focus_timetable.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/round_icon_button.h"
#include "features/common/long_press.h"
#include "features/focus/focus_paint.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal kFoldEm = 1.8;
constexpr qreal kTitleEm = 1.6;
constexpr qreal kLockEm = 1.3;
constexpr qreal kPeriodEm = 1.7;
constexpr qreal kPeriodCellEm = 2.6;
constexpr qreal kStartEm = 1.25;
constexpr qreal kStartCellEm = 4.6;
constexpr qreal kSubjectEm = 2.2;
constexpr qreal kMarkEm = 1.4;
constexpr qreal kRowOfSubject = 1.5; // a row's natural height against its subject's size
constexpr qreal kPastOpacity = 0.4;
constexpr qreal kRadius = 20;
constexpr int kPad = 10;
constexpr int kRowGap = 4;
constexpr qreal kSwapBorder = 3;

const QString kEmptySubject = u"·"_s;

// Hours are not padded and the minutes go through pad; for example, 545 gives hour 9 and minute 5.
QString startText(qint64 minutes) {
    return QString::number(minutes / 60) + u':' + pad(minutes % 60);
}

// The header's fold chevron: muted, with a tooltip, no frame.
RoundIconButton* foldButton(QWidget* parent) {
    // Both the icon and the button's side are kFoldEm, so the chevron fills its button.
    auto* button = new RoundIconButton(u"chevron-left"_s, kFoldEm * BoardTheme::baseEm, parent);
    button->setSide(kFoldEm * BoardTheme::baseEm);
    button->setObjectName(u"focus-timetable-fold"_s);
    button->setToolTip(u"시간표 접기"_s);
    return button;
}

// The mark of a period with a written lesson plan.
class LessonMark final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const BoardTheme theme = BoardTheme::of(this);
        p.setFont(theme.textFont(theme.size(kMarkEm)));
        // The mark is drawn as text in the theme font at kMarkEm.
        p.drawText(rect(), Qt::AlignCenter, u"🎯"_s);
    }
};

// The lock of a hand-fixed day, with its explanation on hover.
class LockMark final : public QWidget {
public:
    explicit LockMark(QWidget* parent) : QWidget(parent) {
        setObjectName(u"focus-timetable-lock"_s);
        setToolTip(u"고친 시간표 — 나이스를 다시 받아도 그대로예요"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintIcon(p, QRectF(rect()), u"lock"_s, BoardTheme::of(this).palette.accent);
    }
};

// The tab's title, cut with an ellipsis when the tab is narrow.
class Title final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFont font = theme.textFont(theme.size(kTitleEm));
        QPainter p(this);
        p.setFont(font);
        p.setPen(theme.palette.ink);
        // The title is elided to the widget's width, so a narrow tab cuts it with an ellipsis.
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(font).elidedText(u"오늘 시간표"_s, Qt::ElideRight, width()));
    }
};

} // namespace

// One period: number, start, subject and the lesson mark. A long press edits the period (the tab watches
// for it); a tap counts only while a swap waits for its partner.
class FocusTimetableTab::Row final : public QWidget {
public:
    // The mark stays hidden until a look with a lesson plan arrives.
    Row(FocusTimetableTab* tab) : QWidget(tab), m_tab(tab), m_mark(new LessonMark(this)) { m_mark->hide(); }
    void setLook(const RowLook& look) {
        // An identical look skips the object names, the mark placement and the repaint.
        if (look == m_look)
            return;
        m_look = look;
        setObjectName(u"focus-period-"_s + QString::number(look.period));
        m_mark->setObjectName(u"focus-lesson-"_s + QString::number(look.period));
        m_mark->setVisible(look.lessonMark);
        placeMark();
        update();
    }
    [[nodiscard]] const RowLook& look() const { return m_look; }

protected:
    void resizeEvent(QResizeEvent*) override { placeMark(); }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // A release counts only for the left button, only inside the row, and only while a swap
        // source is set; otherwise the tap is swallowed.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_tab->m_editing->swapFrom()) {
            m_tab->m_editing->tapPeriod(m_look.period);
        }
    }
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Periods before the current one are drawn at 40% opacity throughout.
        if (m_look.past)
            p.setOpacity(kPastOpacity);
        const qreal h = height();
        const qreal periodCell = theme.size(kPeriodCellEm);
        const QFont periodFont = theme.textFont(theme.size(kPeriodEm));
        p.setFont(periodFont);
        p.setPen(palette.mutedInk);
        p.drawText(QRectF(0, 0, periodCell, h), Qt::AlignCenter, QString::number(m_look.period));

        const QFont startFont = theme.textFont(theme.size(kStartEm));
        const qreal startCell = theme.size(kStartCellEm);
        p.setPen(palette.mutedInk);
        const QFontMetricsF startMetrics(startFont);
        // The start time is vertically centred by its metrics and drawn in digit cells right after
        // the period cell.
        drawDigitCells(p, periodCell, (h - startMetrics.height()) / 2 + startMetrics.ascent(), m_look.start, startFont);

        const qreal left = periodCell + startCell;
        // When the lesson mark shows, the subject box stops 2 px before it.
        const qreal right = m_look.lessonMark ? m_mark->x() - 2 : width();
        const QRectF box(left, 2, std::max<qreal>(0, right - left), h - 4);
        // An empty subject is recognised by the placeholder set in rowLooks.
        const bool hasSubject = m_look.subject != kEmptySubject;
        // The swap source gets a red border. The fill is the accent for the current period, the
        // soft accent for any period with a subject, and nothing for an empty one.
        p.setPen(m_look.swapSource ? QPen(QColor::fromRgba(kWarningRed), kSwapBorder) : Qt::NoPen);
        p.setBrush(m_look.current ? palette.accent : hasSubject ? palette.softAccent : Qt::transparent);
        // The radius is capped at half the box height, so squeezed rows turn into pills.
        const qreal radius = std::min<qreal>(14, box.height() / 2);
        // The box is inset by half the border width so the swap border stays inside it.
        p.drawRoundedRect(box.adjusted(kSwapBorder / 2, kSwapBorder / 2, -kSwapBorder / 2, -kSwapBorder / 2), radius,
                          radius);
        // When layOut squeezes the rows, the subject font shrinks to 70% of the box height.
        QFont subjectFont = theme.textFont(std::min(theme.size(kSubjectEm), box.height() * 0.7));
        p.setFont(subjectFont);
        p.setPen(m_look.current ? QColor(Qt::white) : palette.ink);
        const QRectF textBox = box.adjusted(10, 0, -8, 0);
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(subjectFont).elidedText(m_look.subject, Qt::ElideRight, textBox.width()));
    }

private:
    void placeMark() {
        // The mark is a square 1.3 times the mark size, at the right edge and vertically centred.
        const int side = qCeil(BoardTheme::of(this).size(kMarkEm) * 1.3);
        m_mark->setGeometry(width() - side, (height() - side) / 2, side, side);
    }

    FocusTimetableTab* m_tab;
    LessonMark* m_mark;
    RowLook m_look;
};

FocusTimetableTab::FocusTimetableTab(Callbacks callbacks, Timers& timers, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_editing(new DaySlotEditing(this)), m_fold(foldButton(this)),
      m_title(new Title(this)), m_lock(new LockMark(this)),
      m_swapBar(new SlotSwapBar([this] { m_editing->cancelSwap(); }, this)) {
    setObjectName(u"focus-timetable"_s);
    m_editing->setDialogOpener(showSlotDialog);
    // The filter is parented to the tab. Its callback opens the first visible row whose geometry
    // holds the pressed point; a press outside every row does nothing.
    new LongPressFilter(
        this,
        [this](QPoint at) {
            for (const Row* row : std::as_const(m_rows)) {
                if (row->isVisible() && row->geometry().contains(at)) {
                    m_editing->editPeriod(row->look().period);
                    return;
                }
            }
        },
        timers);
    connect(m_fold, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onFold)
            m_callbacks.onFold();
    });
    // A swap starting or ending changes the source border and the swap bar, so both are rebuilt.
    connect(m_editing, &DaySlotEditing::swapChanged, this, [this] { refresh(); });
    m_lock->hide();
    m_swapBar->hide();
}

void FocusTimetableTab::setInputs(const Inputs& inputs) {
    // The rebuild is skipped only when the inputs are unchanged and rows exist exactly when blocks
    // do. The editing day below is still sent on every call.
    const bool same = inputs == m_inputs && !m_rows.isEmpty() == !inputs.blocks.isEmpty();
    m_inputs = inputs;
    m_editing->setDay(
        {inputs.ymd, inputs.subjects, inputs.locked, {m_callbacks.lessons, inputs.lessonPlans}, m_callbacks.onLockDays,
         m_callbacks.onUnlockDay});
    if (same)
        return;
    // Existing rows are reused; only the difference from the block count is deleted or created.
    while (m_rows.size() > inputs.blocks.size())
        delete m_rows.takeLast();
    while (m_rows.size() < inputs.blocks.size()) {
        auto* row = new Row(this);
        // Rows created after the tab is already shown would otherwise stay hidden.
        row->show();
        m_rows << row;
    }
    refresh();
}

QList<FocusTimetableTab::RowLook> FocusTimetableTab::rowLooks() const {
    QList<RowLook> looks;
    const std::optional<qint64> current = m_inputs.currentPeriod;
    const std::optional<qint64> swap = m_editing->swapFrom();
    for (const TimeBlock& block : m_inputs.blocks) {
        // A block without a period counts as period 0. Without a current period no row is current
        // or past.
        const qint64 p = block.period.value_or(0);
        const QString subject = m_inputs.subjects.value(p).trimmed();
        looks << RowLook{p,
                         startText(block.startMin),
                         subject.isEmpty() ? kEmptySubject : subject,
                         current == p,
                         current && p < *current,
                         swap == p,
                         lessonPlanAt(m_inputs.lessonPlans, m_inputs.ymd, p) != nullptr};
    }
    return looks;
}

void FocusTimetableTab::refresh() {
    const QList<RowLook> looks = rowLooks();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setLook(looks.value(i));
    m_lock->setVisible(m_inputs.locked);
    if (const auto swap = m_editing->swapFrom()) {
        m_swapBar->setSlot(*swap, m_inputs.subjects.value(*swap));
        m_swapBar->show();
    } else {
        m_swapBar->hide();
    }
    // The swap bar adds height to the size hint, so the parent is asked to lay out again.
    updateGeometry();
    layOut();
    update();
}

int FocusTimetableTab::headerHeight() const {
    const BoardTheme theme = BoardTheme::of(this);
    return qCeil(std::max(theme.size(kFoldEm), QFontMetricsF(theme.textFont(theme.size(kTitleEm))).height()));
}

int FocusTimetableTab::rowHeight() const {
    return qCeil(BoardTheme::of(this).size(kSubjectEm) * kRowOfSubject);
}

QSize FocusTimetableTab::sizeHint() const {
    const int inner = qRound(m_inputs.width) - 2 * kPad;
    // The header is followed by a double row gap. Rows are counted at their natural height, and
    // the width comes from the inputs, not from the current geometry.
    int h = kPad + headerHeight() + kRowGap * 2;
    if (!m_swapBar->isHidden())
        h += m_swapBar->heightForWidth(inner) + kRowGap;
    h += int(m_rows.size()) * (rowHeight() + kRowGap) + kPad;
    return {qRound(m_inputs.width), h};
}

void FocusTimetableTab::layOut() {
    const int inner = width() - 2 * kPad;
    const int header = headerHeight();
    const QSize fold = m_fold->sizeHint();
    m_fold->setGeometry(kPad, kPad + (header - fold.height()) / 2, fold.width(), fold.height());
    const int lock = qCeil(BoardTheme::of(this).size(kLockEm));
    const int titleLeft = m_fold->geometry().right() + 6;
    // Room for the lock is kept beside the title only on locked days; the lock itself is always
    // placed and shown by refresh().
    const int titleRight = width() - kPad - (m_inputs.locked ? lock + 6 : 0);
    m_title->setGeometry(titleLeft, kPad, std::max(0, titleRight - titleLeft), header);
    m_lock->setGeometry(width() - kPad - lock, kPad + (header - lock) / 2, lock, lock);
    int y = kPad + header + kRowGap * 2;
    if (!m_swapBar->isHidden()) {
        const int h = m_swapBar->heightForWidth(inner);
        m_swapBar->setGeometry(kPad, y, inner, h);
        y += h + kRowGap;
    }
    // Rows share what is left when the screen is short, rather than running past the tab.
    const int count = int(m_rows.size());
    const int room = height() - kPad - y;
    // Rows shrink to share the room left. For example, 300 px for 10 rows gives 30 − 4 = 26 px
    // each when that is below the natural height. A negative share is clamped to 0 when set.
    const int row = count == 0 ? 0 : std::min(rowHeight(), room / count - kRowGap);
    for (Row* r : std::as_const(m_rows)) {
        r->setGeometry(kPad, y, inner, std::max(0, row));
        y += row + kRowGap;
    }
}

void FocusTimetableTab::resizeEvent(QResizeEvent*) {
    layOut();
}

void FocusTimetableTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(BoardTheme::of(this).palette.surface);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

void FocusTimetableTab::mousePressEvent(QMouseEvent* event) {
    // Presses on the tab's background are taken so they do not reach the screen behind it.
    event->accept();
}

void FocusTimetableTab::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

bool FocusTimetableTab::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        // Header and row heights come from the theme, so a theme change needs a new size hint and
        // layout.
        updateGeometry();
        layOut();
    }
    return QWidget::event(event);
}

// ---- handle ----

FocusTimetableHandle::FocusTimetableHandle(std::function<void()> onOpen, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(u"focus-timetable-open"_s);
    setToolTip(u"오늘 시간표 펴기"_s);
    setCursor(Qt::PointingHandCursor);
    // The callback is moved into the lambda, and an empty one is skipped.
    connect(this, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen();
    });
}

namespace {
constexpr qreal kHandleLetterEm = 1.4;
constexpr qreal kHandleChevronEm = 1.6;
const QStringList kHandleLetters{u"시"_s, u"간"_s, u"표"_s};
} // namespace

QSize FocusTimetableHandle::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF letters(theme.textFont(theme.size(kHandleLetterEm)));
    // Width fits the wider of one letter and the chevron; height is three letters plus the
    // chevron, with padding above, between and below.
    const qreal w = std::max(letters.horizontalAdvance(u"간"_s), theme.size(kHandleChevronEm)) + 2 * kPad;
    const qreal h = 3 * letters.height() + theme.size(kHandleChevronEm) + 3 * kPad;
    return {qCeil(w), qCeil(h)};
}

void FocusTimetableHandle::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? mixed(theme.palette.surface, theme.palette.ink, 0.08) : theme.palette.surface);
    p.drawRoundedRect(QRectF(rect()), kRadius * 0.7, kRadius * 0.7);
    const QFont font = theme.textFont(theme.size(kHandleLetterEm));
    const qreal lh = QFontMetricsF(font).height();
    const qreal chevron = theme.size(kHandleChevronEm);
    // The letters, a kPad gap and the chevron are centred vertically as one block.
    qreal y = (height() - 3 * lh - chevron - kPad) / 2;
    p.setFont(font);
    p.setPen(theme.palette.mutedInk);
    for (const QString& letter : kHandleLetters) {
        p.drawText(QRectF(0, y, width(), lh), Qt::AlignCenter, letter);
        y += lh;
    }
    paintIcon(p, QRectF((width() - chevron) / 2, y + kPad, chevron, chevron), u"chevron-right"_s,
              theme.palette.mutedInk);
}

bool FocusTimetableHandle::event(QEvent* event) {
    // The size hint depends on theme sizes, so a theme change asks for a new geometry.
    if (isBoardThemeChange(event))
        updateGeometry();
    return QAbstractButton::event(event);
}

} // namespace veltro
