#pragma once

#include <QString>
#include <QtGlobal>

namespace veltro {

// One roster line read into its number, name and gender mark. Built on demand from the roster,
// never stored.
struct Student {
    qint64 no = 0;    // 1-based position of the line in the roster
    QString name{};   // the line's name without number and gender mark
    QString gender{}; // "m", "f" or ""
    QString line{};   // the line unchanged; tells two students with the same name apart
    friend bool operator==(const Student&, const Student&) = default;
};

} // namespace veltro
