#pragma once

#include "core/theme/soft_button.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace veltro {

class BoardLabel;

// The spotlight's button: the board's soft stadium button with its text at 20 × scale.
using SpotlightButton = SoftButton;

// Blows a card up over the whole board so the class can read it from the back row (notices, meals).
// Title row with chips, actions and "닫기" on top, the card's body below, an optional footer last.
class CardSpotlight final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardSpotlight)

public:
    explicit CardSpotlight(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Small widgets right after the title; they replace (and delete) the previous ones.
    void setChips(const QList<QWidget*>& chips);
    // Buttons before the close button; they replace (and delete) the previous ones.
    void setActions(const QList<QWidget*>& actions);
    // The content, taking all remaining height; owned, a new one deletes the old one.
    void setBody(QWidget* body);
    // A row under the body, or none.
    void setFooter(QWidget* footer);
    // Colour of the frame's border; none means the palette's accent.
    void setBorderColor(std::optional<QColor> color);
    void setBorderWidth(qreal width);
    // Whether a tap anywhere not taken by a button closes the spotlight.
    void setTapToClose(bool tapToClose);

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Frame;

    void updateFrameInsets();

    Frame* m_frame;
    QVBoxLayout* m_frameLayout;
    QHBoxLayout* m_header;
    QHBoxLayout* m_chipRow;
    QHBoxLayout* m_actionRow;
    QVBoxLayout* m_bodyRow;
    QVBoxLayout* m_footerRow;
    BoardLabel* m_title;
    SpotlightButton* m_close;
    QWidget* m_body = nullptr;
    QWidget* m_footer = nullptr;
    bool m_tapToClose = false;
    bool m_pressed = false;
};

// Lets the teacher make a spotlight's letters bigger or smaller: "−", the current pixel size, "＋",
// moving by 5 within 20…90.
class CardSizeButtons final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardSizeButtons)

public:
    static constexpr int step = 5;
    static constexpr int smallest = 20;
    static constexpr int largest = 90;

    explicit CardSizeButtons(QWidget* parent = nullptr);

    void setSize(int size);
    [[nodiscard]] int size() const { return m_size; }

Q_SIGNALS:
    void changed(int size);

private:
    int m_size = smallest;
    QAbstractButton* m_minus;
    QAbstractButton* m_plus;
    BoardLabel* m_value;
};

} // namespace veltro
