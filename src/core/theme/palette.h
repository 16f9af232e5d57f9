#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace veltro {

// The colours a teacher picks for the whole board; every screen paints with these six roles.
struct Palette {
    QString id;
    QString label;
    QColor background; // page background: scaffold, tool pages, spotlight, setup wizard
    QColor surface;    // cards, drawers, unselected pills, input boxes
    QColor ink;        // main text and icons
    QColor mutedInk;   // subtitles, hints, units
    QColor accent;     // selected pills, borders of edited cards and spotlights, filled buttons
    QColor softAccent; // light fill of text buttons and unselected swatch rings

    friend bool operator==(const Palette&, const Palette&) = default;
};

// The built-in palettes in the order the settings show them; the first is the default.
[[nodiscard]] const QList<Palette>& palettes();

// The built-in palette with this id, or the first one ("cream") for any other text.
[[nodiscard]] const Palette& paletteOf(const QString& id);

} // namespace veltro
