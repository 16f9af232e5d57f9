/*
 * Tests how favourite targets are taken from pasted text, how file addresses and Windows paths
 * convert into each other, how pasted pictures are checked, saved and shrunk to data addresses,
 * and how targets are opened. Each group calls one free function with table-driven rows and
 * compares the result, or the returned error text, with the expected value. Opening is checked by
 * routing the https and file schemes of QDesktopServices to a recorder, so the test can read which
 * URLs would have opened without launching anything.
 */
#include "core/data/favorite_import.h"
#include "core/data/open_on_computer.h"
#include "core/data/windows_paths.h"

#include "support/test_files.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"
#include "support/ui_pictures.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Produces a solid-colour picture encoded in the given format, PNG by default, for tests that need
// real picture bytes of a known size.
QByteArray pictureBytes(int width, int height, const char* format = "png") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage imageOfDataUrl(const QString& url) {
    const QString prefix = u"data:image/png;base64,"_s;
    if (!url.startsWith(prefix))
        return {};
    // AbortOnBase64DecodingErrors yields empty data on bad base64, so fromData gives a null image.
    // Its size then fails any comparison with a real size.
    const QByteArray png =
        QByteArray::fromBase64(url.mid(prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return QImage::fromData(png, "png");
}

} // namespace

// Stands in for the system's launcher: records what would have been opened.
class LaunchRecorder : public QObject {
    Q_OBJECT
public:
    // URLs in the order open() received them, so the test can compare both what was opened and its
    // order.
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

class TestFavoriteImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsTargetsInText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("CR LF lines, a blank one, www")
            << u"C:\\수업\\자료.pdf\r\n\r\nwww.example.com\r\n"_s
            << QStringList{u"C:\\수업\\자료.pdf"_s, u"https://www.example.com"_s};
        QTest::newRow("quoted as Explorer copies") << u"  \"C:\\a b\\c.txt\"  "_s << QStringList{u"C:\\a b\\c.txt"_s};
        QTest::newRow("file addresses, scheme in capitals")
            << u"FILE:///C:/a%20b/c.txt\nfile://nas/share/x.pdf"_s
            << QStringList{u"C:\\a b\\c.txt"_s, u"\\\\nas\\share\\x.pdf"_s};
        // Two spellings of one path, differing in case and a trailing backslash, count once, and
        // the first spelling is kept.
        QTest::newRow("same path twice") << u"C:/Data/x\nc:\\data\\X\\\n"_s << QStringList{u"C:/Data/x"_s};
        // Only the upper-case HTTP address and the network path survive. Plain words, file
        // addresses with a query or an encoded reserved character, and ftp are dropped.
        QTest::newRow("plain words and bad addresses dropped")
            << u"오늘 할 일\nfile:///C:/a?b=1\nfile:///C:/a%7Cb\nftp://x.org\nHTTP://x.org/a\n\\\\nas\\자료"_s
            << QStringList{u"HTTP://x.org/a"_s, u"\\\\nas\\자료"_s};
        QTest::newRow("nothing") << u"\r\n \n"_s << QStringList{};
    }
    void findsTargetsInText() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(favoriteTargetsFromText(text), expected);
    }

    void takesExistingFilesAndFolders() {
        QTemporaryDir dir;
        QVERIFY(test::writeFile(dir.filePath(u"수업 자료.hwp"_s), "x"));
        // The third line names a file that was never written, and the expected list leaves it out.
        const QString text =
            dir.filePath(u"수업 자료.hwp"_s) + u'\n' + dir.path() + u'\n' + dir.filePath(u"없는.hwp"_s);
        QCOMPARE(favoriteTargetsFromText(text), (QStringList{dir.filePath(u"수업 자료.hwp"_s), dir.path()}));
    }

    // A bare word is not a path, even with a file of that name in the working folder.
    void bareWordsAreNotLookedUp() {
        QTemporaryDir dir;
        QVERIFY(test::writeFile(dir.filePath(u"국어"_s), "x"));
        const QString before = QDir::currentPath();
        // The working folder is switched to one holding a file named like the bare word, and it is
        // restored before the check so a failure does not leave it changed.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QStringList found = favoriteTargetsFromText(u"국어\n./국어"_s);
        QDir::setCurrent(before);
        QVERIFY(found.isEmpty());
    }

    void turnsFileAddressesIntoWindowsPaths_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("path"); // empty: none
        QTest::newRow("drive") << u"file:///C:/dir/a.txt"_s << u"C:\\dir\\a.txt"_s;
        // A drive with no path becomes the drive root, with a trailing backslash.
        QTest::newRow("drive only") << u"file:///d:"_s << u"d:\\"_s;
        QTest::newRow("trailing slash") << u"file:///C:/a/"_s << u"C:\\a\\"_s;
        QTest::newRow("encoded Korean") << u"file:///C:/%EC%88%98%EC%97%85/a%20b.txt"_s << u"C:\\수업\\a b.txt"_s;
        QTest::newRow("host") << u"file://server/share/a%20b"_s << u"\\\\server\\share\\a b"_s;
        // Without a drive the path stays rooted, starting with a single backslash.
        QTest::newRow("rooted, no drive") << u"file:///tmp/x"_s << u"\\tmp\\x"_s;
        // Each row whose expected path is empty must give nullopt: a drive that is not a letter, a
        // host with a drive, a fragment or query, an encoded '|' or '\', or a non-file scheme.
        QTest::newRow("bad drive") << u"file:///1:/x"_s << QString();
        QTest::newRow("host and drive") << u"file://server/C:/x"_s << QString();
        QTest::newRow("fragment") << u"file:///C:/a#x"_s << QString();
        QTest::newRow("query") << u"file:///C:/a?x"_s << QString();
        QTest::newRow("reserved character") << u"file:///C:/a%7Cb"_s << QString();
        QTest::newRow("encoded separator") << u"file:///C:/a%5Cb"_s << QString();
        QTest::newRow("web address") << u"https://x.org/a"_s << QString();
    }
    void turnsFileAddressesIntoWindowsPaths() {
        QFETCH(QString, address);
        QFETCH(QString, path);
        QCOMPARE(windowsPathOfFileUrl(address), path.isEmpty() ? std::nullopt : std::optional<QString>(path));
    }

    void turnsWindowsPathsIntoFileAddresses_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("address"); // empty: none
        // Hangul is percent-encoded as UTF-8, and '#' and '%' are escaped too, so they are not
        // read as a fragment or an escape on the way back.
        QTest::newRow("drive") << u"C:\\수업\\a b#1%.pdf"_s << u"file:///C:/%EC%88%98%EC%97%85/a%20b%231%25.pdf"_s;
        QTest::newRow("forward slashes") << u"c:/x/y"_s << u"file:///c:/x/y"_s;
        QTest::newRow("network") << u"\\\\server\\share\\x y.txt"_s << u"file://server/share/x%20y.txt"_s;
        QTest::newRow("relative") << u"a\\b"_s << QString();
        QTest::newRow("no host") << u"\\\\\\share"_s << QString();
        QTest::newRow("web address") << u"https://x.org"_s << QString();
    }
    void turnsWindowsPathsIntoFileAddresses() {
        QFETCH(QString, path);
        QFETCH(QString, address);
        const std::optional<QString> made = fileUrlOfWindowsPath(path);
        QCOMPARE(made, address.isEmpty() ? std::nullopt : std::optional<QString>(address));
        // Converting back always gives backslashes, so the round trip is checked only for paths
        // written without '/'.
        if (made && !path.contains(u'/'))
            QCOMPARE(windowsPathOfFileUrl(*made), std::optional<QString>(path));
    }

    void savesPastedPictures() {
        test::TempAppFolder folder;
        test::FakeClock clock;
        // Empty bytes are refused with the kPastedImageEmpty text before anything is written.
        QCOMPARE(savePastedFavoriteImage({}, clock).error(), kPastedImageEmpty.toString());

        const QByteArray png = pictureBytes(20, 10);
        const Result<QString> first = savePastedFavoriteImage(png, clock);
        // Both saves happen at the same clock time, yet the second must not take the first's file
        // name.
        const Result<QString> second = savePastedFavoriteImage(png, clock); // same moment
        QVERIFY2(first.ok(), qPrintable(first.error()));
        QVERIFY(second.ok());
        // The name of the first save is fixed below, built from the clock's milliseconds times
        // 1000. The second only has to differ from it.
        QVERIFY(*first != *second);
        const QString expected = folder.dataDir() + u"/favorites/pasted-images/붙여넣은-사진-"_s +
                                 QString::number(clock.nowMs() * 1000) + u".png"_s;
        QCOMPARE(*first, QDir::toNativeSeparators(expected));
        QCOMPARE(test::readFile(*first), png);
        QCOMPARE(test::readFile(*second), png);
    }

    // A pasted picture is kept only when whole and within the bounds. The GIF, JPEG and BMP decoders make a
    // picture of a cut-off file, its missing part black or grey, and one of a header alone.
    void keepsOnlyWholePastedPictures_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal"); // none: kept
        const QString broken = kPastedImageBroken.toString();
        // For each format: the whole picture is kept. Files cut to 20, 50 and 90 percent, and one
        // byte short, are refused as broken. A header claiming 7000 by 7000 over a 4 by 4 picture
        // is refused as broken. A header of 65535 by 65535 is refused as too large.
        for (const QByteArray format : {"png", "gif", "jpg", "bmp"}) {
            const char* type = format.constData();
            const QByteArray whole = test::pictureOf(format, {640, 360});
            QTest::addRow("%s, whole", type) << format << whole << QString();
            for (const int percent : {20, 50, 90})
                QTest::addRow("%s, cut to %d %%", type, percent)
                    << format << whole.first(whole.size() * percent / 100) << broken;
            QTest::addRow("%s, one byte short", type) << format << whole.chopped(1) << broken;
            QTest::addRow("%s, a header of 7000 by 7000 over 4 by 4 pixels", type)
                << format << test::pictureClaiming(format, {7000, 7000}) << broken;
            QTest::addRow("%s, a header of 65535 by 65535", type)
                << format << test::pictureClaiming(format, {65535, 65535}) << kPastedImageTooLarge.toString();
        }
        // A frame of many shades, so the coded data is far from the least a header could claim.
        QImage shades(640, 360, QImage::Format_RGB32);
        for (int y = 0; y < shades.height(); ++y) {
            for (int x = 0; x < shades.width(); ++x)
                shades.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
        for (const QByteArray format : {"png", "jpg", "bmp"}) {
            QByteArray bytes;
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            QVERIFY(shades.save(&out, format.constData()));
            QTest::addRow("%s, many shades, whole", format.constData()) << format << bytes << QString();
            QTest::addRow("%s, many shades, cut to 90 %%", format.constData())
                << format << bytes.first(bytes.size() * 9 / 10) << broken;
        }
    }
    void keepsOnlyWholePastedPictures() {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const Result<QByteArray> png = pastedPictureAsPng(bytes, format);
        if (!refusal.isEmpty()) {
            QVERIFY2(!png.ok(), "kept");
            QCOMPARE(png.error(), refusal);
            return;
        }
        QVERIFY2(png.ok(), qPrintable(png.error()));
        // A kept picture must decode to the same pixels as the input. Both sides are converted to
        // ARGB32 so that format differences do not matter.
        QCOMPARE(QImage::fromData(*png, "png").convertToFormat(QImage::Format_ARGB32),
                 QImage::fromData(bytes, format.constData()).convertToFormat(QImage::Format_ARGB32));
    }

    void shrinksPicturesToDataAddresses_data() {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QSize>("size");
        // Pictures are scaled to fit 240 by 240 keeping their shape, never enlarged: 1000 by 500
        // becomes 240 by 120, and 300 by 900 becomes 80 by 240.
        QTest::newRow("wide") << pictureBytes(1000, 500) << QSize(240, 120);
        QTest::newRow("tall, small: not enlarged") << pictureBytes(100, 200) << QSize(100, 200);
        QTest::newRow("square") << pictureBytes(300, 300) << QSize(240, 240);
        QTest::newRow("tall JPEG") << pictureBytes(300, 900, "jpg") << QSize(80, 240);
        // 2000 by 1 scales to 240 wide while its height stays 1 instead of dropping to zero.
        QTest::newRow("thin line") << pictureBytes(2000, 1) << QSize(240, 1);
    }
    void shrinksPicturesToDataAddresses() {
        QFETCH(QByteArray, picture);
        QFETCH(QSize, size);
        QVERIFY(!picture.isEmpty());
        const Result<QString> url = shrinkToDataUrl(picture);
        QVERIFY2(url.ok(), qPrintable(url.error()));
        // The data address must be one line, with no line breaks inside the base64.
        QVERIFY(!url->contains(u'\n'));
        QCOMPARE(imageOfDataUrl(*url).size(), size);
    }

    void refusesWhatIsNoPicture() {
        // Empty bytes, text, and a PNG cut to its first 40 bytes must each give a non-empty error.
        for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture"), pictureBytes(50, 50).left(40)}) {
            const Result<QString> url = shrinkToDataUrl(bytes);
            QVERIFY(!url.ok());
            QVERIFY(!url.error().isEmpty());
        }
    }

    void opensThroughTheLauncher() {
        LaunchRecorder launcher;
        // QDesktopServices::openUrl sends these schemes to the recorder's open slot, so nothing is
        // launched by the system.
        QDesktopServices::setUrlHandler(u"https"_s, &launcher, "open");
        QDesktopServices::setUrlHandler(u"file"_s, &launcher, "open");
        QTemporaryDir dir;
        const QString file = dir.filePath(u"수업 자료.pdf"_s);
        QVERIFY(test::writeFile(file, "x"));

        QCOMPARE(openOnThisComputer(u"   "_s), kOpenTargetEmpty.toString());
        // Only the lower-case scheme makes a web address; anything else must exist as a path.
        QCOMPARE(openOnThisComputer(u"HTTPS://example.org"_s), kOpenTargetMissing.toString());
        QCOMPARE(openOnThisComputer(dir.filePath(u"없는.pdf"_s)), kOpenTargetMissing.toString());
        QVERIFY(launcher.opened.isEmpty());

        // Surrounding spaces are trimmed and the inner space is encoded as %20 in the opened URL.
        // An empty return means success.
        QCOMPARE(openOnThisComputer(u" https://example.org/a b "_s), QString());
        // Quotes are not stripped when opening, unlike in favoriteTargetsFromText, so a quoted
        // existing file is reported missing.
        QCOMPARE(openOnThisComputer(u"\""_s + file + u"\""_s), kOpenTargetMissing.toString());
        QCOMPARE(openOnThisComputer(file), QString());
        QCOMPARE(openOnThisComputer(dir.path()), QString());
        QCOMPARE(launcher.opened, (QList<QUrl>{QUrl(u"https://example.org/a%20b"_s), QUrl::fromLocalFile(file),
                                               QUrl::fromLocalFile(dir.path())}));
        // The handlers are global to the process, so they are removed so that later opens go to
        // the system again.
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QDesktopServices::unsetUrlHandler(u"file"_s);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestFavoriteImport)
#include "tst_favorite_import.moc"
