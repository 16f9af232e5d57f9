#pragma once

#include "core/model/app_config.h"

#include <QList>
#include <QString>

namespace veltro {

// One row of what clearing the class would remove, for the confirmation dialog: "명단 25명".
struct ResetTally {
    QString label;
    qint64 count = 0;
    QString unit;

    friend bool operator==(const ResetTally&, const ResetTally&) = default;
};

// The rows whose count is above 0, in the dialog's order; empty when nothing of last year is stored.
[[nodiscard]] QList<ResetTally> resetTally(const AppConfig& config);

// The document for a new school year: the classroom's setup stays, last year's students and
// everything recorded about them go. Keys the program does not know are dropped.
[[nodiscard]] AppConfig clearClassData(const AppConfig& config);

} // namespace veltro
