#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace veltro {

// Starts a program with its arguments passed one by one (never through a shell) and does not wait for
// it. True when it started. Tests pass their own to see what would be run.
using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

[[nodiscard]] ProcessStarter detachedProcessStarter();

} // namespace veltro
