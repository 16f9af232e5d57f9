#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// List-aware Enter and Backspace for the notice editors, their first text and the clean-up before
// saving. Notices use numbered items ("1. "), bullets ("- ") and check boxes ("- [ ] ").

namespace veltro {

// The editor's new text and caret (an offset in UTF-16 code units into the new text).
struct ListEdit {
    QString text{};
    qsizetype caret = 0;
    friend bool operator==(const ListEdit&, const ListEdit&) = default;
};

// Enter at the caret: continues the list with a new marker, or ends it on an empty item. Nothing
// when the caret's line is not a list item (the key then works as usual).
[[nodiscard]] std::optional<ListEdit> enterInList(const QString& text, qsizetype caret);
// Backspace on a line that holds nothing but a list marker removes the marker; nothing otherwise.
[[nodiscard]] std::optional<ListEdit> backspaceInList(const QString& text, qsizetype caret);
// The text without trailing empty lines, empty list items and trailing white space.
[[nodiscard]] QString trimEmptyMarkers(const QString& text);
// The editor's first text: the notice, or a first numbered item when there is none.
[[nodiscard]] QString seedText(const QString& text);

} // namespace veltro
