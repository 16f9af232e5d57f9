/*
 * Checks that FitToCard settles on the largest whole font size at which its FitText fits the card.
 * Each test builds a FitPage, a themed root whose layout fills it with one FitToCard holding one
 * FitText. It shows or resizes that root and reads the size FitToCard chose. It then asks the
 * text's own measureFit whether that size fits and whether one pixel more does not. The tests also
 * cover when the search runs again: new text, a new box size, new bounds or another theme font.
 */
#include "features/scale/fit_to_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "support/ui_screenshot.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A themed page holding one FitToCard that fills it.
struct FitPage {
    // The page under test. fit becomes a child of root when the layout takes it, and setContent
    // hands text to fit.
    QWidget root;
    FitToCard* fit = new FitToCard;
    FitText* text = new FitText;

    // By default the search starts at 45 and stays within 20 to 90, so 20 is the floor and 90 the
    // ceiling that the data rows below expect.
    explicit FitPage(const QString& content, int start = 45, int min = 20, int max = 90) {
        // The theme is placed before anything is laid out, so the text is measured in the cream
        // palette's font from the first pass on.
        BoardTheme::place(&root, BoardTheme{paletteOf(u"cream"_s), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(fit);
        text->setText(content);
        fit->setRange(start, min, max);
        fit->setContent(text);
    }
    // The rendered picture is thrown away. Rendering at `box` is only there to force the layout
    // pass and the size search that goes with it.
    void show(QSize box) { (void)test::renderWidget(root, box); }
    void resize(QSize box) {
        root.resize(box);
        // Posted resize and layout events are delivered here, so the new search has run before the
        // caller asserts.
        QCoreApplication::processEvents();
    }
    // Fits when the measured height is at most the card's height and the text is neither too wide
    // nor spilling sideways, with 0.1% slack for rounding. For example, a card 300 pixels high
    // accepts a measured height of up to 300.3.
    [[nodiscard]] bool fitsAt(int size) const {
        const FitMeasure m = text->measureFit(size, fit->width());
        return m.height <= fit->height() * 1.001 && m.widthRatio <= 1.001 && !m.overflowsSideways;
    }
};

// The two sample texts: five short lines split by newlines, and one long sentence with spaces
// where it could wrap.
const QString timetable = u"1교시 국어\n2교시 수학\n3교시 과학\n4교시 체육\n5교시 음악"_s;
const QString notice = u"내일은 현장체험학습 날입니다. 도시락과 물병을 꼭 챙겨 오세요."_s;

} // namespace

class TestFitToCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The size found is the largest whole size that fits: it fits and one pixel more does not.
    void picksLargestFittingSize_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("box");
        // 0 is a sentinel. Any size strictly between the bounds is accepted, because the exact
        // figure depends on the font's metrics.
        QTest::addColumn<int>("expected"); // 0: somewhere strictly between min and max
        QTest::newRow("short fits at every size") << u"숙제"_s << QSize(600, 400) << 90;
        QTest::newRow("english word") << u"Homework"_s << QSize(300, 400) << 0;
        QTest::newRow("long korean line") << notice << QSize(600, 300) << 0;
        QTest::newRow("paragraphs") << timetable << QSize(420, 320) << 0;
        QTest::newRow("blank line between") << u"국어\n\n수학"_s << QSize(300, 300) << 0;
        // Twelve copies of the long sentence cannot fit 300×200 even at the minimum size, so the
        // search stops at 20.
        QTest::newRow("never fits") << QString(notice + u'\n').repeated(12) << QSize(300, 200) << 20;
        // One unbroken word that is still wider than 100 pixels at the minimum size also ends at
        // 20.
        QTest::newRow("word wider than the box at min") << u"가나다라마바사"_s << QSize(100, 400) << 20;
    }
    void picksLargestFittingSize() {
        QFETCH(QString, text);
        QFETCH(QSize, box);
        QFETCH(int, expected);
        FitPage page(text);
        QSignalSpy settled(page.fit, &FitToCard::settled);
        page.show(box);

        const int size = page.fit->fontSize();
        QVERIFY(page.fit->isSettled());
        // The first show settles exactly once, and the signal carries the size that was chosen.
        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled.at(0).at(0).toInt(), size);
        QCOMPARE(page.text->fitFontSize(), size);
        if (expected != 0) {
            QCOMPARE(size, expected);
        } else {
            QVERIFY2(size > 20 && size < 90, qPrintable(QString::number(size)));
        }
        // At the minimum, the size is taken whether it fits or not, so fitting is only checked
        // above 20.
        if (size > 20) {
            QVERIFY(page.fitsAt(size));
            QVERIFY(!page.fit->verticalScrollBar()->isVisible());
            QVERIFY(page.text->height() <= box.height());
        }
        // At the maximum there is no larger size to refuse, so "one more does not fit" is only
        // checked below 90.
        if (size < 90) {
            QVERIFY(!page.fitsAt(size + 1));
        }
    }

    void contentThatNeverFitsScrollsAtMin() {
        FitPage page(QString(notice + u'\n').repeated(12));
        page.show({300, 200});
        QCOMPARE(page.fit->fontSize(), 20);
        QVERIFY(page.fit->verticalScrollBar()->isVisible());
        QVERIFY(page.text->height() > 200);
    }

    void everyParagraphStandsOnOneLine() {
        // Wrapped, this text would fit its height at a larger size; on one line it must be smaller.
        FitPage page(notice);
        page.show({500, 500});
        const int size = page.fit->fontSize();
        const FitMeasure m = page.text->measureFit(size, page.fit->width());
        QVERIFY(!m.overflowsSideways);
        // The measured height equals one line spacing of the themed font at the chosen size. This
        // proves the sentence was laid out on a single line, not wrapped.
        QCOMPARE(qRound(m.height), qRound(QFontMetricsF(BoardTheme::of(page.text).textFont(size)).lineSpacing()));
    }

    void newTextSearchesAgainWithoutSettlingAgain() {
        FitPage page(u"숙제"_s);
        QSignalSpy settled(page.fit, &FitToCard::settled);
        page.show({600, 400});
        QCOMPARE(page.fit->fontSize(), 90);

        // New text restarts the search, and the asserts below show it finishes at once. The
        // settled count stays at 1, so only the first settling is signalled.
        page.text->setText(timetable);
        QVERIFY(page.fit->fontSize() < 90);
        QVERIFY(page.fitsAt(page.fit->fontSize()));
        QVERIFY(!page.fitsAt(page.fit->fontSize() + 1));
        QCOMPARE(settled.size(), 1);

        // The same text again is not a new content.
        const int size = page.fit->fontSize();
        page.text->setText(timetable);
        QCOMPARE(page.fit->fontSize(), size);
    }

    void resizingTheBoxSearchesAgain() {
        FitPage page(timetable);
        page.show({300, 200});
        const int small = page.fit->fontSize();
        // Growing the box from 300×200 to 600×500 must lead to a larger size than before.
        page.resize({600, 500});
        QVERIFY(page.fit->fontSize() > small);
        QVERIFY(page.fitsAt(page.fit->fontSize()));
    }

    void newBoundsKeepTheSizeInside() {
        FitPage page(u"숙제"_s);
        page.show({600, 400});
        QCOMPARE(page.fit->fontSize(), 90);
        // The current size of 90 is pulled down to the new maximum of 40.
        page.fit->setRange(28, 12, 40);
        QCOMPARE(page.fit->fontSize(), 40);
        // Raising the maximum to 220 lets the size grow past its old ceiling of 90.
        page.fit->setRange(45, 20, 220);
        QVERIFY(page.fit->fontSize() > 90);
        QVERIFY(page.fit->fontSize() <= 220);
    }

    void emptyTextSettlesWhereItStands() {
        FitPage page(QString(), 28, 14, 40);
        QSignalSpy settled(page.fit, &FitToCard::settled);
        // Empty text still settles once, and it stays at the start size of 28 rather than at
        // either bound.
        page.show({300, 200});
        QCOMPARE(settled.size(), 1);
        QCOMPARE(page.fit->fontSize(), 28);
    }

    void otherFontSearchesAgain() {
        FitPage page(timetable);
        page.show({420, 320});
        // Placing a theme with another font family starts a new search, and the size read right
        // afterwards already fits the new font.
        BoardTheme::place(&page.root, BoardTheme{paletteOf(u"cream"_s), u"gaegu"_s, 1.0});
        const int size = page.fit->fontSize();
        QVERIFY(page.fitsAt(size));
        QVERIFY(!page.fitsAt(size + 1));
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestFitToCard)
#include "tst_fit_to_card.moc"
