#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <optional>

namespace veltro {

// A font the teacher can pick for the board: one of the built-in ones or a font installed on this computer.
struct FontChoice {
    QString id;
    QString label;
    QString description;
    std::optional<QString> family; // none: the platform's default font

    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// The built-in fonts in the order the settings show them; "jua" is the default.
[[nodiscard]] const QList<FontChoice>& fontChoices();

// The choice stored under `id`: an installed font for "pc:" + family, else a built-in one, else "jua".
[[nodiscard]] FontChoice fontChoiceOf(const QString& id);
[[nodiscard]] std::optional<QString> fontFamilyOf(const QString& id);
[[nodiscard]] bool isInstalledFontId(const QString& id);
[[nodiscard]] QString installedFontId(const QString& family);

// Makes the fonts compiled into the program (Jua, Gaegu) known to the text engine. Call once at start,
// after the application object exists; a second call does nothing. False when a font could not be loaded,
// in which case text falls back to the platform font.
bool registerBuiltInFonts();

// The font for text of `pixelSize` logical pixels in the font with this id. Sizes are rounded to whole
// pixels; "system" gives the platform's default family even after the program changed the application font.
[[nodiscard]] QFont boardFont(const QString& fontId, qreal pixelSize);

} // namespace veltro
