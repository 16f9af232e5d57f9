/*
 * Checks that coordsFromAddress turns a Korean address into latitude, longitude and a label. The
 * rows show that a known place name matching more characters wins over a shorter one. A whole word
 * ending in 동 or 읍 becomes the label, and of several such words the first one counts. Province
 * words, full or short, pick a default place, while an empty or unknown address falls back to
 * Seoul's coordinates with the label 서울.
 */
#include "core/data/place_lookup.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestPlaceLookup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("label");
        QTest::newRow("road address with its 동 in brackets")
            << u"서울특별시 강남구 테헤란로 123 (역삼동)"_s << 37.5665 << 126.978 << u"역삼동"_s;
        QTest::newRow("the longer name wins")
            << u"경기도 남양주시 진접읍 해밀예당1로 20"_s << 37.636 << 127.2165 << u"진접읍"_s;
        QTest::newRow("the shorter name alone") << u"경기도 양주시 고읍남로 50"_s << 37.7852 << 127.0456 << u"양주"_s;
        QTest::newRow("province word for a county")
            << u"경상북도 울진군 울진읍 읍내리 1"_s << 36.5684 << 128.7294 << u"울진읍"_s;
        QTest::newRow("three characters over two")
            << u"제주특별자치도 서귀포시 중앙로 1"_s << 33.2541 << 126.56 << u"서귀포"_s;
        // The short form "충남" with a county the lookup does not know gives the coordinates and
        // label of 홍성.
        QTest::newRow("short province word") << u"충남 예산군 예산로 1"_s << 36.6009 << 126.665 << u"홍성"_s;
        QTest::newRow("nothing known, even with a 동") << u"어딘가 행복동 1"_s << 37.5665 << 126.978 << u"서울"_s;
        QTest::newRow("empty") << QString() << 37.5665 << 126.978 << u"서울"_s;
        QTest::newRow("the first word counts")
            << u"부산광역시 해운대구 좌동 1417 중2동"_s << 35.1796 << 129.0756 << u"좌동"_s;
        QTest::newRow("word at the end, digits in it")
            << u"서울특별시 노원구 중계2동"_s << 37.5665 << 126.978 << u"중계2동"_s;
        QTest::newRow("word followed by a comma")
            << u"대전광역시 유성구 궁동, 99"_s << 36.3504 << 127.3845 << u"궁동"_s;
        // "1동관" is not a whole word ending in 동, so the label falls back to the city.
        QTest::newRow("word inside a longer word is no word")
            << u"인천광역시 동구 송림로 1동관"_s << 37.4563 << 126.7052 << u"인천"_s;
    }
    void addresses() {
        QFETCH(QString, address);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, label);
        const Coords coords = coordsFromAddress(address);
        // QCOMPARE on doubles is a fuzzy comparison, so the literals need not match bit for bit.
        QCOMPARE(coords.lat, lat);
        QCOMPARE(coords.lon, lon);
        QCOMPARE(coords.label, label);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestPlaceLookup)
#include "tst_place_lookup.moc"
