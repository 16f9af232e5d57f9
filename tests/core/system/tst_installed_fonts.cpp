/*
 * Tests font discovery and the catalog built on it. scanFontFolders reads the font files in a list
 * of folders and merges faces into one InstalledFont per family. InstalledFontCatalog runs the
 * scan and a width probe in the background and hands out futures. Fonts are written into temporary
 * folders with the test helpers, and FakeEngine supplies fixed widths per family so the probe's
 * verdicts can be predicted. One case uses the real text engine with a bundled font registered in
 * QFontDatabase.
 */
#include "core/system/installed_fonts.h"

#include "platform/font_folders.h"

#include "font_files.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

using test::NameRecord;
using test::nameTable;
using test::os2Table;

// Bit 24 of the first OS/2 mask, which alone turns hasHangul on in the face tests.
constexpr quint32 kHangulRangeBit = 1u << 24;
// Language id of the Korean name records.
constexpr quint16 kKorean = 1042;

// A single-face font with the given name records and an OS/2 table whose Hangul bit follows
// hangul.
QByteArray fontFile(const QList<NameRecord>& names, bool hangul) {
    return test::face({{"name", nameTable(names)}, {"OS/2", os2Table(1, 96, hangul ? kHangulRangeBit : 0, 0)}});
}

bool put(const QString& path, const QByteArray& bytes) {
    // Creates any missing folders on the way, such as sub/ below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Fails if the file cannot be opened or not every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString builtInFont(const QString& name) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR) + u"/../resources/fonts/"_s + name;
}

QByteArray builtInFontBytes(const QString& name) {
    QFile file(builtInFont(name));
    // An empty array when the bundled font cannot be opened; callers check for that.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Spins the event loop up to 60 s for the future to finish; a timeout aborts the whole run with
// qFatal, and result() rethrows a stored exception.
template <class T> T waitFor(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60'000))
        qFatal("the font work did not finish");
    return future.result();
}

// A text engine stand-in: each family draws the Korean and the Latin sample at a set width; a
// family it does not know draws both like the fallback.
struct FakeEngine {
    QHash<QString, std::pair<qreal, qreal>> widths;
    // A shared counter, so every copy of the returned callable adds to the one count the test
    // reads.
    std::shared_ptr<int> calls = std::make_shared<int>(0);

    TextWidth width() const {
        // Captures a copy of widths when width() is called, so later inserts do not reach a
        // callable already handed out.
        return [widths = widths, calls = calls](const QString& family, const QString& text) {
            ++*calls;
            // A family it does not know gets the fallback pair 100 and 50.
            const auto [korean, latin] = widths.value(family, {100.0, 50.0});
            // Only the Korean probe text gets the Korean width; any other text gets the Latin one.
            return text == kFontProbeKorean ? korean : latin;
        };
    }
};

} // namespace

class TestInstalledFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesTheWindowsFontFolders() {
        QCOMPARE(platform::windowsFontFolders(u"D:\\WIN"_s, u"C:\\Users\\t\\AppData\\Local"_s),
                 (QStringList{u"D:\\WIN\\Fonts"_s, u"C:\\Users\\t\\AppData\\Local\\Microsoft\\Windows\\Fonts"_s}));
        // With neither folder value given, only the default system folder is listed.
        QCOMPARE(platform::windowsFontFolders(std::nullopt, std::nullopt), QStringList{u"C:\\Windows\\Fonts"_s});
    }

    void mergesFacesOfOneFamily() {
        QTemporaryDir dir;
        const QString first = dir.filePath(u"a"_s);
        const QString second = dir.filePath(u"b"_s);
        const QByteArray gaegu = builtInFontBytes(u"Gaegu-Regular.ttf"_s);
        QVERIFY(!gaegu.isEmpty());
        // Real font files, a name in capitals, damaged files, a file of another kind, a subfolder.
        QVERIFY(put(first + u"/Gaegu-Regular.ttf"_s, gaegu));
        // An upper-case extension is still read as a font file.
        QVERIFY(put(first + u"/GAEGU-BOLD.TTF"_s, builtInFontBytes(u"Gaegu-Bold.ttf"_s)));
        // The first 300 bytes of a real font: a damaged file that yields no face.
        QVERIFY(put(first + u"/cut.otf"_s, gaegu.left(300)));
        // Noise under a collection extension.
        QVERIFY(put(first + u"/noise.ttc"_s, QByteArray(5000, '\x7f')));
        // A valid font under .txt; "Text File" is absent from the expected list, so the extension
        // decides what is read.
        QVERIFY(put(first + u"/notes.txt"_s, fontFile({{.text = u"Text File"_s}}, true)));
        // Jua is absent from the expected list, so files in a subfolder are not read.
        QVERIFY(put(first + u"/sub/Jua-Regular.ttf"_s, builtInFontBytes(u"Jua-Regular.ttf"_s)));
        // One family over three files: Hangul and the Korean name come from the second, and stay.
        QVERIFY(put(second + u"/1.ttf"_s, fontFile({{.text = u"Plain Sans"_s}}, false)));
        QVERIFY(put(second + u"/2.otc"_s,
                    test::collection({{{"name", nameTable({{.text = u"Plain Sans"_s},
                                                           {.language = kKorean, .text = u"한글체"_s},
                                                           {.nameId = 4, .text = u"Plain Sans Bold"_s}})},
                                       {"OS/2", os2Table(1, 96, kHangulRangeBit, 0)}}})));
        // The lower-case family merges into Plain Sans; its Korean name joins the other names
        // while the first Korean name stays the display name, and Hangul stays on though this file
        // has none.
        QVERIFY(put(second + u"/3.ttf"_s, fontFile({{.text = u"plain sans"_s},
                                                    {.language = kKorean, .text = u"다른체"_s},
                                                    {.nameId = 4, .text = u"Plain Sans Bold"_s}},
                                                   false)));
        QVERIFY(put(second + u"/4.ttf"_s, fontFile({{.text = u"Zeta"_s}}, true)));
        QVERIFY(put(second + u"/5.ttf"_s, fontFile({{.text = u"Latin Only"_s}}, false)));

        // A folder that does not exist, between the two, is passed over.
        const QList<InstalledFont> fonts = scanFontFolders({first, dir.filePath(u"missing"_s), second});
        // The expected order puts Hangul families first, each group by display name, so 한글체 sorts
        // after the Latin names.
        const QList<InstalledFont> expected{
            {.family = u"Gaegu"_s,
             .displayName = u"Gaegu"_s,
             .hangul = true,
             .otherNames = {u"Gaegu Bold"_s, u"Gaegu Regular"_s}},
            {.family = u"Zeta"_s, .displayName = u"Zeta"_s, .hangul = true, .otherNames = {}},
            {.family = u"Plain Sans"_s,
             .displayName = u"한글체"_s,
             .hangul = true,
             .otherNames = {u"한글체"_s, u"Plain Sans Bold"_s, u"다른체"_s}},
            {.family = u"Latin Only"_s, .displayName = u"Latin Only"_s, .hangul = false, .otherNames = {}},
        };
        QCOMPARE(fonts.size(), expected.size());
        for (qsizetype i = 0; i < fonts.size(); ++i) {
            QCOMPARE(fonts[i].family, expected[i].family);
            QCOMPARE(fonts[i].displayName, expected[i].displayName);
            QCOMPARE(fonts[i].hangul, expected[i].hangul);
            QCOMPARE(fonts[i].otherNames, expected[i].otherNames);
        }
    }

    void listsTheNamesTheEngineDraws() {
        QTemporaryDir dir;
        QVERIFY(put(dir.filePath(u"a.ttf"_s),
                    fontFile({{.text = u"Alpha"_s}, {.language = kKorean, .text = u"알파"_s}}, true)));
        QVERIFY(put(dir.filePath(u"b.ttf"_s), fontFile({{.text = u"Beta"_s}}, true)));
        QVERIFY(put(dir.filePath(u"c.ttf"_s), fontFile({{.text = u"Gamma"_s}}, false)));
        QVERIFY(put(dir.filePath(u"d.ttf"_s), fontFile({{.text = u"Delta"_s}}, true)));
        FakeEngine engine;
        engine.widths.insert(u"알파"_s, {120.0, 50.0});  // known only by its Korean name
        engine.widths.insert(u"Beta"_s, {100.0, 50.02}); // Korean like the fallback, Latin not
        engine.widths.insert(u"Gamma"_s, {130.0, 60.0}); // draws, but declares no Hangul
        // The Korean width differs from the fallback by only 0.005, which the expected result
        // treats as not drawn.
        engine.widths.insert(u"Delta"_s, {100.005, 50.0});
        int scans = 0;
        InstalledFontCatalog catalog(
            [&, path = dir.path()] {
                ++scans;
                return QStringList{path};
            },
            engine.width());

        const QList<UsableFont> usable = waitFor(catalog.usableFonts());
        // Alpha and Beta pass; Gamma declares no Hangul, and Delta is within tolerance of the
        // fallback.
        QCOMPARE(usable.size(), 2);
        // In the list's order: by display name, so the Korean-named Alpha comes last.
        QCOMPARE(usable[0].font.family, u"Beta"_s);
        QCOMPARE(usable[0].family, u"Beta"_s);
        QCOMPARE(usable[1].font.family, u"Alpha"_s);
        QCOMPARE(usable[1].font.displayName, u"알파"_s);
        // family is the name the engine actually drew with, here the Korean one.
        QCOMPARE(usable[1].family, u"알파"_s);

        // Once per run: the same lists, without scanning or measuring again.
        const int measured = *engine.calls;
        QCOMPARE(waitFor(catalog.usableFonts()), usable);
        QCOMPARE(waitFor(catalog.installedFonts()).size(), 4);
        QCOMPARE(*engine.calls, measured);
        QCOMPARE(scans, 1);
    }

    void measuresLongListsInBatches() {
        QTemporaryDir dir;
        FakeEngine engine;
        // Forty families "Font 00" to "Font 39"; every third one (0, 3, …, 39) draws differently
        // from the fallback, giving 14 usable.
        for (int i = 0; i < 40; ++i) {
            const QString family = u"Font %1"_s.arg(i, 2, 10, QChar(u'0'));
            QVERIFY(put(dir.filePath(family + u".ttf"_s), fontFile({{.text = family}}, true)));
            if (i % 3 == 0)
                engine.widths.insert(family, {90.0, 40.0});
        }
        InstalledFontCatalog catalog([path = dir.path()] { return QStringList{path}; }, engine.width());
        const QFuture<QList<UsableFont>> future = catalog.usableFonts();
        const QList<UsableFont> usable = waitFor(future);
        // Measuring in batches must keep every usable font and their order, so the first and last
        // of the 14 come through.
        QCOMPARE(usable.size(), 14);
        QCOMPARE(usable.first().family, u"Font 00"_s);
        QCOMPARE(usable.last().family, u"Font 39"_s);
    }

    void aFailedScanReachesEveryCaller() {
        // The folder lister throws, so the scan itself fails.
        InstalledFontCatalog catalog([]() -> QStringList { throw std::runtime_error("cannot list"); },
                                     FakeEngine().width());
        const QFuture<QList<InstalledFont>> installed = catalog.installedFonts();
        const QFuture<QList<UsableFont>> usable = catalog.usableFonts();
        QVERIFY(QTest::qWaitFor([&] { return installed.isFinished() && usable.isFinished(); }, 60'000));
        // Both futures carry the exception, and a later request fails as well.
        QVERIFY_THROWS_EXCEPTION(std::exception, installed.result());
        QVERIFY_THROWS_EXCEPTION(std::exception, usable.result());
        QVERIFY_THROWS_EXCEPTION(std::exception, catalog.usableFonts().result());
    }

    void measuresWithTheRealTextEngine() {
        QTemporaryDir dir;
        // Copied into a temporary folder so the scan sees exactly one font file.
        QVERIFY(QFile::copy(builtInFont(u"Jua-Regular.ttf"_s), dir.filePath(u"Jua-Regular.ttf"_s)));
        QVERIFY(QFontDatabase::addApplicationFont(dir.filePath(u"Jua-Regular.ttf"_s)) >= 0);
        const QString missing = kFontProbeMissingFamily.toString();
        // Jua must draw the Korean probe measurably wider or narrower than a family that does not
        // exist.
        QVERIFY(std::abs(textWidthInFamily(u"Jua"_s, kFontProbeKorean.toString()) -
                         textWidthInFamily(missing, kFontProbeKorean.toString())) > kFontProbeTolerance);
        // Two missing families draw the Latin probe at the same width, which is what makes the
        // fallback a baseline.
        QCOMPARE(textWidthInFamily(u"__another_missing_family__"_s, kFontProbeLatin.toString()),
                 textWidthInFamily(missing, kFontProbeLatin.toString()));

        // The real measuring function, taken by pointer as the width callback.
        InstalledFontCatalog catalog([path = dir.path()] { return QStringList{path}; }, &textWidthInFamily);
        const QList<UsableFont> usable = waitFor(catalog.usableFonts());
        QCOMPARE(usable.size(), 1);
        QCOMPARE(usable.first().family, u"Jua"_s);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestInstalledFonts)
#include "tst_installed_fonts.moc"
