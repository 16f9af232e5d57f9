#pragma once

#include "core/data/neis_client.h"

#include <QByteArray>
#include <QString>
#include <QTest>
#include <optional>

// Answers in the hub's own shape, and a way to wait for a client's result in a test.

namespace veltro::test {

// A successful answer of `service` carrying the given rows (a JSON array text).
inline QByteArray hubRows(const QString& service, const QByteArray& rows) {
    return "{\"" + service.toUtf8() +
           "\":[{\"head\":[{\"list_total_count\":1},{\"RESULT\":{\"CODE\":\"INFO-000\",\"MESSAGE\":\"정상 "
           "처리되었습니다.\"}}]},"
           "{\"row\":" +
           rows + "}]}";
}

inline QString hubPath(const QString& service) {
    return QStringLiteral("/hub/") + service;
}

// Runs one call of the client and waits for its result.
template <class T, class Call> std::optional<NeisResult<T>> awaitResult(Call&& call, int waitMs = 30'000) {
    std::optional<NeisResult<T>> out;
    call([&out](NeisResult<T> result) { out = std::move(result); });
    if (!QTest::qWaitFor([&out] { return out.has_value(); }, waitMs))
        return std::nullopt;
    return out;
}

} // namespace veltro::test
