/*
 * Builds the dialog that offers a subject, a lesson, a swap or an unlock for one timetable period,
 * the dark bar shown while a swap waits for its second period, and the per-host controller that
 * ties them together. `DaySlotEditing` opens the dialog through a stored opener and acts on the
 * answer against the day captured when the dialog opened. It also holds the waiting swap period: a
 * later `tapPeriod` completes the swap and clears it, and setting a different day clears it too.
 * The bar only lays out its text and passes its cancel button's clicks to a callback.
 */
#include "features/common/slot_editing.h"

#include "core/theme/app_theme.h"
#include "core/theme/scaled_px.h"
#include "features/common/flow_layout.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int dialogWidth = 460;
constexpr int noteSize = 13;
// The two bar text sizes go through `scaledPx` where they are used; the radius, the insets and the
// dialog width are fixed pixels.
constexpr qreal barTextSize = 15.2;
constexpr qreal barCancelSize = 14.4;
constexpr qreal barRadius = 12;
constexpr QMarginsF barInset(14, 10, 10, 10);
// The bar's text takes one line when it fits and otherwise exactly this many, both in
// `heightForWidth` and in `paintEvent`.
constexpr int barMaxLines = 2;

// Labels show the text as typed, with no rich text, and wrap; a positive `pixelSize` makes a note,
// smaller and in the placeholder colour.
QLabel* plainLabel(const QString& text, int pixelSize = 0) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (pixelSize > 0) {
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        label->setFont(font);
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    return label;
}

// White text on the bar: the way out of a waiting swap.
class BarTextButton final : public QAbstractButton {
public:
    explicit BarTextButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        // Text width plus 16 px and line height plus 8 px of padding; the bar places the button at
        // exactly this size.
        return QSizeF(metrics.horizontalAdvance(text()) + 16, metrics.height() + 8).toSize();
    }

protected:
    // Only the centred text is drawn, with no frame, so the bar's fill shows around it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

// The content has a fixed width inside a scroll area that never scrolls sideways, so a long list
// of choices grows downward and scrolls instead of widening the dialog.
SlotDialog::SlotDialog(const Setup& setup, QWidget* parent) : QDialog(parent), m_field(new QLineEdit) {
    setObjectName(u"slot-dialog"_s);
    setWindowTitle(setup.title + u" 과목"_s);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setFixedWidth(dialogWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* title = plainLabel(setup.title + u" 과목"_s);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    column->addWidget(title);

    m_field->setObjectName(u"timetable-subject-field"_s);
    m_field->setPlaceholderText(u"예: 체육"_s);
    m_field->setText(setup.current);
    // Return in the field saves the same way as the save button, with the field's text as typed;
    // trimming happens in the controller.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { finishWith(SlotSubject{m_field->text()}); });
    column->addWidget(m_field);
    column->addWidget(plainLabel(u"비워 두고 넣으면 이 교시를 비웁니다"_s, noteSize));

    if (!setup.choices.isEmpty()) {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 6, 6);
        for (const QString& choice : setup.choices) {
            auto* chip = new QPushButton(choice);
            chip->setObjectName(u"timetable-choice-"_s + choice);
            // None of the buttons is auto-default, so Return in the field goes to `returnPressed`
            // instead of clicking a focused button.
            chip->setAutoDefault(false);
            // A chip finishes the dialog at once with its own text and ignores whatever is in the
            // field.
            connect(chip, &QPushButton::clicked, this, [this, choice] { finishWith(SlotSubject{choice}); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    if (setup.canLesson) {
        auto* lesson =
            new QPushButton(u"🎯 "_s + (setup.hasLesson ? u"학습 목표·활동 고치기"_s : u"학습 목표·활동 적기"_s));
        lesson->setObjectName(u"timetable-slot-lesson"_s);
        lesson->setAutoDefault(false);
        connect(lesson, &QPushButton::clicked, this, [this] { finishWith(SlotLesson{}); });
        column->addWidget(lesson, 0, Qt::AlignLeft);
    }
    if (setup.canSwap || setup.canUnlock) {
        auto* row = new QWidget;
        auto* flow = new FlowLayout(row, 8, 8);
        if (setup.canSwap) {
            auto* swap = new QPushButton(u"⇄ 다른 교시와 바꾸기"_s);
            swap->setObjectName(u"timetable-slot-swap"_s);
            swap->setAutoDefault(false);
            connect(swap, &QPushButton::clicked, this, [this] { finishWith(SlotSwap{}); });
            flow->addWidget(swap);
        }
        if (setup.canUnlock) {
            auto* unlock = new QPushButton(u"🔓 나이스대로 되돌리기"_s);
            unlock->setObjectName(u"timetable-slot-unlock"_s);
            unlock->setAutoDefault(false);
            connect(unlock, &QPushButton::clicked, this, [this] { finishWith(SlotUnlock{}); });
            flow->addWidget(unlock);
        }
        column->addWidget(row);
        column->addWidget(plainLabel(u"고치면 이날은 잠겨서 나이스를 다시 받아도 그대로예요."_s, noteSize));
    }
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* buttons = new QDialogButtonBox;
    auto* cancel = buttons->addButton(u"그만두기"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"timetable-subject-cancel"_s);
    cancel->setAutoDefault(false);
    // Cancel is the only button that finishes with no choice, so it rejects; every other button
    // finishes with a choice and accepts.
    connect(cancel, &QPushButton::clicked, this, [this] { finishWith(std::nullopt); });
    auto* save = buttons->addButton(u"넣기"_s, QDialogButtonBox::AcceptRole);
    save->setObjectName(u"timetable-subject-save"_s);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] { finishWith(SlotSubject{m_field->text()}); });
    outer->addWidget(buttons);
    resize(dialogWidth + 48, 420);
    m_field->setFocus(Qt::OtherFocusReason);
}

// The choice is stored before accept or reject, because those emit `finished`, and the handler in
// `showSlotDialog` reads `choice()` from within it.
void SlotDialog::finishWith(std::optional<SlotChoice> choice) {
    m_choice = std::move(choice);
    if (m_choice) {
        accept();
    } else {
        reject();
    }
}

// Opens the dialog without blocking and deletes it once it closes. `done` hears the stored choice,
// or none after a cancel; a dialog closed without `finishWith`, for example by Escape, reports
// whatever choice was last stored, which is none.
void showSlotDialog(QWidget* parent, const SlotDialog::Setup& setup,
                    std::function<void(std::optional<SlotChoice>)> done) {
    auto* dialog = new SlotDialog(setup, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int) {
        if (done) {
            done(dialog->choice());
        }
    });
    dialog->open();
}

// The bar's height depends on its width, because the text may wrap to two lines; hence a fixed
// vertical policy with height-for-width set.
SlotSwapBar::SlotSwapBar(std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), m_cancel(new BarTextButton(u"그만두기"_s, this)) {
    setObjectName(u"slot-swap-bar"_s);
    m_cancel->setObjectName(u"slot-swap-cancel"_s);
    connect(static_cast<QAbstractButton*>(m_cancel), &QAbstractButton::clicked, this, [onCancel = std::move(onCancel)] {
        if (onCancel) {
            onCancel();
        }
    });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Builds the prompt from the period number and the trimmed subject, with a blank-slot word when
// the subject is empty. An unchanged text skips the relayout and repaint.
void SlotSwapBar::setSlot(qint64 period, const QString& subject) {
    const QString trimmed = subject.trimmed();
    const QString text = QString::number(period) + u"교시 "_s + (trimmed.isEmpty() ? u"빈 칸"_s : trimmed) +
                         u" 칸과 바꿀 교시를 누르세요"_s;
    if (text == m_text) {
        return;
    }
    m_text = text;
    updateGeometry();
    update();
}

QFont SlotSwapBar::textFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    return theme.textFont(scaledPx(barTextSize, theme));
}

// The text runs from the left inset up to the cancel button plus the right inset, and is never
// narrower than 1 px: a 300 px bar with an 80 px button gets 300 − 14 − (80 + 10) = 196 px. The
// height is 0 because callers set the bottom themselves.
QRectF SlotSwapBar::textRect(int width) const {
    const qreal right = m_cancel->sizeHint().width() + barInset.right();
    return QRectF(barInset.left(), barInset.top(), std::max<qreal>(1, width - barInset.left() - right), 0);
}

// This measures only whether the whole text fits on one line; when it does not, it reserves
// `barMaxLines` lines. The taller of the text and the button, plus 20 px of insets, is rounded up:
// two lines at a spacing of 19 give 38 + 20 = 58.
int SlotSwapBar::heightForWidth(int width) const {
    const QFontMetricsF metrics(textFont());
    const qreal available = textRect(width).width();
    const int lines = metrics.horizontalAdvance(m_text) > available ? barMaxLines : 1;
    const qreal text = lines * metrics.lineSpacing();
    return int(std::ceil(std::max<qreal>(text, m_cancel->sizeHint().height()) + barInset.top() + barInset.bottom()));
}

QSize SlotSwapBar::sizeHint() const {
    return {300, heightForWidth(300)};
}

void SlotSwapBar::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.palette.ink);
    painter.drawRoundedRect(QRectF(rect()), barRadius, barRadius);
    painter.setPen(Qt::white);
    const QFont font = textFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    QRectF box = textRect(width());
    box.setBottom(height() - barInset.bottom());
    // At most two lines; what does not fit ends in an ellipsis.
    QTextLayout layout(m_text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        if (lines.size() == barMaxLines - 1) {
            lines << metrics.elidedText(m_text.mid(line.textStart()), Qt::ElideRight, box.width());
            break;
        }
        lines << m_text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // The lines are centred vertically between the insets, whatever the bar's real height.
    const qreal top = box.center().y() - lines.size() * metrics.lineSpacing() / 2;
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(QRectF(box.left(), top + i * metrics.lineSpacing(), box.width(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, lines.at(i).trimmed());
    }
}

// The cancel button keeps its hint size, flush with the right inset and centred vertically;
// `textRect` reserves the same width.
void SlotSwapBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize hint = m_cancel->sizeHint();
    m_cancel->setGeometry(int(width() - barInset.right() - hint.width()), (height() - hint.height()) / 2, hint.width(),
                          hint.height());
}

// A theme change rescales the cancel font, which changes the button's hint and so the text width
// and the bar's height; hence `updateGeometry`.
bool SlotSwapBar::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        const BoardTheme theme = BoardTheme::of(this);
        m_cancel->setFont(theme.textFont(scaledPx(barCancelSize, theme)));
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

// The opener defaults to `showSlotDialog` and is kept in a member so another opener can be set in
// its place. The controller is a child of the host and goes away with it.
DaySlotEditing::DaySlotEditing(QWidget* host) : QObject(host), m_host(host), m_openDialog(showSlotDialog) {}

// Only a different date drops a waiting swap; a refreshed copy of the same day keeps it.
void DaySlotEditing::setDay(Day day) {
    const bool otherDay = day.ymd != m_day.ymd;
    m_day = std::move(day);
    if (otherDay) {
        setSwapFrom(std::nullopt); // a swap never reaches across days
    }
}

// `swapChanged` fires only on a real change, so clearing an empty wait stays silent.
void DaySlotEditing::setSwapFrom(std::optional<qint64> period) {
    if (period == m_swapFrom) {
        return;
    }
    m_swapFrom = period;
    Q_EMIT swapChanged();
}

// Any waiting swap is dropped before the dialog opens. The choices come from every period's
// subject on that day, passed through `subjectChoices`.
void DaySlotEditing::editPeriod(qint64 period) {
    setSwapFrom(std::nullopt);
    // The answer acts on the day as it is now, even if the host shows another day by then.
    const Day noted = m_day;
    const QString current = noted.subjects.value(period);
    QStringList values;
    for (const auto& [p, subject] : noted.subjects) {
        values << subject;
    }
    SlotDialog::Setup setup;
    setup.choices = subjectChoices(values);
    setup.current = current;
    setup.title = QString::number(period) + u"교시"_s;
    setup.canSwap = true;
    setup.canUnlock = noted.locked;
    setup.canLesson = true;
    setup.hasLesson = noted.lessons.at(noted.ymd, period).has_value();
    // The answer may arrive after this controller or its host is gone, or while the host is
    // hidden; the `QPointer` and these checks make such an answer do nothing.
    QPointer<DaySlotEditing> self(this);
    m_openDialog(m_host, setup, [self, noted, period, current](std::optional<SlotChoice> choice) {
        if (!self || !self->m_host || !self->m_host->isVisible() || !choice) {
            return;
        }
        if (const auto* subject = std::get_if<SlotSubject>(&*choice)) {
            // The subject counts as changed only when it differs from the slot's subject after
            // trimming, so saving the same text again does not lock the day. `setSlot` is given
            // the captured subjects for whatever date it asks about.
            if (subject->text.trimmed() != current.trimmed() && noted.onLockDays) {
                noted.onLockDays(setSlot({period, noted.ymd}, subject->text.trimmed(),
                                         [subjects = noted.subjects](const QString&) { return subjects; }));
            }
        } else if (std::holds_alternative<SlotSwap>(*choice)) {
            // Choosing a swap only marks the period as waiting; a later `tapPeriod` completes it.
            self->setSwapFrom(period);
        } else if (std::holds_alternative<SlotUnlock>(*choice)) {
            if (noted.onUnlockDay) {
                noted.onUnlockDay(noted.ymd);
            }
        } else {
            // The only alternative left here is `SlotLesson`.
            noted.lessons.edit(self->m_host, noted.subjects, period, noted.ymd);
        }
    });
}

// Without a waiting swap, a tap does nothing here. The wait is cleared before anything else, so
// each wait leads to at most one swap: waiting on 2 and then tapping 5 swaps periods 2 and 5 of
// the current day.
void DaySlotEditing::tapPeriod(qint64 period) {
    if (!m_swapFrom) {
        return;
    }
    const qint64 from = *m_swapFrom;
    setSwapFrom(std::nullopt);
    if (period == from) {
        return; // the waiting period tapped again: no swap
    }
    const Slot a{from, m_day.ymd};
    const Slot b{period, m_day.ymd};
    // The lock-day change and the lesson swap are separate hooks; each is called only when it is
    // set.
    if (m_day.onLockDays) {
        m_day.onLockDays(swapSlots(a, b, [subjects = m_day.subjects](const QString&) { return subjects; }));
    }
    if (m_day.lessons.onSwap) {
        m_day.lessons.onSwap({a.period, a.ymd}, {b.period, b.ymd});
    }
}

void DaySlotEditing::cancelSwap() {
    setSwapFrom(std::nullopt);
}

} // namespace veltro
