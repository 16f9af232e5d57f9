#pragma once

#include <QByteArray>
#include <QString>

namespace veltro::test {

// Path of a file under tests/fixtures.
[[nodiscard]] QString fixturePath(const QString& name);
// The bytes of a fixture file; fails the running test when it cannot be read.
[[nodiscard]] QByteArray readFixture(const QString& name);

} // namespace veltro::test
