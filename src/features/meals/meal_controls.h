#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <optional>

class QPainter;

// Small controls of the meal screens. The "오늘" pill here is the meal card's own; it can give way to the
// shared pill once one exists.

namespace veltro {

// A button that is only an icon or a text in muted ink: the day arrows, the title, the week button.
// Sizes are in logical pixels at theme scale 1.
class MealFlatButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MealFlatButton)

public:
    enum class Look { icon, text, softPill };

    explicit MealFlatButton(Look look, QWidget* parent = nullptr);

    void setLook(Look look);
    [[nodiscard]] Look look() const { return m_look; }
    void setIconName(const QString& name);
    void setPixelSize(qreal pixelSize);
    // Drawn faded and not taking taps when there is nothing to do.
    void setAvailable(bool available);
    [[nodiscard]] bool isAvailable() const { return m_available; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] qreal pixels() const;

    Look m_look;
    QString m_iconName;
    qreal m_pixelSize = 16;
    bool m_available = true;
};

// The small "오늘" pill in the accent colour.
class TodayPill final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodayPill)

public:
    explicit TodayPill(QWidget* parent = nullptr);

    void setPixelSize(qreal pixelSize);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_pixelSize = 15.2;
};

} // namespace veltro
