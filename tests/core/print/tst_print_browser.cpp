// The attendance, homework and student sheets printed by a real browser to PDF and read back, one browser
// start per sheet.
#include "print_browser.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

// One BrowserPrint serves every row, so its work folder and run counter carry across rows, and
// each run still gets a fresh profile folder.
class TestPrintBrowser : public QObject {
    Q_OBJECT

    test::BrowserPrint m_browser;

private Q_SLOTS:
    // Without chromium, findTools skips the whole test case here; without the PDF tools, it fails
    // it.
    void initTestCase() { m_browser.findTools(); }

    // The builder name picks both the fixture JSON and the page builder. The month sheet passes an
    // empty paper and 0 pages, so its paper size and page count are not checked.
    void printsEverySheet_data() {
        test::BrowserPrint::addColumns();
        // The script text must turn up among the texts read from the PDF, so the sheets have to
        // print it as visible text.
        const QString hostile = u"<script>x</script>"_s;
        QTest::newRow("month") << u"monthPrintHtml"_s << QString() << 0 << u"2026년 3월 출결"_s
                               << QStringList{u"2026년 3월 출결"_s, u"이서연 지질3"_s, hostile + u" 체"_s,
                                              u"이 달 합계"_s,      u"전학간학생"_s,   u"질병 지각"_s,
                                              u"3교시에 옴"_s,      u"\"'&"_s};
        QTest::newRow("grid") << u"homeworkGridPrintHtml"_s << u"landscape"_s << 1 << u"3학년 1반 숙제 기록표"_s
                              << QStringList{u"숙제 기록표"_s, hostile,  u"<b>독서록</b> & 일기"_s,
                                             u"✕"_s,           u"2/3"_s, u"낸 수"_s};
        QTest::newRow("check")
            << u"homeworkPrintHtml"_s << u"portrait"_s << 1 << u"3학년 1반 독서록 <1권> & 일기"_s
            << QStringList{u"독서록 <1권> & 일기"_s, u"대상 6명"_s, u"안 냄2명"_s, hostile, u"\"'&"_s, u"최유나"_s};
        QTest::newRow("student") << u"studentPrintHtml"_s << u"portrait"_s << 1 << hostile + u" 기록"_s
                                 << QStringList{hostile,
                                                u"좋은 일"_s,
                                                u"살펴볼 일"_s,
                                                u"1/2"_s,
                                                u"지각·조퇴"_s,
                                                u"\"'& 말다툼"_s,
                                                u"함께: 이서연, 김민준"_s,
                                                u"상담하며 적기"_s,
                                                u"칠판 지우기"_s};
    }
    // Runs once per data row, through the shared BrowserPrint.
    void printsEverySheet() { m_browser.printsTheSheet(); }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestPrintBrowser)
#include "tst_print_browser.moc"
