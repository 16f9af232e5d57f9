#pragma once

#include "core/model/ordered_map.h"
#include "core/model/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <string_view>

namespace veltro {

// JSON values keep their keys in the order read or written.
using Json = nlohmann::ordered_json;

// The one bridge between Qt's UTF-16 strings and the UTF-8 strings of JSON values.
[[nodiscard]] QString qstr(const std::string& utf8);
[[nodiscard]] std::string utf8(const QString& text);

// While one lives on a thread, qstr gives one shared string for equal short texts on that thread. A
// long-kept class's document names its pupils, days and kinds tens of thousands of times; reading each
// into a string of its own cost an allocation apiece and much of the document's start-up time.
class SharedTexts final {
public:
    struct Table;

    SharedTexts();
    ~SharedTexts();
    SharedTexts(const SharedTexts&) = delete;
    SharedTexts& operator=(const SharedTexts&) = delete;

private:
    std::unique_ptr<Table> m_table;
    Table* m_outer;
};

namespace json {

// Encoding and decoding of whole documents. Written documents use two-space indentation and keep
// non-ASCII characters as they are.
[[nodiscard]] QByteArray dump(const Json& value);
// Appends the text of `value` to `out`. A caller that keeps `out` (cleared, with its capacity) from
// one document to the next writes without growing or copying the buffer again.
void dumpInto(const Json& value, QByteArray& out);

// Our documents nest fewer than ten levels. Anything deeper is damage, and refused before a value is
// built: reading, copying and writing values all recurse once per level.
inline constexpr int kMaxDepth = 256;

// Every failure (bad syntax, nesting beyond kMaxDepth, a number beyond what a double holds) is a
// failed Result carrying the reason; nothing is thrown.
[[nodiscard]] Result<Json> parse(const QByteArray& text);
// The same for a text from outside, stopped as soon as it holds more than `maxObjects` objects, so
// that an answer far longer than any real one is never built in memory; `tooMany` says whether that
// was the reason.
[[nodiscard]] Result<Json> parse(const QByteArray& text, qsizetype maxObjects, bool& tooMany);

// Readers of one key of an object. They are lenient about a missing key or null (the default) and
// strict about kinds: a value of the wrong kind throws FormatError naming the key. Record readers
// prefix the key of the record they read, so a failure names the whole path ("schedule.periods[2]").
[[nodiscard]] const Json* member(const Json& object, std::string_view key); // nullptr when missing
[[nodiscard]] const Json* find(const Json& object, std::string_view key);   // nullptr when missing or null
[[noreturn]] void fail(std::string_view key, std::string_view expected);

// Numbers into integer fields lose their fraction toward zero; values beyond 64 bits are clamped.
[[nodiscard]] qint64 toInt(const Json& value, std::string_view key);
[[nodiscard]] qint64 readInt(const Json& object, std::string_view key, qint64 fallback);
[[nodiscard]] std::optional<qint64> readOptInt(const Json& object, std::string_view key);
[[nodiscard]] double readReal(const Json& object, std::string_view key, double fallback);
[[nodiscard]] std::optional<double> readOptReal(const Json& object, std::string_view key);
[[nodiscard]] bool readBool(const Json& object, std::string_view key, bool fallback);
// A text, and nothing else.
[[nodiscard]] QString readText(const Json& object, std::string_view key, const QString& fallback = {});
[[nodiscard]] std::optional<QString> readOptText(const Json& object, std::string_view key);
// Any value taken in its text form (a number becomes its decimal text).
[[nodiscard]] QString textForm(const Json& value);
[[nodiscard]] QString readTextForm(const Json& object, std::string_view key, const QString& fallback = {});
// An array whose items are taken in their text form; missing or null gives the fallback.
[[nodiscard]] QStringList readTextList(const Json& object, std::string_view key, const QStringList& fallback = {});
// Reads a list of whole numbers; one item that is not a number makes the whole read fail.
[[nodiscard]] QList<qint64> readIntList(const Json& object, std::string_view key);
// An object, or nullptr when missing or null; any other kind fails.
[[nodiscard]] const Json* readObject(const Json& object, std::string_view key);
// An array, or nullptr when missing or null; any other kind fails.
[[nodiscard]] const Json* readArray(const Json& object, std::string_view key);

// Runs fn (which may throw FormatError) and prefixes the failure's path with `prefix`.
template <class Fn> auto within(std::string_view prefix, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const FormatError& e) {
        const QString inner = e.message();
        const QString sep = inner.startsWith(u'[') ? QString() : QStringLiteral(".");
        throw FormatError(qstr(std::string(prefix)) + sep + inner);
    }
}

// A record under key: an object is read by R::fromJson; anything else (missing, null, another
// kind) gives the fallback record.
template <class R> [[nodiscard]] R readRecord(const Json& object, std::string_view key, const R& fallback = R{}) {
    const Json* value = member(object, key);
    if (!value || !value->is_object())
        return fallback;
    return within(key, [&] { return R::fromJson(*value); });
}

// A list of records under key: missing or null is empty; otherwise an array of objects, each read
// by R::fromJson. With skipNonObjects an item that is not an object is passed over; without it,
// such an item fails the read.
template <class R>
[[nodiscard]] QList<R> readRecordList(const Json& object, std::string_view key, bool skipNonObjects = false);

// The items [from, to) of such a list's array, failures named by their place in the whole list.
template <class R>
[[nodiscard]] QList<R> readRecordRange(const Json& array, std::string_view key, qsizetype from, qsizetype to,
                                       bool skipNonObjects = false) {
    QList<R> out;
    out.reserve(to - from);
    for (qsizetype index = from; index < to; ++index) {
        const Json& item = array[size_t(index)];
        const std::string where = std::string(key) + '[' + std::to_string(index) + ']';
        if (!item.is_object()) {
            if (skipNonObjects)
                continue;
            fail(where, "an object");
        }
        out.append(within(where, [&] { return R::fromJson(item); }));
    }
    return out;
}

template <class R> QList<R> readRecordList(const Json& object, std::string_view key, bool skipNonObjects) {
    const Json* array = readArray(object, key);
    return array ? readRecordRange<R>(*array, key, 0, qsizetype(array->size()), skipNonObjects) : QList<R>();
}

template <class R> [[nodiscard]] QList<R> readRecordListSkipping(const Json& object, std::string_view key) {
    return readRecordList<R>(object, key, true);
}

// A list held as a map's value or a record's member, at `path`: null gives an empty list, anything but
// an array fails, and each item is read by readItem(item, itemPath).
template <class T, class Fn>
[[nodiscard]] QList<T> readListValue(const Json& value, std::string_view path, Fn&& readItem) {
    QList<T> out;
    if (value.is_null())
        return out;
    if (!value.is_array())
        fail(path, "an array");
    out.reserve(qsizetype(value.size()));
    qsizetype index = 0;
    for (const Json& item : value) {
        const std::string where = std::string(path) + '[' + std::to_string(index++) + ']';
        out.append(readItem(item, std::string_view(where)));
    }
    return out;
}

// An object under key read into an ordered map, each value by readValue(value, keyPath).
// Missing or null gives an empty map.
template <class V, class Fn>
[[nodiscard]] OrderedMap<QString, V> readMap(const Json& object, std::string_view key, Fn&& readValue) {
    const Json* obj = readObject(object, key);
    if (!obj)
        return {};
    QList<typename OrderedMap<QString, V>::Entry> entries;
    entries.reserve(qsizetype(obj->size()));
    for (auto it = obj->begin(); it != obj->end(); ++it) {
        const std::string where = std::string(key) + '.' + it.key();
        entries.append({qstr(it.key()), readValue(it.value(), std::string_view(where))});
    }
    return OrderedMap<QString, V>::fromEntries(std::move(entries));
}

// Writers.
[[nodiscard]] inline Json text(const QString& value) {
    return Json(utf8(value));
}
[[nodiscard]] Json textList(const QStringList& values);
[[nodiscard]] Json intList(const QList<qint64>& values);

template <class R> [[nodiscard]] Json recordList(const QList<R>& records) {
    Json out = Json::array();
    for (const R& r : records)
        out.push_back(r.toJson());
    return out;
}

template <class V, class Fn> [[nodiscard]] Json map(const OrderedMap<QString, V>& values, Fn&& writeValue) {
    Json out = Json::object();
    for (const auto& [k, v] : values)
        out[utf8(k)] = writeValue(v);
    return out;
}

} // namespace json
} // namespace veltro
