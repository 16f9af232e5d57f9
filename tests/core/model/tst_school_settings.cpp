/*
 * Tests how each settings record is read from JSON and written back, and what copyWith does. One
 * table covers every record type: each row carries a test::RecordKind that holds the rewrite and
 * failure calls for its type, so rows for different records share one test function. Rows show
 * defaults for missing fields, fields that are dropped or clamped, and fields kept exactly as
 * stored. The copyWith tests show that clear flags win over new values, that fields left unset
 * keep the original, and that copies apply none of the reading rules.
 */
#include "core/model/school_settings.h"

#include "support/record_json.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Holds the sound fields that always come first in written order, with their default values.
const char* const kSoundDefaults = "'enabled':false,'volume':0.6,'chimeOnPeriodStart':true,'chimeOnBreakStart':true,"
                                   "'chimeOnLunch':true,'speak':false,'speakRate':-2,'speakPitch':-2";

// Builds a full expected sound record: optional fields go in middle, between the defaults and the
// warn fields, so a non-empty middle must start with a comma. For example, sound("", "10") ends
// with 'speakPitch':-2,'warnOn':false,'warnSec':10}.
QByteArray sound(const char* middle, const char* warnSec = "20") {
    return "{" + QByteArray(kSoundDefaults) + middle + ",'warnOn':false,'warnSec':" + warnSec + "}";
}

} // namespace

class TestSchoolSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readAndWrite_data() {
        QTest::addColumn<test::RecordKind>("record");
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // Every missing school field is written as an empty string, never left out.
        QTest::newRow("empty school") << test::recordKind<SchoolRef>() << QByteArray("{}")
                                      << QByteArray("{'officeCode':'','officeName':'','schoolCode':'','schoolName':'',"
                                                    "'kind':'','address':''}");
        QTest::newRow("school keys in field order")
            << test::recordKind<SchoolRef>()
            << QByteArray("{'address':'서울','kind':'초등학교','schoolName':'한빛초','schoolCode':'7010001',"
                          "'officeName':'서울특별시교육청','officeCode':'B10'}")
            << QByteArray("{'officeCode':'B10','officeName':'서울특별시교육청','schoolCode':'7010001',"
                          "'schoolName':'한빛초','kind':'초등학교','address':'서울'}");
        // A null url is written as an empty string, and a missing publisher becomes 'custom'.
        QTest::newRow("empty subject site") << test::recordKind<SubjectSite>() << QByteArray("{'url':null}")
                                            << QByteArray("{'publisher':'custom','url':''}");
        // customImage is left out of the output when it is not set, unlike the other appearance
        // fields.
        QTest::newRow("empty appearance")
            << test::recordKind<AppearanceConfig>() << QByteArray("{}")
            << QByteArray("{'palette':'cream','randomPalette':false,'character':'dog','characterName':'',"
                          "'fontScale':1.0,'font':'jua'}");
        QTest::newRow("full appearance")
            << test::recordKind<AppearanceConfig>()
            << QByteArray("{'palette':'mint','randomPalette':true,'character':'custom','characterName':'콩이',"
                          "'fontScale':1.2,'font':'gaegu','customImage':'data:image/png;base64,AA=='}")
            << QByteArray("{'palette':'mint','randomPalette':true,'character':'custom','characterName':'콩이',"
                          "'fontScale':1.2,'font':'gaegu','customImage':'data:image/png;base64,AA=='}");
        QTest::newRow("empty sound") << test::recordKind<SoundConfig>() << QByteArray("{}") << sound("");
        // An out-of-range warnSec is pulled into range: 5 is raised to 10 here, and in the next
        // row 45.5 is lowered to 30.
        QTest::newRow("warnSec below range")
            << test::recordKind<SoundConfig>() << QByteArray("{'warnSec':5}") << sound("", "10");
        QTest::newRow("warnSec above range")
            << test::recordKind<SoundConfig>() << QByteArray("{'warnSec':45.5}") << sound("", "30");
        // A chime map whose entries are all dropped is itself left out of the output.
        QTest::newRow("only empty chimes")
            << test::recordKind<SoundConfig>() << QByteArray("{'customChimes':{'lunch':''}}") << sound("");
        // Only empty and null chime entries are dropped; a value of spaces alone counts as set.
        QTest::newRow("chimes: empty and null dropped, spaces kept")
            << test::recordKind<SoundConfig>()
            << QByteArray("{'customChimes':{'timer':null,'klass':'a.wav','lunch':'','breakTime':'  '}}")
            << sound(",'customChimes':{'klass':'a.wav','breakTime':'  '}");
        // Non-object items are skipped. The remaining object gets default values for its missing
        // fields, and its 45 is written back as 30.
        QTest::newRow("music cues skip non-objects")
            << test::recordKind<SoundConfig>() << QByteArray("{'musicCues':[3,{'min':45},'x']}")
            << "{" + QByteArray(kSoundDefaults) +
                   ",'warnOn':false,'warnSec':20,"
                   "'musicCues':[{'id':'','block':'lunch','file':'','atEnd':true,'min':30,'on':true}]}";
        // quietUntil loses its fraction (…000.7 becomes …000), while volume 1.5 and speakRate -6
        // are kept, so those have no range rule. The optional fields are written between
        // speakPitch and warnOn.
        QTest::newRow("full sound")
            << test::recordKind<SoundConfig>()
            << QByteArray("{'musicCues':[{'id':'c1','block':'p1','file':'a.mp3','atEnd':false,'min':3,'on':false}],"
                          "'warnSec':25,'warnOn':true,'warnFile':'w.mp3','quietUntil':1741046400000.7,"
                          "'customChimes':{'timer':'t.wav'},'speakPitch':4,'speakRate':-6,'speak':true,"
                          "'chimeOnLunch':false,'chimeOnBreakStart':false,'chimeOnPeriodStart':false,"
                          "'volume':1.5,'enabled':true}")
            << QByteArray("{'enabled':true,'volume':1.5,'chimeOnPeriodStart':false,'chimeOnBreakStart':false,"
                          "'chimeOnLunch':false,'speak':true,'speakRate':-6,'speakPitch':4,"
                          "'quietUntil':1741046400000,'customChimes':{'timer':'t.wav'},'warnFile':'w.mp3',"
                          "'warnOn':true,'warnSec':25,"
                          "'musicCues':[{'id':'c1','block':'p1','file':'a.mp3','atEnd':false,'min':3,'on':false}]}");
        QTest::newRow("empty auto focus") << test::recordKind<AutoFocusConfig>() << QByteArray("{}")
                                          << QByteArray("{'enabled':true,'afterMin':10,'atBells':true}");
        // afterMin 500 is kept, so afterMin has no range rule when it is read.
        QTest::newRow("auto focus kept as stored")
            << test::recordKind<AutoFocusConfig>() << QByteArray("{'atBells':false,'afterMin':500,'enabled':false}")
            << QByteArray("{'enabled':false,'afterMin':500,'atBells':false}");
        // A displayId of spaces only is dropped, and the next row shows that a non-blank one is
        // kept untrimmed.
        QTest::newRow("blank display id")
            << test::recordKind<StartupConfig>() << QByteArray("{'displayId':'  ','autoStart':true}")
            << QByteArray("{'autoStart':true}");
        QTest::newRow("display id kept untrimmed")
            << test::recordKind<StartupConfig>() << QByteArray("{'displayId':' HDMI-1 '}")
            << QByteArray("{'displayId':' HDMI-1 ','autoStart':false}");
        QTest::newRow("favorite") << test::recordKind<Favorite>()
                                  << QByteArray("{'name':'','path':'C:/수업','id':'f1'}")
                                  << QByteArray("{'id':'f1','path':'C:/수업','name':''}");
        QTest::newRow("empty QR link") << test::recordKind<QrLink>() << QByteArray("{'content':'https://a.kr'}")
                                       << QByteArray("{'id':'','content':'https://a.kr','title':'','starred':false,"
                                                     "'usedAt':0}");
        // The fraction of usedAt is dropped: 5.9 is written as 5.
        QTest::newRow("full QR link") << test::recordKind<QrLink>()
                                      << QByteArray("{'usedAt':5.9,'starred':true,'title':'반','content':'x','id':'q'}")
                                      << QByteArray("{'id':'q','content':'x','title':'반','starred':true,'usedAt':5}");
    }
    void readAndWrite() {
        QFETCH(test::RecordKind, record);
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        // The record's rewrite call picks the type from the row, so one test serves every record
        // kind.
        QCOMPARE(record.rewrite(in), test::dumped(out));
    }

    void wrongKindsFail_data() {
        QTest::addColumn<test::RecordKind>("record");
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QString>("path");
        // A number where text is expected fails rather than being converted, and the path is just
        // the field name for top-level fields.
        QTest::newRow("school code as a number")
            << test::recordKind<SchoolRef>() << QByteArray("{'schoolCode':7010001}") << u"schoolCode"_s;
        QTest::newRow("url as a number") << test::recordKind<SubjectSite>() << QByteArray("{'url':1}") << u"url"_s;
        QTest::newRow("font scale as a text")
            << test::recordKind<AppearanceConfig>() << QByteArray("{'fontScale':'1.2'}") << u"fontScale"_s;
        QTest::newRow("custom image as a number")
            << test::recordKind<AppearanceConfig>() << QByteArray("{'customImage':0}") << u"customImage"_s;
        QTest::newRow("enabled as a number")
            << test::recordKind<SoundConfig>() << QByteArray("{'enabled':1}") << u"enabled"_s;
        QTest::newRow("warnSec as a text")
            << test::recordKind<SoundConfig>() << QByteArray("{'warnSec':'20'}") << u"warnSec"_s;
        QTest::newRow("quietUntil as a text")
            << test::recordKind<SoundConfig>() << QByteArray("{'quietUntil':'soon'}") << u"quietUntil"_s;
        QTest::newRow("warn file as a number")
            << test::recordKind<SoundConfig>() << QByteArray("{'warnFile':3}") << u"warnFile"_s;
        QTest::newRow("chimes as a list")
            << test::recordKind<SoundConfig>() << QByteArray("{'customChimes':['a.wav']}") << u"customChimes"_s;
        QTest::newRow("cues as an object")
            << test::recordKind<SoundConfig>() << QByteArray("{'musicCues':{}}") << u"musicCues"_s;
        QTest::newRow("cue minutes as a text")
            << test::recordKind<SoundConfig>() << QByteArray("{'musicCues':[{'min':'3'}]}") << u"musicCues[0].min"_s;
        QTest::newRow("afterMin as a text")
            << test::recordKind<AutoFocusConfig>() << QByteArray("{'afterMin':'10'}") << u"afterMin"_s;
        QTest::newRow("display id as a number")
            << test::recordKind<StartupConfig>() << QByteArray("{'displayId':2}") << u"displayId"_s;
        QTest::newRow("autoStart as a text")
            << test::recordKind<StartupConfig>() << QByteArray("{'autoStart':'yes'}") << u"autoStart"_s;
        QTest::newRow("favorite path as a number")
            << test::recordKind<Favorite>() << QByteArray("{'path':1}") << u"path"_s;
        QTest::newRow("starred as a number")
            << test::recordKind<QrLink>() << QByteArray("{'starred':1}") << u"starred"_s;
        QTest::newRow("usedAt as a text") << test::recordKind<QrLink>() << QByteArray("{'usedAt':'0'}") << u"usedAt"_s;
    }
    void wrongKindsFail() {
        QFETCH(test::RecordKind, record);
        QFETCH(QByteArray, in);
        QFETCH(QString, path);
        const QString message = record.failure(in);
        // The colon after the path keeps a path from matching a longer field name that starts with
        // it.
        QVERIFY2(message.startsWith(path + u':'), qPrintable(message));
    }

    void clearFlagsWinOverValues() {
        const SoundConfig sound{.quietUntil = 5, .warnFile = u"w.mp3"_s};
        const SoundConfig cleared =
            sound.copyWith({.quietUntil = 9, .warnFile = u"x.mp3"_s, .clearQuiet = true, .clearWarnFile = true});
        // The clear flags empty both fields even though the same call also gives them new values.
        QVERIFY(!cleared.quietUntil);
        QVERIFY(!cleared.warnFile);
        // Without a clear flag, a given value replaces the old one and fields left unset keep
        // theirs.
        QCOMPARE(sound.copyWith({.quietUntil = 9}).quietUntil, 9);
        QCOMPARE(sound.copyWith({.speak = true}).warnFile, u"w.mp3"_s);

        const AppearanceConfig look{.palette = u"mint"_s, .randomPalette = true, .customImage = u"data:,"_s};
        AppearanceConfig expected = look;
        expected.customImage.reset();
        // Besides the cleared image, every other appearance field has to come through unchanged
        // for the whole records to compare equal.
        QCOMPARE(look.copyWith({.customImage = u"data:,x"_s, .clearCustomImage = true}), expected);

        const StartupConfig startup{.displayId = u"1"_s};
        QVERIFY(!startup.copyWith({.displayId = u"2"_s, .clearDisplay = true}).displayId);
        QCOMPARE(startup.copyWith({.autoStart = true}).displayId, u"1"_s);
    }

    void copyWithKeepsWhatItMayNotChange() {
        // Copies apply no reading rule: an out-of-range warning time stays as given.
        QCOMPARE(SoundConfig{}.copyWith({.warnSec = 99}).warnSec, 99);
        const AutoFocusConfig focus{.enabled = false, .afterMin = 3};
        // The positional order is enabled, afterMin, atBells: only atBells changes, and the false
        // and 3 carry over.
        QCOMPARE(focus.copyWith({.atBells = false}), (AutoFocusConfig{false, 3, false}));
        const QrLink link{.id = u"q"_s, .content = u"x"_s, .title = u"a"_s};
        // id and content are not in the change set, so they keep q and x.
        QCOMPARE(link.copyWith({.title = u"b"_s, .starred = true, .usedAt = 7}),
                 (QrLink{u"q"_s, u"x"_s, u"b"_s, true, 7}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestSchoolSettings)
#include "tst_school_settings.moc"
