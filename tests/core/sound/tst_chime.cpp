/*
 * Checks the synthesised chimes and the ChimeFiles cache that writes them to disk as WAV files.
 * chimeSeconds, chimeSamples and chimeWav are held to fixed lengths, a byte-exact 44-byte header
 * and a peak of exactly 32000. ChimeFiles gets a callback that names its folder. Its fileFor must
 * ask that callback once, write a file only when it is missing or differs, and give nullopt when
 * no folder can be used. prepareAll writes the files ahead of time, while fileFor still answers at
 * once with a whole file.
 */
#include "core/sound/chime.h"
#include "core/sound/chime_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

using namespace veltro;

class TestChime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wavFiles_data();
    void wavFiles();
    void notesEndWithinTheirLength();
    void filesAreWrittenOncePerRun();
    void noFolderGivesNoFile();
    void aFileOfAnEarlierRunIsKeptWhenItHoldsTheSameSound();
    void everyChimeIsMadeAheadOnAWorker();
};

// Each byte count is the 44-byte header plus two bytes per sample: klass has 92610 samples, so 44
// + 2 × 92610 = 185264, and the timer's 438796 give 877636.
void TestChime::wavFiles_data() {
    QTest::addColumn<ChimeKind>("kind");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("bytes");
    QTest::newRow("klass") << ChimeKind::klass << 2.1 << 92'610 << 185'264;
    QTest::newRow("breakTime") << ChimeKind::breakTime << 1.57 << 69'237 << 138'518;
    QTest::newRow("lunch") << ChimeKind::lunch << 2.17 << 95'697 << 191'438;
    QTest::newRow("timer") << ChimeKind::timer << 9.950000000000001 << 438'796 << 877'636;
}

// Header byte for byte, length, silence at the start and the exact peak.
void TestChime::wavFiles() {
    QFETCH(ChimeKind, kind);
    QFETCH(double, seconds);
    QFETCH(int, samples);
    QFETCH(int, bytes);

    QVERIFY(chimeSeconds(kind) == seconds); // exactly, not just close
    QCOMPARE(static_cast<int>(chimeSamples(kind).size()), samples);

    const QByteArray wav = chimeWav(kind);
    QCOMPARE(wav.size(), bytes);
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // Each sample is one 16-bit mono value, so the data chunk is twice the sample count. The RIFF
    // size adds the 36 header bytes that follow the first eight.
    const auto data = static_cast<quint32>(2 * samples);
    // After the chunk sizes come PCM format 1, one channel, 44100 Hz, a byte rate of 88200 (44100
    // × 2 bytes), a block align of 2 and 16 bits.
    const QByteArray header = "RIFF" + le32(data + 36) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(44'100) +
                              le32(88'200) + le16(2) + le16(16) + "data" + le32(data);
    QCOMPARE(wav.left(44).toHex(' '), header.toHex(' '));

    const auto sample = [&wav](int i) { return qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i); };
    QCOMPARE(sample(0), qint16(0));
    int peak = 0;
    int atPeak = 0;
    // The loudest magnitude must be exactly 32000, never above it, and at least one sample must
    // reach it.
    for (int i = 0; i < samples; ++i) {
        const int magnitude = std::abs(int(sample(i)));
        peak = std::max(peak, magnitude);
        atPeak += magnitude == 32'000 ? 1 : 0;
    }
    QCOMPARE(peak, 32'000);
    QVERIFY(atPeak >= 1);
}

// Notes stop at their own length: after the last chord of the timer chime only the silent tail is left,
// and just before its end the chord still sounds.
void TestChime::notesEndWithinTheirLength() {
    const std::vector<double> samples = chimeSamples(ChimeKind::timer);
    // The last chord ends at 8.4 + 1.5 = 9.9 s, and round(9.9 × 44100) = 436590. The 2206 samples
    // from there to 438796 must all be exactly zero.
    const auto lastEnd = static_cast<std::size_t>(std::round((8.4 + 1.5) * 44'100));
    for (std::size_t i = lastEnd; i < samples.size(); ++i)
        QCOMPARE(samples[i], 0.0);
    double before = 0.0;
    // This window runs from 0.1 s to 0.05 s before that end (4410 to 2205 samples), and some
    // sample in it must still exceed 0.01.
    for (std::size_t i = lastEnd - 4410; i < lastEnd - 2205; ++i)
        before = std::max(before, std::abs(samples[i]));
    QVERIFY(before > 0.01);
}

void TestChime::filesAreWrittenOncePerRun() {
    QTemporaryDir dir;
    int asked = 0;
    // Counts the folder requests; the three fileFor calls below must make only one.
    ChimeFiles files([&] {
        ++asked;
        return std::optional<QString>(dir.path());
    });
    const std::optional<QString> first = files.fileFor(ChimeKind::lunch);
    QVERIFY(first);
    QCOMPARE(*first, dir.filePath(QStringLiteral("veltro_lunch.wav")));
    QCOMPARE(QFile(*first).size(), 191'438);

    // A second request serves the file that is there, without writing it again.
    {
        // Six bytes replace the sound, so a rewrite would show up as the size going back to
        // 191438.
        QFile f(*first);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("marker");
    }
    QCOMPARE(files.fileFor(ChimeKind::lunch), first);
    QCOMPARE(QFile(*first).size(), 6);
    QCOMPARE(asked, 1);

    // Deleted in between: written again under the same name.
    QVERIFY(QFile::remove(*first));
    QCOMPARE(files.fileFor(ChimeKind::lunch), first);
    QCOMPARE(QFile(*first).size(), 191'438);
}

void TestChime::noFolderGivesNoFile() {
    ChimeFiles files([] { return std::optional<QString>(); });
    QCOMPARE(files.fileFor(ChimeKind::klass), std::nullopt);

    QTemporaryDir dir;
    // A plain file stands where the folder should be, so writing fails and fileFor must give
    // nullopt rather than a path.
    const QString blocked = dir.filePath(QStringLiteral("not-a-folder"));
    QFile(blocked).open(QIODevice::WriteOnly);
    ChimeFiles unwritable([&] { return std::optional<QString>(blocked); });
    QCOMPARE(unwritable.fileFor(ChimeKind::klass), std::nullopt);
}

void TestChime::aFileOfAnEarlierRunIsKeptWhenItHoldsTheSameSound() {
    QTemporaryDir dir;
    const QString path = dir.filePath(ChimeFiles::fileName(ChimeKind::breakTime));
    // An old modification time tells a kept file apart from one written again.
    const QDateTime longAgo(QDate(2024, 3, 4), QTime(8, 0));
    const auto leave = [&](const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        QVERIFY(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    };
    const QByteArray wav = chimeWav(ChimeKind::breakTime);

    leave(wav);
    // A fresh ChimeFiles stands for a new run, so only the bytes on disk decide whether the file
    // is written.
    ChimeFiles same([&] { return std::optional<QString>(dir.path()); });
    QCOMPARE(same.fileFor(ChimeKind::breakTime), path);
    QCOMPARE(QFileInfo(path).lastModified(), longAgo); // not written again

    // The same length but another sound (an older program's, or damage): replaced.
    QByteArray other = wav;
    // XOR with 0x55 changes one byte inside the sample data and keeps the length, so only a
    // comparison of contents can notice it.
    other[other.size() / 2] = char(other[other.size() / 2] ^ 0x55);
    leave(other);
    ChimeFiles changed([&] { return std::optional<QString>(dir.path()); });
    QCOMPARE(changed.fileFor(ChimeKind::breakTime), path);
    QVERIFY(QFileInfo(path).lastModified() != longAgo);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), wav);
}

void TestChime::everyChimeIsMadeAheadOnAWorker() {
    QTemporaryDir dir;
    QThread* asker = nullptr;
    {
        // The block ends this ChimeFiles before the files are checked, and by then every chime
        // must be whole.
        ChimeFiles files([&] {
            asker = QThread::currentThread();
            return std::optional<QString>(dir.path());
        });
        files.prepareAll();
        // A bell while the chimes are being made gets its own chime, whole.
        const std::optional<QString> timer = files.fileFor(ChimeKind::timer);
        QVERIFY(timer);
        QCOMPARE(QFile(*timer).size(), 877'636);
    }
    QCOMPARE(asker, QThread::currentThread()); // the folder is asked for on this thread only
    for (ChimeKind kind : kAllChimeKinds) {
        const QString path = dir.filePath(ChimeFiles::fileName(kind));
        // Every kind must be on disk at 44 bytes plus two per sample, including the kinds no
        // fileFor asked for.
        QCOMPARE(QFile(path).size(), 44 + 2 * qint64(chimeSamples(kind).size()));
    }
}

QTEST_GUILESS_MAIN(TestChime)
#include "tst_chime.moc"
