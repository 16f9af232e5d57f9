/*
 * Tests how an announcement's text becomes speech. withPauses turns punctuation into silence tags,
 * and speechData builds the volume, tone and text lines. writeSpeechFiles writes a fixed script
 * and that data side by side as UTF-16 files. ScriptHostVoice runs the script host on those files,
 * and EspeakVoice passes the text as arguments. Both voices take a start function, so the tests
 * see the program and arguments without starting anything. A blank text writes nothing and starts
 * nothing.
 */
#include "core/sound/speech.h"
#include "core/sound/speech_voice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace veltro;

namespace {

// The 260 ms silence put between pieces of a sentence.
const QString kPause = QStringLiteral("<silence msec='260'/>");

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A UTF-16 file as the script host reads it: the byte-order mark first.
QString readUtf16(const QString& path) {
    const QByteArray bytes = readAll(path);
    // Without the FF FE mark this returns a marker string, which no expected value matches.
    if (!bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("<no byte-order mark>");
    // After the two mark bytes, each pair of bytes is one UTF-16 unit.
    return QString(reinterpret_cast<const QChar*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

struct Started {
    QString program;
    QStringList arguments;
    // Holds the script's bytes as they stood at the moment of starting, read inside the start
    // callback.
    QByteArray scriptAtStart;
};

} // namespace

class TestSpeech : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pauses_data();
    void pauses();
    void periodAnnouncement();
    void toneAndVolumeAreClamped();
    void utf16Bytes();
    void hostileTextStaysData();
    void blankTextWritesNothing();
    void announcementsCloseTogetherKeepTheirTexts();
    void scriptHostIsStartedOnTheAnnouncementsOwnScript();
    void espeakGetsTheTextAsOneArgument();
};

void TestSpeech::pauses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const auto paused = [](const QStringList& pieces) { return pieces.join(kPause); };
    QTest::newRow("comma") << QStringLiteral("3교시, 국어 시작합니다")
                           << paused({QStringLiteral("3교시"), QStringLiteral("국어 시작합니다")});
    QTest::newRow("full stops stay") << QStringLiteral("앞에 보세요. 시간이 다 되었어요.")
                                     << paused({QStringLiteral("앞에 보세요."), QStringLiteral("시간이 다 되었어요.")});
    QTest::newRow("arabic comma and middle dot")
        << QStringLiteral("가 ، 나·다") << paused({QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다")});
    QTest::newRow("question and bang") << QStringLiteral("왔나요?  네!  좋아요")
                                       << paused({QStringLiteral("왔나요?"), QStringLiteral("네!"),
                                                  QStringLiteral("좋아요")});
    // Tabs, line breaks and the ideographic space U+3000 collapse into one space, and both ends
    // are trimmed.
    QTest::newRow("whitespace runs and line breaks") << QStringLiteral("  a\t\n b\u3000c ") << QStringLiteral("a b c");
    QTest::newRow("empty pieces dropped") << QStringLiteral(",, a ,") << QStringLiteral("a");
    QTest::newRow("only spaces") << QStringLiteral("   ") << QString();
    // A dot between digits is not a sentence end, so no pause is added.
    QTest::newRow("dot inside a number") << QStringLiteral("3.5도") << QStringLiteral("3.5도");
}

void TestSpeech::pauses() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(withPauses(text), expected);
}

void TestSpeech::periodAnnouncement() {
    const QString data = speechData(QStringLiteral("3교시, 국어 시작합니다"), SpeechTone{-2, -2}, volumePercent(0.6));
    // The lines are joined by CRLF. First comes the volume percent, then the second tone value.
    // The last line starts with a 300 ms lead-in silence, then a pitch tag with the first tone
    // value, then the paused text.
    const QString expected = QStringLiteral("60\r\n-2\r\n<silence msec='300'/><pitch middle='-2'/>3교시") + kPause +
                             QStringLiteral("국어 시작합니다");
    QCOMPARE(data, expected);
}

void TestSpeech::toneAndVolumeAreClamped() {
    // Tone values are clamped to −10..10: 25 becomes 10 in the pitch tag, and −13 becomes −10 on
    // the second line. A volume of 1.4 becomes 100.
    QCOMPARE(speechData(QStringLiteral("a"), SpeechTone{25, -13}, volumePercent(1.4)),
             QStringLiteral("100\r\n-10\r\n<silence msec='300'/><pitch middle='10'/>a"));
    QCOMPARE(volumePercent(-0.3), 0);
    // The percent is rounded: 0.555 gives 56.
    QCOMPARE(volumePercent(0.555), 56);
}

void TestSpeech::utf16Bytes() {
    const QByteArray bytes = utf16LeBytes(QStringLiteral("A가😀"));
    // The FF FE mark comes first, then little-endian units. The emoji needs a surrogate pair,
    // which takes four bytes.
    QCOMPARE(bytes.toHex(' '), QByteArray("ff fe 41 00 00 ac 3d d8 00 de"));
}

// The text may come from outside; whatever it holds, the script stays the same fixed program and the
// text reaches the speech engine as characters, never as markup or code.
void TestSpeech::hostileTextStaysData() {
    QTemporaryDir dir;
    const QString hostile =
        QStringLiteral("\"\r\nCreateObject(\"WScript.Shell\").Run \"calc\" : v.Speak \"x\nEnd If <b>&amp; '");
    // The empty tone {} writes −2 for both tone values, as the second line and the pitch tag below
    // show.
    const std::optional<SpeechFiles> files = writeSpeechFiles(hostile, dir.path(), {}, 0.6);
    QVERIFY(files);
    // The script file matches speechScript byte for byte, whatever the text holds.
    QCOMPARE(readAll(files->script), utf16LeBytes(speechScript()));
    QVERIFY(!speechScript().contains(QStringLiteral("calc")));
    QCOMPARE(QFileInfo(files->data).dir(), QFileInfo(files->script).dir());
    QCOMPARE(QFileInfo(files->data).completeBaseName(), QFileInfo(files->script).completeBaseName());

    // Line breaks in the text have become spaces, so there are still exactly three lines. < and >
    // become entities and & becomes &amp;, so a &amp; already in the text turns into &amp;amp;.
    const QStringList lines = readUtf16(files->data).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("60"));
    QCOMPARE(lines[1], QStringLiteral("-2"));
    QCOMPARE(lines[2], QStringLiteral("<silence msec='300'/><pitch middle='-2'/>\" CreateObject(\"WScript.Shell\").Run "
                                      "\"calc\" : v.Speak \"x End If &lt;b&gt;&amp;amp; '"));
}

void TestSpeech::blankTextWritesNothing() {
    QTemporaryDir dir;
    QCOMPARE(writeSpeechFiles(QStringLiteral(" \t\n "), dir.path(), {}, 0.6).has_value(), false);
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestSpeech::announcementsCloseTogetherKeepTheirTexts() {
    QTemporaryDir dir;
    // Written right after each other, the two announcements still get separate files.
    const std::optional<SpeechFiles> first = writeSpeechFiles(QStringLiteral("첫째"), dir.path(), {}, 0.6);
    const std::optional<SpeechFiles> second = writeSpeechFiles(QStringLiteral("둘째"), dir.path(), {}, 0.6);
    QVERIFY(first && second);
    QVERIFY(first->script != second->script);
    QVERIFY(first->data != second->data);
    QVERIFY(readUtf16(first->data).endsWith(QStringLiteral("첫째")));
    QVERIFY(readUtf16(second->data).endsWith(QStringLiteral("둘째")));
}

void TestSpeech::scriptHostIsStartedOnTheAnnouncementsOwnScript() {
    QTemporaryDir dir;
    QList<Started> started;
    bool startWorks = true;
    ScriptHostVoice voice([&] { return std::optional<QString>(dir.path()); },
                          [&](const QString& program, const QStringList& arguments) {
                              started.append({program, arguments, readAll(arguments.value(0))});
                              return startWorks;
                          });
    voice.speak(QStringLiteral("3교시, 국어 시작합니다"), {}, 0.6);
    QCOMPARE(started.size(), 1);
    QCOMPARE(started[0].program, QStringLiteral("wscript.exe"));
    QCOMPARE(started[0].arguments.size(), 3);
    QVERIFY(started[0].arguments[0].startsWith(dir.path()));
    QCOMPARE(started[0].arguments.mid(1), (QStringList{QStringLiteral("//B"), QStringLiteral("//Nologo")}));
    QCOMPARE(started[0].scriptAtStart, utf16LeBytes(speechScript()));

    // A blank text starts nothing.
    voice.speak(QStringLiteral("   "), {}, 0.6);
    QCOMPARE(started.size(), 1);

    // When the script host cannot start, its files do not pile up.
    startWorks = false;
    voice.speak(QStringLiteral("점심 시간입니다"), {}, 0.6);
    QCOMPARE(started.size(), 2);
    // The failed announcement's files are removed, so the two files left are the first
    // announcement's script and data.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TestSpeech::espeakGetsTheTextAsOneArgument() {
    QList<Started> started;
    EspeakVoice voice([&](const QString& program, const QStringList& arguments) {
        started.append({program, arguments, {}});
        return true;
    });
    // The whole text goes in one argument after --, so its leading -- is not read as an option,
    // and its line break becomes a space.
    voice.speak(QStringLiteral("--help; rm -rf ~ \"$(x)\"\n다음"), SpeechTone{-2, 0}, 0.6);
    QCOMPARE(started.size(), 1);
    QCOMPARE(started[0].program, QStringLiteral("espeak-ng"));
    // A volume of 0.6 becomes amplitude 60, with voice ko and speed 175.
    QCOMPARE(started[0].arguments,
             (QStringList{QStringLiteral("-v"), QStringLiteral("ko"), QStringLiteral("-a"), QStringLiteral("60"),
                          QStringLiteral("-s"), QStringLiteral("175"), QStringLiteral("-p"), QStringLiteral("42"),
                          QStringLiteral("--"), QStringLiteral("--help; rm -rf ~ \"$(x)\" 다음")}));
    // An empty text starts nothing.
    voice.speak(QString(), {}, 0.6);
    QCOMPARE(started.size(), 1);
}

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
