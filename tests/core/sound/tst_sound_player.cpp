/*
 * Tests SoundPlayer with fake audio channels, a fake voice and fake timers, so every play, stop,
 * volume change and announcement can be checked at an exact time. init hands the player two
 * channels, one for chimes and one for music, plus the voice, a callback naming the folder for
 * synthesised chimes, and the timers. Music fades over its last 1.5 s in seven steps and stops at
 * its length. ring plays a chime and, when asked, speaks 200 ms after the chime ends. A custom
 * file that never reports its end is capped at 20 seconds. The last test uses the real system
 * channel.
 */
#include "core/sound/audio_channel.h"
#include "core/sound/chime_files.h"
#include "core/sound/sound_player.h"
#include "support/fake_audio.h"
#include "support/fake_timers.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace veltro;
using namespace veltro::test;

namespace {

// Remembers every announcement with the time (ms since the test began) at which it was started.
class FakeVoice final : public SpeechVoice {
public:
    // at comes from the shared fake timers, so speech times line up with each test's advance
    // calls.
    explicit FakeVoice(const FakeTimers& timers) : m_timers(timers) {}
    void speak(const QString& text, SpeechTone tone, double volume) override {
        said.append({text, tone, volume, m_timers.elapsed()});
    }
    struct Said {
        QString text;
        SpeechTone tone;
        double volume;
        qint64 at;
    };
    QList<Said> said;

private:
    // Borrowed, so the FakeTimers must outlive the voice.
    const FakeTimers& m_timers;
};

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void fadeSchedule_data();
    void fadeSchedule();
    void musicEndingEarlyCancelsItsTimers();
    void unusableMusicStillStopsThePrevious_data();
    void unusableMusicStillStopsThePrevious();
    void volumeIsClamped_data();
    void volumeIsClamped();
    void speechWaitsForTheSynthesisedChime();
    void ringWithoutSpeechNeverSpeaks();
    void vanishedCustomChimeFallsBack();
    void customChimeSpeaksAfterItsEnd();
    void customChimeThatNeverEndsHoldsSpeechTwentySeconds();
    void chimeDuringMusicLeavesTheMusicAlone();
    void withoutTheAudioModuleTheBoardStaysSilent();

private:
    QString makeFile(const QString& name);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeTimers> m_timers;
    // These point at fakes owned by m_player and stay valid until cleanup resets it.
    FakeAudioChannel* m_chime = nullptr;
    FakeAudioChannel* m_music = nullptr;
    FakeVoice* m_voice = nullptr;
    std::unique_ptr<SoundPlayer> m_player;
};

void TestSoundPlayer::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_timers = std::make_unique<FakeTimers>();
    // The raw pointers are taken before the unique_ptrs move into Parts, because after the move
    // they are empty.
    auto chime = std::make_unique<FakeAudioChannel>();
    auto music = std::make_unique<FakeAudioChannel>();
    auto voice = std::make_unique<FakeVoice>(*m_timers);
    m_chime = chime.get();
    m_music = music.get();
    m_voice = voice.get();
    const QString folder = m_dir->path();
    m_player = std::make_unique<SoundPlayer>(SoundPlayer::Parts{
        .chime = std::move(chime),
        .music = std::move(music),
        .voice = std::move(voice),
        .chimeFolder = [folder] { return std::optional<QString>(folder); },
        .timers = m_timers.get(),
    });
}

void TestSoundPlayer::cleanup() {
    // The player goes first: it holds the timers pointer and plays files from the folder, so both
    // must still exist while it is destroyed.
    m_player.reset();
    m_timers.reset();
    m_dir.reset();
}

QString TestSoundPlayer::makeFile(const QString& name) {
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot make a test file");
    file.write("ID3");
    return path;
}

void TestSoundPlayer::fadeSchedule_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QList<qint64>>("due");
    // The fade covers 1.5 s, or the whole length if shorter, in seven equal steps rounded down.
    // Here 1500 / 7 ≈ 214.29 ms, so from 28500 ms the steps fall at 28714, 28928, 29142 and on to
    // 30000.
    QTest::newRow("30 s: last 1.5 s") << qint64(30)
                                      << QList<qint64>{28'714, 28'928, 29'142, 29'357, 29'571, 29'785, 30'000};
    // One second is shorter than 1.5 s, so the steps are 1000 / 7 ≈ 142.86 ms apart: 142, 285, 428
    // and on to 1000.
    QTest::newRow("1 s: the whole length") << qint64(1) << QList<qint64>{142, 285, 428, 571, 714, 857, 1'000};
}

void TestSoundPlayer::fadeSchedule() {
    QFETCH(qint64, seconds);
    QFETCH(QList<qint64>, due);
    // The tagged name lets the test check that nowPlaying shows the name without its tag and
    // stamp.
    const QString song = makeFile(QStringLiteral("music-1700000000000-봄노래.mp3"));
    QSignalSpy changed(m_player.get(), &SoundPlayer::nowPlayingChanged);

    m_player->playMusic(song, seconds, 0.6);
    QCOMPARE(m_music->plays(), QStringList{QStringLiteral("play ") + song});
    QCOMPARE(m_music->lastVolume, 0.6);
    QCOMPARE(m_player->nowPlaying(), std::optional(NowPlaying{song, QStringLiteral("봄노래.mp3")}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_timers->dueTimes(), due);

    // Each of the first six steps is checked twice. One millisecond before its due time the volume
    // is still at the previous level. At the due time it drops to 0.6 × (1 − step / 7); step 3,
    // for example, gives 0.6 × 4/7 ≈ 0.343.
    for (int step = 1; step <= 6; ++step) {
        m_timers->advance(due[step - 1] - m_timers->elapsed() - 1);
        QCOMPARE(m_music->lastVolume, step == 1 ? 0.6 : 0.6 * (1.0 - (step - 1) / 7.0));
        m_timers->advance(1);
        QCOMPARE(m_music->lastVolume, 0.6 * (1.0 - step / 7.0));
    }
    QVERIFY(m_player->nowPlaying());
    // The seventh step stops the music instead of setting a zero volume, clears nowPlaying and
    // signals the change a second time.
    m_timers->advance(due.last() - m_timers->elapsed());
    QCOMPARE(m_player->nowPlaying(), std::nullopt);
    QCOMPARE(m_music->calls.last(), QStringLiteral("stop"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_timers->pendingCount(), 0);
}

void TestSoundPlayer::musicEndingEarlyCancelsItsTimers() {
    m_player->playMusic(makeFile(QStringLiteral("short.mp3")), 30, 0.5);
    m_timers->advance(10'000);
    // The channel reports its end at 10 s, which must cancel every fade timer, so the channel is
    // never touched again.
    m_music->finish();
    QCOMPARE(m_player->nowPlaying(), std::nullopt);
    QCOMPARE(m_timers->pendingCount(), 0);
    const QStringList before = m_music->calls;
    m_timers->advance(60'000);
    QCOMPARE(m_music->calls, before);
}

void TestSoundPlayer::unusableMusicStillStopsThePrevious_data() {
    QTest::addColumn<bool>("noPath");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("no seconds") << false << QStringLiteral("b.mp3") << qint64(0);
    QTest::newRow("negative seconds") << false << QStringLiteral("b.mp3") << qint64(-5);
    QTest::newRow("no file") << true << QString() << qint64(30);
    QTest::newRow("missing file") << false << QStringLiteral("gone.mp3") << qint64(30);
}

void TestSoundPlayer::unusableMusicStillStopsThePrevious() {
    QFETCH(bool, noPath);
    QFETCH(QString, name);
    QFETCH(qint64, seconds);
    // b.mp3 exists so that the first two rows fail only because of their length, not because of a
    // missing file.
    makeFile(QStringLiteral("b.mp3"));
    m_player->playMusic(makeFile(QStringLiteral("a.mp3")), 30, 0.6);
    m_music->calls.clear();

    const std::optional<QString> path = noPath ? std::nullopt : std::optional<QString>(m_dir->filePath(name));
    // Whatever makes the new music unusable, the previous music gets exactly one stop and no
    // timers remain.
    m_player->playMusic(path, seconds, 0.6);
    QCOMPARE(m_music->calls, QStringList{QStringLiteral("stop")});
    QCOMPARE(m_player->nowPlaying(), std::nullopt);
    QCOMPARE(m_timers->pendingCount(), 0);
}

void TestSoundPlayer::volumeIsClamped_data() {
    QTest::addColumn<double>("asked");
    QTest::addColumn<double>("played");
    // Both channels clamp to 0..1: 1.7 plays at 1.0 and −0.2 at 0.0.
    QTest::newRow("too loud") << 1.7 << 1.0;
    QTest::newRow("below zero") << -0.2 << 0.0;
    QTest::newRow("in range") << 0.35 << 0.35;
}

void TestSoundPlayer::volumeIsClamped() {
    QFETCH(double, asked);
    QFETCH(double, played);
    m_player->play(ChimeKind::klass, std::nullopt, asked);
    QCOMPARE(m_chime->lastVolume, played);
    m_player->playMusic(makeFile(QStringLiteral("m.mp3")), 10, asked);
    QCOMPARE(m_music->lastVolume, played);
}

void TestSoundPlayer::speechWaitsForTheSynthesisedChime() {
    // The chime channel is stopped before the volume is set and the synthesised file is played, so
    // an earlier chime never overlaps.
    m_player->ring(ChimeKind::timer, QStringLiteral("앞에 보세요. 시간이 다 되었어요."), std::nullopt, true,
                   SpeechTone{1, -3}, 0.6);
    const QString wav = m_dir->filePath(ChimeFiles::fileName(ChimeKind::timer));
    QCOMPARE(m_chime->calls,
             (QStringList{QStringLiteral("stop"), QStringLiteral("volume 0.6"), QStringLiteral("play ") + wav}));
    QCOMPARE(QFile(wav).size(), 877'636);

    // Speech starts 200 ms after the chime ends. The timer chime lasts 9.95 s, so speech comes at
    // 9950 + 200 = 10150 ms, and one millisecond earlier nothing is said.
    m_timers->advance(10'149);
    QVERIFY(m_voice->said.isEmpty());
    m_timers->advance(1);
    QCOMPARE(m_voice->said.size(), 1);
    QCOMPARE(m_voice->said[0].text, QStringLiteral("앞에 보세요. 시간이 다 되었어요."));
    QCOMPARE(m_voice->said[0].tone, (SpeechTone{1, -3}));
    QCOMPARE(m_voice->said[0].volume, 0.6);
}

void TestSoundPlayer::ringWithoutSpeechNeverSpeaks() {
    const QString custom = makeFile(QStringLiteral("klass-1-bell.mp3"));
    // ring is called once without a custom file and once with one, and neither may leave a speech
    // timer behind.
    m_player->ring(ChimeKind::klass, QStringLiteral("1교시 시작합니다"), std::nullopt, false, {}, 0.6);
    m_player->ring(ChimeKind::klass, QStringLiteral("1교시 시작합니다"), custom, false, {}, 0.6);
    m_chime->finish();
    m_timers->advance(60'000);
    QVERIFY(m_voice->said.isEmpty());
    QCOMPARE(m_timers->pendingCount(), 0);
}

void TestSoundPlayer::vanishedCustomChimeFallsBack() {
    const QString custom = m_dir->filePath(QStringLiteral("klass-1-deleted.mp3"));
    m_player->ring(ChimeKind::klass, QStringLiteral("2교시 시작합니다"), custom, true, {}, 0.6);
    QCOMPARE(m_chime->plays(),
             QStringList{QStringLiteral("play ") + m_dir->filePath(QStringLiteral("veltro_klass.wav"))});
    // The missing custom file falls back to the 2.1 s klass chime, so speech comes at 2100 + 200 =
    // 2300 ms.
    m_timers->advance(2'299);
    QVERIFY(m_voice->said.isEmpty());
    m_timers->advance(1);
    QCOMPARE(m_voice->said.size(), 1);
}

void TestSoundPlayer::customChimeSpeaksAfterItsEnd() {
    const QString custom = makeFile(QStringLiteral("lunch-1-bell.mp3"));
    m_player->ring(ChimeKind::lunch, QStringLiteral("점심 시간입니다"), custom, true, {}, 0.6);
    QCOMPARE(m_chime->plays(), QStringList{QStringLiteral("play ") + custom});
    m_timers->advance(3'000);
    // A custom file has no known length, so its end comes from the channel, here at 3000 ms, and
    // speech follows at 3200.
    m_chime->finish();
    m_timers->advance(199);
    QVERIFY(m_voice->said.isEmpty());
    m_timers->advance(1);
    QCOMPARE(m_voice->said.size(), 1);
    QCOMPARE(m_voice->said[0].at, 3'200);
    // The twenty-second limit was dropped with the end: nothing more is said.
    m_timers->advance(60'000);
    QCOMPARE(m_voice->said.size(), 1);
}

void TestSoundPlayer::customChimeThatNeverEndsHoldsSpeechTwentySeconds() {
    const QString custom = makeFile(QStringLiteral("breakTime-1-long.mp3"));
    m_player->ring(ChimeKind::breakTime, QStringLiteral("쉬는 시간입니다"), custom, true, {}, 0.6);
    // With no end reported, speech waits for the 20-second limit plus the usual 200 ms: 20200 ms.
    m_timers->advance(20'199);
    QVERIFY(m_voice->said.isEmpty());
    m_timers->advance(1);
    QCOMPARE(m_voice->said.size(), 1);
    // A late end of that file is not a second cue.
    m_chime->finish();
    m_timers->advance(1'000);
    QCOMPARE(m_voice->said.size(), 1);
}

void TestSoundPlayer::chimeDuringMusicLeavesTheMusicAlone() {
    m_player->playMusic(makeFile(QStringLiteral("song.mp3")), 30, 0.8);
    const QStringList musicCalls = m_music->calls;
    const QList<qint64> due = m_timers->dueTimes();
    m_player->play(ChimeKind::breakTime, std::nullopt, 0.4);
    // The chime goes to its own channel: the music's calls and fade times stay unchanged, and the
    // music keeps playing.
    QCOMPARE(m_music->calls, musicCalls);
    QCOMPARE(m_timers->dueTimes(), due);
    QVERIFY(m_player->nowPlaying());
    QCOMPARE(m_chime->lastVolume, 0.4);
}

// The system's channel loads the audio module from the program's folder, where a test program has none (as a
// Windows folder handed out without it): every call still answers, and nothing plays.
void TestSoundPlayer::withoutTheAudioModuleTheBoardStaysSilent() {
    // The test expects this warning. Without the module, play answers false and the other calls do
    // nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no sound: the audio module")));
    const std::unique_ptr<AudioChannel> channel = AudioChannel::system();
    channel->setVolume(0.5);
    channel->setOnEnd([] {});
    channel->open();
    QVERIFY(!channel->play(makeFile(QStringLiteral("song.mp3"))));
    channel->stop();
}

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "tst_sound_player.moc"
