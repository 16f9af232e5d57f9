/*
 * Tests renderQrPng and QrPicture. Exported PNGs are read back by an external reader through
 * decodeQrPng and measured pixel by pixel for margins and caption height, and the on-screen widget
 * is compared with the export module by module. QrModules::encode is the shared reference: both
 * the widget and the export must paint exactly its dark modules, and encoding the same text twice
 * gives equal results.
 */
#include "features/qr/qr_picture.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "qr_decode.h"
#include "support/ui_screenshot.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The font family passed to every render and caption call.
const QString jua = u"Jua"_s;

QImage pngImage(const QByteArray& png) {
    return QImage::fromData(png, "PNG");
}

bool isBlack(const QImage& image, int x, int y) {
    // An exact colour match with no tolerance, so anti-aliased edge pixels count as neither black
    // nor white.
    return image.pixelColor(x, y) == QColor(Qt::black);
}

bool isWhite(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == QColor(Qt::white);
}

} // namespace

class TestQrPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void exportedPictureReadsBack_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("caption");
        QTest::newRow("short link") << u"https://school.kr/a"_s << u"학교"_s;
        QTest::newRow("long link") << u"https://example.com/?q="_s + QString(900, u'x') << QString();
        QTest::newRow("korean") << u"내일 준비물: 색연필, 풀, 가위"_s << u"준비물"_s;
        QTest::newRow("emoji") << u"오늘도 힘내요 🍀🎉"_s << u"🍀"_s;
        // 2300 characters must still encode, while textTooLongForOneCodeIsRefused shows 2400 are
        // refused.
        QTest::newRow("near the limit") << QString(2300, u'a') << QString();
    }
    void exportedPictureReadsBack() {
        QFETCH(QString, content);
        QFETCH(QString, caption);
        const Result<QByteArray> png = renderQrPng(content, jua, caption);
        QVERIFY(png.ok());
        // If the reader is missing or finds no code, decodeQrPng gives nullopt and the compare
        // fails.
        QCOMPARE(test::decodeQrPng(png.value()), std::optional<QString>(content));
    }

    void textTooLongForOneCodeIsRefused() {
        const QString content(2400, u'a');
        const auto modules = QrModules::encode(content);
        QVERIFY(!modules.ok());
        QCOMPARE(modules.error(), QrModules::Failure::tooLong);
        QVERIFY(!renderQrPng(content, jua, u"x"_s).ok());
    }

    void plainPictureHasTheCodeInsideItsMargin() {
        const Result<QByteArray> png = renderQrPng(u"https://school.kr"_s, jua, QString());
        QVERIFY(png.ok());
        const QImage image = pngImage(png.value());
        // The 1024-wide code with 81.92 of margin on each side spans 1187.84, which fits in 1188.
        QCOMPARE(image.size(), QSize(1188, 1188));
        // The code spans 81.92 … 1105.92: the finder patterns' outer corners are the first and last dark pixels.
        QVERIFY(isWhite(image, 81, 82) && isWhite(image, 82, 81));
        QVERIFY(isBlack(image, 82, 82));
        QVERIFY(isBlack(image, 1105, 82) && isWhite(image, 1106, 82));
        QVERIFY(isBlack(image, 82, 1105) && isWhite(image, 82, 1106));

        // A caption of only whitespace gives the same image as no caption.
        const Result<QByteArray> blank = renderQrPng(u"https://school.kr"_s, jua, u"  \t "_s);
        QVERIFY(blank.ok());
        QCOMPARE(pngImage(blank.value()), image);
    }

    void captionAddsAtMostTwoLines() {
        const QString content = u"https://school.kr"_s;
        const int one = pngImage(renderQrPng(content, jua, u"운동회"_s).value()).height();
        const int two = pngImage(renderQrPng(content, jua, QString(40, u'가')).value()).height();
        const int many = pngImage(renderQrPng(content, jua, QString(400, u'가')).value()).height();
        // Even a one-line caption adds more than 40 pixels below the 1188 square.
        QVERIFY(one > 1188 + 40);
        QVERIFY(two > one);
        // 400 characters are cut to two lines ending in an ellipsis, so the height stops growing
        // after two lines.
        QCOMPARE(many, two);

        const QStringList lines = qrCaptionLines(QString(400, u'가'), jua);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(1).endsWith(u'…'));
        QCOMPARE(qrCaptionLines(u"운동회"_s, jua), QStringList{u"운동회"_s});
    }

    void tileIsTheLargestCentredSquare() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* picture = new QrPicture(&root);
        picture->setContent(u"https://school.kr"_s);
        picture->setGeometry(0, 0, 300, 500);
        // The largest square in 300×500 is 300 wide, centred vertically at (500 − 300) / 2 = 100.
        QCOMPARE(picture->tileRect(), QRectF(0, 100, 300, 300));
        // An 18-pixel inset on each side leaves 300 − 36 = 264 for the code.
        QCOMPARE(picture->codeRect(), QRectF(18, 118, 264, 264));
    }

    void screenAndPictureShowTheSameModules() {
        const QString content = u"https://school.kr/같은코드"_s;
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* picture = new QrPicture(&root);
        picture->setContent(content);
        picture->setGeometry(0, 0, 640, 640);
        const QImage screenCode = test::renderWidget(root, {640, 640});
        const QImage exported = pngImage(renderQrPng(content, jua, QString()).value());
        const QrModules modules = QrModules::encode(content).value();
        const QRectF onScreen = picture->codeRect();
        // The code area inside the exported picture, matching the margin checked in
        // plainPictureHasTheCodeInsideItsMargin.
        const QRectF inPicture(81.92, 81.92, 1024, 1024);
        const int n = modules.width();
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                const auto centre = [&](const QRectF& square) {
                    const qreal m = square.width() / n;
                    // Samples the centre of each module, truncated to a whole pixel, to stay clear
                    // of anti-aliased edges.
                    return QPoint(int(square.left() + (column + 0.5) * m), int(square.top() + (row + 0.5) * m));
                };
                const QPoint a = centre(onScreen);
                const QPoint b = centre(inPicture);
                QCOMPARE(isBlack(screenCode, a.x(), a.y()), modules.isDark(column, row));
                QCOMPARE(isBlack(exported, b.x(), b.y()), modules.isDark(column, row));
            }
        }
        // Encoding the same text again gives equal modules.
        QCOMPARE(QrModules::encode(content).value(), modules);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestQrPicture)
#include "tst_qr_picture.moc"
