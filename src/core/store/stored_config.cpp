/*
 * Converts the configuration document to and from the text kept on disk, and judges whether a text
 * is such a configuration. Writing wraps the document's JSON in an envelope together with its save
 * time. Reading parses the text, picks the inner document or the bare one, and builds an
 * AppConfig; parse errors and JSON library exceptions become FormatError. acceptedText is the one
 * gate shared by readStoredDocument, parseStoredConfig and backupSummary, while parseConfigText
 * only parses and reads. summarise turns an accepted text into one line of counts for the restore
 * dialog.
 */
#include "core/store/stored_config.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kNotReadable = u"읽을 수 없는 파일이에요"_s;
const QString kNotOurs = u"이 앱에서 빼낸 설정 파일이 아닌 것 같아요"_s;

// The document object of a decoded stored config: its "config" member when that is an object.
const Json& documentOf(const Json& top) {
    // The fallback to top is what lets a bare document read. {"config": 3, "school": {}} reads top
    // itself, while {"config": {"school": {}}} reads the inner object.
    const Json* inner = json::member(top, "config");
    return inner && inner->is_object() ? *inner : top;
}

bool isObjectMember(const Json& object, std::string_view key) {
    const Json* value = json::member(object, key);
    return value && value->is_object();
}

Json decode(const QByteArray& text) {
    Result<Json> parsed = json::parse(text);
    // Unlike acceptedText, this passes the parser's own message on in the FormatError.
    if (!parsed.ok())
        throw FormatError(parsed.error());
    return std::move(parsed).value();
}

QString whyNotDecoded(const Json& top) {
    if (!top.is_object())
        return kNotReadable;
    const Json& document = documentOf(top);
    // Empty means accepted: "school" and "schedule" must both be objects in the chosen document,
    // and no other member is checked here.
    return isObjectMember(document, "school") && isObjectMember(document, "schedule") ? QString() : kNotOurs;
}

// The record readers check kinds themselves; anything the JSON library still throws is damage too.
AppConfig readDocument(const Json& document) {
    try {
        return AppConfig::fromJson(document);
    } catch (const Json::exception& e) {
        throw FormatError(QString::fromUtf8(e.what()));
    }
}

} // namespace

void encodeStoredDocumentInto(Json& document, qint64 updatedAtMs, QByteArray& out) {
    Json envelope = Json::object();
    envelope["config"] = std::move(document);
    // For example, updatedAtMs 1234 gives {"config": {...}, "updatedAt": 1234}.
    envelope["updatedAt"] = updatedAtMs;
    out.resize(0);
    json::dumpInto(envelope, out);
    // Moving the document back only after the dump is what returns it unchanged; until then the
    // caller's object stays moved out.
    document = std::move(envelope["config"]);
}

QByteArray encodeStoredDocument(Json& document, qint64 updatedAtMs) {
    QByteArray text;
    encodeStoredDocumentInto(document, updatedAtMs, text);
    return text;
}

QByteArray encodeStoredConfig(const AppConfig& document, qint64 updatedAtMs) {
    // Converts to JSON first, then reuses the borrowing encoder on this local value.
    Json json = document.toJson();
    return encodeStoredDocument(json, updatedAtMs);
}

QString whyNotBoardConfig(const QByteArray& text) {
    const Result<Json> parsed = json::parse(text);
    // Text that is not JSON at all gets the same unreadable reason as JSON that is not an object.
    return parsed.ok() ? whyNotDecoded(*parsed) : kNotReadable;
}

AppConfig parseConfigText(const QByteArray& text) {
    const Json top = decode(text);
    // There is no shape check here: JSON such as [1, 2] or 5 reads as the default document, where
    // acceptedText would refuse it.
    if (!top.is_object())
        return AppConfig{};
    return readDocument(documentOf(top));
}

namespace {

// The one check a stored config passes before it may replace the class: JSON, the shape of this program's
// document, and a document that reads. Gives the decoded text; a refusal throws FormatError with the reason.
Json acceptedText(const QByteArray& text, AppConfig& config) {
    Result<Json> parsed = json::parse(text);
    // The parser's message is dropped; only the fixed Korean reason reaches the user.
    if (!parsed.ok())
        throw FormatError(kNotReadable);
    Json top = std::move(parsed).value();
    if (const QString why = whyNotDecoded(top); !why.isEmpty())
        throw FormatError(why);
    // Reading happens inside the gate too, so a text of the right shape whose records do not read
    // is still refused.
    config = readDocument(documentOf(top));
    return top;
}

} // namespace

StoredDocument readStoredDocument(const QByteArray& text) {
    AppConfig config;
    Json top = acceptedText(text, config);
    // Repeats the choice documentOf makes, but on a mutable object, so the inner document can be
    // moved out rather than copied. The contains check keeps operator[] from adding a member.
    Json* inner = top.is_object() && top.contains("config") && top["config"].is_object() ? &top["config"] : &top;
    return StoredDocument{std::move(config), std::move(*inner)};
}

AppConfig parseStoredConfig(const QByteArray& text) {
    // Decodes through readStoredDocument and keeps only the AppConfig, discarding the JSON.
    return readStoredDocument(text).config;
}

namespace {

std::optional<QString> summarise(const Json& top) {
    const Json& document = documentOf(top);
    QStringList parts;

    if (const Json* school = json::member(document, "school"); school && school->is_object()) {
        // "schoolName" is tried first; "name" is used only when that member is absent, not when it
        // is empty.
        const Json* name = json::member(*school, "schoolName");
        if (!name)
            name = json::member(*school, "name");
        // A null or empty name drops the whole class part, so grade and class number appear only
        // together with a school name.
        const QString schoolName = name && !name->is_null() ? json::textForm(*name) : QString();
        if (!schoolName.isEmpty()) {
            const auto orUnknown = [&](std::string_view key) {
                const Json* value = json::find(document, key);
                // A missing grade or class number shows as "?".
                return value ? json::textForm(*value) : u"?"_s;
            };
            parts.append(schoolName + u' ' + orUnknown("grade") + u"학년 "_s + orUnknown("classNo") + u'반');
        }
    }

    qsizetype counts[3] = {};
    const std::string_view listKeys[3] = {"students", "homework", "notes"};
    for (int i = 0; i < 3; ++i) {
        const Json* list = json::find(document, listKeys[i]);
        // A list member that exists but is not an array gives no summary at all, while a missing
        // one counts 0. For example, 25 students, no homework member and 4 notes give 25, 0 and 4.
        if (list && !list->is_array())
            return std::nullopt;
        counts[i] = list ? qsizetype(list->size()) : 0;
    }
    parts.append(u"명단 "_s + QString::number(counts[0]) + u'명');
    parts.append(u"숙제 "_s + QString::number(counts[1]) + u'개');
    parts.append(u"기록 "_s + QString::number(counts[2]) + u'개');

    if (const Json* at = json::member(top, "updatedAt"); at && at->is_number()) {
        // The date is the local date of the save time; a missing or non-numeric updatedAt leaves
        // the date part out.
        const QDate day = QDateTime::fromMSecsSinceEpoch(json::toInt(*at, "updatedAt")).date();
        parts.append(QString::number(day.year()) + u". "_s + QString::number(day.month()) + u". "_s +
                     QString::number(day.day()) + u".에 담김"_s);
    }
    return parts.join(u" · "_s);
}

} // namespace

std::optional<QString> backupSummary(const QByteArray& text) {
    try {
        // Only a text the restore would take is summarised: anything else is no class to describe.
        AppConfig config;
        // The AppConfig built by the check is discarded; the summary reads only the accepted JSON.
        return summarise(acceptedText(text, config));
    } catch (const std::exception&) {
        // Whatever the file holds, the dialog simply shows no summary.
        return std::nullopt;
    }
}

} // namespace veltro
