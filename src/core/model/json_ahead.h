#pragma once

#include "core/model/json.h"
#include "core/model/side_work.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace veltro::json {

// A list of records read on other threads while the caller reads the rest of its document: the lists
// a class keeps adding to (homework, notes, attendance) hold thousands of records after a few years,
// and reading them one after another kept the board waiting at start. A long list is read in parts
// beside the caller (`SideWork`); a short one is read by `take` itself.
//
// `take` gives what readRecordList would give, and throws what it would throw: a list that is no
// array, or the failure at the lowest index. Taking the lists in the document's order keeps the
// failure a damaged document reports the same as when it was read on one thread.
template <class R> class RecordListAhead {
public:
    RecordListAhead(const Json& object, std::string_view key) : m_key(key) {
        try {
            m_array = readArray(object, key);
        } catch (...) {
            m_failure = std::current_exception();
            return;
        }
        const qsizetype size = m_array ? qsizetype(m_array->size()) : 0;
        if (size < kItemsAhead)
            return;
        const qsizetype threads = std::max(1u, std::thread::hardware_concurrency());
        const qsizetype parts = std::clamp<qsizetype>(size / kItemsPerPart, 1, std::min(threads, kMostParts));
        m_parts.reserve(parts);
        for (qsizetype part = 0; part < parts; ++part) {
            const qsizetype from = size * part / parts;
            const qsizetype to = size * (part + 1) / parts;
            m_parts.emplace_back([this, from, to] {
                const SharedTexts shared;
                return readRecordRange<R>(*m_array, m_key, from, to);
            });
        }
    }
    RecordListAhead(const RecordListAhead&) = delete;
    RecordListAhead& operator=(const RecordListAhead&) = delete;

    [[nodiscard]] QList<R> take() {
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (!m_array)
            return {};
        if (m_parts.empty())
            return readRecordRange<R>(*m_array, m_key, 0, qsizetype(m_array->size()));
        QList<R> out = m_parts.front().take();
        out.reserve(qsizetype(m_array->size()));
        for (auto part = m_parts.begin() + 1; part != m_parts.end(); ++part) {
            QList<R> more = part->take();
            out.append(std::move(more));
        }
        return out;
    }

private:
    // A list this long is read beside the caller; one this many times longer in as many parts.
    static constexpr qsizetype kItemsAhead = 64;
    static constexpr qsizetype kItemsPerPart = 256;
    static constexpr qsizetype kMostParts = 4;

    std::string m_key;
    const Json* m_array = nullptr;
    std::exception_ptr m_failure;
    std::vector<SideWork<QList<R>>> m_parts;
};

} // namespace veltro::json
