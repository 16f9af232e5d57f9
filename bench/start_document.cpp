// Writes the class document that bench/measure_start.sh starts the program on, where the program
// reads it in the environment it is given: "three-year" (the three-year class) or "empty" (an empty
// class; not a first start, so no setup wizard). An existing document is left as it is.
#include "core/model/json.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "support/three_year_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Veltro"));
    QCoreApplication app(argc, argv);
    const bool empty = argc > 1 && qstrcmp(argv[1], "empty") == 0;
    const QString file = veltro::AppPaths::dataFile(QStringLiteral("config.json"));
    if (QFileInfo::exists(file))
        return 0;
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    veltro::Json json = (empty ? veltro::AppConfig{} : veltro::test::makeThreeYearConfig()).toJson();
    return out.write(veltro::encodeStoredDocument(json, 0)) > 0 ? 0 : 2;
}
