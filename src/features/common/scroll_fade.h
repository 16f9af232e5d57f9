#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractScrollArea;
class QScrollBar;

namespace veltro {

// Fades the bottom strip of a scroll area into the colour behind it while more content lies below, so a
// line cut by the edge reads as "there is more" instead of as a cut. It takes no taps; it hides itself
// once the area is scrolled to the end or everything fits.
class ScrollFade final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollFade)

public:
    // `behind` gives the colour the area stands on (asked at each paint, so it follows the theme).
    ScrollFade(QAbstractScrollArea* area, std::function<QColor()> behind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    // The area's own parts: the area itself may be half destroyed when they last move.
    QPointer<QWidget> m_viewport;
    QPointer<QScrollBar> m_bar;
    std::function<QColor()> m_behind;
};

} // namespace veltro
