#pragma once

#include <QHash>
#include <QList>
#include <utility>

namespace veltro {

// A map that keeps its entries in insertion order, as the stored document keeps the keys of its
// objects in the order they were read or added. Copies are cheap (implicitly shared); lookups go
// through a hash index. Setting an existing key keeps its place; removing a key closes the gap.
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

    [[nodiscard]] qsizetype size() const noexcept { return m_entries.size(); }
    [[nodiscard]] bool isEmpty() const noexcept { return m_entries.isEmpty(); }
    [[nodiscard]] bool contains(const K& key) const { return m_index.contains(key); }

    // The value of key, or nullptr.
    [[nodiscard]] const V* find(const K& key) const {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &m_entries.at(*it).second;
    }
    [[nodiscard]] V value(const K& key, const V& fallback = V{}) const {
        const V* v = find(key);
        return v ? *v : fallback;
    }

    // Replaces the value of an existing key in its place, or appends a new entry.
    void insert(const K& key, V value) {
        const auto it = m_index.constFind(key);
        if (it != m_index.cend()) {
            m_entries[*it].second = std::move(value);
            return;
        }
        m_index.insert(key, m_entries.size());
        m_entries.append(Entry{key, std::move(value)});
    }

    bool remove(const K& key) {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return false;
        const qsizetype at = *it;
        m_entries.removeAt(at);
        m_index.remove(key);
        for (auto i = m_index.begin(); i != m_index.end(); ++i) {
            if (*i > at)
                --*i;
        }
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
    void reindex() {
        m_index.clear();
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries.at(i).first, i);
    }

    QList<Entry> m_entries;
    QHash<K, qsizetype> m_index;
};

} // namespace veltro
