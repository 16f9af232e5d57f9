/*
 * Bridges Qt's UTF-16 strings and JSON's UTF-8 strings, writes whole documents as indented text,
 * and reads them back into values. qstr uses a thread-local table of short texts whenever a
 * SharedTexts lives on the thread, so equal keys share one QString. parse tries the piece-wise
 * reader for large texts or the plain reader for smaller ones. Only when that gives nothing does
 * it run the library parser, which first refuses nesting past kMaxDepth and turns every exception
 * into a failed Result. The key readers treat a missing or null key as the fallback and throw
 * FormatError through fail when a value has the wrong kind.
 */
#include "core/model/json.h"

#include "core/model/json_parallel.h"
#include "core/model/json_plain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace veltro {

// Keyed by the UTF-8 bytes, so a lookup needs no conversion; each SharedTexts owns one table.
struct SharedTexts::Table {
    std::unordered_map<std::string, QString> texts;
};

namespace {

// The innermost live table on this thread, or null when no SharedTexts exists here.
thread_local SharedTexts::Table* t_sharedTexts = nullptr;
// Names, days, kinds and ids are short; a longer text (a homework's wording, a note) rarely repeats.
constexpr size_t kLongestShared = 32;

} // namespace

// Saves the table already installed and puts its own in its place, so SharedTexts objects stack;
// each must be destroyed on its own thread in reverse order of construction, since the destructor
// restores the saved pointer.
SharedTexts::SharedTexts() : m_table(std::make_unique<Table>()), m_outer(t_sharedTexts) {
    t_sharedTexts = m_table.get();
}

SharedTexts::~SharedTexts() {
    t_sharedTexts = m_outer;
}

QString qstr(const std::string& utf8) {
    if (t_sharedTexts && utf8.size() <= kLongestShared) {
        // try_emplace leaves an empty QString on first sight and converts only then: a day name
        // read 10,000 times is converted once and shared after that.
        auto [at, added] = t_sharedTexts->texts.try_emplace(utf8);
        if (added)
            at->second = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        return at->second;
    }
    // Texts longer than kLongestShared, or reads with no table, are converted afresh every time.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

namespace json {

namespace {

// Lets the library's writer append straight into a QByteArray.
class ByteArrayOutput final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit ByteArrayOutput(QByteArray& out) : m_out(out) {}
    void write_character(char c) override { m_out.append(c); }
    void write_characters(const char* s, std::size_t length) override { m_out.append(s, qsizetype(length)); }

private:
    QByteArray& m_out;
};

// The deepest nesting of arrays and objects in a JSON text, counted without building anything;
// stops counting once past `limit`.
int nestingDepth(const QByteArray& text, int limit) {
    // Tracks strings and escapes so that brackets inside texts are not counted: `{"a":[1,"]"]}`
    // gives 2. A surplus closer only lowers depth; deepest never shrinks.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            deepest = std::max(deepest, ++depth);
            // With limit 256 it returns 257 at the 257th nested opener and scans no further.
            if (deepest > limit)
                return deepest;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

} // namespace

QByteArray dump(const Json& value) {
    QByteArray out;
    dumpInto(value, out);
    return out;
}

void dumpInto(const Json& value, QByteArray& out) {
    // Broken UTF-8 can only come from outside (a hand-edited file); it is replaced, never fatal.
    nlohmann::detail::serializer<Json> writer(std::make_shared<ByteArrayOutput>(out), ' ',
                                              Json::error_handler_t::replace);
    // Pretty printing, non-ASCII kept as it is, and an indent of 2 spaces.
    writer.dump(value, true, false, 2);
}

namespace {

// From this length on a text is read in pieces on several threads.
constexpr qsizetype kPiecesFrom = 512 * 1024;

// Thrown from inside the parser to stop it at once.
struct TooManyObjects {};

// The pack is either empty or one parser callback, which is forwarded to Json::parse as it stands.
template <class... Callback> Result<Json> parseWith(const QByteArray& text, Callback... callback) {
    // This depth check runs before any value is built, because the library parser recurses once
    // per level.
    if (nestingDepth(text, kMaxDepth) > kMaxDepth)
        return Result<Json>::failure(QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxDepth));
    try {
        return Json::parse(text.constData(), text.constData() + text.size(), callback...);
    } catch (const Json::exception& e) {
        return Result<Json>::failure(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        // Memory for an absurd document, for instance: damage all the same, never the program's end.
        return Result<Json>::failure(QString::fromUtf8(e.what()));
    }
}

} // namespace

Result<Json> parse(const QByteArray& text) {
    // A long-kept class's document is read on several threads, a shorter text by the quick reader; a
    // fault found there is read again the ordinary way, which names it.
    if (text.size() >= kPiecesFrom) {
        // nullopt from either quick reader means it could not handle the text. The ordinary parser
        // then reads the text again and reports the reason.
        if (std::optional<Json> value = parseInPieces(text, kMaxDepth))
            return std::move(*value);
    } else if (std::optional<Json> value = readPlain(text.constData(), text.constData() + text.size(), kMaxDepth)) {
        return std::move(*value);
    }
    return parseWith(text);
}

// TooManyObjects is neither a Json::exception nor a std::exception, so it passes through
// parseWith's handlers and is caught here.
Result<Json> parse(const QByteArray& text, qsizetype maxObjects, bool& tooMany) {
    tooMany = false;
    qsizetype objects = 0;
    try {
        return parseWith(text, [&objects, maxObjects](int, Json::parse_event_t event, Json&) {
            // Counts closed objects: with maxObjects 2, the third object to close stops the parse.
            // Arrays are not counted.
            if (event == Json::parse_event_t::object_end && ++objects > maxObjects)
                throw TooManyObjects{};
            return true;
        });
    } catch (const TooManyObjects&) {
        tooMany = true;
        return Result<Json>::failure(QStringLiteral("JSON of more than %1 objects").arg(maxObjects));
    }
}

void fail(std::string_view key, std::string_view expected) {
    // Produces messages such as "count: expected a number", which within() then prefixes with the
    // outer path.
    throw FormatError(qstr(std::string(key)) + QStringLiteral(": expected ") + qstr(std::string(expected)));
}

const Json* member(const Json& object, std::string_view key) {
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

const Json* find(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value && !value->is_null() ? value : nullptr;
}

// A fraction is cut toward zero: 2.7 gives 2 and -2.7 gives -2. 1e20 gives the largest qint64, and
// NaN gives 0.
qint64 toInt(const Json& value, std::string_view key) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<qint64>();
    case Json::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        // An unsigned value above the largest qint64 is clamped, not wrapped.
        return u > std::uint64_t(kMax) ? kMax : qint64(u);
    }
    case Json::value_t::number_float: {
        const double d = std::trunc(value.get<double>());
        // Compare before converting: a double beyond the range has no defined conversion.
        if (std::isnan(d))
            return 0;
        // The double literal rounds to 2^63, so >= catches every value that cannot be converted.
        if (d >= 9223372036854775807.0)
            return kMax;
        if (d <= -9223372036854775808.0)
            return kMin;
        return qint64(d);
    }
    default:
        // fail never returns, so no value follows this call.
        fail(key, "a number");
    }
}

qint64 readInt(const Json& object, std::string_view key, qint64 fallback) {
    const Json* value = find(object, key);
    return value ? toInt(*value, key) : fallback;
}

std::optional<qint64> readOptInt(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (!value)
        return std::nullopt;
    return toInt(*value, key);
}

double readReal(const Json& object, std::string_view key, double fallback) {
    return readOptReal(object, key).value_or(fallback);
}

std::optional<double> readOptReal(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        fail(key, "a number");
    // Integers are accepted here and converted to double.
    return value->get<double>();
}

bool readBool(const Json& object, std::string_view key, bool fallback) {
    const Json* value = find(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        fail(key, "true or false");
    return value->get<bool>();
}

QString readText(const Json& object, std::string_view key, const QString& fallback) {
    const Json* value = find(object, key);
    if (!value)
        return fallback;
    if (!value->is_string())
        fail(key, "a text");
    // get_ref reads the stored string without copying it; qstr may then share it.
    return qstr(value->get_ref<const std::string&>());
}

std::optional<QString> readOptText(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (!value)
        return std::nullopt;
    // readText repeats the lookup; by this point the value is known to be present and not null.
    return readText(object, key);
}

QString textForm(const Json& value) {
    switch (value.type()) {
    case Json::value_t::string:
        return qstr(value.get_ref<const std::string&>());
    case Json::value_t::number_float: {
        // A whole real reads as the whole number's text (2.0 gives "2").
        const double d = value.get<double>();
        // Whole values below 1e15 convert exactly: 2.0 gives "2". 2.5, or any larger whole value,
        // keeps the library's number text.
        if (std::trunc(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return qstr(value.dump());
    }
    default:
        // Integers, booleans, arrays and objects take their compact text; 7 gives "7". Broken
        // UTF-8 is replaced rather than thrown.
        return qstr(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

QString readTextForm(const Json& object, std::string_view key, const QString& fallback) {
    const Json* value = find(object, key);
    return value ? textForm(*value) : fallback;
}

const Json* readObject(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value && !value->is_object())
        fail(key, "an object");
    return value;
}

const Json* readArray(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value && !value->is_array())
        fail(key, "an array");
    return value;
}

QStringList readTextList(const Json& object, std::string_view key, const QStringList& fallback) {
    // Fails on a value that is not an array; items of any kind are then taken by textForm.
    const Json* array = readArray(object, key);
    if (!array)
        return fallback;
    QStringList out;
    out.reserve(qsizetype(array->size()));
    for (const Json& item : *array)
        out.append(textForm(item));
    return out;
}

QList<qint64> readIntList(const Json& object, std::string_view key) {
    QList<qint64> out;
    const Json* array = readArray(object, key);
    if (!array)
        return out;
    out.reserve(qsizetype(array->size()));
    qsizetype index = 0;
    for (const Json& item : *array) {
        // A failure names the item's place, such as "ids[3]".
        const std::string where = std::string(key) + '[' + std::to_string(index++) + ']';
        out.append(toInt(item, where));
    }
    return out;
}

Json textList(const QStringList& values) {
    Json out = Json::array();
    // Each QString is stored as its UTF-8 bytes.
    for (const QString& v : values)
        out.push_back(utf8(v));
    return out;
}

Json intList(const QList<qint64>& values) {
    Json out = Json::array();
    for (qint64 v : values)
        out.push_back(v);
    return out;
}

} // namespace json
} // namespace veltro
