#pragma once

#include "core/data/weather_info.h"
#include "core/logic/school_day/status.h"
#include "core/model/app_config.h"
#include "core/model/board_data.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

// Cards, tools and screens the board places before they are built: each stands where the real one
// will go, with the shape of its inputs and callbacks, and says plainly that it is still to come.

namespace veltro::stand_in {

// A labelled surface: the name of what will stand here with "(준비 중)", and a few lines of what it
// would show. A tap runs `onTap` when there is one.
class Card : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Card)

public:
    Card(const QString& name, const QString& key, QWidget* parent);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QStringList lines() const { return m_lines; }

protected:
    // Compares first: repaints only when something differs.
    void setContent(const QStringList& lines, const QString& big = {});
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_title;
    QStringList m_lines;
    QString m_big; // digits drawn in fixed-width cells (a clock)
    std::function<void()> m_onTap;
};

// The footer's strip of favourites.
class FavoritesBar final : public Card {
    Q_OBJECT
public:
    struct Inputs {
        QList<Favorite> favorites;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onOpenFavorites;
    };
    explicit FavoritesBar(Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] QSize sizeHint() const override;

private:
    Inputs m_inputs;
};

// A full-screen overlay, drawer or spotlight still to come: its name and a close button.
class Screen : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Screen)

public:
    struct Callbacks {
        std::function<void()> onClose;
    };
    Screen(const QString& name, const QString& key, Callbacks callbacks, QWidget* parent);

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    Callbacks m_callbacks;
};

class HomeworkHistoryPanel final : public Screen {
public:
    explicit HomeworkHistoryPanel(Callbacks callbacks, QWidget* parent = nullptr);
};

class FavoritesPanel final : public Screen {
public:
    explicit FavoritesPanel(Callbacks callbacks, QWidget* parent = nullptr);
};

} // namespace veltro::stand_in
