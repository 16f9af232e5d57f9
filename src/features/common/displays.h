#pragma once

#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

// The displays the board can stand on and where its window stands, as plain values: the screens that
// move the window get them through the screen services, so tests can hand in displays of their own.

namespace veltro {

// One display as the system reports it, in the window manager's logical pixels.
struct DisplayInfo {
    QString id;
    QString name;
    QSizeF size;
    std::optional<QRect> visibleArea; // the part not covered by task bars

    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

// Where the window stood, to put it back when the teacher does not keep a move to another display.
struct WindowSpot {
    QRect bounds;
    bool fullScreen = false;

    friend bool operator==(const WindowSpot&, const WindowSpot&) = default;
};

using Done = std::function<void()>;

// "2번 · Main · 1920×1080"; the name part is left out when blank.
[[nodiscard]] QString displayLabel(const DisplayInfo& display, int index);

} // namespace veltro
