#pragma once

#include "core/model/class_event.h"
#include "core/model/homework.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QDialog;
class QHBoxLayout;
class QLineEdit;

namespace veltro {

class EntryKindPicker;
class HomeworkChip;
class RoundIconButton;

// What the class-event form edits: shared between the card that keeps it and the form that writes into it.
struct ClassEventDraft {
    QString date; // day text
    QString text; // the title as typed
    QString time; // "HH:MM", or empty for an event without a time

    [[nodiscard]] static ClassEventDraft of(const ClassEvent& event);
    friend bool operator==(const ClassEventDraft&, const ClassEventDraft&) = default;
};

// The one-line form that adds or edits a class event on the week events card. It writes every choice
// straight into the card's draft, the title as it is typed too, so nothing typed is lost when the form is
// taken down and built again while the card keeps the draft. It stores nothing itself.
class ClassEventForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassEventForm)

public:
    static constexpr qreal kTitleEm = 1.125;
    static constexpr qreal kPillEm = 1.0;

    struct Callbacks {
        std::function<void(ClassEventDraft& draft)> onSubmit; // the title is trimmed and not empty
        std::function<void()> onCancel;
        // Only for the add form: the teacher turned the entry into a homework or submission; gets the title as typed.
        std::function<void(HomeworkKind kind, const QString& text)> onKind;
    };

    // `today` is the board's day, around which a stored day the calendar cannot read opens the picker.
    ClassEventForm(std::shared_ptr<ClassEventDraft> draft, const QString& submitLabel, const QString& today,
                   Callbacks callbacks, QWidget* parent = nullptr);

    [[nodiscard]] const ClassEventDraft& draft() const { return *m_draft; }
    [[nodiscard]] QLineEdit* titleField() const { return m_title; }
    // The pill texts as shown.
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] QString timeText() const;

    void submit();
    QDialog* pickDate();
    QDialog* pickTime();
    void clearTime();

    // The range the date picker offers for the draft's day.
    [[nodiscard]] static std::pair<QDate, QDate> dateRangeFor(const QString& ymd, const QString& today);
    // The time the time picker starts at for a stored time text: its hour and minute, else 09:00.
    [[nodiscard]] static QTime startTimeFor(const QString& time);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void applyTheme();

    std::shared_ptr<ClassEventDraft> m_draft;
    QString m_today;
    Callbacks m_callbacks;
    EntryKindPicker* m_kind = nullptr;
    HomeworkChip* m_date;
    HomeworkChip* m_time;
    RoundIconButton* m_clearTime;
    QLineEdit* m_title;
    HomeworkChip* m_submit;
    HomeworkChip* m_cancel;
    bool m_focused = false;
};

} // namespace veltro
