#pragma once

#include "core/logic/school_day/timetable_days.h"
#include "features/common/lesson_plan_dialog.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

class QLineEdit;

namespace veltro {

// What the slot dialog ended with: a subject to write (untrimmed, possibly empty), or one of the three
// other ways on.
struct SlotSubject {
    QString text;
    friend bool operator==(const SlotSubject&, const SlotSubject&) = default;
};
struct SlotSwap {
    friend bool operator==(const SlotSwap&, const SlotSwap&) = default;
};
struct SlotUnlock {
    friend bool operator==(const SlotUnlock&, const SlotUnlock&) = default;
};
struct SlotLesson {
    friend bool operator==(const SlotLesson&, const SlotLesson&) = default;
};
using SlotChoice = std::variant<SlotSubject, SlotSwap, SlotUnlock, SlotLesson>;

// Writing or picking one period's subject, with the ways to swap it, give the day back to the fetched
// timetable, or plan the lesson.
class SlotDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotDialog)

public:
    struct Setup {
        QStringList choices;
        QString current;
        QString title; // "3교시"
        bool canSwap = false;
        bool canUnlock = false;
        bool canLesson = false;
        bool hasLesson = false;
    };

    SlotDialog(const Setup& setup, QWidget* parent);
    [[nodiscard]] const std::optional<SlotChoice>& choice() const { return m_choice; }

private:
    void finishWith(std::optional<SlotChoice> choice);

    std::optional<SlotChoice> m_choice;
    QLineEdit* m_field;
};

void showSlotDialog(QWidget* parent, const SlotDialog::Setup& setup,
                    std::function<void(std::optional<SlotChoice>)> done);

// The banner over the periods while a swap waits for its second period.
class SlotSwapBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotSwapBar)

public:
    explicit SlotSwapBar(std::function<void()> onCancel, QWidget* parent = nullptr);
    void setSlot(qint64 period, const QString& subject);
    [[nodiscard]] QString text() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QFont textFont() const;
    [[nodiscard]] QRectF textRect(int width) const;

    QString m_text;
    QWidget* m_cancel;
};

// Editing one day's periods in place, shared by today's card and the focus screen's timetable tab: a long
// press opens the slot dialog, a swap waits for a tap on its partner. Every change of a subject fixes the
// whole day so fetched timetables no longer change it.
class DaySlotEditing final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DaySlotEditing)

public:
    struct Day {
        QString ymd;
        PeriodSubjects subjects;
        bool locked = false;
        LessonHooks lessons;
        std::function<void(const LockedDays&)> onLockDays;
        std::function<void(const QString& ymd)> onUnlockDay;
    };
    using DialogOpener =
        std::function<void(QWidget* parent, const SlotDialog::Setup&, std::function<void(std::optional<SlotChoice>)>)>;

    explicit DaySlotEditing(QWidget* host);

    // The host's day as it shows it now; a new day drops a waiting swap.
    void setDay(Day day);
    [[nodiscard]] const Day& day() const { return m_day; }
    [[nodiscard]] std::optional<qint64> swapFrom() const { return m_swapFrom; }

    void editPeriod(qint64 period);
    void tapPeriod(qint64 period);
    void cancelSwap();

    // Tests answer the dialog themselves.
    void setDialogOpener(DialogOpener opener) { m_openDialog = std::move(opener); }

Q_SIGNALS:
    void swapChanged();

private:
    void setSwapFrom(std::optional<qint64> period);

    QPointer<QWidget> m_host;
    Day m_day;
    std::optional<qint64> m_swapFrom;
    DialogOpener m_openDialog;
};

} // namespace veltro
