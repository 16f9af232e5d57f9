#pragma once

#include <QList>
#include <QString>
#include <algorithm>

// List edits shared by the edit actions: records are found by their `id`, and every edit builds a
// new list in the old order.

namespace veltro {

// The list without the records whose id is `id`.
template <class R> [[nodiscard]] QList<R> withoutId(const QList<R>& list, const QString& id) {
    QList<R> out;
    out.reserve(list.size());
    std::copy_if(list.cbegin(), list.cend(), std::back_inserter(out), [&](const R& r) { return r.id != id; });
    return out;
}

// The list with every record whose id is `id` replaced by `fn(record)`.
template <class R, class Fn> [[nodiscard]] QList<R> mappedById(const QList<R>& list, const QString& id, Fn fn) {
    QList<R> out;
    out.reserve(list.size());
    for (const R& r : list)
        out.append(r.id == id ? fn(r) : r);
    return out;
}

// The list with `item` added at the end.
template <class R> [[nodiscard]] QList<R> appended(QList<R> list, R item) {
    list.append(std::move(item));
    return list;
}

} // namespace veltro
