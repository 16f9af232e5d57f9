/*
 * Tests for clearing a class's records: resetTally lists each kind of stored record that clearing
 * would remove, with a label, a count and a unit. clearClassData returns a config that keeps the
 * setup keys, resets the other keys to their defaults, and empties memberships while keeping the
 * rules that hold them. Each test starts from the class_year.json fixture, which classYear()
 * parses and reads into AppConfig. clearingKeepsTheSetup compares the JSON of the fixture, the
 * cleared config and a default config key by key.
 */
#include "core/logic/classroom/class_clearing.h"

#include "support/fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A class after a year of use: every key of the document holds something other than its default.
AppConfig classYear() {
    const Result<Json> parsed = json::parse(test::readFixture(u"class_year.json"_s));
    // value() is taken without checking the Result, so the fixture has to parse.
    return AppConfig::fromJson(parsed.value());
}

} // namespace

class TestClassClearing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tallyShowsOnlyWhatIsStored() {
        AppConfig config;
        // A default config has nothing to clear and gives no rows.
        QVERIFY(resetTally(config).isEmpty());

        for (int i = 1; i <= 25; ++i)
            config.students.append(u"학생"_s + QString::number(i));
        config.allergies = {1, 5, 6};
        // Notice history, absences, typed days and plans, QR links, seat rules, picks and role
        // checks go without a row of their own.
        config.noticeLog.insert(u"20250303"_s, {NoticeStamp{}});
        config.absences.insert(u"h1"_s, {1});
        config.qrLinks = {QrLink{.id = u"q"_s}};
        config.roleChecks.insert(u"20250303"_s, {u"r1"_s});
        // 25 students are counted in 명 and three allergy entries in 가지.
        const QList<ResetTally> expected = {{u"명단"_s, 25, u"명"_s}, {u"알레르기"_s, 3, u"가지"_s}};
        QCOMPARE(resetTally(config), expected);
    }

    void tallyCountsEveryRecordKindInOrder() {
        // Notices count by day, however long each day's notice is.
        const QList<ResetTally> expected = {
            {u"명단"_s, 3, u"명"_s},           {u"생활 기록"_s, 1, u"개"_s},   {u"숙제·제출"_s, 1, u"개"_s},
            {u"알림장"_s, 3, u"개"_s},         {u"출결"_s, 1, u"개"_s},        {u"학급 일정"_s, 1, u"개"_s},
            {u"자리·모둠 기록"_s, 1, u"개"_s}, {u"면제권 기록"_s, 1, u"개"_s}, {u"쿠폰 기록"_s, 1, u"개"_s},
            {u"역할 기록"_s, 1, u"개"_s},      {u"알레르기"_s, 3, u"가지"_s},
        };
        // The row order is fixed, so this comparison checks the order as well as the counts.
        QCOMPARE(resetTally(classYear()), expected);
    }

    void clearingKeepsTheSetup_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("kept");
        // Keys whose values clearClassData returns exactly as stored.
        const QStringList keptKeys = {
            u"school"_s,      u"grade"_s,           u"classNo"_s,
            u"schedule"_s,    u"timetableSource"_s, u"subjectSites"_s,
            u"favorites"_s,   u"sound"_s,           u"autoFocus"_s,
            u"startup"_s,     u"noticeRepeats"_s,   u"noticeFontSize"_s,
            u"passReasons"_s, u"couponTerm"_s,      u"passTerm"_s,
            u"passKinds"_s,   u"passTermUses"_s,    u"couponGoal"_s,
            u"cardScales"_s,  u"hiddenCards"_s,     u"hiddenFocusButtons"_s,
            u"boardLayout"_s, u"seatLayout"_s,      u"recordsLock"_s,
        };
        // Keys that clearing returns to their default value. futureKey is not written by the
        // default config, so the last branch of the check expects it to be gone.
        const QStringList resetKeys = {
            u"savedTimetable"_s, u"timetableDays"_s, u"lessonPlans"_s, u"qrLinks"_s,      u"allergies"_s,
            u"students"_s,       u"notices"_s,       u"noticeLog"_s,   u"mealFontSize"_s, u"homework"_s,
            u"classEvents"_s,    u"studentJoined"_s, u"passes"_s,      u"couponTxns"_s,   u"seatApart"_s,
            u"presenter"_s,      u"absences"_s,      u"attendance"_s,  u"roleChecks"_s,   u"roleTerms"_s,
            u"notes"_s,          u"pairings"_s,      u"futureKey"_s,
        };
        for (const QString& key : keptKeys)
            QTest::newRow(qPrintable(key)) << key << true;
        for (const QString& key : resetKeys)
            QTest::newRow(qPrintable(key)) << key << false;
    }
    void clearingKeepsTheSetup() {
        QFETCH(QString, key);
        QFETCH(bool, kept);
        const Json year = classYear().toJson();
        const Json cleared = clearClassData(classYear()).toJson();
        const Json fresh = AppConfig().toJson();
        const std::string k = utf8(key);
        // The fixture must hold something of its own under every key, or this row proves nothing.
        QVERIFY(year.contains(k));
        // A fixture value equal to the default would let a reset key pass even if clearing never
        // touched it.
        QVERIFY(!fresh.contains(k) || fresh[k] != year[k]);
        // Kept keys must equal the fixture; reset keys equal the default where a default is
        // written, and otherwise disappear.
        if (kept) {
            QVERIFY(cleared.contains(k));
            QVERIFY(cleared[k] == year[k]);
        } else if (fresh.contains(k)) {
            QVERIFY(cleared[k] == fresh[k]);
        } else {
            QVERIFY(!cleared.contains(k));
        }
    }

    void clearingEmptiesMembershipsButKeepsRules() {
        const AppConfig year = classYear();
        const AppConfig cleared = clearClassData(year);

        // Only the character name is cleared and the custom image dropped; every other appearance
        // field survives, and character stays "custom".
        QCOMPARE(cleared.appearance, year.appearance.copyWith({.characterName = QString(), .clearCustomImage = true}));
        QCOMPARE(cleared.appearance.character, u"custom"_s);
        QVERIFY(!cleared.appearance.customImage);

        QCOMPARE(cleared.homeworkRepeats.size(), 1);
        // The repeat rule survives with an emptied excluded list, and its lastYmd is kept.
        QCOMPARE(cleared.homeworkRepeats[0], year.homeworkRepeats[0].copyWith({.excluded = QStringList()}));
        QCOMPARE(cleared.homeworkRepeats[0].lastYmd, std::optional<QString>(u"20250304"_s));

        // Roles and clubs keep their count, order and fields; only their member lists are emptied.
        for (const auto& [before, after] :
             {std::pair{year.roles, cleared.roles}, std::pair{year.clubs, cleared.clubs}}) {
            QCOMPARE(after.size(), before.size());
            for (qsizetype i = 0; i < after.size(); ++i) {
                QVERIFY(after[i].members.isEmpty());
                QCOMPARE(after[i], before[i].copyWith({.members = QStringList()}));
            }
        }
        // mealFontSize is among the reset keys and noticeFontSize among the kept ones; these lines
        // pin the values each ends with.
        QCOMPARE(cleared.mealFontSize, 40);
        QCOMPARE(cleared.noticeFontSize, 52);
    }

    void clearingTwiceChangesNothingMore() {
        const AppConfig once = clearClassData(classYear());
        // Keys that AppConfig reads but does not model are held in raw, and one clear empties it,
        // so clearing a second time finds nothing to change or to tally.
        QVERIFY(once.raw.isEmpty());
        QCOMPARE(clearClassData(once), once);
        QVERIFY(resetTally(once).isEmpty());
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestClassClearing)
#include "tst_class_clearing.moc"
