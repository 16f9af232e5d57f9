#pragma once

// Sheets printed by a real browser to PDF, then read back: the paper the page asks for, the number of pages
// and the names and figures on them. One browser start per sheet, with a fresh profile each time.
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

namespace veltro::test {

class BrowserPrint final {
public:
    static constexpr int kProcessTimeoutMs = 150'000;

    struct PdfInfo {
        int pages = 0;
        double width = 0;
        double height = 0;
        QString title;
    };

    // Finds the browser and the PDF tools; skips the test without a browser, fails it without the tools.
    void findTools() {
        using namespace Qt::StringLiterals;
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

    // The columns of a table of sheets: the builder, the paper ("portrait", "landscape" or "" for the
    // printer's default), the pages (0: not fixed), the document's title and texts on its pages.
    static void addColumns() {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
    }

    // Prints the current row's sheet and checks the PDF.
    void printsTheSheet() {
        using namespace Qt::StringLiterals;
        QFETCH(QString, builder);
        QFETCH(QString, paper);
        QFETCH(int, pages);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        const Result<QString> page = print_args::buildPage(builder, printFixture(builder));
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

private:
    static QString run(const QString& program, const QStringList& arguments, bool* ok) {
        QProcess process;
        process.start(program, arguments);
        *ok = process.waitForFinished(kProcessTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
              process.exitCode() == 0;
        if (!*ok)
            qWarning().noquote() << program << "failed:" << process.readAllStandardError().right(2000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static QString withoutSpace(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); }

    // Prints the page to PDF the way a teacher's browser would, with a fresh profile each time.
    bool printToPdf(const QString& html, const QString& name, QString* pdf) {
        using namespace Qt::StringLiterals;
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

    static PdfInfo pdfInfo(const QString& pdf) {
        using namespace Qt::StringLiterals;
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

    static QString pdfText(const QString& pdf, int page = 0) {
        using namespace Qt::StringLiterals;
        QStringList args;
        if (page > 0)
            args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
        bool ok = false;
        return run(u"pdftotext"_s, args << pdf << u"-"_s, &ok);
    }

    QString m_chromium;
    QTemporaryDir m_work;
    int m_runs = 0;
};

} // namespace veltro::test
