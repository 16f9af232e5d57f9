#pragma once

#include "core/logic/school_day/status.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace veltro {

class BoardCard;

// The grid card that says where the school day stands: "지금은", the headline, a clock with seconds, the
// detail line, an outdoor warning during lunch and play breaks, and the bar of the current block.
// The board page hands it new values every second; the card keeps nothing of its own.
class NowCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NowCard)

public:
    struct Inputs {
        NowStatus status = HolidayStatus{};
        QDateTime now;
        std::optional<QString> warning;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onTap;
    };

    // Where each piece lands inside the card's frame, in the column's own pixels (the column starts at `top`
    // and is drawn at `columnScale`). A piece that is drawn shrunk keeps its natural size in its rectangle
    // and its factor in the matching scale.
    struct Layout {
        qreal columnScale = 1; // below 1 when the card is too short for the whole column
        qreal top = 0;         // where the vertically centred column starts, in the content's pixels
        QRectF title;
        QRectF headline;
        qreal headlineScale = 1;
        QRectF clock;
        qreal clockScale = 1;
        QRectF clockColon; // the colon's cell, inside the clock's natural size
        QRectF detail;
        qreal detailScale = 1;
        std::optional<QRectF> warning;
        std::optional<QRectF> bar;
    };

    explicit NowCard(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // The layout of the current inputs at the content's present size.
    [[nodiscard]] Layout layout() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Callbacks m_callbacks;
    Inputs m_inputs;
    BoardCard* m_frame;
    class Face;
    Face* m_face;
};

// The clock's three numbers: the hour in 24-hour form, the minute and the second, two digits each.
struct ClockTexts {
    QString hour;
    QString minute;
    QString second;
    bool operator==(const ClockTexts&) const = default;
};
[[nodiscard]] ClockTexts clockTexts(const QTime& time);

} // namespace veltro
