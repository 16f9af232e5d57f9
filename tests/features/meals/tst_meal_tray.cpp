/*
 * Tests the meal tray, which sets out dishes as child pieces in wells, together with its text and
 * icon helpers. fitMealTextSize is checked against mealTextSize as a search for the largest font
 * that fits a box. layOutTray serves as the reference that the tray's child pieces must match.
 * wellFill and paintMealIcon are checked by sampling pixels of rendered images. TrayPage hosts the
 * tray on a default-themed root so that pieces can be counted as its direct children.
 */
#include "features/meals/meal_tray.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/meals/meal_icons.h"
#include "features/meals/meal_text.h"
#include "support/ui_screenshot.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Builds dishes from bare names, each with no allergen codes.
QList<Dish> named(const QStringList& names) {
    QList<Dish> dishes;
    for (const QString& name : names) {
        dishes.append(Dish{name, {}});
    }
    return dishes;
}

// A tray on a themed page.
struct TrayPage {
    QWidget root;
    // Parented to root at once; the layout below keeps that same parent.
    MealTray* tray = new MealTray(&root);

    TrayPage() {
        BoardTheme::place(&root, BoardTheme{});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tray);
    }
    void show(QSize size) { (void)test::renderWidget(root, size); }
    // Only direct children count as pieces, so widgets inside a piece are not counted.
    [[nodiscard]] QList<QWidget*> pieces() const { return tray->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }
};

} // namespace

class TestMealTray : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void fittedTextIsTheLargestThatFits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("maxSize");
        QTest::addColumn<QSizeF>("box");
        QTest::newRow("short name, roomy well") << u"김치"_s << 42.0 << QSizeF(300, 200);
        QTest::newRow("long name, narrow well") << u"돼지고기\n김치볶음"_s << 42.0 << QSizeF(120, 80);
        QTest::newRow("allergen line") << u"알레르기 1 · 2 · 5 · 6 · 13"_s << 16.0 << QSizeF(140, 18);
        // The 12×6 box forces a size far below the maximum, and the allergen row's box is barely
        // one line high.
        QTest::newRow("tiny box") << u"쇠고기미역국"_s << 42.0 << QSizeF(12, 6);
    }
    void fittedTextIsTheLargestThatFits() {
        QFETCH(QString, text);
        QFETCH(qreal, maxSize);
        QFETCH(QSizeF, box);
        const BoardTheme theme;
        const qreal size = fitMealTextSize(text, theme, maxSize, box);
        // Even the 12×6 box must get a positive size whose text fits.
        QVERIFY(size > 0 && size <= maxSize);
        // Measures the text at the returned size, wrapping at the box width.
        const QSizeF at = mealTextSize(text, mealFont(theme, size), box.width());
        QVERIFY2(at.width() <= box.width() && at.height() <= box.height(), qPrintable(QString::number(size)));
        // The 0.01 margin keeps a result equal to the maximum from counting as short. Below it,
        // 1.02 times the size must overflow, so the search gets within 2% of the largest fit.
        if (size < maxSize - 0.01) {
            // A little larger no longer fits: the search did not stop short.
            const QSizeF larger = mealTextSize(text, mealFont(theme, size * 1.02), box.width());
            QVERIFY2(larger.width() > box.width() || larger.height() > box.height(), qPrintable(QString::number(size)));
        }
    }

    void dishNamesAreSetAsPlainText() {
        // Names come from the network: markup in them is shown as the characters it is, never applied.
        const BoardTheme theme;
        const QFont font = mealFont(theme, 20);
        const qreal plain = mealTextSize(u"떡볶이"_s, font, 1000).width();
        const qreal tagged = mealTextSize(u"<b>떡볶이</b>"_s, font, 1000).width();
        // The tagged text must be wider by at least 90% of the tag characters' own advance, which
        // holds only if the tags are drawn as characters.
        QVERIFY(tagged > plain + QFontMetricsF(font).horizontalAdvance(u"<b></b>"_s) * 0.9);
    }

    void piecesStandWhereTheTraySaysAndCarryTheirKeys() {
        TrayPage page;
        const QList<Dish> dishes = named(
            {u"흰쌀밥"_s, u"미역국"_s, u"불고기"_s, u"배추김치"_s, u"잡채"_s, u"계란말이"_s, u"우유(2)"_s, u"사과"_s});
        // Eight dishes at 900×600 and scale 1.0. The same dishes are laid out by layOutTray on
        // their own, and each piece must cover the aligned rectangle of its place.
        page.tray->setInputs({dishes, {2}, 1.0});
        page.show({900, 600});
        const TrayLayout layout = layOutTray(dishes, QSizeF(900, 600), 1.0);
        QCOMPARE(page.pieces().size(), dishes.size());
        // Dessert pieces carry the object name dessert-<name>; the last two dishes are both
        // desserts, the second one at dessert place 1.
        QVERIFY(page.tray->findChild<QWidget*>(u"dessert-우유(2)"_s));
        QVERIFY(page.tray->findChild<QWidget*>(u"dessert-사과"_s));
        QCOMPARE(page.tray->findChild<QWidget*>(u"dessert-사과"_s)->geometry(),
                 layout.desserts[1].rect.toAlignedRect());
        // Pieces follow dish order, so the first child is the first dish.
        QCOMPARE(page.pieces()[0]->geometry(), layout.rows.back()[0].rect.toAlignedRect()); // rice, bottom row

        // New allergies keep the pieces; new dishes replace them.
        const QList<QWidget*> before = page.pieces();
        page.tray->setInputs({dishes, {2, 5}, 1.0});
        // Compared as pointers: the same widget objects must survive a change of allergies alone.
        QCOMPARE(page.pieces(), before);
        page.tray->setInputs({named({u"우유"_s}), {2}, 1.0});
        // A one-dish list leaves exactly one piece, so the eight earlier pieces are gone.
        QCOMPARE(page.pieces().size(), 1);
    }

    void sideWellsAreColouredFromTheLeft() {
        // Side wells cycle through three fills by position, so positions 0 and 3 share a colour. A
        // rice well at position 1 takes its own fill.
        QCOMPARE(MealTray::wellFill(MealKind::side, 0), QColor(0xE7, 0xEF, 0xCE));
        QCOMPARE(MealTray::wellFill(MealKind::side, 1), QColor(0xFF, 0xE3, 0xCF));
        QCOMPARE(MealTray::wellFill(MealKind::side, 2), QColor(0xF8, 0xDA, 0xCF));
        QCOMPARE(MealTray::wellFill(MealKind::side, 3), QColor(0xE7, 0xEF, 0xCE));
        QCOMPARE(MealTray::wellFill(MealKind::rice, 1), QColor(0xFF, 0xF9, 0xEA));
        // And they are painted so: the middle of a well of the first row shows its fill.
        TrayPage page;
        page.tray->setInputs({named({u"불고기"_s, u"잡채"_s, u"깍두기"_s}), {}, 1.0});
        const QImage image = test::renderWidget(page.root, {900, 400});
        const TrayLayout layout = layOutTray(named({u"불고기"_s, u"잡채"_s, u"깍두기"_s}), QSizeF(900, 400), 1.0);
        for (const TrayPlace& place : layout.rows.front()) {
            // Samples a point 6 pixels below the top of each first-row well, midway across; each
            // place's position picks the expected fill.
            const QPoint corner = (place.rect.topLeft() + QPointF(place.rect.width() / 2, 6)).toPoint();
            QCOMPARE(image.pixelColor(corner), MealTray::wellFill(MealKind::side, place.position));
        }
    }

    void emptyTrayDrawsNothing() {
        TrayPage page;
        page.tray->setInputs({{}, {}, 1.0});
        // A translucent background lets an empty tray leave the transparent image untouched.
        page.tray->setAttribute(Qt::WA_TranslucentBackground);
        page.show({400, 300});
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Only DrawChildren is passed, without DrawWindowBackground, so only what the tray and its
        // children paint reaches the image.
        page.tray->render(&image, {}, {}, QWidget::DrawChildren);
        QVERIFY(page.pieces().isEmpty());
        // Samples every tenth pixel in both directions; each must still have zero alpha.
        for (int y = 0; y < image.height(); y += 10) {
            for (int x = 0; x < image.width(); x += 10) {
                QCOMPARE(image.pixelColor(x, y).alpha(), 0);
            }
        }
    }

    void iconsAreStrokedNotFilled_data() {
        QTest::addColumn<MealKind>("kind");
        QTest::newRow("rice") << MealKind::rice;
        QTest::newRow("soup") << MealKind::soup;
        QTest::newRow("side") << MealKind::side;
        QTest::newRow("dessert") << MealKind::dessert;
    }
    void iconsAreStrokedNotFilled() {
        QFETCH(MealKind, kind);
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Each icon is painted into a transparent 64×64 image.
        paintMealIcon(painter, kind, QRectF(0, 0, 64, 64));
        painter.end();
        // The bowl's inside (or the cup's, below its rim line) stays empty: outlines only.
        const QPoint inside = kind == MealKind::dessert ? QPoint(32, 44) : QPoint(32, 48);
        QCOMPARE(image.pixelColor(inside).alpha(), 0);
        int inked = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (image.pixelColor(x, y).alpha() == 255) {
                    ++inked;
                    // The 0xFFFFFF mask drops alpha, so only the stroke's RGB is compared.
                    QCOMPARE(image.pixelColor(x, y).rgb() & 0xFFFFFF, QColor(0x88, 0x62, 0x3B).rgb() & 0xFFFFFF);
                }
            }
        }
        // Between 30 and 4096/3 = 1365 opaque pixels: fewer would mean almost nothing was drawn,
        // more would point to a filled shape.
        QVERIFY(inked > 30 && inked < 64 * 64 / 3);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestMealTray)
#include "tst_meal_tray.moc"
