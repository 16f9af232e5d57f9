#include "core/model/json_parallel.h"

#include "core/model/json_plain.h"
#include "core/model/side_work.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <atomic>
#include <bit>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace veltro::json {

namespace json_parallel_detail {

// Containers this deep have their members or elements marked; deeper ones are read whole inside a piece.
constexpr int kMarkedDepth = 3;
// About the text one thread reads at a time.
constexpr qsizetype kPieceBytes = 64 * 1024;
constexpr unsigned kMostThreads = 8;

struct Container {
    qsizetype open = 0;
    qsizetype close = -1;
    QList<qsizetype> commas; // the separators directly inside
};

struct Outline {
    QList<Container> containers;
    QHash<qsizetype, int> byOpen; // where a marked container opens → its index
};

// The outline as it is made, and where the scan stands: inside a string or not, and whether the byte before
// was a backslash inside one.
class OutlineScan {
public:
    explicit OutlineScan(int maxDepth) : m_maxDepth(maxDepth) {}

    // The outline of the whole text; nothing when its brackets or strings do not close as JSON's do.
    std::optional<Outline> run(const char* text, qsizetype size) {
        qsizetype i = 0;
#ifdef __SSE2__
        for (; i + kBlock <= size; i += kBlock) {
            if (!block(text, i))
                return std::nullopt;
        }
#endif
        if (!bytes(text, i, size) || m_inString || m_depth != 0)
            return std::nullopt;
        return std::move(m_outline);
    }

private:
    static constexpr qsizetype kBlock = 64;

    // A bracket or a comma outside strings. Most lie deeper than the marked containers and only move the depth.
    bool mark(char c, qsizetype at) {
        if (c == ',') {
            if (m_depth <= kMarkedDepth && m_depth >= 1)
                m_outline.containers[m_path.back()].commas.append(at);
            return true;
        }
        const bool opens = c == '[' || c == '{';
        if (opens ? m_depth >= kMarkedDepth && m_depth < m_maxDepth : m_depth > kMarkedDepth) {
            m_depth += opens ? 1 : -1;
            return true;
        }
        return markOuter(opens, at);
    }

    // A bracket of a marked container (or one nested too deep): few in a document, kept off the common path.
    Q_DECL_COLD_FUNCTION bool markOuter(bool opens, qsizetype at) {
        if (opens) {
            if (++m_depth > m_maxDepth)
                return false;
            m_path.push_back(int(m_outline.containers.size()));
            m_outline.byOpen.insert(at, int(m_outline.containers.size()));
            m_outline.containers.append(Container{at, -1, {}});
            return true;
        }
        if (m_depth == 0)
            return false;
        m_outline.containers[m_path.back()].close = at;
        m_path.pop_back();
        --m_depth;
        return true;
    }

    // One byte at a time: the text's end, and the blocks where a backslash may hide a quote.
    bool bytes(const char* text, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const char c = text[i];
            if (m_inString) {
                if (m_escaped)
                    m_escaped = false;
                else if (c == '\\')
                    m_escaped = true;
                else if (c == '"')
                    m_inString = false;
            } else if (c == '"') {
                m_inString = true;
            } else if (c == '[' || c == '{' || c == ']' || c == '}' || c == ',') {
                if (!mark(c, i))
                    return false;
            }
        }
        return true;
    }

#ifdef __SSE2__
    // Sixty-four bytes at once: most of a written document is names, texts and indentation. Without a
    // backslash every quote opens or closes a string, so the bytes inside strings are those after an odd
    // number of quotes; the brackets and commas outside them are marked in order.
    bool block(const char* text, qsizetype at) {
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i opening = _mm_set1_epi8('{');
        const __m128i closing = _mm_set1_epi8('}');
        const __m128i fold = _mm_set1_epi8(0x20); // '[' and '{', ']' and '}' differ in this bit only
        quint64 escapes = 0;
        quint64 quotes = 0;
        quint64 marks = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at) + k);
            const __m128i folded = _mm_or_si128(chunk, fold);
            const __m128i found =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(folded, opening), _mm_cmpeq_epi8(folded, closing)),
                             _mm_cmpeq_epi8(chunk, comma));
            escapes |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, backslash)))) << (16 * k);
            quotes |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, quote)))) << (16 * k);
            marks |= quint64(unsigned(_mm_movemask_epi8(found))) << (16 * k);
        }
        if (m_escaped || escapes != 0)
            return bytes(text, at, at + kBlock);
        quint64 inside = quotes;
        for (int shift = 1; shift < 64; shift *= 2)
            inside ^= inside << shift;
        if (m_inString)
            inside = ~inside;
        m_inString = (inside >> 63) != 0;
        for (marks &= ~inside; marks != 0; marks &= marks - 1) {
            const qsizetype i = at + std::countr_zero(marks);
            if (!mark(text[i], i))
                return false;
        }
        return true;
    }
#endif

    Outline m_outline;
    std::vector<int> m_path; // the marked containers around the current place
    int m_depth = 0;
    const int m_maxDepth;
    bool m_inString = false;
    bool m_escaped = false;
};

// One pass over the text: strings stepped over, the depth followed, the outer containers marked.
std::optional<Outline> outlineOf(const char* text, qsizetype size, int maxDepth) {
    return OutlineScan(maxDepth).run(text, size);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Span {
    qsizetype begin = 0;
    qsizetype end = 0; // one past the last byte
    [[nodiscard]] qsizetype size() const { return end - begin; }
};

Span trimmed(const char* text, Span span) {
    while (span.begin < span.end && isSpace(text[span.begin]))
        ++span.begin;
    while (span.end > span.begin && isSpace(text[span.end - 1]))
        --span.end;
    return span;
}

// How a value is put together: read whole, read as a run of members or elements, or made of parts.
struct Plan {
    enum class Kind { whole, run, object, array };
    Kind kind = Kind::whole;
    Span text;               // whole and run: what is read
    bool runOfMembers = false; // run: read between braces (members) or brackets (elements)
    std::string key;          // a part of an object made of parts: its member's name
    std::vector<Plan> parts;
    Json value; // whole and run: what the reader made
};

class Planner {
public:
    Planner(const char* text, const Outline& outline) : m_text(text), m_outline(outline) {}

    // False when the text is not built as JSON should be; the caller then reads it the ordinary way.
    bool plan(Span value, Plan& into) {
        const auto found = m_outline.byOpen.constFind(value.begin);
        if (found == m_outline.byOpen.cend() || value.size() < kPieceBytes) {
            into.kind = Plan::Kind::whole;
            into.text = value;
            return true;
        }
        const Container& container = m_outline.containers.at(*found);
        const bool object = m_text[container.open] == '{';
        if (container.close != value.end - 1 || m_text[container.close] != (object ? '}' : ']'))
            return false;
        into.kind = object ? Plan::Kind::object : Plan::Kind::array;
        std::vector<Span> items;
        qsizetype from = container.open + 1;
        for (const qsizetype comma : container.commas) {
            items.push_back(trimmed(m_text, {from, comma}));
            from = comma + 1;
        }
        items.push_back(trimmed(m_text, {from, container.close}));
        if (items.size() == 1 && items.front().size() == 0)
            return true; // empty
        std::optional<Span> run;
        const auto closeRun = [&] {
            if (run) {
                Plan part;
                part.kind = Plan::Kind::run;
                part.text = *run;
                part.runOfMembers = object;
                into.parts.push_back(std::move(part));
                run.reset();
            }
        };
        for (const Span item : items) {
            if (item.size() == 0)
                return false;
            const std::optional<Span> big = object ? bigMemberValue(item) : bigValue(item);
            if (!big) {
                run = run ? Span{run->begin, item.end} : item;
                if (run->size() >= kPieceBytes)
                    closeRun();
                continue;
            }
            closeRun();
            Plan part;
            if (object && !readKey(item, part.key))
                return false;
            if (!plan(*big, part))
                return false;
            into.parts.push_back(std::move(part));
        }
        closeRun();
        return true;
    }

private:
    // The value itself when it is a marked container worth reading in parts.
    [[nodiscard]] std::optional<Span> bigValue(Span value) const {
        if (value.size() < kPieceBytes || !m_outline.byOpen.contains(value.begin))
            return std::nullopt;
        return value;
    }

    // The value of a member (`"name": value`) when it is worth reading in parts.
    [[nodiscard]] std::optional<Span> bigMemberValue(Span member) const {
        if (member.size() < kPieceBytes)
            return std::nullopt;
        const qsizetype colon = keyEnd(member);
        if (colon < 0)
            return std::nullopt; // read in a run, where the reader finds the fault
        qsizetype at = colon;
        while (at < member.end && isSpace(m_text[at]))
            ++at;
        if (at >= member.end || m_text[at] != ':')
            return std::nullopt;
        return bigValue(trimmed(m_text, {at + 1, member.end}));
    }

    // Where the member's name ends (one past its closing quote), or -1.
    [[nodiscard]] qsizetype keyEnd(Span member) const {
        if (m_text[member.begin] != '"')
            return -1;
        for (qsizetype i = member.begin + 1; i < member.end; ++i) {
            if (m_text[i] == '\\')
                ++i;
            else if (m_text[i] == '"')
                return i + 1;
        }
        return -1;
    }

    bool readKey(Span member, std::string& key) const {
        const qsizetype end = keyEnd(member);
        try {
            const Json name = Json::parse(m_text + member.begin, m_text + end);
            if (!name.is_string())
                return false;
            key = name.get<std::string>();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    const char* m_text;
    const Outline& m_outline;
};

void collectReads(Plan& plan, std::vector<Plan*>& reads) {
    if (plan.kind == Plan::Kind::whole || plan.kind == Plan::Kind::run) {
        reads.push_back(&plan);
        return;
    }
    for (Plan& part : plan.parts)
        collectReads(part, reads);
}

// The value of the text; what the quick reader leaves is read the ordinary way, which throws on a fault.
Json readPiece(const char* begin, const char* end) {
    if (std::optional<Json> value = readPlain(begin, end, kMaxDepth))
        return std::move(*value);
    return Json::parse(begin, end);
}

void read(const char* text, Plan& plan) {
    if (plan.kind == Plan::Kind::whole) {
        plan.value = readPiece(text + plan.text.begin, text + plan.text.end);
        return;
    }
    std::string wrapped;
    wrapped.reserve(size_t(plan.text.size()) + 2);
    wrapped += plan.runOfMembers ? '{' : '[';
    wrapped.append(text + plan.text.begin, size_t(plan.text.size()));
    wrapped += plan.runOfMembers ? '}' : ']';
    plan.value = readPiece(wrapped.data(), wrapped.data() + wrapped.size());
}

// Reads every piece, the largest first, on as many threads as help; false when one is not valid JSON.
bool readAll(const char* text, std::vector<Plan*>& reads) {
    std::sort(reads.begin(), reads.end(), [](const Plan* a, const Plan* b) { return a->text.size() > b->text.size(); });
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (size_t i = next++; i < reads.size() && !failed; i = next++) {
            try {
                read(text, *reads[i]);
            } catch (const std::exception&) {
                failed = true;
            }
        }
    };
    const unsigned helpers =
        std::min<unsigned>({std::max(1u, std::thread::hardware_concurrency()), kMostThreads, unsigned(reads.size())}) -
        1;
    // Helpers no thread took up find nothing left to read when they are taken back.
    std::vector<SideWork<bool>> helping;
    helping.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i)
        helping.emplace_back([&work] {
            work();
            return true;
        });
    work();
    for (SideWork<bool>& helper : helping)
        (void)helper.take();
    return !failed;
}

Json assemble(Plan& plan) {
    switch (plan.kind) {
    case Plan::Kind::whole:
    case Plan::Kind::run: // runs are taken apart by the container they are in
        return std::move(plan.value);
    case Plan::Kind::object: {
        // Room for every member at once: the members' list would otherwise copy (not move) what it
        // holds each time it grows, since the names it keeps are constant.
        size_t members = 0;
        for (const Plan& part : plan.parts)
            members += part.kind == Plan::Kind::run ? part.value.size() : 1;
        Json object = Json::object();
        object.get_ref<Json::object_t&>().reserve(members);
        for (Plan& part : plan.parts) {
            if (part.kind == Plan::Kind::run) {
                // Members in their order; a name given twice keeps its first place and its last value,
                // as one reading does.
                for (auto member = part.value.begin(); member != part.value.end(); ++member)
                    object[member.key()] = std::move(*member);
            } else {
                object[part.key] = assemble(part);
            }
        }
        return object;
    }
    case Plan::Kind::array: {
        size_t elements = 0;
        for (const Plan& part : plan.parts)
            elements += part.kind == Plan::Kind::run ? part.value.size() : 1;
        Json array = Json::array();
        array.get_ref<Json::array_t&>().reserve(elements);
        for (Plan& part : plan.parts) {
            if (part.kind == Plan::Kind::run) {
                for (Json& element : part.value)
                    array.push_back(std::move(element));
            } else {
                array.push_back(assemble(part));
            }
        }
        return array;
    }
    }
    return {};
}

} // namespace json_parallel_detail

std::optional<Json> parseInPieces(const QByteArray& text, int maxDepth) {
    using namespace json_parallel_detail;
    const char* data = text.constData();
    const std::optional<Outline> outline = outlineOf(data, text.size(), maxDepth);
    if (!outline)
        return std::nullopt;
    Plan plan;
    if (!Planner(data, *outline).plan(trimmed(data, {0, text.size()}), plan))
        return std::nullopt;
    std::vector<Plan*> reads;
    collectReads(plan, reads);
    if (!readAll(data, reads))
        return std::nullopt;
    return assemble(plan);
}

} // namespace veltro::json
