#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>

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

// Prints the peak resident memory and ends the process at once: the start benches stop at the first
// frame, and taking windows and stores down again is no part of starting.
[[noreturn]] inline void endWithPeakMemory(int result) {
    std::printf("%s\n", peakResidentKb().constData());
    std::fflush(stdout);
    std::_Exit(result);
}
