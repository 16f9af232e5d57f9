#pragma once

#include "support/record_json.h"

#include <QByteArray>
#include <QString>

// Further helpers for the tests of stored records: rows hold JSON as compact text, so a failure
// shows the keys in the order they were written.
namespace veltro::test {

// One line, keys in written order.
[[nodiscard]] inline QByteArray compact(const Json& value) {
    return QByteArray::fromStdString(value.dump());
}
[[nodiscard]] inline QByteArray compact(const QByteArray& singleQuoted) {
    return compact(jsonOf(singleQuoted));
}

// The message of the FormatError that read throws, or an empty text when it throws none.
template <class Fn> [[nodiscard]] QString formatErrorOf(Fn&& read) {
    try {
        (void)read();
    } catch (const FormatError& e) {
        return e.message().isEmpty() ? QStringLiteral("?") : e.message();
    }
    return {};
}

} // namespace veltro::test
