/*
 * Tests the pill button and the row of pills that picks one of them, on a real themed widget tree.
 * Each test builds a themed root and fills a PillChoice with key and label options plus a name
 * prefix. It then finds each pill by its object name, which is the prefix followed by the key. A
 * tap should emit picked once with the key, move the selection and recolour both pills from the
 * palette, and new options should keep a selection whose key is still offered. Layout is checked
 * through heightForWidth, which must grow as the width shrinks so the pills wrap.
 */
#include "core/theme/pill.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "support/ui_screenshot.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Key and label pairs; each key, after the prefix, becomes a pill's object name, which pill()
// looks up.
const QList<PillChoice::Option> kViews{
    {u"graph"_s, u"그래프"_s}, {u"hourly"_s, u"시간별"_s}, {u"week"_s, u"주간 예보"_s}};

struct Themed {
    QWidget root;
    // Parented to root, so it is deleted with the struct.
    PillChoice* choice = new PillChoice(&root);

    Themed() {
        // The theme is placed before the options are set, so the pills are made under the mint
        // palette at scale 1.0.
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        choice->setOptions(kViews, u"view-"_s);
        choice->setSelected(u"graph"_s);
        (void)test::renderWidget(root, {600, 200});
        // Sized to its own hint after the first render, so the choice sits on one row at its
        // natural width; pillsWrapWhenTheRowIsNarrow compares against this size.
        choice->resize(choice->sizeHint());
    }
    // Gives null once the key is no longer among the options, as the last check of
    // aTapMovesTheChoice expects.
    [[nodiscard]] Pill* pill(const QString& key) const { return root.findChild<Pill*>(u"view-"_s + key); }
};

} // namespace

class TestPill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void aTapMovesTheChoice() {
        Themed page;
        const Palette& palette = paletteOf(u"mint"_s);
        QSignalSpy picked(page.choice, &PillChoice::picked);
        QTest::mouseClick(page.pill(u"week"_s), Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toString(), u"week"_s);
        QCOMPARE(page.choice->selected(), u"week"_s);
        QVERIFY(page.pill(u"week"_s)->isSelected());
        QVERIFY(!page.pill(u"graph"_s)->isSelected());
        // The selected pill takes the accent fill with white text; the others take softAccent with
        // ink.
        QCOMPARE(page.pill(u"week"_s)->fillColor(), palette.accent);
        QCOMPARE(page.pill(u"week"_s)->textColor(), QColor(Qt::white));
        QCOMPARE(page.pill(u"graph"_s)->fillColor(), palette.softAccent);
        QCOMPARE(page.pill(u"graph"_s)->textColor(), palette.ink);

        // Changing the tone recolours pills that already exist, not only pills made afterwards.
        page.choice->setUnselectedTone(Pill::Tone::mutedInk);
        QCOMPARE(page.pill(u"graph"_s)->textColor(), palette.mutedInk);
        // New options keep the choice while it is still offered.
        page.choice->setOptions(kViews.mid(1), u"view-"_s);
        QCOMPARE(page.choice->selected(), u"week"_s);
        QVERIFY(page.pill(u"week"_s)->isSelected());
        QVERIFY(page.pill(u"graph"_s) == nullptr);
    }

    void aPillOfItsOwnColourAndADisabledOne() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* pill = new Pill(u"출석"_s, &root);
        // An own colour replaces the accent as the selected fill.
        pill->setColor(QColor(0x3B9E5B));
        pill->setSelected(true);
        (void)test::renderWidget(root, {200, 80});
        QCOMPARE(pill->fillColor(), QColor(0x3B9E5B));
        // Colours of its own while not selected, the selected look staying as it was.
        pill->setUnselectedColors(QColor(0xEEEEEE), QColor(Qt::black));
        // Still selected here, so the text stays white although unselected colours were just set.
        QCOMPARE(pill->textColor(), QColor(Qt::white));
        pill->setSelected(false);
        QCOMPARE(pill->fillColor(), QColor(0xEEEEEE));
        QCOMPARE(pill->textColor(), QColor(Qt::black));
        QSignalSpy clicked(pill, &QAbstractButton::clicked);
        // A disabled pill swallows the click, so the spy stays at zero.
        pill->setEnabled(false);
        QTest::mouseClick(pill, Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);
    }

    void pillsWrapWhenTheRowIsNarrow() {
        Themed page;
        const QSize oneRow = page.choice->sizeHint();
        QCOMPARE(page.choice->heightForWidth(oneRow.width()), oneRow.height());
        // One pill's width plus 10 leaves room for a single pill per row, so the three options
        // need at least three rows.
        const int narrow = page.pill(u"week"_s)->sizeHint().width() + 10;
        QVERIFY(page.choice->heightForWidth(narrow) >= 3 * oneRow.height());
        page.choice->resize(narrow, page.choice->heightForWidth(narrow));
        for (const Pill* pill : page.root.findChildren<Pill*>()) {
            // geometry().right() is inclusive, so a value below narrow keeps the pill inside the
            // row.
            QVERIFY(pill->geometry().right() < narrow);
            QVERIFY(pill->geometry().bottom() < page.choice->height());
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestPill)
#include "tst_pill.moc"
