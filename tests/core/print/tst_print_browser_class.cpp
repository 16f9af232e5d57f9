// The class sheets (class list, seating charts, groups, roles) printed by a real browser to PDF and read back,
// one browser start per sheet.
#include "print_browser.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

// One BrowserPrint is shared by all rows, and initTestCase looks up the tools once before any
// sheet is printed.
class TestPrintBrowserClass : public QObject {
    Q_OBJECT

    test::BrowserPrint m_browser;

private Q_SLOTS:
    void initTestCase() { m_browser.findTools(); }

    // Each row names a builder with a fixture, the expected paper, the page count, the title and
    // texts that must appear.
    void printsEverySheet_data() {
        test::BrowserPrint::addColumns();
        const QString hostile = u"<script>x</script>"_s;
        QTest::newRow("roster") << u"rosterPrintHtml"_s << u"portrait"_s << 1 << u"3학년 1반 명단"_s
                                << QStringList{u"학급 명단"_s, u"모두 5명"_s, hostile, u"\"'&"_s, u"이서연여"_s};
        // A page count above 1 also makes printsTheSheet require 3/6(금) on page 2 and not on page
        // 1.
        QTest::newRow("seats") << u"seatSheetsPrintHtml"_s << u"landscape"_s << 2 << u"3학년 1반 자리표"_s
                               << QStringList{u"칠 판"_s, hostile, u"2줄 · 한 줄 4자리 · 5명"_s, u"\"'&"_s};
        QTest::newRow("groups") << u"groupSheetsPrintHtml"_s << u"portrait"_s << 2 << u"3학년 1반 모둠"_s
                                << QStringList{u"5모둠 · 모두 7명"_s, hostile, u"오늘 빠진 사람: \"'&"_s,
                                               u"2모둠 · 모두 4명"_s};
        QTest::newRow("roles") << u"rolesPrintHtml"_s << u"portrait"_s << 1 << u"3학년 1반 1인 1역"_s
                               << QStringList{u"3가지 · 모두 6자리"_s, hostile, u"쉬는 시간마다"_s, u"\"'&"_s,
                                              u"우유 나르기"_s};
    }
    // Runs once per data row, through the shared BrowserPrint.
    void printsEverySheet() { m_browser.printsTheSheet(); }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestPrintBrowserClass)
#include "tst_print_browser_class.moc"
