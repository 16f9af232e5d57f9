#pragma once

#include <QByteArray>
#include <QFile>

// The peak resident memory of this process in kB, as the start benches print it ("?" when unknown).
inline QByteArray peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0);
    }
    return "?";
}
