/*
 * Finds and reads test fixture files under a folder whose path is built in as VELTRO_FIXTURES_DIR.
 */
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace veltro::test {

QString fixturePath(const QString& name) {
    return QDir(QStringLiteral(VELTRO_FIXTURES_DIR)).filePath(name);
}

QByteArray readFixture(const QString& name) {
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // qFail only records the failure, so the caller carries on and gets an empty array.
        QTest::qFail(qPrintable(QStringLiteral("fixture not readable: ") + name), __FILE__, __LINE__);
        return {};
    }
    return file.readAll();
}

} // namespace veltro::test
