/*
 * Tests the helpers that name sound files and keep copies of them in the data folder. baseName and
 * soundFileName are checked against a table of paths. keepSoundFile copies a picked file into the
 * data folder's sounds directory under a name built from a tag and the clock. dropSoundFile may
 * delete only such copies. init points AppPaths at a fresh temporary folder, so every test starts
 * with an empty data folder.
 */
#include "core/sound/sound_files.h"
#include "core/store/app_paths.h"
#include "support/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace veltro;
using namespace veltro::test;

namespace {

// Writes the bytes to a new file and returns its path. A file that cannot be made stops the whole
// run.
QString makeFile(const QString& path, const QByteArray& bytes = "RIFF") {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot make a test file");
    file.write(bytes);
    return path;
}

} // namespace

class TestSoundFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void names_data();
    void names();
    void keepCopiesUnderATaggedName();
    void keepingTwiceInOneMillisecondReplaces();
    void keepingAMissingFileFails();
    void dropDeletesOnlyKeptCopies();

private:
    // m_data serves as the app's data folder, and m_elsewhere holds picked files that lie outside
    // it.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
};

void TestSoundFiles::init() {
    m_data = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    AppPaths::setDataDir(m_data->path());
}

void TestSoundFiles::names_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("shown");
    // A kept name joins the tag, a millisecond stamp and the picked name with hyphens. The shown
    // name drops the first two parts.
    QTest::newRow("kept chime") << QStringLiteral("C:\\x\\sounds\\klass-1741000000000-종소리.mp3")
                                << QStringLiteral("klass-1741000000000-종소리.mp3") << QStringLiteral("종소리.mp3");
    // Only the first two hyphen parts are dropped, so a hyphen inside the picked name stays.
    QTest::newRow("hyphen in the name") << QStringLiteral("warn-17-a-b.wav") << QStringLiteral("warn-17-a-b.wav")
                                        << QStringLiteral("a-b.wav");
    QTest::newRow("plain name") << QStringLiteral("/m/my song.mp3") << QStringLiteral("my song.mp3")
                                << QStringLiteral("my song.mp3");
    // Any name of this shape is shortened, whether or not it was kept.
    QTest::newRow("looks kept") << QStringLiteral("track-01-intro.mp3") << QStringLiteral("track-01-intro.mp3")
                                << QStringLiteral("intro.mp3");
    QTest::newRow("mixed separators") << QStringLiteral("C:/music\\a.mp3") << QStringLiteral("a.mp3")
                                      << QStringLiteral("a.mp3");
    // A trailing separator is ignored, so the last folder name becomes the base.
    QTest::newRow("ends with a separator")
        << QStringLiteral("C:/music/") << QStringLiteral("music") << QStringLiteral("music");
    // A first part made of digits is not taken as a tag, so the name is shown whole.
    QTest::newRow("digits first") << QStringLiteral("12-34-x.mp3") << QStringLiteral("12-34-x.mp3")
                                  << QStringLiteral("12-34-x.mp3");
}

void TestSoundFiles::names() {
    QFETCH(QString, path);
    QFETCH(QString, base);
    QFETCH(QString, shown);
    QCOMPARE(baseName(path), base);
    QCOMPARE(soundFileName(path), shown);
}

void TestSoundFiles::keepCopiesUnderATaggedName() {
    const QString source = makeFile(m_elsewhere->filePath(QStringLiteral("종소리.mp3")), "ding");
    // The fake clock fixes the stamp, so the whole path is known in advance: tag klass at
    // 1741000000123 ms gives sounds/klass-1741000000123-종소리.mp3.
    const FakeClock clock(QDateTime::fromMSecsSinceEpoch(1'741'000'000'123));
    const Result<QString> kept = keepSoundFile(source, QStringLiteral("klass"), clock);
    QVERIFY(kept.ok());
    QCOMPARE(*kept, QDir(m_data->path()).filePath(QStringLiteral("sounds/klass-1741000000123-종소리.mp3")));
    QFile copy(*kept);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("ding"));
    // The picked file may go away; the copy stays.
    QVERIFY(QFile::remove(source));
    QVERIFY(QFileInfo::exists(*kept));
}

void TestSoundFiles::keepingTwiceInOneMillisecondReplaces() {
    // The same clock, tag and file name from two folders give one target name. The second copy
    // replaces the first, and one file holding "two" is left.
    const FakeClock clock(QDateTime::fromMSecsSinceEpoch(5));
    QDir().mkpath(m_elsewhere->filePath(QStringLiteral("a")));
    QDir().mkpath(m_elsewhere->filePath(QStringLiteral("b")));
    const Result<QString> first =
        keepSoundFile(makeFile(m_elsewhere->filePath(QStringLiteral("a/x.wav")), "one"), QStringLiteral("warn"), clock);
    const Result<QString> second =
        keepSoundFile(makeFile(m_elsewhere->filePath(QStringLiteral("b/x.wav")), "two"), QStringLiteral("warn"), clock);
    QVERIFY(first.ok() && second.ok());
    QCOMPARE(*first, *second);
    QFile copy(*second);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("two"));
    QCOMPARE(QDir(m_data->filePath(QStringLiteral("sounds"))).entryList(QDir::Files).size(), 1);
}

void TestSoundFiles::keepingAMissingFileFails() {
    const Result<QString> kept =
        keepSoundFile(m_elsewhere->filePath(QStringLiteral("gone.mp3")), QStringLiteral("music"), Clock::system());
    QVERIFY(!kept.ok());
    // The failure comes back as the message the user sees, and no partial copy is left in sounds.
    QCOMPARE(kept.error(), QStringLiteral("소리 파일을 담지 못했어요. 다른 파일로 해 보세요."));
    QVERIFY(QDir(m_data->filePath(QStringLiteral("sounds"))).isEmpty());
}

void TestSoundFiles::dropDeletesOnlyKeptCopies() {
    const Result<QString> kept = keepSoundFile(makeFile(m_elsewhere->filePath(QStringLiteral("a.mp3"))),
                                               QStringLiteral("music"), Clock::system());
    QVERIFY(kept.ok());
    const QString outside = makeFile(m_elsewhere->filePath(QStringLiteral("b.mp3")));
    // This resolves to the data folder's config.json, which lies outside sounds, so dropping it
    // must leave the file alone.
    const QString sneaky = m_data->filePath(QStringLiteral("sounds/../config.json"));
    makeFile(m_data->filePath(QStringLiteral("config.json")));

    dropSoundFile(outside);
    dropSoundFile(sneaky);
    // No path at all and a path that never existed are both accepted, and neither does anything.
    dropSoundFile(std::nullopt);
    dropSoundFile(m_data->filePath(QStringLiteral("sounds/never-there.mp3")));
    QVERIFY(QFileInfo::exists(outside));
    QVERIFY(QFileInfo::exists(m_data->filePath(QStringLiteral("config.json"))));

    dropSoundFile(*kept);
    QVERIFY(!QFileInfo::exists(*kept));
}

QTEST_GUILESS_MAIN(TestSoundFiles)
#include "tst_sound_files.moc"
