#pragma once

#include <QHash>
#include <QList>
#include <utility>

namespace veltro {

// A map that keeps its entries in insertion order, as the stored document keeps the keys of its
// objects in the order they were read or added. Copies are cheap (implicitly shared). Small maps
// (most of the document's: a homework item's done times, a day's periods) are searched in order;
// larger ones get a hash index. Setting an existing key keeps its place; removing a key closes the gap.
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename QList<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const auto& e : entries)
            insert(e.first, e.second);
    }

    // The map that inserting the entries in turn would give. The entries of one object read from a document
    // mostly have keys of their own, so the keys are checked all at once instead of each against those before.
    [[nodiscard]] static OrderedMap fromEntries(QList<Entry> entries) {
        OrderedMap map;
        map.m_entries = std::move(entries);
        map.reindex();
        if (!map.hasRepeatedKey())
            return map;
        OrderedMap inserted;
        for (const Entry& e : std::as_const(map.m_entries))
            inserted.insert(e.first, e.second);
        return inserted;
    }

    [[nodiscard]] qsizetype size() const noexcept { return m_entries.size(); }
    [[nodiscard]] bool isEmpty() const noexcept { return m_entries.isEmpty(); }
    [[nodiscard]] bool contains(const K& key) const { return indexOf(key) >= 0; }

    // The value of key, or nullptr.
    [[nodiscard]] const V* find(const K& key) const {
        const qsizetype at = indexOf(key);
        return at < 0 ? nullptr : &m_entries.at(at).second;
    }
    [[nodiscard]] V value(const K& key, const V& fallback = V{}) const {
        const V* v = find(key);
        return v ? *v : fallback;
    }

    // Replaces the value of an existing key in its place, or appends a new entry.
    void insert(const K& key, V value) {
        const qsizetype at = indexOf(key);
        if (at >= 0) {
            m_entries[at].second = std::move(value);
            return;
        }
        m_entries.append(Entry{key, std::move(value)});
        if (!m_index.isEmpty())
            m_index.insert(key, m_entries.size() - 1);
        else if (m_entries.size() > kLinearLimit)
            reindex();
    }

    bool remove(const K& key) {
        const qsizetype at = indexOf(key);
        if (at < 0)
            return false;
        m_entries.removeAt(at);
        reindex();
        return true;
    }

    // Removes every entry whose value matches; returns how many went.
    template <class Pred>
    qsizetype removeIf(Pred pred) {
        const qsizetype removed = m_entries.removeIf([&](const Entry& e) { return pred(e.second); });
        if (removed > 0)
            reindex();
        return removed;
    }

    [[nodiscard]] QList<K> keys() const {
        QList<K> out;
        out.reserve(m_entries.size());
        for (const auto& e : m_entries)
            out.append(e.first);
        return out;
    }
    [[nodiscard]] const QList<Entry>& entries() const noexcept { return m_entries; }
    [[nodiscard]] const_iterator begin() const { return m_entries.cbegin(); }
    [[nodiscard]] const_iterator end() const { return m_entries.cend(); }

    // Same entries in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.m_entries == b.m_entries; }

private:
    static constexpr qsizetype kLinearLimit = 16;

    [[nodiscard]] qsizetype indexOf(const K& key) const {
        if (!m_index.isEmpty()) {
            const auto it = m_index.constFind(key);
            return it == m_index.cend() ? -1 : *it;
        }
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).first == key)
                return i;
        }
        return -1;
    }

    [[nodiscard]] bool hasRepeatedKey() const {
        if (!m_index.isEmpty())
            return m_index.size() != m_entries.size();
        for (qsizetype i = 1; i < m_entries.size(); ++i) {
            for (qsizetype j = 0; j < i; ++j) {
                if (m_entries.at(j).first == m_entries.at(i).first)
                    return true;
            }
        }
        return false;
    }

    void reindex() {
        m_index.clear();
        if (m_entries.size() <= kLinearLimit)
            return;
        m_index.reserve(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries.at(i).first, i);
    }

    QList<Entry> m_entries;
    QHash<K, qsizetype> m_index;
};

} // namespace veltro
