/*
 * Builds the class coupon panel, with a summary column on the left and a history column on the
 * right. The summary holds the gauge, the line of earned and manual coupons, the floor note, the
 * reward line, the term field, the goal counter and the reward field. The history holds a reason
 * field with give and take pills above a list of entry rows. The count is the coupons earned from
 * homework (earnedCoupons) plus the manual sum (manualCoupons), floored at 0. setInputs leads to
 * refresh and then showHistory, and the costly earned list is recomputed only when its own inputs
 * change. Edits leave through Callbacks and appear only once the caller passes new Inputs back.
 */
#include "features/homework/coupon_panel.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/coupons.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/digit_cells.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "features/common/compose_on_enter.h"
#include "features/common/rounded_panel.h"
#include "features/common/tap_outside.h"
#include "features/homework/coupon_battery.h"
#include "features/homework/homework_chip.h"
#include "features/tools/tool_shell.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int couponSummaryWidth = 300;
constexpr int couponColumnGap = 24;
constexpr int couponRowGap = 8;
constexpr qreal couponCountSize = 64;
constexpr qreal couponGoalSize = 24;
constexpr qreal couponBarHeight = 22;
constexpr qreal couponLineSize = 16;
constexpr qreal couponFloorSize = 14.4;
constexpr qreal couponRewardSize = 18;
constexpr qreal couponFieldLabelSize = 12.8;
constexpr qreal couponFieldTextSize = 17.6;
constexpr qreal couponCounterValueSize = 20;
constexpr qreal couponReasonSize = 18;
constexpr qreal couponEmptySize = 20;
constexpr qreal couponDeltaSize = 24;
constexpr qreal couponTitleSize = 20;
constexpr qreal couponNoteSize = 16;
constexpr int couponDeltaWidth = 44;
constexpr int couponEntryGap = 12;
constexpr qreal couponEntryRadius = 14;
constexpr qreal couponBoxRadius = 12;
constexpr qreal couponDeleteSize = 20;
constexpr int couponMinGoal = 1;
constexpr int couponMaxGoal = 100;
const QChar kCouponMinus(0x2212);

// "+1" or "−1" with the real minus sign.
QString couponSignedCount(qint64 delta) {
    // A count of 3 gives "+3", −2 gives "−2" and 0 gives "+0".
    return delta >= 0 ? QString(u'+' + QString::number(delta)) : QString(kCouponMinus + QString::number(-delta));
}

// The rounded surface box the panel's fields and counter sit in.
void couponPaintBox(QWidget& widget) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BoardTheme::of(&widget).palette.surface);
    painter.drawRoundedRect(QRectF(widget.rect()), couponBoxRadius, couponBoxRadius);
}

QString couponShownTerm(const QString& term) {
    // An empty term is shown as a generic word; the stored term stays empty.
    return term.isEmpty() ? u"쿠폰"_s : term;
}

// Colours and font are read from the theme at call time, so this must run again after a theme
// change. A filled field draws its own surface and padding; an unfilled one is transparent because
// its container paints the box.
void couponStyleField(QLineEdit* field, qreal size, bool filled) {
    const BoardTheme theme = BoardTheme::of(field);
    field->setFont(theme.textFont(scaledPx(size, theme)));
    field->setStyleSheet(u"QLineEdit { background: %1; color: %2; border: none; border-radius: 12px;"
                         " padding: %3; }"_s.arg(filled ? theme.palette.surface.name() : u"transparent"_s,
                                                 theme.palette.ink.name(), filled ? u"8px 14px"_s : u"0px"_s));
}

} // namespace

// The count in its colour over the goal, and the bar under it.
class CouponGauge final : public QWidget {
public:
    CouponGauge() {
        repaintOnThemeChange(this);
        setObjectName(u"coupon-panel-count"_s);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void set(qint64 count, qint64 target) {
        m_count = count;
        m_target = target;
        // The accessible name uses the goal after goalOf, which matches the painted "/ goal".
        setAccessibleName(QString::number(count) + u" / "_s + QString::number(coupon_look::goalOf(target)));
        update();
    }
    [[nodiscard]] QSize sizeHint() const override {
        // The height is the count font's pixel size, 10 px of space and the bar's 22 px.
        return {couponSummaryWidth, int(std::ceil(countFont().pixelSize() + 10 + couponBarHeight))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor tone = coupon_look::colorOf(m_count, m_target);
        const QFont count = countFont();
        const qreal baseline = QFontMetricsF(count).ascent() * 0.92;
        painter.setPen(tone);
        const qreal x = drawDigitCells(painter, 0, baseline, QString::number(m_count), count);
        painter.setFont(theme.textFont(scaledPx(couponGoalSize, theme)));
        painter.setPen(theme.palette.mutedInk);
        painter.drawText(QPointF(x, baseline), u" / "_s + QString::number(coupon_look::goalOf(m_target)));
        const QRectF bar(0, height() - couponBarHeight, width(), couponBarHeight);
        // The bar and the count share one colour from colorOf. The fill is percentOf divided by
        // 100, drawn with radius 8, inner radius 4 and a 2 px outline.
        coupon_look::paintBar(painter, bar, coupon_look::percentOf(m_count, m_target) / 100, tone, 8, 4, 2);
    }

private:
    [[nodiscard]] QFont countFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        return theme.textFont(scaledPx(couponCountSize, theme));
    }

    qint64 m_count = 0;
    qint64 m_target = 1;
};

// A filled one-line field with its label above the text. What is typed belongs to the field; Enter hands it
// on, and so do a tap outside, the focus moving on and the panel going, when it differs from the stored value.
class CouponField final : public QWidget {
public:
    // m_value holds the stored value and m_sent the last text handed on; typed text is never
    // overwritten by refresh.
    CouponField(const QString& label, const QString& key, const QString& value,
                std::function<void(const QString&)> onSubmit)
        : m_value(value), m_onSubmit(std::move(onSubmit)), m_label(new BoardLabel(label, couponFieldLabelSize)),
          m_edit(new QLineEdit(value)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 8, 14, 8);
        column->setSpacing(2);
        m_label->setTone(BoardLabel::Tone::mutedInk);
        column->addWidget(m_label);
        m_edit->setObjectName(key);
        m_edit->setAccessibleName(label);
        column->addWidget(m_edit);
        commitCompositionOnEnter(m_edit);
        connect(m_edit, &QLineEdit::returnPressed, this, [this] { submit(); });
        // Clearing focus sends a FocusOut through the event filter, which commits first; the
        // commit that follows then finds the text equal to m_sent and does nothing.
        watchFieldFocus(m_edit, [this] {
            m_edit->clearFocus();
            commit();
        });
        // The filter catches FocusOut on the line edit so that moving focus away also commits.
        m_edit->installEventFilter(this);
        restyle();
    }

    // Only the stored value is updated, not the text, so a refresh does not wipe what is being
    // typed.
    void setValue(const QString& value) { m_value = value; }
    [[nodiscard]] QLineEdit* edit() const { return m_edit; }

    // Hands on a text that differs from the stored one, once.
    void commit() {
        const QString typed = m_edit->text();
        // Compares against both values so one edit goes out only once. With a stored "A", typing
        // "B" and pressing Enter sends "B"; the FocusOut that follows sees "B" equal to m_sent and
        // sends nothing.
        if (typed != m_value && typed != m_sent)
            submit();
    }

    // Unfilled, because paintEvent draws the box behind the label and the text.
    void restyle() { couponStyleField(m_edit, couponFieldTextSize, false); }

protected:
    void paintEvent(QPaintEvent*) override { couponPaintBox(*this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_edit && event->type() == QEvent::FocusOut)
            commit();
        return QWidget::eventFilter(watched, event);
    }

private:
    void submit() {
        m_sent = m_edit->text();
        if (m_onSubmit)
            m_onSubmit(m_sent);
    }

    QString m_value;
    QString m_sent;
    std::function<void(const QString&)> m_onSubmit;
    BoardLabel* m_label;
    QLineEdit* m_edit;
};

// A number with its label, a minus and a plus, kept between its limits.
class CouponCounter final : public QWidget {
public:
    // A click does not change the shown value: step hands the next value to m_onChanged, and the
    // label moves only when set is called from the panel's refresh.
    CouponCounter(const QString& label, std::function<void(qint64)> onChanged)
        : m_onChanged(std::move(onChanged)), m_label(new BoardLabel(label, couponFieldLabelSize)),
          m_value(new BoardLabel(QString(), couponCounterValueSize)), m_minus(new HomeworkChip(QString(), {})),
          m_plus(new HomeworkChip(QString(), {})) {
        setObjectName(u"coupon-goal"_s);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 8, 8, 8);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        m_label->setTone(BoardLabel::Tone::mutedInk);
        column->addWidget(m_label);
        column->addWidget(m_value);
        row->addLayout(column, 1);
        m_minus->setObjectName(u"coupon-goal-minus"_s);
        m_plus->setObjectName(u"coupon-goal-plus"_s);
        row->addWidget(m_minus);
        row->addWidget(m_plus);
        connect(m_minus, &QAbstractButton::clicked, this, [this] { step(-1); });
        connect(m_plus, &QAbstractButton::clicked, this, [this] { step(1); });
    }

    void set(qint64 value) {
        m_current = value;
        m_value->setText(QString::number(value));
        setAccessibleName(QString::number(value));
        restyle();
    }

    void restyle() {
        const Palette& palette = BoardTheme::of(this).palette;
        const auto look = [&](const QString& icon, bool enabled) {
            HomeworkChip::Look l;
            l.ink = palette.mutedInk;
            l.icon = icon;
            l.iconSize = couponDeleteSize;
            l.inset = {8, 8, 8, 8};
            l.opacity = enabled ? 1 : 0.25;
            return l;
        };
        // The enabled flags are set before the looks so that the opacity matches them. At 1 the
        // minus is off, and at 100 the plus is off.
        m_minus->setEnabled(m_current > couponMinGoal);
        m_plus->setEnabled(m_current < couponMaxGoal);
        m_minus->setLook(look(u"minus"_s, m_minus->isEnabled()));
        m_plus->setLook(look(u"plus"_s, m_plus->isEnabled()));
    }

protected:
    void paintEvent(QPaintEvent*) override { couponPaintBox(*this); }

private:
    void step(qint64 by) {
        const qint64 next = m_current + by;
        // Values outside 1…100 are dropped; at a value of 1, a minus would give 0 and return here.
        if (next < couponMinGoal || next > couponMaxGoal || !m_onChanged)
            return;
        m_onChanged(next);
    }

    std::function<void(qint64)> m_onChanged;
    BoardLabel* m_label;
    BoardLabel* m_value;
    HomeworkChip* m_minus;
    HomeworkChip* m_plus;
    qint64 m_current = 0;
};

// One line of the history on a surface card: the change, what it was for, its day and a delete button that
// only manual entries can use.
class CouponEntryRow final : public QWidget {
public:
    explicit CouponEntryRow(std::function<void(const QString&)> onDelete)
        : m_onDelete(std::move(onDelete)), m_delete(new HomeworkChip(QString(), {}, this)) {
        repaintOnThemeChange(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(m_delete, &QAbstractButton::clicked, this, [this] {
            // A homework entry has its button disabled, and this check also keeps a click from
            // removing it.
            if (m_entry.manual && m_onDelete)
                m_onDelete(m_entry.id);
        });
    }

    void set(const CouponPanel::Entry& entry) {
        // m_shown makes the first set run even when the entry equals the default-constructed
        // m_entry; later identical entries are skipped.
        if (m_shown && entry == m_entry)
            return;
        m_shown = true;
        m_entry = entry;
        setObjectName(u"coupon-entry-"_s + entry.id);
        m_delete->setObjectName(u"coupon-entry-delete-"_s + entry.id);
        m_delete->setEnabled(entry.manual);
        m_delete->setToolTip(entry.manual ? u"이 기록을 없던 일로 되돌립니다"_s
                                          : u"숙제로 쌓인 것이라 여기서는 못 지웁니다 (숙제 체크를 되돌리면 사라져요)"_s);
        // A time below 1 leaves the day empty, so homework without a completion time shows no
        // date.
        m_day = entry.at >= 1 ? dateLabel(ymdOf(QDateTime::fromMSecsSinceEpoch(entry.at))) : QString();
        QStringList said{couponSignedCount(entry.delta), entry.title};
        if (!entry.note.isEmpty())
            said << entry.note;
        if (!m_day.isEmpty())
            said << m_day;
        setAccessibleName(said.join(u" · "_s));
        restyle();
        updateGeometry();
        update();
    }

    void restyle() {
        HomeworkChip::Look look;
        look.ink = BoardTheme::of(this).palette.mutedInk;
        look.icon = u"close"_s;
        look.iconSize = couponDeleteSize;
        look.inset = {6, 6, 6, 6};
        look.opacity = m_entry.manual ? 1 : 0.25;
        m_delete->setLook(look);
        // The delete chip's size hint can change with its look, so it is placed again afterwards.
        placeDelete();
    }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal title = QFontMetricsF(theme.textFont(scaledPx(couponTitleSize, theme))).height();
        const qreal note = m_entry.note.isEmpty()
                               ? 0
                               : QFontMetricsF(theme.textFont(scaledPx(couponNoteSize, theme))).height();
        const qreal delta = QFontMetricsF(theme.textFont(scaledPx(couponDeltaSize, theme))).height();
        // The height is the taller of title plus note and the delta text, plus 12 px above and
        // below.
        return {400, int(std::ceil(std::max(title + note, delta) + 2 * couponEntryGap))};
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeDelete(); }

    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.surface);
        painter.drawRoundedRect(QRectF(rect()), couponEntryRadius, couponEntryRadius);

        const qreal left = couponEntryGap;
        painter.setFont(theme.textFont(scaledPx(couponDeltaSize, theme)));
        painter.setPen(m_entry.delta >= 0 ? coupon_look::green : QColor::fromRgba(kWarningRed));
        painter.drawText(QRectF(left, 0, couponDeltaWidth, height()), Qt::AlignCenter, couponSignedCount(m_entry.delta));

        // The text stops 12 px before the delete chip. The day is right-aligned there, and the
        // title and note take what is left, elided.
        const qreal right = m_delete->geometry().left() - couponEntryGap;
        qreal textRight = right;
        const QFont noteFont = theme.textFont(scaledPx(couponNoteSize, theme));
        if (!m_day.isEmpty()) {
            const qreal dayWidth = QFontMetricsF(noteFont).horizontalAdvance(m_day);
            painter.setFont(noteFont);
            painter.setPen(palette.mutedInk);
            painter.drawText(QRectF(right - dayWidth, 0, dayWidth, height()), Qt::AlignVCenter | Qt::AlignRight,
                             m_day);
            textRight = right - dayWidth - couponEntryGap;
        }
        const qreal textLeft = left + couponDeltaWidth + couponEntryGap;
        const qreal textWidth = std::max<qreal>(0, textRight - textLeft);
        const QFont titleFont = theme.textFont(scaledPx(couponTitleSize, theme));
        const qreal titleHeight = QFontMetricsF(titleFont).height();
        const qreal noteHeight = m_entry.note.isEmpty() ? 0 : QFontMetricsF(noteFont).height();
        // The title and the optional note are centred together as one block.
        qreal y = (height() - titleHeight - noteHeight) / 2;
        painter.setFont(titleFont);
        painter.setPen(palette.ink);
        painter.drawText(QRectF(textLeft, y, textWidth, titleHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(titleFont).elidedText(m_entry.title, Qt::ElideRight, textWidth));
        if (noteHeight > 0) {
            y += titleHeight;
            painter.setFont(noteFont);
            painter.setPen(palette.mutedInk);
            painter.drawText(QRectF(textLeft, y, textWidth, noteHeight), Qt::AlignVCenter | Qt::AlignLeft,
                             QFontMetricsF(noteFont).elidedText(m_entry.note, Qt::ElideRight, textWidth));
        }
    }

private:
    void placeDelete() {
        const QSize size = m_delete->sizeHint();
        m_delete->setGeometry(width() - couponEntryGap - size.width(), (height() - size.height()) / 2, size.width(),
                              size.height());
    }

    std::function<void(const QString&)> m_onDelete;
    HomeworkChip* m_delete;
    CouponPanel::Entry m_entry;
    QString m_day;
    bool m_shown = false;
};

// Homework entries carry +1, the homework id and manual false, with a due-day line and the
// homework text. Manual transactions carry their own time, delta, id and reason, with a line
// naming the term. The list is then ordered newest first; the sort is stable, so equal times keep
// homework ahead of manual entries. Homework with no completion time gets time 0 and sorts last.
QList<CouponPanel::Entry> CouponPanel::historyOf(const QList<Homework>& earned, const QList<CouponTxn>& txns,
                                                 const QString& term) {
    QList<Entry> entries;
    entries.reserve(earned.size() + txns.size());
    for (const Homework& h : earned) {
        // A due text that is a day is shown as a date label; any other text is kept raw, and a
        // missing due becomes empty.
        const QString due = h.due.value_or(QString());
        entries.append({h.completedAt.value_or(0), 1, h.id, false,
                        (isDayText(due) ? dateLabel(due) : due) + u" 마감 안에 반 전체 완료"_s, h.text});
    }
    for (const CouponTxn& t : txns)
        entries.append({t.at, t.delta, t.id, true, t.reason, (t.delta < 0 ? u"손으로 뺀 "_s : u"손으로 준 "_s) + term});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at > b.at; });
    return entries;
}

CouponPanel::CouponPanel(Callbacks callbacks, const Inputs& inputs, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_inputs(inputs), m_shell(new ToolShell(QString())) {
    setObjectName(u"coupon-panel"_s);
    m_shell->setSubtitle(u"숙제로 저절로 쌓인 것과 손으로 주고 뺀 것을 함께 봅니다"_s);
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_shell);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(couponColumnGap);
    // The summary sits in its own scroll area of fixed width, and the history takes the rest of
    // the row.
    QScrollArea* summary = plainScrollArea(makeSummary());
    summary->setFixedWidth(couponSummaryWidth);
    row->addWidget(summary);
    row->addWidget(makeHistory(), 1);
    m_shell->setBody(body);
    // Passing true builds the earned list for the first time.
    refresh(true);
}

CouponPanel::~CouponPanel() = default;

QWidget* CouponPanel::makeSummary() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(couponRowGap);
    m_gauge = new CouponGauge;
    layout->addWidget(m_gauge);
    m_earnedLine = new BoardLabel(QString(), couponLineSize);
    m_earnedLine->setObjectName(u"coupon-earned"_s);
    m_earnedLine->setTone(BoardLabel::Tone::mutedInk);
    m_earnedLine->setMaxLines(2);
    layout->addWidget(m_earnedLine);
    m_floor = new BoardLabel(u"0개 아래로는 안 내려갑니다"_s, couponFloorSize);
    m_floor->setObjectName(u"coupon-floor"_s);
    m_floor->setTone(BoardLabel::Tone::mutedInk);
    layout->addWidget(m_floor);
    m_reward = new BoardLabel(QString(), couponRewardSize);
    m_reward->setObjectName(u"coupon-reward-line"_s);
    m_reward->setColor(coupon_look::green);
    m_reward->setMaxLines(3);
    layout->addWidget(m_reward);
    layout->addSpacing(8);
    m_rulesTitle = new BoardLabel(QString(), couponLineSize);
    m_rulesTitle->setTone(BoardLabel::Tone::mutedInk);
    layout->addWidget(m_rulesTitle);
    m_term = new CouponField(u"뭐라고 부를까요"_s, u"coupon-term"_s, m_inputs.couponTerm, [this](const QString& text) {
        if (m_callbacks.setCouponTerm)
            m_callbacks.setCouponTerm(text);
    });
    layout->addWidget(m_term);
    // A new target is sent with the current reward; the reward field below sends the current
    // target with the new text.
    m_goal = new CouponCounter(u"몇 개 모으면"_s, [this](qint64 target) {
        if (m_callbacks.setCouponGoal)
            m_callbacks.setCouponGoal({target, m_inputs.couponGoal.reward});
    });
    layout->addWidget(m_goal);
    m_rewardField =
        new CouponField(u"받을 상"_s, u"coupon-reward"_s, m_inputs.couponGoal.reward, [this](const QString& text) {
            if (m_callbacks.setCouponGoal)
                m_callbacks.setCouponGoal({m_inputs.couponGoal.target, text});
        });
    layout->addWidget(m_rewardField);
    layout->addStretch(1);
    return column;
}

QWidget* CouponPanel::makeHistory() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(couponRowGap * 2);
    auto* handRow = new QHBoxLayout;
    handRow->setSpacing(10);
    m_reason = new QLineEdit;
    m_reason->setObjectName(u"coupon-reason"_s);
    m_reason->setPlaceholderText(u"왜 주는지 (안 적어도 됩니다)"_s);
    commitCompositionOnEnter(m_reason);
    // Enter in the reason field gives a coupon, just as the give pill does.
    connect(m_reason, &QLineEdit::returnPressed, this, [this] { hand(true); });
    handRow->addWidget(m_reason, 1);
    auto* give = new ToolPill(u"한 장 주기"_s);
    give->setObjectName(u"coupon-give"_s);
    give->setSelected(true);
    give->setColor(coupon_look::green);
    give->setIcon(QIcon(iconPath(u"plus"_s)));
    connect(give, &QAbstractButton::clicked, this, [this] { hand(true); });
    handRow->addWidget(give);
    auto* take = new ToolPill(u"한 장 빼기"_s);
    take->setObjectName(u"coupon-take"_s);
    take->setIcon(QIcon(iconPath(u"minus"_s)));
    connect(take, &QAbstractButton::clicked, this, [this] { hand(false); });
    handRow->addWidget(take);
    layout->addLayout(handRow);

    m_empty = new BoardLabel(QString(), couponEmptySize);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty, 1);
    m_list = new QWidget;
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(couponRowGap);
    // The stretch is added first and always kept last; rows are inserted before it.
    m_rows->addStretch(1);
    m_scroll = plainScrollArea(m_list);
    m_scroll->setObjectName(u"coupon-history"_s);
    layout->addWidget(m_scroll, 1);
    restyleReason();
    return column;
}

void CouponPanel::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    // The earned list is the costly part (every homework of the years kept): only what it reads redoes it.
    const bool earnedChanged = inputs.homework != m_inputs.homework || inputs.students != m_inputs.students ||
                               inputs.studentJoined != m_inputs.studentJoined ||
                               inputs.attendance != m_inputs.attendance;
    m_inputs = inputs;
    // For example, a new manual transaction alone leaves earnedChanged false, so the earned list
    // is reused.
    refresh(earnedChanged);
}

void CouponPanel::refresh(bool earnedChanged) {
    if (earnedChanged)
        m_earned = earnedCoupons(m_inputs.homework, m_inputs.students, m_inputs.studentJoined, m_inputs.attendance);
    const qint64 manual = manualCoupons(m_inputs.couponTxns);
    const qint64 earned = m_earned.size();
    // With 5 earned and a manual sum of −7 the count is max(0, −2) = 0, and the floor note below
    // is shown because the raw sum is negative.
    m_count = std::max<qint64>(0, earned + manual);
    const QString term = couponShownTerm(m_inputs.couponTerm);
    const qint64 target = coupon_look::goalOf(m_inputs.couponGoal.target);

    m_shell->setTitle(u"학급 "_s + term);
    // The gauge receives the raw target, while the reward line uses it after goalOf.
    m_gauge->set(m_count, m_inputs.couponGoal.target);
    QString manualPart;
    if (manual > 0)
        manualPart = u" · 손으로 +"_s + QString::number(manual) + u'개';
    else if (manual < 0)
        manualPart = u" · 손으로 "_s + kCouponMinus + QString::number(-manual) + u'개';
    m_earnedLine->setText(u"숙제로 "_s + QString::number(earned) + u'개' + manualPart);
    m_floor->setVisible(earned + manual < 0);
    // The reward line appears only when the reward is not blank after trimming; its text is still
    // set either way.
    const bool hasReward = !m_inputs.couponGoal.reward.trimmed().isEmpty();
    m_reward->setVisible(hasReward);
    m_reward->setText(QString::number(target) + u"개를 모으면 — "_s + m_inputs.couponGoal.reward);
    m_rulesTitle->setText(term + u" 규칙"_s);
    // The fields' stored values follow the inputs, so commit compares typed text against the
    // latest stored state.
    m_term->setValue(m_inputs.couponTerm);
    m_goal->set(m_inputs.couponGoal.target);
    m_rewardField->setValue(m_inputs.couponGoal.reward);
    m_empty->setText(u"아직 "_s + term + u" 내역이 없어요"_s);
    showHistory();
}

void CouponPanel::showHistory() {
    const QList<Entry> entries = historyOf(m_earned, m_inputs.couponTxns, m_inputs.couponTerm);
    m_empty->setVisible(entries.isEmpty());
    m_scroll->setVisible(!entries.isEmpty());
    QStringList order;
    order.reserve(entries.size());
    QHash<QString, CouponEntryRow*> kept;
    for (const Entry& entry : entries) {
        // The prefix keeps a homework id and a transaction id that happen to match from sharing
        // one row.
        const QString key = (entry.manual ? u"m:"_s : u"h:"_s) + entry.id;
        // Taking each live row out of m_rowByKey leaves only the rows whose entries are gone.
        CouponEntryRow* row = m_rowByKey.take(key);
        if (!row)
            row = new CouponEntryRow([this](const QString& id) {
                if (m_callbacks.removeCouponTxn)
                    m_callbacks.removeCouponTxn(id);
            });
        row->set(entry);
        kept.insert(key, row);
        order << key;
    }
    for (CouponEntryRow* gone : std::as_const(m_rowByKey)) {
        gone->hide();
        gone->deleteLater(); // its own button may be what removed it
    }
    m_rowByKey = kept;
    // When the order is unchanged, the reused rows are already in place and set has updated their
    // content.
    if (order == m_order)
        return;
    // Lay the rows out again only when the order changed; the stretch stays last.
    while (m_rows->count() > 1)
        delete m_rows->takeAt(0);
    for (qsizetype i = 0; i < order.size(); ++i)
        m_rows->insertWidget(int(i), m_rowByKey.value(order.at(i)));
    m_order = order;
}

void CouponPanel::hand(bool give) {
    // The trimmed reason is sent even when it is empty, and the field is cleared whether or not a
    // callback is set.
    const QString reason = m_reason->text().trimmed();
    const auto& call = give ? m_callbacks.grantCoupon : m_callbacks.revokeCoupon;
    if (call)
        call(reason);
    m_reason->clear();
}

// Hands on any typed text in the term and reward fields that has not been sent; commit's guard
// keeps either from going out twice.
void CouponPanel::commitFields() {
    m_term->commit();
    m_rewardField->commit();
}

void CouponPanel::restyleReason() {
    couponStyleField(m_reason, couponReasonSize, true);
}

bool CouponPanel::event(QEvent* event) {
    // m_reason is null until makeHistory has run, so theme events during construction skip
    // restyling the fields.
    if (isBoardThemeChange(event) && m_reason) {
        restyleReason();
        m_term->restyle();
        m_rewardField->restyle();
        m_goal->restyle();
    }
    return QWidget::event(event);
}

} // namespace veltro
