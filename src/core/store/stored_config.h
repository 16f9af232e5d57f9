#pragma once

#include "core/model/app_config.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace veltro {

// How the document looks in every file we write it to (config.json, the automatic copies, the copies
// taken before a restore or clearing, the bundle): {"config": …, "updatedAt": ms}, indented by two.
// A file holding just the document is read as well.

[[nodiscard]] QByteArray encodeStoredConfig(const AppConfig& document, qint64 updatedAtMs);
// The same for a document already in its JSON form; `document` is borrowed and given back unchanged,
// so a large document is not copied.
[[nodiscard]] QByteArray encodeStoredDocument(Json& document, qint64 updatedAtMs);

// "" when the text looks like a configuration of this program, else the Korean reason.
[[nodiscard]] QString whyNotBoardConfig(const QByteArray& text);

// Reads a stored config or a bare document; JSON that is not an object gives the default document.
// Throws FormatError on text that is not JSON or on a value of the wrong kind.
[[nodiscard]] AppConfig parseConfigText(const QByteArray& text);
// Validates first: a text the validator rejects throws FormatError with the validator's message.
[[nodiscard]] AppConfig parseStoredConfig(const QByteArray& text);

// A one-line description that lets the teacher recognise a copy before restoring it
// ("…초등학교 3학년 1반 · 명단 25명 · …"); empty when the file does not read as a config.
[[nodiscard]] std::optional<QString> backupSummary(const QByteArray& text);

} // namespace veltro
