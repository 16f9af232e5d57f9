/*
 * Tests BuddyCard, which shows a drawn character or a class's own picture beside a speech bubble,
 * or hides its frame when neither applies. Board hosts it as the grid does, themed and scaled, and
 * records what the speak button hands to onSpeak. Board renders it at a given size so layout and
 * visibility are settled. The bubble's line must come from linesOf, the same mix of base and
 * week-ahead lines the companion logic builds. The index is the seed's 20-second step plus the
 * taps on the bubble, wrapped by the list size. The last test saves screenshots for a person to
 * look at.
 */
#include "features/companion/buddy_card.h"

#include "core/logic/homework/homework_progress.h"
#include "core/logic/school_day/companion_lines.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/common/character_art.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A class in progress: period 3, 20 minutes left and half done, so the base lines have a class to
// talk about.
ClassStatus science() {
    return ClassStatus{.period = 3,
                       .label = u"3교시"_s,
                       .subject = u"과학"_s,
                       .minutesLeft = 20,
                       .progress = 0.5,
                       .nextLabel = u"쉬는 시간"_s};
}

// Fixed inputs: seed 0, one school event two days after today and a lunch dish, so week-ahead and
// lunch lines both exist.
BuddyCard::Inputs morning(const QString& character = u"dog"_s) {
    BuddyCard::Inputs in;
    in.character = character;
    in.status = science();
    in.seed = 0;
    in.today = u"20260309"_s;
    in.events = {SchoolEvent{.date = u"20260311"_s, .name = u"학부모 총회"_s}};
    in.lunchDish = u"카레라이스"_s;
    return in;
}

// The card as the board holds it: inside a themed host with the grid's per-card scale.
struct Board {
    explicit Board(const QString& palette = u"cream"_s, qreal scale = 1.0) {
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, scale});
        auto* box = new QVBoxLayout(&root);
        box->setContentsMargins(0, 0, 0, 0);
        // The onSpeak hook only records the line it is given.
        card = new BuddyCard({.onSpeak = [this](const QString& line) { spoken << line; }});
        box->addWidget(card);
    }
    void show(const BuddyCard::Inputs& inputs, QSize size) {
        // Rendering at the given size lays the card out, which the geometry and visibility checks
        // rely on.
        card->setInputs(inputs);
        (void)test::renderWidget(root, size);
    }
    // The card's frame; its visibility is what the tests read as the card being shown.
    [[nodiscard]] QWidget* frame() const { return card->findChild<BoardCard*>(); }
    [[nodiscard]] CharacterArt* art() const { return card->findChild<CharacterArt*>(u"buddy-art"_s); }

    QWidget root;
    BuddyCard* card = nullptr;
    QStringList spoken;
};

// A class's own picture: a round face on a wide canvas, as a data URL.
QString ownPicture() {
    QImage image(240, 180, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF6FA8E8));
    p.drawEllipse(QRectF(40, 10, 160, 160));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// The lines the companion logic gives for these inputs, as the card must pick from them.
QStringList linesOf(const BuddyCard::Inputs& in) {
    // Uses a default AppConfig for homework progress, so the expected lines match only while the
    // card works from the same progress.
    return mixLines(baseLines(in.status, in.lunchDish),
                    weekAheadLines(in.events, in.homework, homeworkProgressOf(AppConfig{}), in.today));
}

} // namespace

class TestBuddyCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void showsNothingWithoutACharacter_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<std::optional<QString>>("image");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("pictureDrawn");
        using Url = std::optional<QString>;
        // An unknown id, custom without a picture, or base64 that does not decode hides the frame.
        // A URL whose bytes are no image, or are empty, still shows the card but draws no picture.
        // A drawn character also has no picture.
        QTest::newRow("none") << u"none"_s << Url() << false << false;
        QTest::newRow("unknown id") << u"unicorn"_s << Url() << false << false;
        QTest::newRow("custom without picture") << u"custom"_s << Url() << false << false;
        QTest::newRow("custom, not base64") << u"custom"_s << Url(u"data:image/png;base64,***"_s) << false << false;
        QTest::newRow("custom, not a picture")
            << u"custom"_s << Url(u"data:image/png;base64,aGVsbG8="_s) << true << false;
        QTest::newRow("custom, empty bytes") << u"custom"_s << Url(u"data:,"_s) << true << false;
        QTest::newRow("drawing") << u"fox"_s << Url() << true << false;
    }
    void showsNothingWithoutACharacter() {
        QFETCH(QString, character);
        QFETCH(std::optional<QString>, image);
        QFETCH(bool, shown);
        QFETCH(bool, pictureDrawn);
        Board board;
        BuddyCard::Inputs in = morning(character);
        in.customImage = image;
        board.show(in, {464, 204});
        QCOMPARE(board.frame()->isVisible(), shown);
        QCOMPARE(!board.art()->picture().isNull(), pictureDrawn);
        if (shown) {
            // When the card is shown, the bubble is visible and holds a non-empty line.
            QVERIFY(board.card->findChild<QWidget*>(u"buddy-bubble"_s)->isVisible());
            QVERIFY(!board.card->line().isEmpty());
        }
    }

    void nameUnderTheDrawing_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("customName");
        QTest::addColumn<QString>("shown");
        // An empty or blank name falls back to the character's own name, or for custom to a
        // general one; a given name is trimmed.
        QTest::newRow("default") << u"penguin"_s << u""_s << u"뒤뚱이"_s;
        QTest::newRow("spaces only") << u"custom"_s << u"   "_s << u"우리 친구"_s;
        QTest::newRow("own name") << u"bear"_s << u" 보리 "_s << u"보리"_s;
    }
    void nameUnderTheDrawing() {
        QFETCH(QString, character);
        QFETCH(QString, customName);
        QFETCH(QString, shown);
        Board board;
        BuddyCard::Inputs in = morning(character);
        in.customName = customName;
        // An empty data URL keeps even the custom card shown, per the table above, so the name
        // label appears.
        in.customImage = u"data:,"_s;
        board.show(in, {464, 204});
        auto* name = board.card->findChild<BoardLabel*>(u"buddy-name"_s);
        QVERIFY(name->isVisible());
        QCOMPARE(name->text(), shown);
        // Under the drawing.
        QVERIFY(name->mapTo(board.card, QPoint(0, 0)).y() >=
                board.art()->mapTo(board.card, QPoint(0, 0)).y() + board.art()->height());
    }

    // The drawing is 0.72 of the height inside the frame, kept between 52 and 190.
    void drawingFollowsTheCardHeight_data() {
        // The expected side is 0.72 × inner, kept between 52 and 190. 100 gives 72; 50 gives 36,
        // raised to 52; 400 gives 288, cut to 190.
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("side");
        QTest::newRow("100 high") << 100 << 72;
        QTest::newRow("50 high") << 50 << 52;
        QTest::newRow("400 high") << 400 << 190;
    }
    void drawingFollowsTheCardHeight() {
        QFETCH(int, inner);
        QFETCH(int, side);
        Board board;
        // Padding is added on both sides, so the height inside the frame is exactly inner.
        board.show(morning(), {600, inner + 2 * BoardCard::defaultPadding});
        QCOMPARE(board.art()->width(), side);
        QCOMPARE(board.art()->height(), side);
    }

    // The line moves on every 20 seconds of the clock, and one step further with every tap on the bubble.
    void lineFollowsSeedAndTaps() {
        Board board;
        BuddyCard::Inputs in = morning();
        const QStringList lines = linesOf(in);
        QVERIFY(lines.size() >= 3);
        QVERIFY(lines[0] != lines[1]);
        board.show(in, {464, 204});
        // 19 and 20 sit on either side of a step, as do 39 and 40. 3605 gives step 180, wrapped by
        // the list size.
        for (const qint64 seed : {0, 19, 20, 39, 40, 79, 3'605}) {
            in.seed = seed;
            board.card->setInputs(in);
            QCOMPARE(board.card->line(), lines[(seed / 20) % lines.size()]);
        }

        in.seed = 5;
        board.card->setInputs(in);
        QWidget* bubble = board.card->findChild<QWidget*>(u"buddy-bubble"_s);
        QTest::mouseClick(bubble, Qt::LeftButton, {}, QPoint(4, bubble->height() / 2)); // on the tail
        QCOMPARE(board.card->line(), lines[1]);
        QTest::mouseClick(bubble, Qt::LeftButton, {}, bubble->rect().center());
        QCOMPARE(board.card->line(), lines[2 % lines.size()]);
        // The taps stay while the clock runs on.
        in.seed = 25;
        board.card->setInputs(in);
        QCOMPARE(board.card->line(), lines[3 % lines.size()]);
    }

    // The week's lines stay put while only the clock runs, and follow every change of the data or the day.
    void weekLinesFollowTheDataAsTheClockRuns() {
        Board board;
        BuddyCard::Inputs in = morning();
        board.show(in, {464, 204});
        // Recomputes the expected lines from the current inputs. It walks seeds over one step more
        // than there are lines, so the wrap back to the first line is checked too.
        const auto check = [&] {
            const QStringList lines = linesOf(in);
            for (qint64 seed = 0; seed < 20 * (lines.size() + 1); seed += 20) {
                in.seed = seed;
                board.card->setInputs(in);
                QCOMPARE(board.card->line(), lines[(seed / 20) % lines.size()]);
            }
        };
        check();
        // Changing only the class status counts as new data, so the expected lines are rebuilt for
        // it.
        std::get<ClassStatus>(in.status).minutesLeft = 19;
        std::get<ClassStatus>(in.status).progress = 0.52;
        check();
        in.events.append(SchoolEvent{.date = u"20260310"_s, .name = u"현장 체험 학습"_s});
        check();
        in.homework = {Homework{.id = u"h1"_s, .text = u"받아쓰기 연습"_s, .due = u"20260310"_s}};
        check();
        in.today = u"20260310"_s;
        check();
        in.lunchDish = std::nullopt;
        check();
    }

    // A card built before the board knows its day, or handed a damaged day text, still speaks.
    void dayTextThatIsNoDayKeepsTheLinesOfTheMoment() {
        // An empty day and one written in another form both fall back to the base lines. At seed 0
        // the card shows the first of them.
        for (const QString& today : {u""_s, u"2026-3-9"_s}) {
            Board board;
            BuddyCard::Inputs in = morning();
            in.today = today;
            board.show(in, {464, 204});
            QCOMPARE(board.card->line(), baseLines(in.status, in.lunchDish).constFirst());
        }
    }

    void speakerReadsTheLineWithoutMovingOn() {
        Board board;
        board.show(morning(), {464, 204});
        const QString line = board.card->line();
        auto* speak = board.card->findChild<QAbstractButton*>(u"buddy-speak"_s);
        QVERIFY(speak->isVisible());
        QCOMPARE(speak->toolTip(), u"읽어 주기"_s);
        QTest::mouseClick(speak, Qt::LeftButton);
        QCOMPARE(board.spoken, QStringList{line});
        // Speaking does not count as a tap, so the line stays the same.
        QCOMPARE(board.card->line(), line);
    }

    // For a person to look at: the card at the sizes the grid gives it on both boards, in two palettes.
    void pictures() {
        for (const QString& palette : {u"cream"_s, u"forest"_s}) {
            // The two sizes with their scales, each tried in both palettes with three characters.
            for (const auto& [size, scale] : {std::pair{QSize(464, 204), 0.85}, std::pair{QSize(240, 104), 0.55}}) {
                for (const QString& character : {u"dog"_s, u"penguin"_s, u"custom"_s}) {
                    Board board(palette, scale);
                    BuddyCard::Inputs in = morning(character);
                    // Seed 20 is step 1, so penguin and custom show the second line while dog
                    // shows the first.
                    in.seed = character == u"dog"_s ? 0 : 20;
                    // Every character is given the picture; the custom card is the one that draws
                    // it.
                    in.customImage = ownPicture();
                    board.card->setInputs(in);
                    // Each save must return a non-empty result.
                    QVERIFY(
                        !test::saveScreenshot(
                             board.root, size,
                             u"buddy-card-%1-%2-%3x%4"_s.arg(character, palette).arg(size.width()).arg(size.height()))
                             .isEmpty());
                }
            }
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestBuddyCard)
#include "tst_buddy_card.moc"
