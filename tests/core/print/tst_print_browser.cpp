#include "core/model/json.h"
#include "print_fixtures.h"
#include "print_sheet_args.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

// Every sheet printed by a real browser to PDF, then read back: the paper the page asks for, the
// number of pages and the names and figures on them. One browser start per sheet.

namespace veltro {
namespace {

constexpr int kProcessTimeoutMs = 150'000;

struct PdfInfo {
    int pages = 0;
    double width = 0;
    double height = 0;
    QString title;
};

QString run(const QString& program, const QStringList& arguments, bool* ok) {
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForFinished(kProcessTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    if (!*ok)
        qWarning().noquote() << program << "failed:" << process.readAllStandardError().right(2000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString withoutSpace(QString text) {
    return text.remove(QRegularExpression(u"\\s+"_s));
}

} // namespace

class TestPrintBrowser : public QObject {
    Q_OBJECT

    QString m_chromium;
    QTemporaryDir m_work;
    int m_runs = 0;

    // Prints the page to PDF the way a teacher's browser would, with a fresh profile each time.
    bool printToPdf(const QString& html, const QString& name, QString* pdf) {
        const QString page = m_work.filePath(name + u".html"_s);
        QFile file(page);
        if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0)
            return false;
        file.close();
        *pdf = m_work.filePath(name + u".pdf"_s);
        const QString profile = m_work.filePath(u"profile-"_s + QString::number(++m_runs));
        bool ok = false;
        run(m_chromium,
            {u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s, u"--no-first-run"_s,
             u"--disable-background-networking"_s, u"--disable-component-update"_s, u"--disable-sync"_s,
             u"--user-data-dir="_s + profile,
             // The page asks for the print dialog on load; headless printing must not wait for one.
             u"--disable-print-preview"_s, u"--no-pdf-header-footer"_s, u"--print-to-pdf="_s + *pdf,
             QUrl::fromLocalFile(page).toString()},
            &ok);
        return ok && QFile::exists(*pdf);
    }

    PdfInfo pdfInfo(const QString& pdf) {
        bool ok = false;
        const QString out = run(u"pdfinfo"_s, {pdf}, &ok);
        PdfInfo info;
        const auto pages = QRegularExpression(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption).match(out);
        info.pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
        const auto size =
            QRegularExpression(u"^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s, QRegularExpression::MultilineOption)
                .match(out);
        if (size.hasMatch()) {
            info.width = size.captured(1).toDouble();
            info.height = size.captured(2).toDouble();
        }
        const auto title = QRegularExpression(u"^Title:\\s+(.*)$"_s, QRegularExpression::MultilineOption).match(out);
        info.title = title.hasMatch() ? title.captured(1).trimmed() : QString();
        return info;
    }

    QString pdfText(const QString& pdf, int page = 0) {
        QStringList args;
        if (page > 0)
            args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
        bool ok = false;
        return run(u"pdftotext"_s, args << pdf << u"-"_s, &ok);
    }

private Q_SLOTS:
    void initTestCase() {
        for (const QString& name : {u"chromium"_s, u"chromium-browser"_s}) {
            m_chromium = QStandardPaths::findExecutable(name);
            if (!m_chromium.isEmpty())
                break;
        }
        if (m_chromium.isEmpty())
            QSKIP("chromium is not installed (scripts/setup.sh installs it)");
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() &&
                     !QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty(),
                 "poppler-utils is missing (scripts/setup.sh installs it)");
        QVERIFY(m_work.isValid());
    }

    void printsEverySheet_data() {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QString>("paper"); // "portrait", "landscape" or "" for the printer's default
        QTest::addColumn<int>("pages");     // 0: not fixed
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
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
        QTest::newRow("roster") << u"rosterPrintHtml"_s << u"portrait"_s << 1 << u"3학년 1반 명단"_s
                                << QStringList{u"학급 명단"_s, u"모두 5명"_s, hostile, u"\"'&"_s, u"이서연여"_s};
        QTest::newRow("seats") << u"seatSheetsPrintHtml"_s << u"landscape"_s << 2 << u"3학년 1반 자리표"_s
                               << QStringList{u"칠 판"_s, hostile, u"2줄 · 한 줄 4자리 · 5명"_s, u"\"'&"_s};
        QTest::newRow("groups") << u"groupSheetsPrintHtml"_s << u"portrait"_s << 2 << u"3학년 1반 모둠"_s
                                << QStringList{u"5모둠 · 모두 7명"_s, hostile, u"오늘 빠진 사람: \"'&"_s,
                                               u"2모둠 · 모두 4명"_s};
        QTest::newRow("roles") << u"rolesPrintHtml"_s << u"portrait"_s << 1 << u"3학년 1반 1인 1역"_s
                               << QStringList{u"3가지 · 모두 6자리"_s, hostile, u"쉬는 시간마다"_s, u"\"'&"_s,
                                              u"우유 나르기"_s};
    }
    void printsEverySheet() {
        QFETCH(QString, builder);
        QFETCH(QString, paper);
        QFETCH(int, pages);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        const Result<QString> page = print_args::buildPage(builder, test::printFixture(builder));
        QVERIFY2(page.ok(), qPrintable(page.error()));
        QString pdf;
        QVERIFY2(printToPdf(page.value(), builder, &pdf), "the browser printed no PDF");

        const PdfInfo info = pdfInfo(pdf);
        QVERIFY(info.pages >= 1);
        if (pages > 0)
            QCOMPARE(info.pages, pages);
        // A4 is 595 × 842 points.
        if (paper == u"portrait"_s) {
            QCOMPARE(qRound(info.width), 595);
            QCOMPARE(qRound(info.height), 842);
        } else if (paper == u"landscape"_s) {
            QCOMPARE(qRound(info.width), 842);
            QCOMPARE(qRound(info.height), 595);
        }
        QCOMPARE(info.title, title);

        const QString text = withoutSpace(pdfText(pdf));
        for (const QString& expected : texts)
            QVERIFY2(text.contains(withoutSpace(expected)), qPrintable(expected));
        if (pages > 1) {
            // Each sheet of several starts on its own page.
            QVERIFY(withoutSpace(pdfText(pdf, 2)).contains(u"3/6(금)"_s));
            QVERIFY(!withoutSpace(pdfText(pdf, 1)).contains(u"3/6(금)"_s));
        }

        // A picture of the first page for a person to look at.
        const QString shots = QStringLiteral(VELTRO_SCREENSHOT_DIR) + u"/print"_s;
        QDir().mkpath(shots);
        bool ok = false;
        run(u"pdftoppm"_s,
            {u"-png"_s, u"-r"_s, u"60"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, pdf,
             shots + u'/' + builder},
            &ok);
        QVERIFY(ok);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestPrintBrowser)
#include "tst_print_browser.moc"
