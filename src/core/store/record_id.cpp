/*
 * Makes record ids from the clock and a per-run counter, and appends timestamped trace lines to a
 * log in the data folder.
 */
#include "core/store/record_id.h"

#include "core/store/app_paths.h"

#include <QDir>
#include <QFile>
#include <atomic>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

std::atomic<qint64> g_idCounter{0};

// Local time with milliseconds; a QDateTime carries no microseconds, so none are written.
QString logTime(const QDateTime& at) {
    return at.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}

} // namespace

QString newId(const Clock& clock) {
    // The increment is atomic, so concurrent callers never share a count; with nowMs 1000 and
    // count 36 the id is 1000-10.
    const qint64 count = g_idCounter.fetch_add(1);
    return QString::number(clock.nowMs()) + u'-' + QString::number(count, 36);
}

void noteMove(const QString& text, bool first, const Clock& clock) {
    const QString dir = AppPaths::dataDirIfExists();
    // With no existing data folder, nothing is logged.
    if (dir.isEmpty())
        return;
    QFile file(QDir(dir).filePath(u"display-move.log"_s));
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (first ? QIODevice::Truncate : QIODevice::Append);
    if (!file.open(mode))
        return;
    file.write((logTime(clock.now()) + u"  "_s + text + u'\n').toUtf8());
    file.flush();
}

} // namespace veltro
