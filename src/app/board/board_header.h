#pragma once

#include "app/board/board_controller.h"
#include "features/favorites/favorites_bar.h"
#include "features/homework/coupon_battery.h"
#include "core/model/product.h"
#include "features/weather/weather_card.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace veltro {
class BoardLabel;
class RoundIconButton;
}

namespace veltro {

// A stadium button with a line icon and a label. `soft` is the header's pill on the soft accent,
// `filled` an accent button with white text, `outlined` an accent border.
class PillButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PillButton)

public:
    enum class Look { soft, filled, outlined };
    static constexpr int kHeight = 48;
    static constexpr qreal kPadding = 16;
    static constexpr qreal kGap = 6;

    PillButton(const QString& icon, const QString& label, Look look, QWidget* parent = nullptr);
    void setIcon(const QString& icon);
    void setLabel(const QString& label);
    [[nodiscard]] QString label() const { return m_label; }
    void setHeight(int height);
    // Icon only, the label moving to the tooltip: for a header too narrow for every label.
    void setCompact(bool compact);
    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] int labelledWidth() const;
    [[nodiscard]] int compactWidth() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QString m_label;
    Look m_look;
    int m_height = kHeight;
    bool m_compact = false;
};

// The top strip of the board: the date and class, the teacher's tools, the layout and settings
// buttons, the coupon battery, the weather tile, and quitting and minimising the board.
class BoardHeader final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardHeader)

public:
    using Inputs = HeaderView;
    struct Callbacks {
        std::function<void()> onSettings;
        std::function<void()> onToggleEditing;
        std::function<void(Overlay)> onOpen;
        std::function<void()> onQuit;
        std::function<void()> onMinimize;
        std::function<void()> onRefreshWeather;
    };

    // The tools menu, in its order.
    struct ToolEntry {
        QString label;
        QString icon;
        Overlay overlay;
    };
    [[nodiscard]] static const QList<ToolEntry>& toolMenuEntries();

    explicit BoardHeader(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    void setWeather(const WeatherCard::Inputs& weather);
    [[nodiscard]] QWidget* layoutButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class DateBlock;
    void openToolsMenu();
    void fitButtons();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_placed = false;
    DateBlock* m_date;
    PillButton* m_students;
    PillButton* m_tools;
    PillButton* m_layout;
    PillButton* m_settings;
    CouponBattery* m_coupons;
    WeatherCard* m_weather;
    RoundIconButton* m_quit;
    RoundIconButton* m_minimize;
};

// The bottom strip: the favourites bar and the version line.
class BoardFooter final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardFooter)

public:
    struct Inputs {
        bool showFavorites = true;
        QList<Favorite> favorites;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onOpenFavorites;
    };
    static inline const QString kVersionLine = productTitle() + QStringLiteral(" · F11 전체 화면");

    BoardFooter(Callbacks callbacks, Timers& timers, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

private:
    Inputs m_inputs;
    bool m_placed = false;
    FavoritesBar* m_bar;
    QWidget* m_gap;
};

// The red band under the header: a failed save and the warnings of recovered files.
class SaveBand final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveBand)

public:
    using Inputs = BandView;
    struct Callbacks {
        std::function<void()> onDismiss;
    };

    explicit SaveBand(Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] QString text() const { return m_inputs.text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    Inputs m_inputs;
    BoardLabel* m_text;
    RoundIconButton* m_close;
};

} // namespace veltro
