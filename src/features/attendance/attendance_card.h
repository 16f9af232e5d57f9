#pragma once

#include "core/logic/school_day/holidays.h"
#include "core/model/attendance_entry.h"
#include "core/model/board_data.h"
#include "core/model/class_event.h"
#include "features/scale/fit_to_card.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QBoxLayout;
class QStackedLayout;

namespace veltro {

class BoardLabel;
class FitToCard;

// Whether a card content box this size shows the school week rather than today: at least 760 wide and at
// least 2.2 times as wide as high.
[[nodiscard]] bool showsAttendanceWeek(QSizeF size);

// What a chip of one entry says: the name, the kind's badge and colour, and the period after it. Never the
// reason: the card is on the classroom screen.
struct AttendanceChipText {
    QString name;
    QString badge;
    QColor color;
    QString detail;
    friend bool operator==(const AttendanceChipText&, const AttendanceChipText&) = default;
};

// One entry of today in the card's today layout: the name, the kind's badge and the period.
class AttendanceEntryChip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceEntryChip)

public:
    explicit AttendanceEntryChip(const AttendanceEntry& entry, QWidget* parent = nullptr);

    [[nodiscard]] const AttendanceChipText& text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttendanceChipText m_text;
};

// Today's column of the week: big chips and the day's event lines at the size the fitting chose.
class AttendanceTodayBody final : public FitContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceTodayBody)

public:
    explicit AttendanceTodayBody(QWidget* parent = nullptr);

    void setDay(const QList<AttendanceEntry>& entries, const QStringList& lines);
    [[nodiscard]] QList<AttendanceChipText> chips() const;
    [[nodiscard]] const QStringList& lines() const { return m_lines; }

    void setFitFontSize(int fontSize) override;
    [[nodiscard]] int fitFontSize() const { return m_fontSize; }
    [[nodiscard]] FitMeasure measureFit(int fontSize, int width) const override;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Piece;
    struct Layout;
    [[nodiscard]] Layout layOut(int fontSize, qreal width) const;
    [[nodiscard]] qreal textWidth(const QFont& font, const QString& text) const;
    [[nodiscard]] qreal fontHeight(const QFont& font) const;

    QList<AttendanceEntry> m_entries;
    // Measured texts, kept: after each change of the day the size search measures the same chips at a few
    // sizes, and the next search mostly at the same sizes again.
    mutable QHash<std::pair<QFont, QString>, qreal> m_widths;
    mutable QHash<QFont, qreal> m_heights;
    QStringList m_lines;
    size_t m_key = 0;
    int m_fontSize = 28;
};

// How many entries a column of another day shows in its height, and how many it leaves to "외 n명".
struct OtherDayRows {
    qsizetype shown = 0;
    qsizetype leftOut = 0;
    friend bool operator==(const OtherDayRows&, const OtherDayRows&) = default;
};
[[nodiscard]] OtherDayRows otherDayRows(qsizetype entries, bool hasLines, qreal height, qreal rowHeight);

// One school day of the week view: its head (weekday, date, holiday name or "오늘") and, for today, the
// fitted chips, for any other day a list of names within its height.
class AttendanceDayColumn final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceDayColumn)

public:
    explicit AttendanceDayColumn(QWidget* parent = nullptr);

    void setDay(const QString& day, bool isToday, const QList<AttendanceEntry>& entries, const DayMarks& marks);

    [[nodiscard]] const QString& day() const { return m_day; }
    [[nodiscard]] bool isToday() const { return m_today; }
    [[nodiscard]] bool isFaded() const { return m_marks.holiday.has_value(); }
    // "월 5" and the holiday name, "오늘" or nothing.
    [[nodiscard]] QString headText() const;
    [[nodiscard]] QString headNote() const;
    [[nodiscard]] QColor headColor() const;
    // The rows another day's column shows in its current height, top to bottom.
    [[nodiscard]] QStringList rowTexts() const;
    [[nodiscard]] AttendanceTodayBody* todayBody() const { return m_todayBody; }
    [[nodiscard]] FitToCard* fit() const { return m_fit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Head;
    class OtherBody;

    QString m_day;
    bool m_today = false;
    QList<AttendanceEntry> m_entries;
    DayMarks m_marks;
    Head* m_head;
    OtherBody* m_other;
    FitToCard* m_fit;
    AttendanceTodayBody* m_todayBody;
};

// The board card of attendance: who is away, late or leaving early today and what is noted for the coming
// two weeks; a card wide enough shows the school week, Monday to Friday, with holidays and events instead.
// It only reads; a tap anywhere opens the attendance tool.
class AttendanceCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceCard)

public:
    struct Inputs {
        QList<AttendanceEntry> attendance;
        QString today;
        QList<SchoolEvent> schoolEvents; // of every month the shown school week touches
        QList<ClassEvent> classEvents;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void()> onOpen;
    };

    explicit AttendanceCard(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    [[nodiscard]] bool showsWeek() const;

    static constexpr int fitStart = 28;
    static constexpr int fitMin = 14;
    static constexpr int fitMax = 40;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshToday();
    void refreshWeek();
    void chooseLayout();
    void makeWeekView();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QWidget* m_box;
    QStackedLayout* m_stack;
    QWidget* m_todayView;
    BoardLabel* m_todayCount;
    QWidget* m_chips;
    BoardLabel* m_nobody;
    BoardLabel* m_upcoming;
    // Made the first time the card is large enough for the week: most boards show one layout all day.
    QWidget* m_weekView = nullptr;
    BoardLabel* m_weekRange = nullptr;
    QBoxLayout* m_days = nullptr;
    QList<AttendanceDayColumn*> m_columns;
};

} // namespace veltro
