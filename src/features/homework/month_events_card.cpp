#include "features/homework/month_events_card.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"
#include "core/theme/shrink.h"
#include "core/theme/touch.h"
#include "features/common/flow_layout.h"
#include "features/common/bottom_message.h"
#include "features/common/rounded_panel.h"
#include "features/common/tap_outside.h"
#include "features/homework/event_date.h"
#include "features/homework/homework_chip.h"
#include "features/homework/homework_draft.h"
#include "features/homework/homework_form.h"
#include "features/homework/homework_row.h"
#include "features/homework/makeup_row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <vector>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal kArrowEm = 1.5;
constexpr qreal kTitleEm = 1.5;
constexpr qreal kTitleLeast = 0.7; // of the title's size, before it is cut
constexpr qreal kCountEm = 1.125;
constexpr qreal kRowTextEm = 2.2;
constexpr qreal kEmptyEm = 2.2;
constexpr qreal kTimeEm = 1.05;
constexpr qreal kChipEm = 1.2;
constexpr qreal kButtonPx = 18; // 1.125 em at scale 1
constexpr qreal kIconPx = 18;
constexpr qreal kIconOpacity = 0.6;
constexpr int kNameGap = 112;    // school events: from the date cell to the name
constexpr int kKindColumn = 104; // class events: the column of the "일정" chip
constexpr int kFormInset = 4;
constexpr int kRowPadV = 6;
constexpr int kRowPadH = 12; // as the make-up rows' band, so every row's date starts at one line
constexpr int kRowGap = 8;
constexpr int kRowRadius = 12;
constexpr qreal kLineOpacity = 0.18;
constexpr int kBarGap = 8;
// A narrow card shrinks its content to show whole rows, but not below this: text must stay readable.
constexpr qreal kMinFit = 0.5;
// A week can hold hundreds of overdue rows; widgets are made for the top of the list and more as it scrolls.
constexpr qsizetype kRowsAtOnce = 12;

const QString kEmptyLoading = u"자료를 받아오는 중이에요"_s;
const QString kEmptyIdle = u"남은 일정이 없어요"_s;
const QString kTitleTail = u" 일정 · 숙제 및 제출"_s;

// A row's frame: the soft accent behind the events of today. The rows' pixel sizes are the full-size ones;
// the frame applies them at its theme's scale, again whenever the scale changes (a smaller card, the card's
// fitting), so a row never stays wider than a narrow card.
class RowFrame : public QWidget {
public:
    explicit RowFrame(bool today) : m_today(today) {}

    // Runs `apply` with the theme's scale now and whenever the theme changes.
    void onScale(std::function<void(qreal scale)> apply) {
        apply(BoardTheme::of(this).scale);
        m_scalers.push_back(std::move(apply));
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!m_today)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(BoardTheme::of(this).palette.softAccent);
        p.drawRoundedRect(QRectF(rect()), kRowRadius, kRowRadius);
    }
    bool event(QEvent* event) override {
        if (isBoardThemeChange(event) && !m_scalers.empty()) {
            const qreal scale = BoardTheme::of(this).scale;
            for (const auto& apply : m_scalers)
                apply(scale);
            if (layout())
                layout()->invalidate();
        }
        return QWidget::event(event);
    }

private:
    bool m_today;
    std::vector<std::function<void(qreal)>> m_scalers;
};

// The padding and spacing of a row's own layout, at the row's scale.
void scaleRowLayout(RowFrame* frame, QBoxLayout* layout, QBoxLayout* spaced) {
    frame->onScale([layout, spaced](qreal scale) {
        layout->setContentsMargins(scaledPx(QMargins(kRowPadH, kRowPadV, kRowPadH, kRowPadV), scale));
        spaced->setSpacing(scaledPx(kRowGap, scale));
    });
}

// An event row whose text moves under the date when it does not fit beside it in full, as the homework
// rows around it do on a narrow card.
class WrappingRow final : public RowFrame {
public:
    explicit WrappingRow(bool today) : RowFrame(today) {
        auto* column = new QVBoxLayout(this);
        column->setSpacing(0);
        m_first = new QHBoxLayout;
        m_second = new QHBoxLayout;
        column->addLayout(m_first);
        column->addLayout(m_second);
        scaleRowLayout(this, column, m_first);
    }
    [[nodiscard]] QHBoxLayout* line() const { return m_first; }
    // A fixed gap on the first line, `px` wide at the full size.
    void addGap(int px) {
        auto* gap = new QSpacerItem(px, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        m_first->addSpacerItem(gap);
        onScale([gap, px](qreal scale) {
            gap->changeSize(scaledPx(px, scale), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        });
    }
    // The text stands at the line's end so far; what is added to the line after it follows it.
    void setText(QWidget* text) {
        m_text = text;
        m_first->addWidget(text, 1);
        m_rest = m_first->count();
        m_first->addStretch(0); // takes the room the text leaves when it moves down
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        RowFrame::resizeEvent(event);
        if (!m_text)
            return;
        int others = 0;
        for (int i = 0; i < m_first->count(); ++i) {
            QLayoutItem* item = m_first->itemAt(i);
            if (item->widget() != m_text)
                others += item->sizeHint().width() + m_first->spacing();
        }
        const QMargins pad = layout()->contentsMargins();
        const int room = width() - pad.left() - pad.right() - others;
        const bool narrow = room < m_text->sizeHint().width();
        if (narrow == m_narrow)
            return;
        m_narrow = narrow;
        // Moved after this resize is over: the layouts must not change under the resize that measured them.
        QMetaObject::invokeMethod(
            this,
            [this, narrow] {
                if (narrow != m_narrow)
                    return;
                m_first->removeWidget(m_text);
                m_second->removeWidget(m_text);
                if (narrow)
                    m_second->addWidget(m_text, 1);
                else
                    m_first->insertWidget(m_rest - 1, m_text, 1);
            },
            Qt::QueuedConnection);
    }

private:
    QHBoxLayout* m_first;
    QHBoxLayout* m_second;
    QWidget* m_text = nullptr;
    int m_rest = 0;
    bool m_narrow = false;
};

QHBoxLayout* rowLayout(RowFrame* frame) {
    auto* layout = new QHBoxLayout(frame);
    scaleRowLayout(frame, layout, layout);
    return layout;
}

EventDate* eventDate(const QString& day, const QString& today, const QColor& color, bool emphasis) {
    auto* date = new EventDate;
    date->setInputs({day, color, emphasis, today});
    return date;
}

BoardLabel* rowText(const QString& text, const QColor& color) {
    auto* label = new BoardLabel(text, kRowTextEm * BoardTheme::baseEm);
    label->setColor(color);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

// The rows one under another with a thin line between neighbours.
class MonthEventsCard::RowList final : public QWidget {
public:
    RowList() {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(1);
    }
    void setRows(const QList<QWidget*>& rows) {
        while (QLayoutItem* item = m_layout->takeAt(0))
            delete item;
        for (QWidget* row : rows) {
            m_layout->addWidget(row);
            row->show();
        }
        m_layout->addStretch(1);
        m_rows = rows;
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        const QColor line = withOpacity(BoardTheme::of(this).palette.mutedInk, kLineOpacity);
        for (qsizetype i = 1; i < m_rows.size(); ++i)
            p.fillRect(QRect(0, m_rows[i]->geometry().top() - 1, width(), 1), line);
    }

private:
    QVBoxLayout* m_layout;
    QList<QWidget*> m_rows;
};

// The week's title: a way back to this week from any other, and no button at
// all in this week.
class MonthEventsCard::WeekTitle final : public QAbstractButton {
public:
    WeekTitle() {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }
    void set(const QString& text, bool thisWeek) {
        setText(text);
        m_thisWeek = thisWeek;
        setCursor(thisWeek ? Qt::ArrowCursor : Qt::PointingHandCursor);
        updateGeometry();
        update();
    }
    [[nodiscard]] bool isThisWeek() const { return m_thisWeek; }
    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF metrics(titleFont());
        return {qCeil(metrics.horizontalAdvance(text())) + 2, qCeil(metrics.height())};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        const Palette& palette = BoardTheme::of(this).palette;
        QPainter p(this);
        // A narrow card writes the title smaller first, and cuts it only below the smallest size.
        QFont font = titleFont();
        const qreal factor = shrinkFactor(QFontMetricsF(font).horizontalAdvance(text()), width());
        font.setPixelSize(qMax(1, int(font.pixelSize() * std::max(kTitleLeast, factor))));
        p.setFont(font);
        p.setPen(m_thisWeek ? palette.mutedInk : palette.accent);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(text(), Qt::ElideRight, width()));
    }

private:
    [[nodiscard]] QFont titleFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        return theme.textFont(theme.size(kTitleEm));
    }
    bool m_thisWeek = true;
};

// "3개 남음", the figures in cells of one width so the count does not jostle
// the bar as it changes.
class MonthEventsCard::CountLabel final : public QWidget {
public:
    CountLabel() {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }
    void setCount(qsizetype count) {
        m_digits = QString::number(count);
        updateGeometry();
        update();
    }
    [[nodiscard]] QString text() const { return m_digits + kTail; }
    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF metrics(countFont());
        return {qCeil(cell(metrics) * m_digits.size() + metrics.horizontalAdvance(kTail)) + 1, qCeil(metrics.height())};
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        p.setFont(countFont());
        p.setPen(BoardTheme::of(this).palette.mutedInk);
        const QFontMetricsF metrics(countFont());
        const qreal w = cell(metrics);
        qreal x = 0;
        for (const QChar digit : m_digits) {
            p.drawText(QRectF(x, 0, w, height()), Qt::AlignCenter, QString(digit));
            x += w;
        }
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, kTail);
    }

private:
    [[nodiscard]] QFont countFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        return theme.textFont(theme.size(kCountEm));
    }
    static qreal cell(const QFontMetricsF& metrics) {
        qreal widest = 0;
        for (char d = '0'; d <= '9'; ++d)
            widest = std::max(widest, metrics.horizontalAdvance(QChar::fromLatin1(d)));
        return widest;
    }
    inline static const QString kTail = u"개 남음"_s;
    QString m_digits;
};

MonthEventsCard::MonthEventsCard(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_card(new BoardCard(this)),
      m_prev(new RoundIconButton(u"chevron-left"_s, kArrowEm * BoardTheme::baseEm)), m_title(new WeekTitle),
      m_next(new RoundIconButton(u"chevron-right"_s, kArrowEm * BoardTheme::baseEm)), m_left(new CountLabel),
      m_list(new RowList), m_empty(new BoardLabel(QString(), kEmptyEm * BoardTheme::baseEm)), m_buttons(new QWidget),
      m_add(new Pill(u"＋ 숙제·제출·일정"_s)), m_repeats(new Pill(u"🔁 되풀이"_s)),
      m_history(new Pill(u"📋 숙제 기록"_s)) {
    setObjectName(u"events-card"_s);
    m_prev->setObjectName(u"events-prev"_s);
    m_prev->setToolTip(u"지난주"_s);
    m_title->setObjectName(u"events-title"_s);
    m_next->setObjectName(u"events-next"_s);
    m_next->setToolTip(u"다음 주"_s);
    m_left->setObjectName(u"events-left"_s);
    m_empty->setObjectName(u"events-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_empty->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding); // keeps the buttons at the bottom
    m_add->setObjectName(u"events-add"_s);
    m_repeats->setObjectName(u"events-repeats"_s);
    m_history->setObjectName(u"events-history"_s);
    for (Pill* pill : {m_add, m_repeats, m_history}) {
        pill->setPixelSize(kButtonPx);
        keepTouchable(pill);
    }
    for (QWidget* button : std::initializer_list<QWidget*>{m_prev, m_title, m_next})
        keepTouchable(button);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kBarGap);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    bar->addWidget(m_prev);
    bar->addWidget(m_title, 0);
    bar->addWidget(m_next);
    bar->addStretch(1);
    bar->addWidget(m_left);
    column->addLayout(bar);

    m_scroll = plainScrollArea(m_list);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showMoreWhenNearTheEnd(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { showMoreWhenNearTheEnd(); });
    column->addWidget(m_scroll, 1);
    column->addWidget(m_empty, 1);

    // On a narrow card the buttons take a second line rather than a smaller size.
    auto* buttons = new FlowLayout(m_buttons, kBarGap, kBarGap);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_add);
    buttons->addWidget(m_repeats);
    buttons->addWidget(m_history);
    m_bottomBox = new QWidget;
    m_bottom = new QVBoxLayout(m_bottomBox);
    m_bottom->setContentsMargins(0, 0, 0, 0);
    m_bottom->addWidget(m_buttons);
    column->addWidget(m_bottomBox);
    m_card->setContent(content);

    connect(m_prev, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onWeek && isDayText(m_inputs.weekStart))
            m_callbacks.onWeek(shiftYmd(m_inputs.weekStart, -7));
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onWeek && isDayText(m_inputs.weekStart))
            m_callbacks.onWeek(shiftYmd(m_inputs.weekStart, 7));
    });
    connect(m_title, &QAbstractButton::clicked, this, [this] {
        if (!m_title->isThisWeek() && m_callbacks.onWeek && isDayText(m_inputs.today))
            m_callbacks.onWeek(weekRangeOf(m_inputs.today).from);
    });
    connect(m_add, &QAbstractButton::clicked, this, [this] { startAdding(); });
    connect(m_repeats, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onOpenRepeats)
            m_callbacks.onOpenRepeats();
    });
    connect(m_history, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onOpenHistory)
            m_callbacks.onOpenHistory();
    });

    m_watcher = new TapOutsideWatcher(this, [this] { tappedOutside(); });
    refresh();
}

MonthEventsCard::~MonthEventsCard() = default;

void MonthEventsCard::setInputs(const Inputs& inputs) {
    if (m_haveInputs && inputs == m_inputs)
        return;
    if (!m_haveInputs || inputs.students != m_inputs.students || inputs.studentJoined != m_inputs.studentJoined ||
        inputs.attendance != m_inputs.attendance || inputs.today != m_inputs.today ||
        inputs.passKinds != m_inputs.passKinds)
        ++m_context;
    if (!m_haveInputs || inputs.weekStart != m_inputs.weekStart) {
        m_madeRows = kRowsAtOnce;
        m_fillView = true;
    }
    m_haveInputs = true;
    m_inputs = inputs;
    refresh();
}

bool MonthEventsCard::event(QEvent* event) {
    // Rows take their colours and font from the theme when they are made: a new palette or font makes them
    // again. A new scale (the grid resizing the card) reaches each row by itself; only the fitting is redone.
    if (isBoardThemeChange(event)) {
        const QString look = BoardTheme::of(this).madeLook();
        if (look != m_look) {
            m_look = look;
            ++m_context;
            if (m_haveInputs)
                refresh();
        } else {
            fitWidth();
        }
    }
    return QWidget::event(event);
}

QString MonthEventsCard::titleText() const {
    return m_title->text();
}

void MonthEventsCard::refresh() {
    refreshBar();
    refreshList();
    refreshBottom();
    QList<QWidget*> inside;
    if (m_addForm)
        inside.append(m_addForm);
    if (m_editForm)
        inside.append(m_editForm);
    m_watcher->setInside(inside);
    m_watcher->setActive(!inside.isEmpty());
    fitWidth();
    if (m_editForm)
        m_scroll->ensureWidgetVisible(m_editForm, 0, 0);
}

void MonthEventsCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitWidth();
    // A card grown past its rows makes more, once the list has taken its new size. The scroll bar says
    // nothing when its range was empty and stays so.
    QMetaObject::invokeMethod(
        this, [this] { showMoreWhenNearTheEnd(); }, Qt::QueuedConnection);
}

// A window's first sizes reach its widgets before they count as visible: fit again once they are.
void MonthEventsCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitWidth();
}

namespace {

int minWidthOf(const QLayout* layout);

// The narrowest a widget can be. Children made a moment ago are shown only when the event loop next runs,
// and Qt's layouts leave them out until then; they are counted here unless the row hid them on purpose.
int minWidthOf(const QWidget* widget) {
    if (widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        return 0;
    const int own = std::max(widget->minimumWidth(), 0);
    if (const QLayout* layout = widget->layout())
        return std::max(own, minWidthOf(layout));
    return std::max(own, widget->minimumSizeHint().width());
}

int minWidthOf(const QLayout* layout) {
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    if (!box)
        return layout->minimumSize().width();
    const bool across = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    int total = 0;
    int counted = 0;
    for (int i = 0; i < box->count(); ++i) {
        QLayoutItem* item = box->itemAt(i);
        int width = 0;
        if (const QWidget* w = item->widget()) {
            if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden())
                continue;
            width = minWidthOf(w);
        } else if (const QLayout* inner = item->layout()) {
            width = minWidthOf(inner);
        } else {
            width = item->minimumSize().width();
        }
        total = across ? total + width : std::max(total, width);
        ++counted;
    }
    if (across && counted > 1)
        total += box->spacing() * (counted - 1);
    const QMargins margins = box->contentsMargins();
    return total + margins.left() + margins.right();
}

} // namespace

int MonthEventsCard::neededWidth() const {
    // Only what the fit factor scales: the buttons keep the board's size whatever the factor and wrap
    // instead, so counting them would make the factor creep up on every fitting.
    int need = minWidthOf(m_list->layout());
    // The scroll bar comes and goes with the rows: leave room for it always.
    need += m_scroll->verticalScrollBar()->sizeHint().width();
    if (m_addForm)
        need = std::max(need, minWidthOf(m_addForm.data()));
    return need;
}

void MonthEventsCard::fitWidth() {
    // Rows are laid out in the sizes of the board's scale; on a card narrower than a row they would be cut
    // on the right, buttons and all. The whole content shrinks instead, down to a readable size.
    const int available = width() - 2 * BoardCard::defaultPadding;
    if (m_fitting || available <= 0 || !isVisible())
        return;
    m_fitting = true;
    // The week bar keeps the card's size: its title gives way by itself.
    m_fit = fitThemeFactor(
        m_fit, available, kMinFit, [this] { return neededWidth(); },
        [this](qreal f) {
            BoardTheme::placeScaled(m_scroll, f);
            BoardTheme::placeScaled(m_bottomBox, f);
            // The buttons keep the board's size and wrap instead.
            BoardTheme::placeScaled(m_buttons, 1.0 / f);
        });
    m_fitting = false;
}

// Near the end of the made rows (or with all of them in view) the next rows are made, once the scroll area
// has finished the layout that brought us here.
void MonthEventsCard::showMoreWhenNearTheEnd() {
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (m_morePending || m_madeRows >= m_rows.size() || bar->value() < bar->maximum() - bar->pageStep())
        return;
    m_morePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_morePending = false;
            if (m_madeRows >= m_rows.size())
                return;
            m_madeRows += kRowsAtOnce;
            refreshList();
            fitWidth();
        },
        Qt::QueuedConnection);
}

void MonthEventsCard::refreshBar() {
    const bool days = isDayText(m_inputs.today) && isDayText(m_inputs.weekStart);
    const QString thisMonday = days ? weekRangeOf(m_inputs.today).from : QString();
    const bool thisWeek = m_inputs.weekStart == thisMonday;
    m_title->set(weekTitle(m_inputs.weekStart, thisMonday) + kTitleTail, thisWeek);
    WeekEventsSource source{.homework = m_inputs.homework,
                            .students = m_inputs.students,
                            .studentJoined = m_inputs.studentJoined,
                            .attendance = m_inputs.attendance};
    const qsizetype open = openHomeworkOf(source).size();
    m_left->setCount(open);
    m_left->setVisible(thisWeek && open > 0);
}

void MonthEventsCard::refreshList() {
    m_rows = weekEventsRows({m_inputs.schoolEvents, m_inputs.homework, m_inputs.classEvents, m_inputs.students,
                             m_inputs.studentJoined, m_inputs.attendance, m_inputs.today, m_inputs.weekStart});
    const auto isEditing = [this](const WeekEventsRow& row) {
        return (row.kind == WeekEventsRowKind::classEvent && m_editingEventId == row.classEvent.id && m_editingEvent) ||
               (row.kind == WeekEventsRowKind::homework && m_editingHomeworkId == row.homework.id && m_editingHomework);
    };
    // The row being edited is always made, however far down it lies.
    qsizetype least = 0;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (isEditing(m_rows.at(i)))
            least = i + 1;
    }
    m_madeRows = std::max(m_madeRows, least);
    // A new week's rows are made down to twice the list's view, where the list asks for no more until it
    // scrolls (showMoreWhenNearTheEnd): a small card shows one or two rows of a long week, and each row made
    // is styled and laid out before the board's first frame. The card's own height stands for the view's,
    // which the card may not have laid out yet: it is the larger, so enough rows are made either way.
    const bool placed = isVisible() || testAttribute(Qt::WA_Resized);
    const int fillTo = m_fillView && placed ? 2 * height() : 0;
    m_fillView = false;
    int filled = 0;
    const auto kept = AttendanceByDay::kept(m_inputs.attendance);
    const AttendanceByDay& attendance = *kept;
    QHash<QString, QWidget*> widgets;
    QList<QWidget*> ordered;
    bool editShown = false;
    for (qsizetype i = 0; i < std::min(m_madeRows, m_rows.size()); ++i) {
        const WeekEventsRow& row = m_rows.at(i);
        const QString identity = row.identity();
        const bool editing = isEditing(row);
        QWidget* widget = nullptr;
        if (editing) {
            if (!m_editForm || m_editFormFor != identity) {
                if (m_editForm)
                    retire(m_editForm);
                m_editForm = makeEditForm(row);
                m_editFormFor = identity;
            }
            widget = m_editForm;
            editShown = true;
        } else {
            widget = m_rowWidgets.value(identity);
            if (widget && (m_rowShown.value(identity) != row || m_rowContext.value(identity) != m_context))
                widget = nullptr;
            if (!widget) {
                widget = makeRow(row, attendance);
                m_rowShown.insert(identity, row);
                m_rowContext.insert(identity, m_context);
            }
        }
        widgets.insert(identity, widget);
        ordered.append(widget);
        if (fillTo > 0 && i + 1 >= least) {
            filled += heightInList(widget) + m_list->layout()->spacing();
            if (filled > fillTo) {
                m_madeRows = i + 1;
                break;
            }
        }
    }
    // The edit form goes off the screen when its row does (another week, the
    // entry settled meanwhile); its draft stays, so the teacher finds the typing
    // again when the row comes back.
    if (m_editForm && !editShown) {
        keepTypedTitle();
        retire(m_editForm);
        m_editForm = nullptr;
        m_editFormFor.clear();
    }
    for (auto it = m_rowWidgets.cbegin(); it != m_rowWidgets.cend(); ++it) {
        if (it.value() != m_editForm && it.value()->parent() && !ordered.contains(it.value()))
            retire(it.value());
    }
    for (auto it = m_rowShown.begin(); it != m_rowShown.end();) {
        if (!widgets.contains(it.key()) || widgets.value(it.key()) == m_editForm) {
            m_rowContext.remove(it.key());
            it = m_rowShown.erase(it);
        } else {
            ++it;
        }
    }
    m_rowWidgets = widgets;
    m_list->setRows(ordered);
    m_scroll->setVisible(!ordered.isEmpty());
    m_empty->setVisible(ordered.isEmpty());
    m_empty->setText(m_inputs.loading ? kEmptyLoading : kEmptyIdle);
}

void MonthEventsCard::refreshBottom() {
    m_repeats->setText(m_inputs.repeatCount > 0 ? u"🔁 되풀이 "_s + QString::number(m_inputs.repeatCount)
                                                : u"🔁 되풀이"_s);
    m_history->setVisible(!m_inputs.homework.isEmpty());

    enum class Want { none, event, homework };
    const Want want = m_addingEvent ? Want::event : m_addingHomework ? Want::homework : Want::none;
    const bool haveEvent = qobject_cast<ClassEventForm*>(m_addForm.data()) != nullptr;
    const bool haveHomework = qobject_cast<HomeworkForm*>(m_addForm.data()) != nullptr;
    if ((want == Want::event && !haveEvent) || (want == Want::homework && !haveHomework) ||
        (want == Want::none && m_addForm)) {
        if (m_addForm) {
            keepTypedTitle();
            retire(m_addForm);
            m_addForm = nullptr;
        }
        if (want == Want::event) {
            const std::shared_ptr<ClassEventDraft> draft = m_addingEvent;
            m_addForm = new ClassEventForm(
                draft, u"넣기"_s, m_inputs.today,
                {.onSubmit =
                     [this, draft](ClassEventDraft& d) {
                         if (m_callbacks.onAddClassEvent)
                             m_callbacks.onAddClassEvent(d);
                         if (m_addingEvent == draft)
                             closeAddForm();
                     },
                 .onCancel = [this] { closeAddForm(); },
                 .onKind = [this](HomeworkKind kind, const QString& text) { switchToHomework(kind, text); }});
        } else if (want == Want::homework) {
            const std::shared_ptr<HomeworkDraft> draft = m_addingHomework;
            auto* form =
                new HomeworkForm(draft, {.onSubmit =
                                             [this, draft](const HomeworkDraft& d) {
                                                 if (m_callbacks.onAddHomework)
                                                     m_callbacks.onAddHomework(d);
                                                 if (m_addingHomework == draft)
                                                     closeAddForm();
                                             },
                                         .onCancel = [this] { closeAddForm(); },
                                         .onPickEvent = [this](const QString& text) { switchToEvent(text); },
                                         .onMessage = [this](const QString& text) { sayAtBottom(this, text); }});
            form->setInputs({m_inputs.students, m_inputs.today, u"넣기"_s, m_inputs.passKinds});
            m_addForm = form;
        }
        if (m_addForm) {
            m_bottom->addWidget(m_addForm);
            m_addForm->show(); // at once: the next tap must already find it on screen
        }
    }
    if (auto* form = qobject_cast<HomeworkForm*>(m_addForm.data()))
        form->setInputs({m_inputs.students, m_inputs.today, u"넣기"_s, m_inputs.passKinds});
    m_buttons->setVisible(!m_addForm);
}

QWidget* MonthEventsCard::makeRow(const WeekEventsRow& row, const AttendanceByDay& attendance) {
    QWidget* widget = nullptr;
    switch (row.kind) {
    case WeekEventsRowKind::school:
        widget = makeSchoolRow(row.school);
        break;
    case WeekEventsRowKind::classEvent:
        widget = makeClassRow(row.classEvent);
        break;
    case WeekEventsRowKind::homework:
        widget = makeHomeworkRow(row.homework, attendance.of(row.homework));
        break;
    case WeekEventsRowKind::makeup:
        widget = makeMakeupRow(row.homework, row.owing);
        break;
    }
    widget->setObjectName(u"events-row-"_s + row.identity());
    return widget;
}

int MonthEventsCard::heightInList(QWidget* row) const {
    // Measured where it will stand, styled as there, at the card's inner width: wider than the list, so
    // never taller than it will be.
    if (row->parentWidget() != m_list)
        row->setParent(m_list);
    row->ensurePolished();
    const int rowWidth = std::max(1, width() - 2 * BoardCard::defaultPadding);
    return row->hasHeightForWidth() ? row->heightForWidth(rowWidth) : row->sizeHint().height();
}

QWidget* MonthEventsCard::makeSchoolRow(const SchoolEvent& event) {
    const Palette& palette = BoardTheme::of(this).palette;
    const bool holiday = event.isHoliday();
    auto* row = new WrappingRow(event.date == m_inputs.today);
    row->line()->addWidget(
        eventDate(event.date, m_inputs.today, holiday ? QColor::fromRgba(kWarningRed) : palette.accent, holiday));
    // The gaps on both sides belong to the distance from the date cell to the name.
    row->addGap(kNameGap - 2 * kRowGap);
    row->setText(rowText(event.name, holiday ? QColor::fromRgba(kWarningRed) : palette.ink));
    return row;
}

QWidget* MonthEventsCard::makeClassRow(const ClassEvent& event) {
    const Palette& palette = BoardTheme::of(this).palette;
    auto* frame = new WrappingRow(event.date == m_inputs.today);
    QHBoxLayout* layout = frame->line();
    auto* dateColumn = new QWidget;
    auto* dates = new QVBoxLayout(dateColumn);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setSpacing(0);
    dates->addWidget(eventDate(event.date, m_inputs.today, palette.accent, false));
    if (event.time) {
        auto* time = new BoardLabel(*event.time, kTimeEm * BoardTheme::baseEm);
        time->setColor(palette.accent);
        dates->addWidget(time);
    }
    layout->addWidget(dateColumn);
    auto* kind = new QWidget;
    frame->onScale([kind](qreal scale) { kind->setFixedWidth(scaledPx(kKindColumn, scale)); });
    auto* kindBox = new QHBoxLayout(kind);
    kindBox->setContentsMargins(0, 0, 0, 0);
    auto* chip = new HomeworkChip(u"일정"_s, {.fill = palette.softAccent,
                                              .border = std::nullopt,
                                              .ink = palette.accent,
                                              .pixelSize = kChipEm * BoardTheme::baseEm});
    chip->showOnly();
    kindBox->addWidget(chip);
    kindBox->addStretch(1);
    layout->addWidget(kind);
    frame->setText(rowText(event.text, palette.ink));
    // The same icon buttons as the homework rows beside them.
    const auto iconButton = [&](const QString& icon, const QString& tip, const QString& key) {
        HomeworkChip::Look look;
        look.ink = withOpacity(palette.mutedInk, kIconOpacity);
        look.icon = icon;
        look.iconSize = kIconPx;
        look.iconScaled = false;
        look.inset = {4, 4, 4, 4};
        auto* button = new HomeworkChip(QString(), look);
        button->setObjectName(key + event.id);
        keepTouchable(button);
        button->setToolTip(tip);
        return button;
    };
    HomeworkChip* edit = iconButton(u"edit"_s, u"일정 고치기"_s, u"class-event-edit-"_s);
    HomeworkChip* remove = iconButton(u"close"_s, u"일정 지우기"_s, u"class-event-remove-"_s);
    layout->addWidget(edit);
    layout->addWidget(remove);
    connect(edit, &QAbstractButton::clicked, this, [this, event] { startEditingEvent(event); });
    connect(remove, &QAbstractButton::clicked, this, [this, id = event.id] {
        if (m_callbacks.onRemoveClassEvent)
            m_callbacks.onRemoveClassEvent(id);
    });
    return frame;
}

QWidget* MonthEventsCard::makeHomeworkRow(const Homework& homework, const QList<AttendanceEntry>& attendance) {
    const QString id = homework.id;
    auto* row = new HomeworkRow({.onOpen =
                                     [this, id] {
                                         if (m_callbacks.onOpenHomework)
                                             m_callbacks.onOpenHomework(id);
                                     },
                                 .onFinish =
                                     [this, id] {
                                         if (m_callbacks.onToggleHomework)
                                             m_callbacks.onToggleHomework(id);
                                     },
                                 .onToggleStudent =
                                     [this, id](const QString& name) {
                                         if (m_callbacks.onToggleStudent)
                                             m_callbacks.onToggleStudent(id, name);
                                     },
                                 .onEdit = [this, homework] { startEditingHomework(homework); },
                                 .onDelete =
                                     [this, id] {
                                         if (m_callbacks.onRemoveHomework)
                                             m_callbacks.onRemoveHomework(id);
                                     },
                                 .onMarkLate =
                                     [this, id] {
                                         if (m_callbacks.onMarkLate)
                                             m_callbacks.onMarkLate(id);
                                     }});
    row->setInputs({homework, m_inputs.students, m_inputs.studentJoined, attendance, m_inputs.today});
    auto* frame = new RowFrame(false);
    rowLayout(frame)->addWidget(row);
    return frame;
}

QWidget* MonthEventsCard::makeMakeupRow(const Homework& homework, const QStringList& owing) {
    const QString id = homework.id;
    auto* row = new MakeupRow({.onOpen =
                                   [this, id] {
                                       if (m_callbacks.onOpenHomework)
                                           m_callbacks.onOpenHomework(id);
                                   },
                               .onToggleStudent =
                                   [this, id](const QString& name) {
                                       if (m_callbacks.onToggleStudent)
                                           m_callbacks.onToggleStudent(id, name);
                                   }});
    row->setInputs({homework, owing, m_inputs.today});
    return row;
}

QWidget* MonthEventsCard::makeEditForm(const WeekEventsRow& row) {
    auto* wrap = new QWidget;
    wrap->setObjectName(u"events-edit-"_s + row.identity());
    auto* layout = new QVBoxLayout(wrap);
    layout->setContentsMargins(0, kFormInset, 0, kFormInset);
    if (row.kind == WeekEventsRowKind::classEvent) {
        const std::shared_ptr<ClassEventDraft> draft = m_editingEvent;
        const QString id = row.classEvent.id;
        layout->addWidget(new ClassEventForm(draft, u"저장"_s, m_inputs.today,
                                             {.onSubmit =
                                                  [this, draft, id](ClassEventDraft& d) {
                                                      if (m_callbacks.onUpdateClassEvent)
                                                          m_callbacks.onUpdateClassEvent(id, d);
                                                      if (m_editingEvent == draft)
                                                          closeEditForm();
                                                  },
                                              .onCancel = [this] { closeEditForm(); }}));
    } else {
        const std::shared_ptr<HomeworkDraft> draft = m_editingHomework;
        const QString id = row.homework.id;
        auto* form = new HomeworkForm(draft, {.onSubmit =
                                                  [this, draft, id](const HomeworkDraft& d) {
                                                      if (m_callbacks.onUpdateHomework)
                                                          m_callbacks.onUpdateHomework(id, d);
                                                      if (m_editingHomework == draft)
                                                          closeEditForm();
                                                  },
                                              .onCancel = [this] { closeEditForm(); },
                                              .onMessage = [this](const QString& text) { sayAtBottom(this, text); }});
        form->setInputs({m_inputs.students, m_inputs.today, u"저장"_s, m_inputs.passKinds});
        layout->addWidget(form);
    }
    return wrap;
}

void MonthEventsCard::retire(QWidget* widget) {
    if (!widget)
        return;
    // Often the tap that asked for the change landed on this very widget: it goes
    // once the tap is over.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void MonthEventsCard::keepTypedTitle() {
    // The homework form copies its title into the draft only on submit; a form
    // taken down for any other reason than the teacher's cancel leaves its typing
    // in the draft, so it is there when the form returns.
    const auto keep = [](QWidget* form, const std::shared_ptr<HomeworkDraft>& draft) {
        auto* homework = form ? form->findChild<HomeworkForm*>() : nullptr;
        if (!homework)
            homework = qobject_cast<HomeworkForm*>(form);
        if (homework && draft && &homework->draft() == draft.get())
            draft->text = homework->typedTitle();
    };
    keep(m_addForm, m_addingHomework);
    keep(m_editForm, m_editingHomework);
}

bool MonthEventsCard::onTop() const {
    // The board's overlays lie over the card without hiding it: a tap on them is
    // not a tap beside the form.
    if (!isVisible())
        return false;
    QWidget* top = window();
    QWidget* hit = top->childAt(mapTo(top, rect().center()));
    if (!hit)
        return top == this;
    return hit == this || isAncestorOf(hit);
}

void MonthEventsCard::tappedOutside() {
    if (!onTop())
        return;
    m_addingHomework.reset();
    m_addingEvent.reset();
    m_editingHomeworkId.reset();
    m_editingHomework.reset();
    m_editingEventId.reset();
    m_editingEvent.reset();
    refresh();
}

void MonthEventsCard::startAdding() {
    m_addingEvent.reset();
    m_editingHomeworkId.reset();
    m_editingHomework.reset();
    m_editingEventId.reset();
    m_editingEvent.reset();
    m_addingHomework = std::make_shared<HomeworkDraft>(HomeworkDraft::blank(HomeworkKind::homework, {}));
    refresh();
}

void MonthEventsCard::startEditingHomework(const Homework& homework) {
    m_addingHomework.reset();
    m_editingHomeworkId = homework.id;
    m_editingHomework = std::make_shared<HomeworkDraft>(HomeworkDraft::of(homework));
    refresh();
}

void MonthEventsCard::startEditingEvent(const ClassEvent& event) {
    m_addingHomework.reset();
    m_addingEvent.reset();
    m_editingEventId = event.id;
    m_editingEvent = std::make_shared<ClassEventDraft>(ClassEventDraft::of(event));
    refresh();
}

void MonthEventsCard::switchToEvent(const QString& text) {
    m_addingHomework.reset();
    m_addingEvent = std::make_shared<ClassEventDraft>(ClassEventDraft{m_inputs.today, text, {}});
    refresh();
}

void MonthEventsCard::switchToHomework(HomeworkKind kind, const QString& text) {
    m_addingEvent.reset();
    m_addingHomework = std::make_shared<HomeworkDraft>(HomeworkDraft::blank(kind, text));
    refresh();
}

void MonthEventsCard::closeAddForm() {
    m_addingHomework.reset();
    m_addingEvent.reset();
    refresh();
}

void MonthEventsCard::closeEditForm() {
    m_editingHomeworkId.reset();
    m_editingHomework.reset();
    m_editingEventId.reset();
    m_editingEvent.reset();
    refresh();
}

} // namespace veltro
