/*
 * Checks that the MusicWindow card appears when the SoundPlayer starts music and hides on each way
 * the music can end. It also checks that the card sits at the bottom centre of its host, that a
 * long name is cut to one line, and that the card is raised above siblings made later. Each test
 * builds a Stage, renders the host at a board size so the window has geometry, then drives the
 * player through its fake channel or fake timers. The pictures test saves screenshots for a person
 * to compare.
 */
#include "features/music/music_window.h"

#include "core/sound/sound_player.h"
#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "support/fake_audio.h"
#include "support/fake_timers.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A speech part that makes no sound, so the player can be built with a voice without any speech
// output.
class SilentVoice final : public SpeechVoice {
public:
    void speak(const QString&, SpeechTone, double) override {}
};

// A player with fake outputs and timers, and a window over a board-sized host.
struct Stage {
    // Members are built in declaration order, so the temporary folder and fake timers already
    // exist when the player is built here. In reverse order the host, and the window it owns, are
    // destroyed before the player the window refers to.
    explicit Stage(const QString& palette = u"cream"_s) {
        auto music = std::make_unique<test::FakeAudioChannel>();
        // The raw pointer is taken before the channel is moved into the player, so tests can still
        // read its calls and drive it.
        channel = music.get();
        const QString folder = dir.path();
        player = std::make_unique<SoundPlayer>(SoundPlayer::Parts{
            .chime = std::make_unique<test::FakeAudioChannel>(),
            .music = std::move(music),
            .voice = std::make_unique<SilentVoice>(),
            .chimeFolder = [folder] { return std::optional<QString>(folder); },
            .timers = &timers,
        });
        // The theme goes on the host before the window is made, so the window is created under a
        // themed parent.
        BoardTheme::place(&host, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        window = new MusicWindow(*player, &host);
    }
    // Creates a real file in the temporary folder so the path exists on disk. If it cannot be
    // written, qFatal aborts the whole test run rather than one test.
    QString file(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot make a test file");
        f.write("ID3");
        return path;
    }

    QTemporaryDir dir;
    test::FakeTimers timers;
    // Owned by the player; valid for as long as the player lives.
    test::FakeAudioChannel* channel = nullptr;
    std::unique_ptr<SoundPlayer> player;
    QWidget host;
    // Parented to host, which deletes it; no separate ownership here.
    MusicWindow* window = nullptr;
};

} // namespace

class TestMusicWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests; if the built-in fonts fail to register, every test in the case
    // is skipped as failed.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The card comes with the music and goes with every way the music ends.
    void followsThePlayer_data() {
        // Each row names one way the music ends; the branch at the end of the test picks the
        // matching action.
        QTest::addColumn<QString>("ending");
        QTest::newRow("stop button") << u"button"_s;
        QTest::newRow("end of the file") << u"file"_s;
        QTest::newRow("stop timer") << u"timer"_s;
        QTest::newRow("warning stopped") << u"warn"_s;
    }
    void followsThePlayer() {
        QFETCH(QString, ending);
        Stage stage;
        (void)test::renderWidget(stage.host, {1920, 1080});
        // Before anything plays, the window exists but stays hidden.
        QVERIFY(!stage.window->isVisible());

        // The timer row later advances the fake clock by 30'000 ms, and the test expects the 30
        // passed here to run out at exactly that point.
        stage.player->playMusic(stage.file(u"쉬는시간 종소리.mp3"_s), 30, 0.8);
        QVERIFY(stage.window->isVisible());
        QCOMPARE(stage.window->shownName(), stage.player->nowPlaying()->name);
        // Bottom centre, 28 pixels above the bottom edge.
        const QRect card = stage.window->cardRect().translated(stage.window->pos());
        // QRect::bottom() is top + height − 1, so adding 1 gives the lower edge. At 1080 high,
        // that edge must sit at 1080 − bottomGap.
        QCOMPARE(card.bottom() + 1, 1080 - MusicWindow::bottomGap);
        // Within one pixel of 960, half of 1920, because integer rectangle centres can round.
        QVERIFY(qAbs(card.center().x() - 960) <= 1);

        if (ending == u"button"_s) {
            auto* stop = stage.window->findChild<QAbstractButton*>(u"music-window-stop"_s);
            QVERIFY(stop->isVisible());
            QCOMPARE(stop->toolTip(), u"음악 멈추기"_s);
            QTest::mouseClick(stop, Qt::LeftButton);
            // The stop button must reach the music channel itself, not just hide the card.
            QCOMPARE(stage.channel->calls.last(), u"stop"_s);
        } else if (ending == u"file"_s) {
            // Simulates the audio reaching its end on its own.
            stage.channel->finish();
        } else if (ending == u"timer"_s) {
            stage.timers.advance(30'000);
        } else {
            // Stopping the warning is expected to end the music as well.
            stage.player->stopWarn();
        }
        // Whichever way it ended, the player must report nothing playing and the card must be
        // gone.
        QVERIFY(!stage.player->nowPlaying());
        QVERIFY(!stage.window->isVisible());
    }

    void unplayableFileNeverShows() {
        Stage stage;
        (void)test::renderWidget(stage.host, {1024, 640});
        // The fake channel now refuses to play, so the player should never report music and the
        // card should stay hidden.
        stage.channel->playWorks = false;
        stage.player->playMusic(stage.file(u"깨진 파일.mp3"_s), 30, 0.8);
        QVERIFY(!stage.window->isVisible());
        // This path is never created by file(), so the file does not exist on disk.
        stage.player->playMusic(stage.dir.filePath(u"없는 파일.mp3"_s), 30, 0.8);
        QVERIFY(!stage.window->isVisible());
    }

    void longNameIsCutOnOneLine() {
        Stage stage;
        (void)test::renderWidget(stage.host, {1920, 1080});
        // Four copies of the phrase make a name far wider than the card can hold.
        const QString name = u"아주 긴 이름의 노래 파일 "_s.repeated(4) + u"끝.mp3"_s;
        stage.player->playMusic(stage.file(name), 30, 0.8);
        // The card grows with the name only up to maxCardWidth, then stops.
        QCOMPARE(stage.window->cardRect().width(), MusicWindow::maxCardWidth);
        const QString shown = stage.window->shownName();
        // The ellipsis character, or three dots in a font without it.
        QVERIFY2(shown.endsWith(u'…') || shown.endsWith(u"..."_s), qPrintable(shown));
        QVERIFY(shown.size() < name.size());
        QVERIFY(!shown.contains(u'\n'));
    }

    // Opened pages and overlays are siblings made later; the card still comes out on top of them.
    void comesOutAboveLaterLayers() {
        Stage stage;
        // A full-size sibling created after the window would normally cover it.
        auto* settings = new QWidget(&stage.host);
        settings->setGeometry(0, 0, 1920, 1080);
        (void)test::renderWidget(stage.host, {1920, 1080});
        stage.player->playMusic(stage.file(u"미리 듣기.mp3"_s), 10, 0.5);
        // Playing music raises the window to the last place in the host's children, which is the
        // top of the stacking order.
        QCOMPARE(stage.host.children().last(), stage.window);
        const QPoint middle = stage.window->mapTo(&stage.host, stage.window->cardRect().center());
        // A hit test at the card's centre must land on the window, not the overlay.
        QCOMPARE(stage.host.childAt(middle), stage.window);
        // A window that changes size keeps the card at its bottom centre.
        (void)test::renderWidget(stage.host, {1024, 640});
        const QRect card = stage.window->cardRect().translated(stage.window->pos());
        // Same bottom-gap rule as above, now for a host 640 high.
        QCOMPARE(card.bottom() + 1, 640 - MusicWindow::bottomGap);
        // 512 is half of the new width, 1024.
        QVERIFY(qAbs(card.center().x() - 512) <= 1);
    }

    // For a person to look at: both board sizes, two palettes, a short and a long name.
    void pictures() {
        // Two palettes × two sizes × two names give eight screenshots, each from a fresh Stage.
        for (const QString& palette : {u"cream"_s, u"forest"_s}) {
            for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
                for (const QString& name :
                     {u"아침 노래.mp3"_s, u"우리 반이 제일 좋아하는 아주 아주 긴 이름의 노래 모음집 2학기.mp3"_s}) {
                    Stage stage(palette);
                    stage.player->playMusic(stage.file(name), 30, 0.8);
                    // The name part is chosen by length: the first name is under 20 characters and
                    // is labelled short, the second is labelled long. The test requires a
                    // non-empty result from saveScreenshot.
                    QVERIFY(!test::saveScreenshot(stage.host, size,
                                                  u"music-window-%1-%2-%3x%4"_s.arg(palette)
                                                      .arg(name.size() > 20 ? u"long"_s : u"short"_s)
                                                      .arg(size.width())
                                                      .arg(size.height()))
                                 .isEmpty());
                }
            }
        }
    }
};

} // namespace veltro

// Generates main() for this test class; the .moc include is needed because Q_OBJECT is declared in
// this .cpp.
QTEST_MAIN(veltro::TestMusicWindow)
#include "tst_music_window.moc"
