/*
 * Tests the round icon button's side length and the fill and ring each look paints. The side is
 * checked as a number against the theme's scale. Each look is checked by rendering the button
 * alone onto a transparent image and reading two pixels: one inside the circle and one on its
 * leftmost edge. Both must match the expected fill and ring within a small tolerance.
 */
#include "core/theme/round_icon_button.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "support/ui_screenshot.h"

#include <QTest>
#include <QtMath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using Look = RoundIconButton::Look;

// Close enough for a pixel the antialiasing may have touched.
bool near(const QColor& a, const QColor& b) {
    // 12 out of 255 per channel allows for the blending that antialiasing leaves at the circle's
    // edge.
    constexpr int tolerance = 12;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace

class TestRoundIconButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sideFollowsTheIconOrItsOwnSize() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.5});
        auto* button = new RoundIconButton(u"close"_s, 16, &root);
        // The side comes from the icon: 16 scaled by 1.5 gives 24, plus padding on both sides,
        // rounded up.
        QCOMPARE(button->side(), qCeil(16 * 1.5 + 2 * RoundIconButton::padding));
        // An explicit side replaces the icon-based one and is scaled as well: 41.6 × 1.5 = 62.4,
        // rounded up to 63.
        button->setSide(41.6);
        QCOMPARE(button->side(), qCeil(41.6 * 1.5));
        QCOMPARE(button->sizeHint(), QSize(button->side(), button->side()));
    }

    // The bare looks paint nothing, so both pixels stay transparent; soft and surface use the fill
    // colour as the ring too, so their edge pixel shows the fill.
    void eachLookFillsAndRingsItsCircle_data() {
        const Palette& palette = paletteOf(u"mint"_s);
        const QColor red = QColor::fromRgba(kWarningRed);
        const QColor none = Qt::transparent;
        QTest::addColumn<int>("look");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("ring");
        QTest::newRow("bare") << int(Look::bare) << none << none;
        QTest::newRow("bareInk") << int(Look::bareInk) << none << none;
        QTest::newRow("soft") << int(Look::soft) << palette.softAccent << palette.softAccent;
        QTest::newRow("surface") << int(Look::surface) << palette.surface << palette.surface;
        QTest::newRow("ringed") << int(Look::ringed) << palette.softAccent << palette.mutedInk;
        // The warning fill is the warning red at 12 percent opacity, ringed in the full red.
        QTest::newRow("warning") << int(Look::warning) << withOpacity(red, 0.12) << red;
    }

    void eachLookFillsAndRingsItsCircle() {
        QFETCH(int, look);
        QFETCH(QColor, fill);
        QFETCH(QColor, ring);
        QWidget root;
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        auto* button = new RoundIconButton(u"power"_s, 22.4, &root);
        button->setSide(41.6);
        // The look travels through the test data as an int and is cast back here.
        button->setLook(Look(look));
        const int side = button->side();
        (void)test::renderWidget(root, {side, side});
        // The button alone, without the page behind it.
        QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
        // A transparent start means any pixel the button leaves unpainted reads as transparent,
        // which the bare rows expect.
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out DrawWindowBackground, so only what the button itself
        // paints reaches the image.
        button->render(&image, {}, {}, QWidget::DrawChildren);
        // Left of the icon, inside the circle; and the circle's leftmost edge, where a ring is drawn.
        const QColor inside = image.pixelColor(5, side / 2);
        const QColor edge = image.pixelColor(0, side / 2);
        QVERIFY2(near(inside, fill), qPrintable(inside.name(QColor::HexArgb)));
        QVERIFY2(near(edge, ring), qPrintable(edge.name(QColor::HexArgb)));
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestRoundIconButton)
#include "tst_round_icon_button.moc"
