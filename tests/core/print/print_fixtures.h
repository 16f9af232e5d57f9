#pragma once

#include "core/model/json.h"

#include <QFile>
#include <QString>

namespace veltro::test {

// The arguments of one sheet builder from tests/fixtures/print, as the print_sheet tool reads them.
inline Json printFixture(const QString& builder) {
    QFile file(QStringLiteral(VELTRO_FIXTURES_DIR) + QStringLiteral("/print/") + builder + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    auto parsed = json::parse(file.readAll());
    return parsed.ok() ? parsed.value() : Json();
}

} // namespace veltro::test
