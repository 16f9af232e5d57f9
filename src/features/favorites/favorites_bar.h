#pragma once

#include "core/model/school_settings.h"
#include "core/store/timers.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace veltro {

class BoardLabel;

// A small rounded chip of the favourites: an optional line icon and a text, filled or only outlined.
class FavoriteChip final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoriteChip)

public:
    static constexpr qreal kTextPx = 16.8;

    FavoriteChip(const QString& icon, const QString& text, bool outlined, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    bool m_outlined;
};

// The row of favourite chips: it scrolls sideways under a wheel or a drag with any pointer, and a short
// tap on a chip opens it. The chips are drawn, not made of widgets, so a drag never ends in a click.
class FavoritesStrip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritesStrip)

public:
    static constexpr int kChipGap = 8;
    // How far one notch of a wheel moves the strip.
    static constexpr qreal kWheelNotchPx = 60;

    explicit FavoritesStrip(std::function<void(const Favorite&)> onTap, QWidget* parent = nullptr);

    void setFavorites(const QList<Favorite>& favorites);
    [[nodiscard]] qreal offset() const { return m_offset; }
    [[nodiscard]] qreal maxOffset() const;
    // A chip's place as drawn now, in the strip's coordinates.
    [[nodiscard]] QRectF chipRect(int index) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setOffset(qreal offset);
    void measure();
    [[nodiscard]] int chipAt(const QPointF& point) const;
    [[nodiscard]] QString chipText(int index) const;

    std::function<void(const Favorite&)> m_onTap;
    QList<Favorite> m_favorites;
    QList<qreal> m_widths; // of each chip, gap excluded
    qreal m_contentWidth = 0;
    qreal m_offset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    qreal m_pressOffset = 0;
};

// The footer's favourites: chips that open with one tap, a "＋" chip that opens the panel, and for a
// few seconds the reason an opening failed.
class FavoritesBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritesBar)

public:
    static constexpr qint64 kMessageMs = 5000;

    struct Inputs {
        QList<Favorite> favorites;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onOpenPanel;
    };

    FavoritesBar(Callbacks callbacks, Timers& timers, QWidget* parent = nullptr);
    ~FavoritesBar() override;

    void setInputs(const Inputs& inputs);
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] FavoritesStrip* strip() const { return m_strip; }

    [[nodiscard]] QSize sizeHint() const override;

private:
    void open(const Favorite& favorite);
    void setMessage(const QString& message);

    Callbacks m_callbacks;
    Timers& m_timers;
    Inputs m_inputs;
    bool m_placed = false;
    FavoriteChip* m_empty;
    FavoritesStrip* m_strip;
    FavoriteChip* m_add;
    BoardLabel* m_messageLabel;
    QString m_message;
    std::optional<Timers::Id> m_messageTimer;
};

} // namespace veltro
