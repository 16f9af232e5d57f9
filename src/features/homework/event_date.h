#pragma once

#include "core/theme/measured_size.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <tuple>

class QPainter;

namespace veltro {

struct BoardTheme;

// The text style of the week events card's date column.
struct EventDateStyle {
    QFont font;
    QColor color;
};

[[nodiscard]] EventDateStyle eventDateStyle(const BoardTheme& theme, const QColor& color);
// The width of the date column, the same for every row of the card so the dates line up.
[[nodiscard]] int eventDateWidth(const BoardTheme& theme);
// Paints the date of the day text ("3/10" with the weekday letter) left-aligned in `box`, vertically centred.
// A day of another year than `today` carries its year ("23. 3. 6"), so an old date never reads as this year's.
void paintEventDate(QPainter& painter, const QRectF& box, const BoardTheme& theme, const QString& day,
                    const QString& today, const QColor& color, bool emphasis);

// The date as read aloud and checked: "3/6 (목)", or "23. 3. 6 (월)" for a day of another year than `today`.
[[nodiscard]] QString eventDateText(const QString& day, const QString& today);

// The date cell that starts each row of the week events card.
class EventDate final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventDate)

public:
    struct Inputs {
        QString day; // yyyyMMdd
        QColor color;
        bool emphasis = false; // the weekday takes the colour too
        QString today{};       // yyyyMMdd; a day of another year shows its year
        bool operator==(const Inputs&) const = default;
    };

    explicit EventDate(QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Inputs m_inputs;
    MeasuredSize<std::tuple<Inputs, QString, qreal>> m_size; // by inputs, font id and scale
};

// The date cell of a homework row: the due day, or "날짜 넣기" when the item has none (an empty day). A tap
// lets the teacher set or change the day.
class EventDateButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventDateButton)

public:
    explicit EventDateButton(QWidget* parent = nullptr);
    void setInputs(const EventDate::Inputs& inputs);
    [[nodiscard]] const EventDate::Inputs& inputs() const { return m_inputs; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EventDate::Inputs m_inputs;
    MeasuredSize<std::tuple<EventDate::Inputs, QString, qreal>> m_size; // by inputs, font id and scale
};

} // namespace veltro
