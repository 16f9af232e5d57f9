/*
 * Tests two store helpers against a fake clock. newId builds ids from the clock's milliseconds, a
 * dash and a counter written in base 36. noteMove appends timestamped lines to display-move.log in
 * the app data folder; a call with the flag set starts the log over, and a missing data folder is
 * left uncreated.
 */
#include "core/store/app_paths.h"
#include "core/store/record_id.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestRecordId : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void idsInOneMillisecondCountUpInBase36() {
        test::FakeClock clock(QDateTime::fromMSecsSinceEpoch(1700000000123));
        QStringList ids;
        for (int i = 0; i < 40; ++i)
            ids.append(newId(clock));
        QSet<QString> unique(ids.cbegin(), ids.cend());
        QCOMPARE(unique.size(), ids.size());
        bool ok = false;
        // The counter part sits after the dash and is read back in base 36, so every later id can
        // be checked as a plain number.
        const qint64 first = ids.first().section(u'-', 1).toLongLong(&ok, 36);
        QVERIFY(ok);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            QVERIFY(ids[i].startsWith(u"1700000000123-"_s));
            // The ids count up by one, e.g. with first at 0 the fortieth id ends in "-13", since
            // 39 is one 36 plus 3.
            QCOMPARE(ids[i].section(u'-', 1), QString::number(first + i, 36));
        }
        // The counter starts afresh with the program, so this first run of ids passes 35 and 36.
        QVERIFY(first <= 35);
        // Counter 35 is the last single base-36 digit, "z", and 36 rolls over to "10", which shows
        // lower case and no padding.
        QVERIFY(ids[35 - first].endsWith(u"-z"_s));
        QVERIFY(ids[36 - first].endsWith(u"-10"_s));
    }

    void moveLogStartsAnewAndAppends() {
        test::TempAppFolder folder;
        test::FakeClock clock(QDateTime(QDate(2025, 3, 3), QTime(9, 5, 7, 42)));
        for (int i = 0; i < 5; ++i)
            noteMove(u"step"_s, false, clock);
        noteMove(u"모니터 2로 이동"_s, true, clock);
        noteMove(u"done"_s, false, clock);
        QFile log(folder.file(u"display-move.log"_s));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Only the flagged line and the one after it remain; the five "step" lines are gone. Each
        // line is the clock time with milliseconds padded to three digits (42 becomes .042), two
        // spaces, then the text.
        QCOMPARE(QString::fromUtf8(log.readAll()),
                 u"2025-03-03T09:05:07.042  모니터 2로 이동\n2025-03-03T09:05:07.042  done\n"_s);
    }

    void moveLogWithoutFolderWritesNothing() {
        test::TempAppFolder folder;
        // With the data folder removed beforehand, the check below shows that noteMove does not
        // recreate it.
        QVERIFY(QDir(folder.dataDir()).removeRecursively());
        noteMove(u"x"_s, true, Clock::system());
        QVERIFY(!QDir(folder.dataDir()).exists());
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestRecordId)
#include "tst_record_id.moc"
