#include "core/model/app_config.h"
#include "support/three_year_fixture.h"

#include <QTest>

namespace veltro {

// The whole document of a class after three years survives a write and a read unchanged.
class TestThreeYearDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripsByteForByte() {
        const AppConfig original = test::makeThreeYearConfig();
        QCOMPARE(original.homework.size(), 1000);
        const QByteArray written = json::dump(original.toJson());
        const auto parsed = json::parse(written);
        QVERIFY(parsed.ok());
        const auto read = AppConfig::read(parsed.value());
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(json::dump(read.value().toJson()), written);
        QVERIFY(read.value() == original);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestThreeYearDocument)
#include "tst_three_year_document.moc"
