#pragma once

#include "core/model/school_settings.h"
#include "core/store/clock.h"
#include "features/common/mouse_double_click.h"

#include <QList>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace veltro {

class FlowLayout;
class QrPicture;
class ToolPill;

// One saved link's code as large as the screen allows, on white, for pupils to scan from their seats;
// chips switch between the starred links.
class QrSpotlight final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrSpotlight)

public:
    struct Inputs {
        QrLink link;
        QList<QrLink> starred; // in stored order
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onClose;
        std::function<void(const QrLink& link)> onSwitch;
    };

    QrSpotlight(Callbacks callbacks, QWidget* parent, const Clock& clock);

    void setInputs(const Inputs& inputs);

    // Where the title line is drawn, for checks of the layout.
    [[nodiscard]] QRectF titleRect() const { return m_titleRect; }
    [[nodiscard]] QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuildChips();
    void relayout();
    void pressed(const QMouseEvent& event);
    [[nodiscard]] QFont titleFont() const;
    [[nodiscard]] QFont hintFont() const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    MouseDoubleClick m_doubleClick;
    QrPicture* m_picture;
    QAbstractButton* m_close;
    QWidget* m_chips;
    FlowLayout* m_chipFlow;
    QList<ToolPill*> m_chipButtons;
    QRectF m_titleRect;
    QRectF m_hintRect;
};

} // namespace veltro
