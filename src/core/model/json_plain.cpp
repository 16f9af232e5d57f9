/*
 * Reads JSON text in one forward pass into the same Json value Json::parse would give, and returns
 * nothing on any fault or on the texts it hands back to Json::parse. PlainReader keeps one cursor
 * over the bytes. readDocument starts it, and readValue looks at the first byte to pick the
 * object, array, string, word or number reader. The container readers call readValue again with a
 * depth one higher. Each depth keeps a reusable buffer of gathered members or elements, which
 * containers at that depth use one after another. readPlain wraps the reader and turns a thrown
 * exception into nothing.
 */
#include "core/model/json_plain.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veltro::json {

namespace {

// Bytes a string's text runs over without a second look: not the closing quote, not an escape, not a
// control character and not the start of a multi-byte character.
constexpr std::array<bool, 256> kPlainTextBytes = [] {
    // Every byte starts false, so control bytes, bytes 0x80 and above, and the two excluded here
    // all stop the fast scan in readString; 0x7F counts as plain.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[size_t(c)] = c != '"' && c != '\\';
    return plain;
}();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Above this many members an object's names are looked up in an index instead of one after another.
constexpr size_t kMembersLookedUpInTurn = 32;

class PlainReader {
public:
    // Both buffers get maxDepth + 1 slots, indexed by depth; slot 0 goes unused because containers
    // start at depth 1. A negative maxDepth is taken as 0, which makes any object or array fail
    // the depth check.
    PlainReader(const char* begin, const char* end, int maxDepth)
        : m_at(begin), m_end(end), m_maxDepth(maxDepth), m_members(size_t(std::max(maxDepth, 0)) + 1),
          m_elements(size_t(std::max(maxDepth, 0)) + 1) {}

    std::optional<Json> readDocument() {
        // A byte order mark is left to Json::parse, which steps over it.
        if (m_end - m_at >= 3 && std::string_view(m_at, 3) == "\xEF\xBB\xBF")
            return std::nullopt;
        Json value;
        skipSpace();
        // An empty or all-space text fails here; the top value is read at depth 0, so the
        // outermost container is at depth 1.
        if (!readValue(value, 0))
            return std::nullopt;
        skipSpace();
        // Anything but whitespace after the value, such as a second value, is a fault.
        if (m_at != m_end)
            return std::nullopt;
        return value;
    }

private:
    void skipSpace() {
        // Only the four whitespace bytes JSON allows are skipped.
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool readValue(Json& out, int depth) {
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            return readObject(out, depth + 1);
        case '[':
            return readArray(out, depth + 1);
        case '"': {
            std::string text;
            if (!readString(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            return readWord("true", true, out);
        case 'f':
            return readWord("false", false, out);
        case 'n':
            return readWord("null", nullptr, out);
        default:
            // Every other first byte goes to readNumber, which rejects anything that does not
            // begin with a minus sign or a digit.
            return readNumber(out);
        }
    }

    template <class T> bool readWord(std::string_view word, T value, Json& out) {
        // The size check comes first, so a cut-off word such as "nul" at the very end fails
        // without reading past the text; letters right after a word, as in "trueX", fail in
        // whatever reads next.
        if (size_t(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        out = value;
        return true;
    }

    enum class Next { another, end, fault };

    // What follows a member or an element: a comma and another, or the container's end.
    Next afterItem(char close) {
        skipSpace();
        if (m_at == m_end)
            return Next::fault;
        if (*m_at == ',') {
            ++m_at;
            skipSpace();
            // A trailing comma, as in [1,], is accepted here, but the next readValue or name check
            // then fails on the closing bracket.
            return Next::another;
        }
        if (*m_at != close)
            return Next::fault;
        ++m_at;
        return Next::end;
    }

    // Members are gathered first and put in place at once; a name given twice keeps its first place and
    // its last value, as Json::parse does.
    bool readObject(Json& out, int depth) {
        // With maxDepth 2, {"a":{"b":{}}} fails, because the innermost object sits at depth 3.
        if (depth > m_maxDepth)
            return false;
        ++m_at;
        // Each depth needs its own buffer because a nested container is read completely before
        // this one finishes. Sibling containers at one depth use the buffer in turn, and a
        // successful read empties it.
        std::vector<std::pair<std::string, Json>>& members = m_members[size_t(depth)];
        skipSpace();
        if (m_at != m_end && *m_at == '}') {
            ++m_at;
            out = Json::object();
            return true;
        }
        for (;;) {
            // Member names must be strings; a bare word or a number in name position is a fault.
            if (m_at == m_end || *m_at != '"')
                return false;
            std::string name;
            if (!readString(name))
                return false;
            skipSpace();
            if (m_at == m_end || *m_at != ':')
                return false;
            ++m_at;
            skipSpace();
            Json value;
            if (!readValue(value, depth))
                return false;
            members.emplace_back(std::move(name), std::move(value));
            const Next next = afterItem('}');
            if (next == Next::fault)
                return false;
            if (next == Next::end)
                break;
        }
        out = Json::object();
        auto& object = out.get_ref<Json::object_t&>();
        object.reserve(members.size());
        // The index keys are views of names already stored in the object, not of the members
        // buffer, whose names are moved out.
        std::unordered_map<std::string_view, size_t> index;
        // With 32 or fewer members, a linear scan of what has been placed so far is used; above
        // that, a hash index from name to position.
        const bool indexed = members.size() > kMembersLookedUpInTurn;
        for (auto& [name, value] : members) {
            Json* earlier = nullptr;
            if (indexed) {
                if (const auto found = index.find(name); found != index.end())
                    earlier = &(object.begin() + std::ptrdiff_t(found->second))->second;
            } else {
                for (auto& member : object) {
                    if (member.first == name) {
                        earlier = &member.second;
                        break;
                    }
                }
            }
            // Example: {"a":1,"b":2,"a":3} gives a first with value 3, then b with 2.
            if (earlier != nullptr) {
                *earlier = std::move(value);
                continue;
            }
            // The object's room was reserved above, so the names it holds stay where they are.
            object.emplace_back(std::move(name), std::move(value));
            if (indexed)
                index.emplace(object.back().first, object.size() - 1);
        }
        // clear keeps the buffer's capacity for the next container at this depth.
        members.clear();
        return true;
    }

    bool readArray(Json& out, int depth) {
        if (depth > m_maxDepth)
            return false;
        ++m_at;
        std::vector<Json>& elements = m_elements[size_t(depth)];
        skipSpace();
        if (m_at != m_end && *m_at == ']') {
            ++m_at;
            out = Json::array();
            return true;
        }
        for (;;) {
            Json value;
            if (!readValue(value, depth))
                return false;
            elements.push_back(std::move(value));
            const Next next = afterItem(']');
            if (next == Next::fault)
                return false;
            if (next == Next::end)
                break;
        }
        // Elements are moved into an array built once at its full size; the buffer is then cleared
        // with its room kept.
        out = Json::array_t(std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end()));
        elements.clear();
        return true;
    }

    bool readString(std::string& out) {
        ++m_at; // the opening quote
        // run marks the start of bytes not yet appended. Plain bytes and checked multi-byte
        // characters are appended in one piece when a quote or an escape ends the run.
        const char* run = m_at;
        for (;;) {
            while (m_at != m_end && kPlainTextBytes[static_cast<unsigned char>(*m_at)])
                ++m_at;
            if (m_at == m_end)
                return false;
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                out.append(run, m_at);
                ++m_at;
                return true;
            }
            if (c == '\\') {
                out.append(run, m_at);
                if (!readEscape(out))
                    return false;
                run = m_at;
                continue;
            }
            // Raw control bytes below 0x20 must be escaped in JSON text.
            if (c < 0x20)
                return false;
            // A checked multi-byte character stays part of the run and is appended with it.
            const int length = utf8Length(m_at);
            if (length == 0)
                return false;
            m_at += length;
        }
    }

    // The length of the well-formed UTF-8 character starting here (its lead byte is 0x80 or above), or 0.
    [[nodiscard]] int utf8Length(const char* at) const {
        // Only lead bytes C2 to F4 start a character. The second byte's range narrows after E0,
        // ED, F0 and F4, which rejects overlong forms, UTF-16 surrogates and code points above
        // U+10FFFF; for example, ED A0 80 fails because A0 is above 9F.
        const auto byte = [&](int i) { return static_cast<unsigned char>(at[i]); };
        const auto lead = byte(0);
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return 0;
        }
        // The length check comes before any byte after the lead is read, so a character cut off at
        // the end of the text is rejected without reading past it.
        if (m_end - at < length || byte(1) < low || byte(1) > high)
            return 0;
        for (int i = 2; i < length; ++i) {
            if (byte(i) < 0x80 || byte(i) > 0xBF)
                return 0;
        }
        return length;
    }

    bool readEscape(std::string& out) {
        ++m_at; // the backslash
        if (m_at == m_end)
            return false;
        const char c = *m_at++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        std::uint32_t code = 0;
        if (!readHex(code))
            return false;
        if (code >= 0xDC00 && code <= 0xDFFF)
            return false; // a second half without its first
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return false;
            m_at += 2;
            if (!readHex(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(code, out);
        return true;
    }

    bool readHex(std::uint32_t& code) {
        if (m_end - m_at < 4)
            return false;
        const auto [end, error] = std::from_chars(m_at, m_at + 4, code, 16);
        if (error != std::errc() || end != m_at + 4)
            return false;
        m_at += 4;
        return true;
    }

    static void appendUtf8(std::uint32_t code, std::string& out) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // A number as JSON writes it: whole numbers become signed when they have a minus sign, else unsigned;
    // the rest doubles. One beyond what its kind holds is left to Json::parse.
    bool readNumber(Json& out) {
        // The grammar is checked by hand before conversion. A leading zero stands alone, so for
        // "012" only 0 is taken and the caller then fails on the 1. "1." and "1e" fail for lack of
        // digits.
        const char* start = m_at;
        const bool negative = *m_at == '-';
        if (negative)
            ++m_at;
        if (m_at == m_end || !isDigit(*m_at))
            return false;
        if (*m_at == '0') {
            ++m_at;
        } else {
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        }
        bool whole = true;
        if (m_at != m_end && *m_at == '.') {
            whole = false;
            if (++m_at == m_end || !isDigit(*m_at))
                return false;
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            if (++m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (m_at == m_end || !isDigit(*m_at))
                return false;
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        }
        // -0 is whole and negative and is read as signed 0. A fraction or exponent, as in 1e2,
        // gives a double even when the value is whole.
        if (whole && negative) {
            Json::number_integer_t value = 0;
            const auto [end, error] = std::from_chars(start, m_at, value);
            // A whole number out of its type's range, such as 18446744073709551616, fails
            // from_chars, and the text goes to Json::parse.
            if (error != std::errc() || end != m_at)
                return false;
            out = value;
        } else if (whole) {
            Json::number_unsigned_t value = 0;
            const auto [end, error] = std::from_chars(start, m_at, value);
            if (error != std::errc() || end != m_at)
                return false;
            out = value;
        } else {
            Json::number_float_t value = 0;
            const auto [end, error] = std::from_chars(start, m_at, value);
            // A value beyond what a double holds, such as 1e400, fails here.
            if (error != std::errc() || end != m_at || !std::isfinite(value))
                return false;
            out = value;
        }
        return true;
    }

    const char* m_at;
    const char* m_end;
    int m_maxDepth;
    // What the container being read at each depth has gathered so far, the room kept from one container to
    // the next so that reading allocates it only once.
    std::vector<std::vector<std::pair<std::string, Json>>> m_members;
    std::vector<std::vector<Json>> m_elements;
};

} // namespace

std::optional<Json> readPlain(const char* begin, const char* end, int maxDepth) {
    try {
        // Any std::exception thrown while reading, such as a failed allocation, becomes nothing.
        return PlainReader(begin, end, maxDepth).readDocument();
    } catch (const std::exception&) {
        return std::nullopt; // memory for an absurd document: read the ordinary way, which reports it
    }
}

} // namespace veltro::json
