/*
 * Lists the repeating notices as one Row per stored repeat, under a box for writing a new one with
 * its own weekday picker. Rows are kept in m_rows by repeat id, so reconcileRows updates, reorders
 * or drops them instead of rebuilding them, and text being typed in a row survives a refresh.
 * Nothing is stored here: adding, text edits, weekday picks and removal go out through the
 * callbacks. The stored list comes back through setInputs, and that is what moves the pills, spans
 * and pickers.
 */
#include "features/notices/notice_repeats_panel.h"

#include "core/logic/notices/notice_planning.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/scaled_px.h"
#include "features/common/notice_chip.h"
#include "features/common/rounded_panel.h"
#include "features/common/tap_outside.h"
#include "features/common/weekday_picker.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal introSize = 18;
constexpr qreal fieldSize = 20;
constexpr int boxRadius = 16;
constexpr int rowGap = 12;

// A soft-accent box; the panel's parts sit in these.
RoundedPanel* box(QWidget* parent = nullptr) {
    // Every box shares the same corner radius, inner margins, soft-accent fill and eight-pixel
    // spacing between its parts.
    auto* panel = new RoundedPanel(boxRadius, QMargins(16, 12, 16, 12), RoundedPanel::Fill::softAccent, parent);
    panel->column()->setSpacing(8);
    return panel;
}

// A plain-text field of a few lines in the board's font.
QTextEdit* textField(const QString& hint, int lines, QWidget* owner) {
    auto* field = new QTextEdit;
    // Rich text is refused, so pasted formatting never enters a stored notice; Tab moves focus
    // instead of typing a tab.
    field->setAcceptRichText(false);
    field->setPlaceholderText(hint);
    field->setTabChangesFocus(true);
    const BoardTheme theme = BoardTheme::of(owner);
    field->setFont(theme.textFont(scaledPx(fieldSize, theme)));
    // The height fits `lines` lines of the scaled font plus 16 pixels of padding; two lines with
    // 30-pixel line spacing give 76.
    field->setFixedHeight(int(QFontMetricsF(field->font()).lineSpacing() * lines + 16));
    return field;
}

NoticeChip::Look dayPillLook(bool hasDays) {
    NoticeChip::Look look = NoticeChip::Look::filled();
    // A repeat with no weekdays gets the surface fill and muted ink instead of the filled look,
    // which sets it apart from repeats that hang on some day.
    if (!hasDays) {
        look.fill = [](const Palette& p) { return p.surface; };
        look.ink = [](const Palette& p) { return p.mutedInk; };
    }
    look.radius = -1;
    look.inset = QMarginsF(12, 4, 12, 4);
    return look;
}

} // namespace

// One stored repeat. Its text field is made once and keeps what the teacher typed across refreshes; the
// pill, the span and the weekdays always show the stored repeat.
class NoticeRepeatsPanel::Row final : public QWidget {
public:
    using Changed = std::function<void(const NoticeRepeat&)>;

    // Picker taps never change m_repeat directly. They report the new weekdays through change, and
    // the picker follows only when showRepeat brings the stored repeat back.
    Row(const NoticeRepeat& repeat, Changed onChanged, std::function<void()> onRemove)
        : m_repeat(repeat), m_onChanged(std::move(onChanged)), m_panel(box()),
          m_pill(new NoticeChip(QString(), dayPillLook(true))), m_span(new BoardLabel),
          m_text(textField(u"예: 실내화 가져오기"_s, 2, this)),
          m_picker(
              new WeekdayPicker({[this](int weekday) { change(WeekdayPicker::toggled(m_repeat.weekdays, weekday)); },
                                 [this] { change(WeekdayPicker::allWeekdays()); }})) {
        setObjectName(u"notice-repeat-"_s + repeat.id);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(m_panel);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        m_pill->setObjectName(u"notice-repeat-days"_s);
        // Disabled so the pill only shows the weekdays and takes no taps.
        m_pill->setEnabled(false);
        top->addWidget(m_pill);
        m_span->setPixelSize(16);
        m_span->setTone(BoardLabel::Tone::mutedInk);
        top->addWidget(m_span, 1);
        NoticeChip::Look remove = NoticeChip::Look::chip();
        remove.fill = [](const Palette& p) { return p.surface; };
        remove.ink = [](const Palette& p) { return p.mutedInk; };
        auto* removeButton = new NoticeChip(u"지우기"_s, remove);
        removeButton->setObjectName(u"notice-repeat-remove"_s);
        connect(removeButton, &QAbstractButton::clicked, this, std::move(onRemove));
        top->addWidget(removeButton);
        m_panel->column()->addLayout(top);
        m_text->setObjectName(u"notice-repeat-text"_s);
        // The field is filled only here and showRepeat never touches it, which keeps typed text
        // across refreshes.
        m_text->setPlainText(repeat.text);
        m_panel->column()->addWidget(m_text);
        m_panel->column()->addWidget(m_picker);
        // Both the focus watcher and the event filter below call commit when the field loses
        // focus; commit's own checks keep the same text from being reported twice.
        watchFieldFocus(m_text, [this] { commit(); });
        m_text->installEventFilter(this);
        showRepeat(repeat);
    }

    void showRepeat(const NoticeRepeat& repeat) {
        // The stored copy is replaced so that later commits and weekday changes start from the
        // newest stored repeat.
        m_repeat = repeat;
        m_pill->setText(repeatLabel(repeat.weekdays));
        m_pill->setLook(dayPillLook(!repeat.weekdays.isEmpty()));
        const QString span = repeatSpanLabel(repeat.from, repeat.until);
        m_span->setText(span);
        m_picker->setSelected(repeat.weekdays);
    }

    // Stores a text that differs from the stored one, as typed.
    void commit() {
        const QString typed = m_text->toPlainText();
        // Nothing is sent when the typed text equals the stored text or the text last reported.
        // This covers a second focus-out that comes before the stored list catches up.
        if (typed == m_repeat.text || typed == m_committed) {
            return;
        }
        m_committed = typed;
        NoticeRepeat changed = m_repeat;
        changed.text = typed;
        m_onChanged(changed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_text && event->type() == QEvent::FocusOut) {
            commit();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void change(const QList<qint64>& weekdays) {
        NoticeRepeat changed = m_repeat;
        changed.weekdays = weekdays;
        // Sent at once, without waiting for focus to leave, because a weekday tap is already a
        // finished change.
        m_onChanged(changed);
    }

    NoticeRepeat m_repeat;
    Changed m_onChanged;
    RoundedPanel* m_panel;
    NoticeChip* m_pill;
    BoardLabel* m_span;
    QTextEdit* m_text;
    WeekdayPicker* m_picker;
    QString m_committed;
};

// A weekday from 1 to 5 starts the new-repeat picker on that day; any other value, such as 6 or 0,
// starts it on weekday 1.
NoticeRepeatsPanel::NoticeRepeatsPanel(Callbacks callbacks, const Inputs& inputs, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)),
      m_weekdays(inputs.weekday >= 1 && inputs.weekday <= 5 ? QList<qint64>{inputs.weekday} : QList<qint64>{1}),
      m_newText(textField(u"되풀이할 알림을 적어 주세요. 예: 실내화 가져오기"_s, 2, this)),
      m_newPicker(new WeekdayPicker({[this](int weekday) {
                                         // The new-repeat weekdays live only in the panel until
                                         // add uses them, so the picker is updated by hand after
                                         // each change.
                                         m_weekdays = WeekdayPicker::toggled(m_weekdays, weekday);
                                         m_newPicker->setSelected(m_weekdays);
                                     },
                                     [this] {
                                         m_weekdays = WeekdayPicker::allWeekdays();
                                         m_newPicker->setSelected(m_weekdays);
                                     }})),
      m_empty(new BoardLabel(u"아직 되풀이 알림이 없어요."_s, introSize)) {
    setObjectName(u"notice-repeats-panel"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    auto* intro = new BoardLabel(u"여기 적은 알림은 고른 요일마다 알림장 아래에 저절로 따라 붙어요."_s, introSize);
    intro->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(intro);

    auto* newBox = box();
    m_newText->setObjectName(u"notice-repeat-new-text"_s);
    newBox->column()->addWidget(m_newText);
    auto* pickRow = new QHBoxLayout;
    m_newPicker->setObjectName(u"notice-repeat-new-days"_s);
    pickRow->addWidget(m_newPicker, 1);
    NoticeChip::Look filled = NoticeChip::Look::filled();
    filled.pixelSize = 18;
    filled.inset = QMarginsF(20, 8, 20, 8);
    auto* addButton = new NoticeChip(u"추가"_s, filled);
    addButton->setObjectName(u"notice-repeat-add"_s);
    connect(addButton, &QAbstractButton::clicked, this, &NoticeRepeatsPanel::add);
    pickRow->addWidget(addButton, 0, Qt::AlignTop);
    newBox->column()->addLayout(pickRow);
    column->addWidget(newBox);
    m_newPicker->setSelected(m_weekdays);

    m_empty->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(m_empty);
    auto* list = new QWidget;
    m_rowColumn = new QVBoxLayout(list);
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(rowGap);
    // The stretch keeps the rows packed at the top, and reconcileRows inserts rows before it.
    m_rowColumn->addStretch(1);
    column->addWidget(plainScrollArea(list), 1);

    // setInputs copies only the repeats, so the weekday is kept here by hand.
    m_inputs.weekday = inputs.weekday;
    setInputs(inputs);
}

void NoticeRepeatsPanel::setInputs(const Inputs& inputs) {
    // The first call reconciles even when there are no repeats, so the empty message's visibility
    // is set at least once. Later calls with an equal list do nothing.
    const bool first = m_rows.isEmpty() && m_inputs.repeats.isEmpty();
    if (inputs.repeats == m_inputs.repeats && !first) {
        return;
    }
    m_inputs.repeats = inputs.repeats;
    reconcileRows();
}

void NoticeRepeatsPanel::reconcileRows() {
    m_empty->setVisible(m_inputs.repeats.isEmpty());
    QSet<QString> kept;
    int position = 0;
    for (const NoticeRepeat& repeat : std::as_const(m_inputs.repeats)) {
        kept.insert(repeat.id);
        // operator[] inserts a null pointer for an unseen id, and the null check then fills it
        // with a new Row.
        QPointer<Row>& row = m_rows[repeat.id];
        if (!row) {
            // The id is copied into both callbacks so each Row reports under its own id, even
            // after the list changes.
            const QString id = repeat.id;
            row = new Row(
                repeat,
                [this, id](const NoticeRepeat& changed) {
                    if (m_callbacks.onUpdate) {
                        m_callbacks.onUpdate(id, changed);
                    }
                },
                [this, id] {
                    if (m_callbacks.onRemove) {
                        m_callbacks.onRemove(id);
                    }
                });
        } else {
            row->showRepeat(repeat);
        }
        // Rows follow the stored order; the stretch stays last.
        m_rowColumn->removeWidget(row);
        m_rowColumn->insertWidget(position++, row);
    }
    // Rows whose id has left the list are hidden and dropped from the map; a pointer that is
    // already cleared is simply erased.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!kept.contains(it.key())) {
            if (it.value()) {
                it.value()->hide();
                it.value()->deleteLater(); // its own button may be what removed it
            }
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
}

void NoticeRepeatsPanel::add() {
    const QString text = m_newText->toPlainText().trimmed();
    // A blank text or an empty weekday list adds nothing and leaves the field as it is.
    if (text.isEmpty() || m_weekdays.isEmpty()) {
        return;
    }
    NoticeRepeat repeat;
    repeat.text = text;
    repeat.weekdays = m_weekdays;
    if (m_callbacks.onAdd) {
        m_callbacks.onAdd(repeat);
    }
    // Only the text is cleared; the chosen weekdays stay for the next repeat.
    m_newText->clear();
}

void NoticeRepeatsPanel::commitAll() {
    // Rows that are already deleted are skipped through their cleared pointers.
    for (const QPointer<Row>& row : std::as_const(m_rows)) {
        if (row) {
            row->commit();
        }
    }
}

} // namespace veltro
