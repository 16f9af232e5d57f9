#pragma once

#include "core/model/school_settings.h"
#include "core/theme/palette.h"

#include <QEvent>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace veltro {

// The look every screen reads from the widget tree: colours, font and size scale. A theme is placed on a
// host widget and seen by everything below it; the nearest placement above a widget wins.
//
// The theme takes plain values; nothing here reads the stored settings. The root window turns the stored
// appearance into a theme with fromAppearance and places it with BoardTheme::place(root, theme) whenever the
// appearance changes.
struct BoardTheme {
    Palette palette = paletteOf(QString());
    QString font = QStringLiteral("jua"); // font id: a built-in id or "pc:" + family
    qreal scale = 1.0;                    // 1.0 is the normal size

    // The theme of a stored appearance: palette id, font id and font scale as the settings keep them.
    [[nodiscard]] static BoardTheme fromAppearance(const QString& paletteId, const QString& fontId, qreal fontScale) {
        return {paletteOf(paletteId), fontId, fontScale};
    }
    [[nodiscard]] static BoardTheme fromAppearance(const AppearanceConfig& appearance) {
        return fromAppearance(appearance.palette, appearance.font, appearance.fontScale);
    }

    // One em: 16 logical pixels times the scale.
    [[nodiscard]] qreal em() const { return baseEm * scale; }
    // x em in logical pixels.
    [[nodiscard]] qreal size(qreal x) const { return x * em(); }
    // The theme's font at `pixelSize` logical pixels (already scaled: pass size(x) or px * scale).
    [[nodiscard]] QFont textFont(qreal pixelSize) const;
    // This theme with its scale multiplied by `factor`.
    [[nodiscard]] BoardTheme scaledBy(qreal factor) const;

    // Screens are refreshed only when one of these differs; palettes count as equal by id alone.
    // What widgets bake into their pieces when they make them (the palette's colours and the font); the scale
    // they read again whenever they are laid out.
    [[nodiscard]] QString madeLook() const { return palette.id + u'|' + font; }

    [[nodiscard]] bool sameLook(const BoardTheme& other) const {
        return palette.id == other.palette.id && font == other.font && qFuzzyCompare(scale, other.scale);
    }

    // The theme seen by `widget`: the nearest placement on it or above it, scaled by every scaled placement
    // on the way. A widget not yet in a themed tree (being built) sees the default look; a shown widget
    // outside every theme is a programming error: debug builds stop here, release builds show the default
    // look so a classroom board never goes dark over it.
    [[nodiscard]] static BoardTheme of(const QWidget* widget);

    // Places `theme` on `host` for its whole subtree and styles the standard controls there (palette, font
    // and style sheet). Widgets below receive a theme-change event only when the look differs.
    static void place(QWidget* host, const BoardTheme& theme);
    // Places the theme from above `host`, with its scale multiplied by `factor` (the grid's per-card scale).
    static void placeScaled(QWidget* host, qreal factor);

    static constexpr qreal baseEm = 16.0;
};

// The event every widget in a subtree receives when the theme it sees changes look.
[[nodiscard]] QEvent::Type boardThemeChangeEvent();
// True for events after which a widget must re-read its theme: a theme change, a move to another parent,
// or its subtree joining a themed tree.
[[nodiscard]] bool isBoardThemeChange(const QEvent* event);
// The one way a painted widget follows the theme: after each theme change it is measured again (its size
// follows the scale) and repainted. Called once, from the widget's constructor.
void repaintOnThemeChange(QWidget* widget);

// The look of Qt's standard controls (text fields, dialogs, menus, lists, scroll bars, push buttons) in a
// palette: a QPalette, the default font at 1 em and one style sheet, all from the theme's colours.
struct MaterialTheme {
    QPalette palette;
    QFont font;
    QString styleSheet;
};
[[nodiscard]] MaterialTheme materialThemeOf(const Palette& palette, const QString& fontId, qreal scale = 1.0);

// The rounded frame of every board card: a surface-coloured box with corners of radius 20 around its content.
// No border, shadow or tap handling; cards that react to taps handle them in their content.
class BoardCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardCard)

public:
    static constexpr int defaultPadding = 20;
    static constexpr qreal cornerRadius = 20.0;

    explicit BoardCard(QWidget* parent = nullptr);

    // The content is owned by the card; a new content replaces and deletes the old one.
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const { return m_content; }
    // Logical pixels around the content; none gives 20 on all sides.
    void setPadding(std::optional<QMargins> padding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace veltro
