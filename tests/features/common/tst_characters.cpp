/*
 * Tests the built-in character drawings and the own-picture path. characterSvg must give a valid
 * SVG for each drawn id, and characterName and characterLabel must map ids and typed names to
 * display text. decodeCustomImage turns a data URL into bytes, and CharacterArt decides visibility
 * and renders into a square of the asked side. Test pictures are built in memory (PNG, BMP, SVG
 * and a bare BMP header), wrapped as base64 data URLs, and checked by scanning rendered pixels.
 * The last test saves screenshots for a person to look at instead of asserting on looks.
 */
#include "features/common/character_art.h"
#include "features/common/characters.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "support/ui_screenshot.h"

#include <QBuffer>
#include <QUrl>
#include <QHBoxLayout>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Ids expected to have a built-in drawing; the other ids used below (custom, none, unicorn, empty)
// must have none.
const QStringList kDrawn{u"dog"_s,   u"cat"_s,     u"rabbit"_s, u"bear"_s, u"parrot"_s,
                         u"chick"_s, u"penguin"_s, u"panda"_s,  u"fox"_s,  u"dino"_s};

// Always labels the bytes as PNG, whatever they hold, so the customPicture rows show that the
// content, not this label, decides what is drawn.
QString dataUrl(const QByteArray& bytes) {
    return u"data:image/png;base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// Fills a solid image of the given size and encodes it in the named Qt image format.
QByteArray pngOf(QSize size, QColor color, const char* format = "PNG") {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A drawing that fills its square, with a picture taken from a file of this computer on top when one
// is named.
QByteArray svgNaming(const QString& file) {
    const QByteArray image = file.isEmpty() ? QByteArray()
                                            : "<image width='300' height='200' xlink:href='" +
                                                  QUrl::fromLocalFile(file).toEncoded() + "'/>";
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='300' "
           "height='200'><rect width='300' height='200' fill='#3366CC'/>" +
           image + "</svg>";
}

// Only the header of a BMP file that claims to be `side` pixels square: decoding it would need gigabytes.
QByteArray hugeBmpHeader(qint32 side) {
    // Follows the BMP layout: file size at 2, pixel offset at 10, info header size 40 at 14, width
    // and height at 18 and 22, then one plane and 24 bits per pixel. At side 40'000 the claimed
    // pixels would need 40'000 × 40'000 × 3 = 4.8 billion bytes, yet no pixel data follows.
    QByteArray bytes(54, '\0');
    auto put32 = [&](int at, qint32 v) { qToLittleEndian(v, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    qToLittleEndian<quint16>(1, bytes.data() + 26);
    qToLittleEndian<quint16>(24, bytes.data() + 28);
    return bytes;
}

// Whether any pixel of `image` is not fully transparent.
bool anythingDrawn(const QImage& image) {
    // Returns at the first pixel whose alpha is not zero, so a blank image costs a full scan.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return true;
    return false;
}

QImage drawn(CharacterArt& art) {
    // Renders the widget and its children without showing it, onto a transparent image of the
    // widget's size, so untouched pixels keep alpha 0.
    QImage image(art.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    art.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace

class TestCharacters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fonts are registered once before every test, and the whole case stops if that fails.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void everyDrawingIsAnSvgOfTheViewBox() {
        for (const QString& id : kDrawn) {
            // A missing drawing fails with the id in the message.
            const std::optional<QString> svg = characterSvg(id);
            QVERIFY2(svg, qPrintable(id));
            QXmlStreamReader xml(*svg);
            QVERIFY(xml.readNextStartElement());
            QCOMPARE(xml.name(), u"svg"_s);
            QCOMPARE(xml.namespaceUri(), u"http://www.w3.org/2000/svg"_s);
            // Checks the root element's name, namespace and viewBox, then reads on to the end so
            // that a malformed later part sets hasError.
            QCOMPARE(xml.attributes().value(u"viewBox"_s), u"0 0 160 160"_s);
            while (!xml.atEnd())
                xml.readNext();
            QVERIFY2(!xml.hasError(), qPrintable(id + u": "_s + xml.errorString()));
            // The same text must also load in QSvgRenderer with the same 160 by 160 view box.
            QSvgRenderer renderer(svg->toUtf8());
            QVERIFY(renderer.isValid());
            QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 160, 160));
        }
        // Ids with no drawing, including the empty id, give no SVG.
        for (const QString& id : {u"custom"_s, u"none"_s, u"unicorn"_s, u""_s})
            QVERIFY(!characterSvg(id));
    }

    void namesAndLabels_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("customName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        // The rows show that a typed name is trimmed and wins when it is not blank, that a blank
        // one falls back to a name chosen by the id, and that an unknown id keeps a typed name but
        // gets a general label.
        QTest::newRow("default name") << u"dog"_s << u""_s << u"멍이"_s << u"강아지"_s;
        QTest::newRow("own name trimmed") << u"dino"_s << u"  쿵이 "_s << u"쿵이"_s << u"공룡"_s;
        QTest::newRow("spaces only") << u"custom"_s << u"   "_s << u"우리 친구"_s << u"직접 넣기"_s;
        QTest::newRow("none has no name") << u"none"_s << u""_s << u""_s << u"없음"_s;
        QTest::newRow("unknown id") << u"unicorn"_s << u""_s << u""_s << u"캐릭터"_s;
        QTest::newRow("unknown id with a name") << u"unicorn"_s << u"별이"_s << u"별이"_s << u"캐릭터"_s;
    }
    void namesAndLabels() {
        QFETCH(QString, id);
        QFETCH(QString, customName);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(characterName(id, customName), name);
        QCOMPARE(characterLabel(id), label);
    }

    void customImageDecoding_data() {
        // The columns are optionals so that a missing URL or a failed decode (no value) can be
        // told apart from an empty decode (empty bytes).
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        using Url = std::optional<QString>;
        using Bytes = std::optional<QByteArray>;
        QTest::newRow("absent") << Url() << Bytes();
        QTest::newRow("empty") << Url(u""_s) << Bytes();
        QTest::newRow("no comma") << Url(u"data:image/png;base64"_s) << Bytes();
        QTest::newRow("not base64") << Url(u"data:image/png;base64,@@!!"_s) << Bytes();
        QTest::newRow("not Latin-1") << Url(u"data:image/png;base64,사진"_s) << Bytes();
        // Nothing after the comma decodes to empty bytes, not to failure, while data holding a
        // second comma fails.
        QTest::newRow("nothing after the comma") << Url(u"data:,"_s) << Bytes(QByteArray());
        QTest::newRow("text after the first comma") << Url(u"data:a,aGk=,"_s) << Bytes();
        QTest::newRow("plain bytes") << Url(u"data:text/plain;base64,aGVsbG8="_s) << Bytes("hello");
        // Each 4 base64 characters give 3 bytes, so kMaxCustomImageBytes / 3 * 4 characters decode
        // to about the cap, and 400 more add 300 bytes. With a cap of 3000, for example, that is
        // 4400 characters and 3300 bytes.
        const QString past = u"data:image/png;base64,"_s + QString(kMaxCustomImageBytes / 3 * 4 + 400, u'A');
        QTest::newRow("past the size cap") << Url(past) << Bytes();
    }
    void customImageDecoding() {
        QFETCH(std::optional<QString>, url);
        QFETCH(std::optional<QByteArray>, bytes);
        QCOMPARE(decodeCustomImage(url), bytes);
        // Asked again (the remembered answer), and after another text, the answer is the same.
        QCOMPARE(decodeCustomImage(url), bytes);
        (void)decodeCustomImage(u"data:,AAAA"_s);
        // Decoding another URL in between must not change this URL's answer.
        QCOMPARE(decodeCustomImage(url), bytes);
    }

    void visibility_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<std::optional<QString>>("image");
        QTest::addColumn<bool>("visible");
        using Url = std::optional<QString>;
        QTest::newRow("drawing") << u"panda"_s << Url() << true;
        // A none id stays hidden even with a valid picture. A custom id shows when its URL
        // decodes, even to empty bytes, and stays hidden when the URL is absent or not base64.
        QTest::newRow("none") << u"none"_s << Url(dataUrl(pngOf({4, 4}, Qt::red))) << false;
        QTest::newRow("unknown") << u"unicorn"_s << Url() << false;
        QTest::newRow("custom without picture") << u"custom"_s << Url() << false;
        QTest::newRow("custom, not base64") << u"custom"_s << Url(u"data:,%%%"_s) << false;
        QTest::newRow("custom, empty bytes") << u"custom"_s << Url(u"data:,"_s) << true;
        QTest::newRow("custom picture") << u"custom"_s << Url(dataUrl(pngOf({4, 4}, Qt::red))) << true;
    }
    void visibility() {
        QFETCH(QString, id);
        QFETCH(std::optional<QString>, image);
        QFETCH(bool, visible);
        QCOMPARE(CharacterArt::isVisible(id, image), visible);
    }

    // The own picture is drawn when it is one; bytes that are no picture, or a picture past the size cap,
    // leave the square empty without failing.
    void customPicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        // Opaque #3366CC is the same colour as the SVG's rectangle, so a drawing taken for a
        // picture would fail the pixel check.
        QTest::newRow("picture") << pngOf({300, 200}, QColor(0xFF3366CC)) << true;
        QTest::newRow("BMP picture") << pngOf({300, 200}, QColor(0xFF3366CC), "BMP") << true;
        // Known by the content, whatever the data URL calls it; a drawing is no picture of the class.
        QTest::newRow("drawing") << svgNaming({}) << false;
        // An SVG whose image element names a local file is still a drawing, not a picture, so
        // nothing is shown.
        QTest::newRow("drawing that names /etc/passwd") << svgNaming(u"/etc/passwd"_s) << false;
        QTest::newRow("not a picture") << QByteArray("hello, this is text") << false;
        QTest::newRow("truncated picture") << pngOf({300, 200}, Qt::red).left(40) << false;
        // The header alone claims 40'000 by 40'000 pixels, and the square must stay empty.
        QTest::newRow("huge dimensions") << hugeBmpHeader(40'000) << false;
        // One side is a single pixel over kMaxCustomImageSide, even though the image is only two
        // pixels tall.
        QTest::newRow("one side too long") << pngOf({kMaxCustomImageSide + 1, 2}, Qt::red) << false;
        QTest::newRow("no bytes") << QByteArray() << false;
    }
    void customPicture() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* art = new CharacterArt(&root);
        // Inputs are id, side and picture URL, and the widget must size itself to a side by side
        // square.
        art->setInputs({u"custom"_s, 120, dataUrl(bytes)});
        QCOMPARE(art->size(), QSize(120, 120));
        QCOMPARE(!art->picture().isNull(), shown);
        const QImage image = drawn(*art);
        QCOMPARE(anythingDrawn(image), shown);
        if (shown) {
            // Scaled to fit and centred: a wide picture leaves the top row empty and fills the middle.
            QCOMPARE(image.pixelColor(60, 60), QColor(0xFF3366CC));
            QCOMPARE(image.pixelColor(60, 2).alpha(), 0);
            QVERIFY(art->picture().width() <= 120);
        }
    }

    void drawingsFillTheirSquare() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* art = new CharacterArt(&root);
        for (const QString& id : kDrawn) {
            // One widget is reused for every id, so setInputs must replace the previous drawing
            // and its accessible name.
            art->setInputs({id, 72, {}});
            QCOMPARE(art->size(), QSize(72, 72));
            QVERIFY2(anythingDrawn(drawn(*art)), qPrintable(id));
            QCOMPARE(art->accessibleName(), characterLabel(id));
        }
    }

    // For a person to look at: the ten drawings side by side, large and at the smallest card size.
    void pictures() {
        // Width is ten squares plus nine 8-pixel gaps plus 8-pixel margins on both sides. At side
        // 52 that is 520 + 72 + 16 = 608 by 68.
        for (const int side : {160, 52}) {
            QWidget root;
            BoardTheme::place(&root, BoardTheme{});
            root.setStyleSheet(u"background: #FFF8E7"_s);
            root.setAttribute(Qt::WA_StyledBackground);
            auto* row = new QHBoxLayout(&root);
            row->setContentsMargins(8, 8, 8, 8);
            row->setSpacing(8);
            for (const QString& id : kDrawn) {
                // Made without a parent; addWidget then places it under root.
                auto* art = new CharacterArt;
                art->setInputs({id, qreal(side), {}});
                row->addWidget(art);
            }
            // Only checks that a file path came back, without comparing the picture itself.
            QVERIFY(
                !test::saveScreenshot(root, {10 * side + 9 * 8 + 16, side + 16}, u"companion-characters-%1"_s.arg(side))
                     .isEmpty());
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestCharacters)
#include "tst_characters.moc"
