/*
 * Gives the ProcessStarter that runs programs through QProcess::startDetached and reports its
 * success.
 */
#include "platform/process_starter.h"

#include <QProcess>

namespace veltro {

ProcessStarter detachedProcessStarter() {
    return [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

} // namespace veltro
