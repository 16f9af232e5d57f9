/*
 * Checks NowCard, a themed card showing the school status with a clock, a progress bar and an
 * optional warning pill, by reading its computed Layout after rendering. Board hosts one card in a
 * themed root with a chosen palette and scale, and counts taps. cut maps a rectangle from the
 * card's column coordinates into the rendered image through the face widget and the column scale.
 * Data-driven tests cover the clock texts, which statuses get a bar or a pill, the shrink rules
 * for long text, clamping in BoardProgressBar, and taps. pictures saves one screenshot for each
 * palette, size and moment.
 */
#include "features/common/board_progress_bar.h"
#include "features/now/now_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "support/ui_screenshot.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// 09:05:07, the same time as the first row of the clock test.
const QDateTime kMorning(QDate(2026, 3, 9), QTime(9, 5, 7));

// A class in progress with 12 minutes left; progress is the only part that varies.
ClassStatus mathClass(double progress) {
    return ClassStatus{.period = 2,
                       .label = u"2교시"_s,
                       .subject = u"수학"_s,
                       .minutesLeft = 12,
                       .progress = progress,
                       .nextLabel = u"쉬는 시간"_s};
}

// Lunch with 25 minutes left, which agrees with 1500 seconds (25 × 60).
BreakStatus lunch(double progress) {
    return BreakStatus{.kind = u"lunch"_s,
                       .label = u"점심시간"_s,
                       .minutesLeft = 25,
                       .progress = progress,
                       .nextLabel = u"5교시"_s,
                       .nextPeriod = 5,
                       .nextSubject = u"체육"_s,
                       .secondsLeft = 1500};
}

// A card inside a themed host, as the grid places it: its own scaled theme.
struct Board {
    // The scale goes into the theme placed on root, which the card is created under.
    explicit Board(const QString& palette = u"cream"_s, qreal scale = 1.0) {
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, scale});
        auto* box = new QVBoxLayout(&root);
        box->setContentsMargins(0, 0, 0, 0);
        // onTap only counts, so tapAnywhereOpens can compare the total.
        card = new NowCard({.onTap = [this] { ++taps; }});
        box->addWidget(card);
    }
    QImage show(const NowCard::Inputs& inputs, QSize size) {
        // The inputs are set before rendering, so the layout read afterwards matches them.
        card->setInputs(inputs);
        return test::renderWidget(root, size);
    }

    QWidget root;
    NowCard* card = nullptr;
    int taps = 0;
};

// The pixels of the card where `rect` (in the column's coordinates, as the layout gives them) lands.
QImage cut(const QImage& image, const NowCard& card, QRectF rect) {
    // Layout rectangles are in column units, starting l.top below the face's top edge.
    const NowCard::Layout l = card.layout();
    const QWidget* face = card.findChild<QWidget*>(u"now-card-face"_s);
    // Maps the column's origin into the window, which is the root the image was rendered from.
    const QPointF origin = face->mapTo(card.window(), QPointF(0, l.top));
    // Offset and size are both scaled by columnScale, then grown to whole pixels. For example, a
    // rect at (10, 5) of size 20×8 at scale 0.5 from origin (100, 40) gives (105, 42.5, 10, 4),
    // and toAlignedRect makes it (105, 42, 10, 5).
    return image.copy(QRectF(origin + rect.topLeft() * l.columnScale, rect.size() * l.columnScale).toAlignedRect());
}

} // namespace

class TestNowCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void clockShowsTwoDigitNumbers_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<ClockTexts>("texts");
        QTest::newRow("morning") << QTime(9, 5, 7) << ClockTexts{u"09"_s, u"05"_s, u"07"_s};
        QTest::newRow("midnight") << QTime(0, 0, 0) << ClockTexts{u"00"_s, u"00"_s, u"00"_s};
        QTest::newRow("afternoon is 24-hour") << QTime(13, 40, 59) << ClockTexts{u"13"_s, u"40"_s, u"59"_s};
        QTest::newRow("last second") << QTime(23, 59, 59) << ClockTexts{u"23"_s, u"59"_s, u"59"_s};
        // An invalid time falls back to zeros rather than empty text.
        QTest::newRow("no time yet") << QTime() << ClockTexts{u"00"_s, u"00"_s, u"00"_s};
    }
    void clockShowsTwoDigitNumbers() {
        QFETCH(QTime, time);
        QFETCH(ClockTexts, texts);
        QCOMPARE(clockTexts(time), texts);
    }

    // Narrow digits (1) and wide ones (0, 8) sit in the same cells: the colon never moves as time runs.
    void clockDigitsStayInTheirCells() {
        Board board;
        QImage colon;
        QRectF clock;
        // 11:11:11 uses only narrow digits, while 00:00:00 and 08:48:08 use wide ones, so any
        // width-dependent placement would shift the colon between passes.
        for (const QTime time : {QTime(11, 11, 11), QTime(0, 0, 0), QTime(8, 48, 8)}) {
            const QImage image = board.show({mathClass(0.5), QDateTime(kMorning.date(), time), {}}, {900, 240});
            const NowCard::Layout l = board.card->layout();
            // clockColon is relative to the clock box, so it is moved by the clock's top-left into
            // column coordinates.
            const QRectF colonCell = l.clockColon.translated(l.clock.topLeft());
            const QImage now = cut(image, *board.card, colonCell);
            // The first pass only records the colon's pixels and the clock box for the later
            // passes to match.
            if (colon.isNull()) {
                colon = now;
                clock = l.clock;
                continue;
            }
            QCOMPARE(l.clock, clock);
            QCOMPARE(now, colon);
        }
    }

    void barAndWarningFollowTheStatus_data() {
        QTest::addColumn<NowStatus>("status");
        QTest::addColumn<std::optional<QString>>("warning");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<bool>("pill");
        // No warning and an empty warning are separate inputs; both rows below expect no pill.
        const std::optional<QString> none;
        const std::optional<QString> dust = u"미세먼지 나쁨, 실내에서 놀아요"_s;
        QTest::newRow("holiday") << NowStatus(HolidayStatus{u"주말이에요"_s}) << none << false << false;
        QTest::newRow("before school") << NowStatus(BeforeStatus{10, u"1교시"_s, u"국어"_s}) << none << false << false;
        QTest::newRow("after school") << NowStatus(AfterStatus{u"국어"_s, u"내일"_s}) << none << false << false;
        QTest::newRow("class just begun") << NowStatus(mathClass(0)) << none << true << false;
        QTest::newRow("break without warning") << NowStatus(lunch(0.2)) << none << true << false;
        QTest::newRow("break with empty warning")
            << NowStatus(lunch(0.2)) << std::optional<QString>(u""_s) << true << false;
        QTest::newRow("break with warning") << NowStatus(lunch(0.2)) << dust << true << true;
    }
    void barAndWarningFollowTheStatus() {
        QFETCH(NowStatus, status);
        QFETCH(std::optional<QString>, warning);
        QFETCH(bool, bar);
        QFETCH(bool, pill);
        Board board;
        (void)board.show({status, kMorning, warning}, {900, 300});
        const NowCard::Layout l = board.card->layout();
        QCOMPARE(l.bar.has_value(), bar);
        QCOMPARE(l.warning.has_value(), pill);
        // The bar is 12 units tall in layout units whenever it is present.
        if (l.bar)
            QCOMPARE(l.bar->height(), 12.0);
    }

    // Long texts shrink to their line and short ones keep their size, at the roomy and the crowded board.
    void textsShrinkToTheirLineButNeverGrow_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("shrinks");
        // The roomy and crowded sizes and scales are the same ones pictures uses.
        QTest::newRow("short, roomy") << u"수학"_s << QSize(936, 204) << 0.85 << false;
        QTest::newRow("long, roomy") << u"창의적 체험활동과 동아리 발표회 준비 및 연습"_s << QSize(936, 204) << 0.85
                                     << true;
        QTest::newRow("long, crowded") << u"창의적 체험활동과 동아리 발표회 준비 및 연습"_s << QSize(488, 104) << 0.55
                                       << true;
    }
    void textsShrinkToTheirLineButNeverGrow() {
        QFETCH(QString, subject);
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QFETCH(bool, shrinks);
        Board board(u"cream"_s, scale);
        ClassStatus status = mathClass(0.3);
        status.subject = subject;
        (void)board.show({status, kMorning, u"황사가 심해요. 오늘은 교실에서 쉬어요"_s}, size);
        const NowCard::Layout l = board.card->layout();
        QCOMPARE(l.headlineScale < 1, shrinks);
        QVERIFY(l.headlineScale <= 1 && l.detailScale <= 1 && l.clockScale <= 1);
        // The headline ends before the clock starts, and nothing reaches past the content's width.
        QVERIFY(l.headline.left() + l.headline.width() * l.headlineScale <= l.clock.left());
        // The face width divided by columnScale gives the content width in layout units.
        const qreal width = board.card->findChild<QWidget*>(u"now-card-face"_s)->width() / l.columnScale;
        // The 0.01 slack absorbs floating-point rounding at the right edge.
        QVERIFY(l.clock.left() + l.clock.width() * l.clockScale <= width + 0.01);
        QVERIFY(l.detail.width() * l.detailScale <= width + 0.01);
        QVERIFY(l.warning->right() <= width + 0.01);
        // A short card shows the whole column, smaller, rather than cutting the bar off.
        const qreal faceHeight = board.card->findChild<QWidget*>(u"now-card-face"_s)->height();
        // The bar's bottom, turned back into pixels, must fit in the face height.
        QVERIFY(l.bar->bottom() * l.columnScale <= faceHeight + 0.01);
    }

    void barIsClampedToItsTrack_data() {
        QTest::addColumn<qreal>("value");
        QTest::addColumn<bool>("leftFilled");
        QTest::addColumn<bool>("rightFilled");
        // Values outside 0…1 are clamped: below zero leaves the track empty and above one fills
        // it.
        QTest::newRow("below zero") << -0.4 << false << false;
        QTest::newRow("zero") << 0.0 << false << false;
        QTest::newRow("half") << 0.5 << true << false;
        QTest::newRow("above one") << 1.7 << true << true;
    }
    void barIsClampedToItsTrack() {
        QFETCH(qreal, value);
        QFETCH(bool, leftFilled);
        QFETCH(bool, rightFilled);
        QWidget root;
        const Palette& palette = paletteOf(u"cream"_s);
        BoardTheme::place(&root, BoardTheme{palette, u"jua"_s, 1.0});
        auto* box = new QVBoxLayout(&root);
        box->setContentsMargins(0, 0, 0, 0);
        auto* bar = new BoardProgressBar;
        bar->setValue(value);
        box->addWidget(bar);
        // 24 pixels tall, so row 12 runs through the middle. x 100 is a quarter of the way and x
        // 300 three quarters, so half fills up to 200 and covers only the first sample.
        const QImage image = test::renderWidget(root, {400, 24});
        QCOMPARE(bar->height(), 24);
        const auto at = [&](int x) { return image.pixelColor(x, 12); };
        QCOMPARE(at(100), leftFilled ? palette.accent : palette.softAccent);
        QCOMPARE(at(300), rightFilled ? palette.accent : palette.softAccent);
        // Rounded ends: the corners stay outside the bar.
        QVERIFY(image.pixelColor(0, 0) != palette.accent && image.pixelColor(0, 0) != palette.softAccent);
    }

    void tapAnywhereOpens() {
        Board board;
        (void)board.show({mathClass(0.5), kMorning, {}}, {900, 240});
        // The whole card shows a pointing-hand cursor.
        QCOMPARE(board.card->cursor().shape(), Qt::PointingHandCursor);
        QWidget* face = board.card->findChild<QWidget*>(u"now-card-face"_s);
        QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
        // A second click at the card's own top-left corner, so that two taps are counted.
        QTest::mouseClick(board.card, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(board.taps, 2);
    }

    // For a person to look at: the card at the sizes the grid gives it on both boards, in two palettes.
    void pictures() {
        // Three moments: a class, lunch with a warning, and a weekend day.
        const QList<std::pair<QString, NowCard::Inputs>> moments{
            {u"class"_s, {mathClass(0.62), kMorning, {}}},
            {u"lunch-warning"_s,
             {lunch(0.3), QDateTime(kMorning.date(), QTime(12, 40, 11)), u"미세먼지 나쁨 · 실내에서 놀아요"_s}},
            {u"weekend"_s, {HolidayStatus{u"주말이에요"_s}, QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0)), {}}},
        };
        for (const QString& palette : {u"cream"_s, u"forest"_s}) {
            // Each board size is paired with the theme scale that goes with it.
            for (const auto& [size, scale] : {std::pair{QSize(936, 204), 0.85}, std::pair{QSize(488, 104), 0.55}}) {
                for (const auto& [name, inputs] : moments) {
                    // A new Board for each picture, so nothing carries over between picture runs.
                    Board board(palette, scale);
                    board.card->setInputs(inputs);
                    QVERIFY(!test::saveScreenshot(
                                 board.root, size,
                                 u"now-card-%1-%2-%3x%4"_s.arg(name, palette).arg(size.width()).arg(size.height()))
                                 .isEmpty());
                }
            }
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestNowCard)
#include "tst_now_card.moc"
