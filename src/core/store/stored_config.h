#pragma once

#include "core/model/app_config.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace veltro {

// The one text form of the document on disk (config.json, automatic and before-action copies, the
// backup bundle): {"config": document, "updatedAt": milliseconds}, two-space indented. Readers also
// accept the bare document.

[[nodiscard]] QByteArray encodeStoredConfig(const AppConfig& document, qint64 updatedAtMs);
// The same for a document already in its JSON form; `document` is borrowed and given back unchanged,
// so a large document is not copied.
[[nodiscard]] QByteArray encodeStoredDocument(Json& document, qint64 updatedAtMs);
// The same into `out`, replacing its content but keeping its capacity: a save reuses one buffer.
void encodeStoredDocumentInto(Json& document, qint64 updatedAtMs, QByteArray& out);

// "" when the text looks like a configuration of this program, else the Korean reason.
[[nodiscard]] QString whyNotBoardConfig(const QByteArray& text);

// Reads a stored config or a bare document; JSON that is not an object gives the default document.
// Throws FormatError on text that is not JSON or on a value of the wrong kind.
[[nodiscard]] AppConfig parseConfigText(const QByteArray& text);
// Validates first: a text the validator rejects throws FormatError with the validator's message.
[[nodiscard]] AppConfig parseStoredConfig(const QByteArray& text);

// A stored config read in one pass: the document, and its JSON object as the file held it.
struct StoredDocument {
    AppConfig config;
    Json json;
};
// Like parseStoredConfig, decoding the text only once.
[[nodiscard]] StoredDocument readStoredDocument(const QByteArray& text);

// One line about a stored config for the restore dialog ("…초등학교 3학년 1반 · 명단 25명 · …"),
// nothing when the restore would refuse the text (the check of readStoredDocument).
[[nodiscard]] std::optional<QString> backupSummary(const QByteArray& text);

} // namespace veltro
