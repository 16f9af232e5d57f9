/*
 * Tests the text forms of AppConfig. encodeStoredConfig wraps a config under "config" with an
 * "updatedAt" millisecond stamp as indented JSON. parseStoredConfig reads both that wrapped form
 * and the bare config JSON. whyNotBoardConfig returns an empty string for acceptable text, or else
 * the reason, and parseStoredConfig throws a FormatError carrying that same reason. backupSummary
 * turns a backup's text into a one-line description, or nothing.
 */
#include "core/store/stored_config.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestStoredConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedAndBareFormsReadAlike() {
        // Only grade and classNo differ from the defaults, so the round trip must also keep every
        // default member.
        const AppConfig document = AppConfig{}.copyWith({.grade = 5, .classNo = u"2"_s});
        const QByteArray stored = encodeStoredConfig(document, 1741651200000);
        QVERIFY(stored.startsWith("{\n  \"config\": {\n"));
        QVERIFY(stored.contains("\n  \"updatedAt\": 1741651200000\n}"));
        QVERIFY(parseStoredConfig(stored) == document);
        // The bare form, the config's own JSON without the wrapper, reads back equal too.
        QVERIFY(parseStoredConfig(json::dump(document.toJson())) == document);
    }

    // An empty reason means the text is accepted. Text that is not a JSON object gets the first
    // reason; an object without object-valued school and schedule, even inside the wrapper, gets
    // the second.
    void validatorNamesWhatIsWrong_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("why");
        const QString unreadable = u"읽을 수 없는 파일이에요"_s;
        const QString notOurs = u"이 앱에서 빼낸 설정 파일이 아닌 것 같아요"_s;
        QTest::newRow("bare") << QByteArray("{\"school\":{},\"schedule\":{}}") << QString();
        QTest::newRow("stored") << QByteArray("{\"config\":{\"school\":{},\"schedule\":{}},\"updatedAt\":1}")
                                << QString();
        QTest::newRow("list") << QByteArray("[1,2]") << unreadable;
        QTest::newRow("number") << QByteArray("42") << unreadable;
        QTest::newRow("truncated") << QByteArray("{\"school\":{},\"sched") << unreadable;
        QTest::newRow("not JSON") << QByteArray("\xff\xfe garbage") << unreadable;
        QTest::newRow("empty") << QByteArray() << unreadable;
        QTest::newRow("no school") << QByteArray("{\"schedule\":{}}") << notOurs;
        QTest::newRow("school is a text") << QByteArray("{\"school\":\"x\",\"schedule\":{}}") << notOurs;
        QTest::newRow("no schedule") << QByteArray("{\"config\":{\"school\":{}}}") << notOurs;
    }
    void validatorNamesWhatIsWrong() {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        QCOMPARE(whyNotBoardConfig(text), why);
        // A rejected text must also fail parseStoredConfig with the same message, which keeps the
        // validator and the parser in step.
        if (!why.isEmpty()) {
            try {
                (void)parseStoredConfig(text);
                QFAIL("a rejected text was read");
            } catch (const FormatError& e) {
                QCOMPARE(e.message(), why);
            }
        }
    }

    // A known member of the wrong kind, such as grade as a string, fails the stored read.
    // parseConfigText throws only on text that is not JSON, and turns a non-object into the
    // default AppConfig.
    void wrongKindsFailTheRead() {
        QVERIFY_THROWS_EXCEPTION(FormatError,
                                 (void)parseStoredConfig("{\"school\":{},\"schedule\":{},\"grade\":\"three\"}"));
        QVERIFY_THROWS_EXCEPTION(FormatError, (void)parseConfigText("not json"));
        QVERIFY(parseConfigText("[1]") == AppConfig{});
    }

    // The summary gives the school name with grade and class, then counts of students, homework
    // and notes, then the date from updatedAt. The class part is dropped without a school name,
    // "?" fills a missing grade or class, and the older "name" key is read as the school name.
    void summaryDescribesABackup_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("summary");
        QTest::newRow("full") << QByteArray("{\"config\":{\"school\":{\"schoolName\":\"한빛초등학교\"},\"schedule\":{},"
                                            "\"grade\":3,\"classNo\":\"1\",\"students\":[\"a\",\"b\"],\"notes\":[{}]},"
                                            "\"updatedAt\":1741651200000}")
                              << u"한빛초등학교 3학년 1반 · 명단 2명 · 숙제 0개 · 기록 1개 · 2025. 3. 11.에 담김"_s;
        QTest::newRow("bare document, no school name")
            << QByteArray("{\"school\":{},\"schedule\":{},\"homework\":[{},{},{}]}")
            << u"명단 0명 · 숙제 3개 · 기록 0개"_s;
        QTest::newRow("old name key, unknown grade") << QByteArray("{\"school\":{\"name\":\"가람초\"},\"schedule\":{}}")
                                                     << u"가람초 ?학년 ?반 · 명단 0명 · 숙제 0개 · 기록 0개"_s;
        // What the restore refuses is no class to describe.
        QTest::newRow("JSON of something else") << QByteArray("{\"hello\":1}") << QString();
        // Lists alone are not enough; a summary needs the school and schedule settings.
        QTest::newRow("lists but no class settings") << QByteArray("{\"homework\":[1,2,3]}") << QString();
        QTest::newRow("students not a list")
            << QByteArray("{\"school\":{},\"schedule\":{},\"students\":3}") << QString();
        QTest::newRow("not an object") << QByteArray("[]") << QString();
    }
    void summaryDescribesABackup() {
        QFETCH(QByteArray, text);
        QFETCH(QString, summary);
        // No summary compares as an empty string through value_or.
        QCOMPARE(backupSummary(text).value_or(QString()), summary);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestStoredConfig)
#include "tst_stored_config.moc"
