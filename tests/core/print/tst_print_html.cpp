/*
 * Tests the HTML printing helpers: escaping text, filtering CSS class names, turning a sheet title
 * into a file name, and printHtml, which writes a page into a print folder and hands its path to a
 * page launcher. Each file test creates a TempAppFolder and a RecordingPageLauncher before
 * printing; the launcher's `opened` list records every path printHtml asked it to open, and its
 * `succeeds` flag makes opening fail. A real or FakeClock argument fixes the time used in fallback
 * names, and an optional FailingDisk last argument forces write errors.
 */
#include "core/print/print_html.h"
#include "core/print/print_page.h"
#include "core/store/app_paths.h"
#include "core/store/atomic_file.h"
#include "support/fake_clock.h"
#include "support/recording_page_launcher.h"
#include "support/temp_app_folder.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace veltro {
class TestPrintHtml : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows cover the five markup characters, an entity that is escaped a second time (so "&lt;"
    // becomes "&amp;lt;" and is not left as is), non-ASCII text passed through unchanged, and a
    // null string giving an empty result.
    void escapesEveryMarkupCharacter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tag") << u"<script>alert(1)</script>"_s << u"&lt;script&gt;alert(1)&lt;/script&gt;"_s;
        QTest::newRow("quotes and ampersand") << u"\"'&"_s << u"&quot;&#39;&amp;"_s;
        QTest::newRow("entity escaped again") << u"&lt;"_s << u"&amp;lt;"_s;
        QTest::newRow("Hangul untouched") << u"김민준 3/5"_s << u"김민준 3/5"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void escapesEveryMarkupCharacter() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(escapeHtml(text), expected);
    }

    // As these rows show, a name is kept only if it is a single run of ASCII letters, digits,
    // dashes and underscores led by a letter; a quote, a space, a leading digit, Hangul or an
    // empty name each yield the fallback argument unchanged.
    void keepsOnlyPlainClassNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("known") << u"madeUp"_s << u"madeUp"_s;
        QTest::newRow("dash and digits") << u"care-2_x"_s << u"care-2_x"_s;
        QTest::newRow("breaks out of the attribute") << u"x\" onclick=\"y"_s << u"fallback"_s;
        QTest::newRow("two classes") << u"a b"_s << u"fallback"_s;
        QTest::newRow("starts with a digit") << u"1a"_s << u"fallback"_s;
        QTest::newRow("Hangul") << u"안냄"_s << u"fallback"_s;
        QTest::newRow("empty") << QString() << u"fallback"_s;
    }
    void keepsOnlyPlainClassNames() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(safeCssClass(name, u"fallback"_s), expected);
    }

    // Kept characters are letters (Hangul and Latin in these rows), digits, spaces, dashes and
    // underscores; every other character becomes one underscore, so "../../" gives six. The result
    // is trimmed, a blank title falls back to "인쇄", and the length is cut to 60.
    void buildsFileTitlesFromAWhitelist_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"3학년 1반 명단"_s << u"3학년 1반 명단"_s;
        QTest::newRow("slash colon question") << u"a/b:c?d"_s << u"a_b_c_d"_s;
        QTest::newRow("path climbing") << u"../../etc/passwd"_s << u"______etc_passwd"_s;
        QTest::newRow("shell characters") << u"x & del *.* | y"_s << u"x _ del ___ _ y"_s;
        QTest::newRow("dots and quotes") << u"자리표 3/20(금) \"1\""_s << u"자리표 3_20_금_ _1_"_s;
        QTest::newRow("dash and underscore kept") << u"모둠-1_a"_s << u"모둠-1_a"_s;
        QTest::newRow("trimmed") << u"  명단  "_s << u"명단"_s;
        QTest::newRow("nothing left") << u"   "_s << u"인쇄"_s;
        // 100 syllables in, 60 out: the cap counts QString characters, not UTF-8 bytes, since each
        // syllable here takes three bytes in UTF-8.
        QTest::newRow("capped") << QString(100, u'가') << QString(60, u'가');
    }
    void buildsFileTitlesFromAWhitelist() {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(pageFileTitle(title), expected);
    }

    void writesThePageIntoAPrivateFolderAndOpensIt() {
        test::TempAppFolder folder;
        test::RecordingPageLauncher launcher;
        // The colon and the question mark in this title each turn into an underscore in the file
        // name checked below.
        const Result<QString> printed =
            printHtml(u"<!doctype html><p>가나</p>"_s, u"3학년 1반: 명단?"_s, Clock::system());
        QVERIFY2(printed.ok(), qPrintable(printed.error()));
        const QFileInfo file(printed.value());
        QCOMPARE(file.fileName(), u"3학년 1반_ 명단_.html"_s);
        // The page sits one folder below AppPaths::tempDir(): the parent of the page's folder is
        // compared with the temp dir, so the print folder is a subfolder of it.
        QCOMPARE(QFileInfo(file.absolutePath()).absolutePath(), QFileInfo(AppPaths::tempDir()).absoluteFilePath());
        QCOMPARE(test::readFile(printed.value()), u"<!doctype html><p>가나</p>"_s.toUtf8()); // no byte-order mark
        // Every group and other bit is listed, so the check below fails if the print folder grants
        // anyone but the owner any access at all.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(!(QFile::permissions(file.absolutePath()) & others));
        // Opening happens exactly once per print, with the very path that was returned.
        QCOMPARE(launcher.opened, QStringList{printed.value()});
    }

    // Two pupils' records printed within one second carry the same time-stamped title; each page still
    // gets a file of its own, so each browser tab shows its own pupil. A sheet printed again does too.
    void everyPrintedPageGetsAFileOfItsOwn() {
        test::TempAppFolder folder;
        test::RecordingPageLauncher launcher;
        // The title is built once and passed to all three calls, so they collide on one name; the
        // clock then moves 500 ms, from 10:15:00.250 to 10:15:00.750, still inside the same
        // second.
        test::FakeClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 15, 0, 250)));
        const QString title = u"기록-"_s + clock.now().toString(u"yyyyMMdd-HHmmss"_s);
        // The first text is longer than the second, so a second page written into the first's file
        // without truncation would fail the content checks below.
        const Result<QString> first = printHtml(u"김민준의 기록, 조금 더 긴 쪽"_s, title, clock);
        clock.set(clock.now().addMSecs(500));
        const Result<QString> second = printHtml(u"이서연의 기록"_s, title, clock);
        const Result<QString> third = printHtml(u"이서연의 기록, 다시"_s, title, clock);
        QVERIFY(first.ok() && second.ok() && third.ok());
        QCOMPARE(QFileInfo(first.value()).fileName(), u"기록-20250312-101500.html"_s);
        // Each collision adds "-2", "-3" and so on before the extension, counted from the bare
        // name, and each file keeps its own page's content.
        QCOMPARE(QFileInfo(second.value()).fileName(), u"기록-20250312-101500-2.html"_s);
        QCOMPARE(QFileInfo(third.value()).fileName(), u"기록-20250312-101500-3.html"_s);
        QCOMPARE(test::readFile(first.value()), u"김민준의 기록, 조금 더 긴 쪽"_s.toUtf8());
        QCOMPARE(test::readFile(second.value()), u"이서연의 기록"_s.toUtf8());
        QCOMPARE(test::readFile(third.value()), u"이서연의 기록, 다시"_s.toUtf8());
        QCOMPARE(launcher.opened, (QStringList{first.value(), second.value(), third.value()}));
    }

    // Something else standing under the sheet's name (a folder here) is left alone: the page takes the
    // next name. A name the disk refuses falls back to one of the time.
    void aNameInUseOrRefusedGivesAnotherOne() {
        test::TempAppFolder folder;
        test::RecordingPageLauncher launcher;
        // printFolder() gives the folder printHtml writes into, so a directory can be planted
        // there under the exact name the next page would take.
        const Result<QString> dir = printFolder();
        QVERIFY(dir.ok());
        QVERIFY(QDir(dir.value()).mkdir(u"명단.html"_s));
        test::FakeClock clock(QDateTime(QDate(2026, 3, 20), QTime(9, 5, 7, 42)));
        const Result<QString> beside = printHtml(u"page"_s, u"명단"_s, clock);
        QVERIFY2(beside.ok(), qPrintable(beside.error()));
        QCOMPARE(QFileInfo(beside.value()).fileName(), u"명단-2.html"_s);
        // The blocking directory is still a directory afterwards: printHtml takes a new name and
        // does not remove or replace what is already there.
        QVERIFY(QFileInfo(QDir(dir.value()).filePath(u"명단.html"_s)).isDir());

        // A FailingDisk keyed on ".html" with ENAMETOOLONG; with it the sheet's own name is
        // refused, which is all this part needs.
        const test::FailingDisk refusesOnce(u".html"_s, 0, ENAMETOOLONG, 1);
        const Result<QString> printed = printHtml(u"page"_s, u"자리표"_s, clock, refusesOnce);
        QVERIFY2(printed.ok(), qPrintable(printed.error()));
        // The fallback name is "인쇄-" plus the clock time as yyyyMMdd-HHmmss-zzz: 09:05:07.042 on
        // 2026-03-20 gives 20260320-090507-042, and the title "자리표" is dropped entirely.
        QCOMPARE(QFileInfo(printed.value()).fileName(), u"인쇄-20260320-090507-042.html"_s);
        QCOMPARE(test::readFile(printed.value()), QByteArray("page"));
        // The launcher sees both pages in print order, the renamed one first and the fallback one
        // second.
        QCOMPARE(launcher.opened, (QStringList{beside.value(), printed.value()}));
    }

    void aPageThatCannotBeWrittenIsReportedInKorean() {
        test::TempAppFolder folder;
        test::RecordingPageLauncher launcher;
        // With ENOSPC the write fails outright; printHtml returns an error in Korean and hands
        // nothing to the launcher.
        const test::FailingDisk full(u".html"_s, 0, ENOSPC);
        const Result<QString> printed = printHtml(u"page"_s, u"명단"_s, Clock::system(), full);
        QVERIFY(!printed.ok());
        QVERIFY(printed.error().contains(u"쓰지 못했습니다"_s));
        QVERIFY(launcher.opened.isEmpty());
    }

    void aBrowserThatDoesNotOpenIsReportedWithThePath() {
        test::TempAppFolder folder;
        test::RecordingPageLauncher launcher;
        // Opening is made to fail after the page is written: the error names the browser and the
        // file, and the written file is left in place.
        launcher.succeeds = false;
        const Result<QString> printed = printHtml(u"page"_s, u"명단"_s, Clock::system());
        QVERIFY(!printed.ok());
        QVERIFY(printed.error().contains(u"브라우저"_s));
        QVERIFY(printed.error().contains(u"명단.html"_s));
        QVERIFY(QFileInfo::exists(launcher.opened.value(0)));
    }

    void refusesAFolderSomeoneSwappedForALink() {
        test::TempAppFolder folder;
        test::RecordingPageLauncher launcher;
        const Result<QString> dir = printFolder();
        QVERIFY(dir.ok());
        // The real print folder is removed and a symbolic link to another folder is put in its
        // place; printHtml must fail with a temp-folder error, write nothing through the link and
        // open nothing.
        QVERIFY(QDir(dir.value()).removeRecursively());
        const QString elsewhere = QDir(folder.path()).filePath(u"elsewhere"_s);
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, dir.value()));
        const Result<QString> printed = printHtml(u"page"_s, u"명단"_s, Clock::system());
        QVERIFY(!printed.ok());
        QVERIFY(printed.error().contains(u"임시 폴더"_s));
        QVERIFY(QDir(elsewhere).isEmpty());
        QVERIFY(launcher.opened.isEmpty());
    }
};

} // namespace veltro

// QTEST_GUILESS_MAIN runs the slots without a GUI application; the .moc include supplies the
// Q_OBJECT code for a class declared inside a .cpp file.
QTEST_GUILESS_MAIN(veltro::TestPrintHtml)
#include "tst_print_html.moc"
