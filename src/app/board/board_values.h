#pragma once

#include "core/model/app_config.h"

#include <QString>

namespace veltro {

// The class as printed sheets name it: the grade, "학년 ", the class number and "반".
[[nodiscard]] inline QString classLabelOf(const AppConfig& config) {
    return QString::number(config.grade) + QStringLiteral("학년 ") + config.classNo + QStringLiteral("반");
}

} // namespace veltro
