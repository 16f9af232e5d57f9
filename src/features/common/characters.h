#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The companion's characters: the built-in drawings, their names, and the class's own picture.

namespace veltro {

struct CharacterChoice {
    QString id;
    QString label;       // shown in the settings' chooser
    QString defaultName; // shown on the card when the class gave the character no name
};

// Every choice in the chooser's order: the ten drawings, then "custom" and "none".
[[nodiscard]] const QList<CharacterChoice>& characterChoices();

// The class's name for the character when it has one, else the character's default name ("" for an unknown id).
[[nodiscard]] QString characterName(const QString& id, const QString& customName);
// The chooser label of the id, "캐릭터" for an unknown one.
[[nodiscard]] QString characterLabel(const QString& id);
// The SVG document of a built-in drawing (view box 0 0 160 160), none for "custom", "none" and unknown ids.
[[nodiscard]] std::optional<QString> characterSvg(const QString& id);

// The own picture is stored in the class document, which anyone may hand around; pictures past these
// caps are not shown at all rather than allowed to eat the board's memory.
inline constexpr qsizetype kMaxCustomImageBytes = 4 * 1024 * 1024;
inline constexpr int kMaxCustomImageSide = 4096;

// The bytes of a picture data URL: the standard Base64 after the first comma. None for no text, no comma,
// text that is not Base64, or a picture larger than kMaxCustomImageBytes. The last good answer is kept,
// so the card and the settings preview can ask every second without decoding again.
[[nodiscard]] std::optional<QByteArray> decodeCustomImage(const std::optional<QString>& dataUrl);

} // namespace veltro
