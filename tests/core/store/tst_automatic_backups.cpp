/*
 * Checks the automatic backups kept beside config.json: names taken from the day and the ISO week,
 * copies made at most once per day and once per week, pruning down to kDailyBackupsKept and
 * kWeeklyBackupsKept, and the names of copies taken before an action. maintainAutomaticBackups
 * receives an explicit time, so each test controls the calendar. copiesIn lists the backup folder
 * by name; for these zero-padded stamps, name order is also time order, so first() is the oldest
 * copy.
 */
#include "core/store/automatic_backups.h"
#include "support/temp_app_folder.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Lists files only, so a folder that looks like a copy is never counted.
QStringList copiesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestAutomaticBackups : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesFollowTheDayAndTheIsoWeek_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("daily");
        QTest::addColumn<QString>("weekly");
        QTest::newRow("ordinary") << QDate(2025, 3, 3) << u"daily-20250303.json"_s << u"weekly-2025-W10.json"_s;
        // An ISO week belongs to the year holding its Thursday, so a Monday at the end of December
        // can be week 1 of the next year.
        QTest::newRow("late December, next year's week 1")
            << QDate(2024, 12, 30) << u"daily-20241230.json"_s << u"weekly-2025-W01.json"_s;
        QTest::newRow("29 Dec 2025") << QDate(2025, 12, 29) << u"daily-20251229.json"_s << u"weekly-2026-W01.json"_s;
        // The same rule puts this New Year's Day in the last week of the year before.
        QTest::newRow("New Year in week 53")
            << QDate(2027, 1, 1) << u"daily-20270101.json"_s << u"weekly-2026-W53.json"_s;
        QTest::newRow("4 January") << QDate(2026, 1, 4) << u"daily-20260104.json"_s << u"weekly-2026-W01.json"_s;
    }
    void namesFollowTheDayAndTheIsoWeek() {
        QFETCH(QDate, day);
        QFETCH(QString, daily);
        QFETCH(QString, weekly);
        const QDateTime at(day, QTime(23, 59));
        QCOMPARE(dailyBackupName(at), daily);
        QCOMPARE(weeklyBackupName(at), weekly);
        // The key joins both names with a slash, so it changes whenever either the day or the ISO
        // week changes.
        QCOMPARE(automaticBackupKey(at), daily + u'/' + weekly);
    }

    void copiesRollOverWithDaysWeeksAndTheYear() {
        test::TempAppFolder folder;
        const QString config = folder.file(u"config.json"_s);
        const QString backups = automaticBackupFolder(config);
        // Wednesday 31 December 2025, ISO week 1 of 2026.
        QVERIFY(test::writeFile(config, "v1"));
        // The first run makes both copies from the current file.
        QVERIFY(maintainAutomaticBackups(config, QDateTime(QDate(2025, 12, 31), QTime(8, 0))));
        QCOMPARE(copiesIn(backups), (QStringList{u"daily-20251231.json"_s, u"weekly-2026-W01.json"_s}));

        // Same day again: the copies keep the first version.
        QVERIFY(test::writeFile(config, "v2"));
        // The daily copy already exists, so the same day leaves it at the first version even
        // though the file changed.
        QVERIFY(maintainAutomaticBackups(config, QDateTime(QDate(2025, 12, 31), QTime(15, 0))));
        QCOMPARE(test::readFile(QDir(backups).filePath(u"daily-20251231.json"_s)), QByteArray("v1"));

        // New year, same ISO week: only a new daily copy.
        QVERIFY(maintainAutomaticBackups(config, QDateTime(QDate(2026, 1, 1), QTime(8, 0))));
        QCOMPARE(copiesIn(backups),
                 (QStringList{u"daily-20251231.json"_s, u"daily-20260101.json"_s, u"weekly-2026-W01.json"_s}));
        QCOMPARE(test::readFile(QDir(backups).filePath(u"daily-20260101.json"_s)), QByteArray("v2"));
        QCOMPARE(test::readFile(QDir(backups).filePath(u"weekly-2026-W01.json"_s)), QByteArray("v1"));

        // Monday of the next week: a new weekly copy too.
        QVERIFY(test::writeFile(config, "v3"));
        QVERIFY(maintainAutomaticBackups(config, QDateTime(QDate(2026, 1, 5), QTime(8, 0))));
        QCOMPARE(test::readFile(QDir(backups).filePath(u"weekly-2026-W02.json"_s)), QByteArray("v3"));
        // No temporary file is left beside the new weekly copy.
        QVERIFY(!QFileInfo::exists(QDir(backups).filePath(u"weekly-2026-W02.json.tmp"_s)));
    }

    void pruningKeepsTheNewestAndSkipsStrangers() {
        test::TempAppFolder folder;
        const QString config = folder.file(u"config.json"_s);
        QVERIFY(test::writeFile(config, "now"));
        const QString backups = automaticBackupFolder(config);
        QVERIFY(QDir().mkpath(backups));
        const QDir dir(backups);
        // Fifteen daily and nine weekly copies already exist before the run.
        for (int day = 1; day <= 15; ++day)
            QVERIFY(test::writeFile(dir.filePath(u"daily-202501%1.json"_s.arg(day, 2, 10, QChar(u'0'))), "old"));
        for (int week = 1; week <= 9; ++week)
            QVERIFY(test::writeFile(dir.filePath(u"weekly-2025-W%1.json"_s.arg(week, 2, 10, QChar(u'0'))), "old"));
        // A folder and a non-json file with look-alike names must both survive pruning.
        QVERIFY(dir.mkdir(u"daily-20240101.json"_s)); // a folder named like a copy
        QVERIFY(test::writeFile(dir.filePath(u"daily-notes.txt"_s), "mine"));
        // Today's daily copy exists from an earlier run; it stays as it is.
        QVERIFY(test::writeFile(dir.filePath(u"daily-20250115.json"_s), "earlier run"));

        QVERIFY(maintainAutomaticBackups(config, QDateTime(QDate(2025, 1, 15), QTime(9, 0))));

        // The filter keeps daily-notes.txt out of the count, and copiesIn already leaves out the
        // folder.
        QStringList daily = copiesIn(backups).filter(QRegularExpression(u"^daily-.*\\.json$"_s));
        QCOMPARE(daily.size(), kDailyBackupsKept);
        // Fifteen daily copies, with today's already present, leave the second day as the oldest
        // kept, so exactly one copy was dropped.
        QCOMPARE(daily.first(), u"daily-20250102.json"_s);
        QCOMPARE(test::readFile(dir.filePath(u"daily-20250115.json"_s)), QByteArray("earlier run"));
        QVERIFY(QFileInfo(dir.filePath(u"daily-20240101.json"_s)).isDir());
        QVERIFY(QFileInfo::exists(dir.filePath(u"daily-notes.txt"_s)));
        // Week 3 of 2025 was added, then the weeks were pruned to the newest eight.
        const QStringList weekly = copiesIn(backups).filter(u"weekly-"_s);
        QCOMPARE(weekly.size(), kWeeklyBackupsKept);
        QCOMPARE(weekly.first(), u"weekly-2025-W02.json"_s);
    }

    void aMissingConfigurationFileFailsTheCheck() {
        test::TempAppFolder folder;
        // Without a configuration file the maintenance reports failure.
        QVERIFY(!maintainAutomaticBackups(folder.file(u"config.json"_s), QDateTime(QDate(2025, 3, 3), QTime(8, 0))));
    }

    void beforeActionNamesCarryTheStamp() {
        const QDateTime at(QDate(2025, 3, 11), QTime(14, 3, 7));
        // The label comes first, then the stamp as year, month, day, hour, minute and second, then
        // the extension.
        QCOMPARE(beforeActionName(kBeforeRestoreLabel, at), u"config.되돌리기-직전-20250311-140307.json"_s);
        QCOMPARE(beforeActionName(kBeforeClearLabel, at), u"config.지우기-직전-20250311-140307.json"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestAutomaticBackups)
#include "tst_automatic_backups.moc"
