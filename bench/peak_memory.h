#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>

// A figure of this process's memory in kB from /proc/self/status ("VmHWM", "VmRSS" …), "?" when unknown.
inline QByteArray statusKb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0);
    }
    return "?";
}

// The peak resident memory of this process in kB, as the start benches print it ("?" when unknown).
inline QByteArray peakResidentKb() {
    return statusKb("VmHWM");
}

// The resident memory of this process now, in kB (0 when unknown).
inline qint64 residentKb() {
    return statusKb("VmRSS").toLongLong();
}

// Prints the peak resident memory and ends the process at once: the start benches stop at the first
// frame, and taking windows and stores down again is no part of starting.
[[noreturn]] inline void endWithPeakMemory(int result) {
    std::printf("%s\n", peakResidentKb().constData());
    std::fflush(stdout);
    std::_Exit(result);
}
