/*
 * Exercises ClassEventActions adding, updating and removing dated class events in a ConfigStore on
 * a fake clock set to 15 May 08:30. addingEvents is data-driven over the accepted and refused
 * inputs to addClassEvent. changingAndRemovingEvents adds two events and then counts changed
 * signals across updates and removals.
 */
#include "core/actions/class_event_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestClassEventActions : public QObject {
    Q_OBJECT

    test::FakeClock m_clock{QDateTime(QDate(2025, 5, 15), QTime(8, 30))};

private Q_SLOTS:
    // Only an 8-character day is accepted (7 and 9 are refused) along with non-blank text. Text is
    // trimmed, and an empty time is stored as no time.
    void addingEvents_data() {
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("added");
        QTest::newRow("with a time") << u"20250520"_s << u" 현장학습 "_s << u"09:30"_s << true;
        QTest::newRow("without a time") << u"20250520"_s << u"현장학습"_s << u""_s << true;
        QTest::newRow("blank text") << u"20250520"_s << u"   "_s << u"09:30"_s << false;
        QTest::newRow("short day text") << u"2025052"_s << u"현장학습"_s << u""_s << false;
        QTest::newRow("long day text") << u"202505200"_s << u"현장학습"_s << u""_s << false;
    }
    void addingEvents() {
        QFETCH(QString, ymd);
        QFETCH(QString, text);
        QFETCH(QString, time);
        QFETCH(bool, added);
        ConfigStore store(nullptr, m_clock);
        QSignalSpy changed(&store, &ConfigStore::changed);
        ClassEventActions::addClassEvent(store, ymd, text, time, m_clock);
        // Success emits exactly one changed signal and stores one event; a refusal emits none and
        // stores nothing.
        QCOMPARE(changed.size(), added ? 1 : 0);
        QCOMPARE(store.config().classEvents.size(), added ? 1 : 0);
        if (!added)
            return;
        const ClassEvent& e = store.config().classEvents.constFirst();
        QCOMPARE(e.text, u"현장학습"_s);
        QCOMPARE(e.date, ymd);
        QCOMPARE(e.time, time.isEmpty() ? std::nullopt : std::optional(time));
        // createdAt comes from the passed clock, and a non-empty id is generated.
        QCOMPARE(e.createdAt, m_clock.nowMs());
        QVERIFY(!e.id.isEmpty());
    }

    void changingAndRemovingEvents() {
        ConfigStore store(nullptr, m_clock);
        ClassEventActions::addClassEvent(store, u"20250520"_s, u"가"_s, u"09:00"_s, m_clock);
        // The second event gets a createdAt 60 seconds later.
        m_clock.advanceSeconds(60);
        ClassEventActions::addClassEvent(store, u"20250521"_s, u"나"_s, u""_s, m_clock);
        const ClassEvent first = store.config().classEvents.at(0);
        QSignalSpy changed(&store, &ConfigStore::changed);

        // The update rewrites date, trimmed text and time (here cleared to none) but keeps id and
        // createdAt, so the whole struct compares equal.
        ClassEventActions::updateClassEvent(store, first.id, u"20250522"_s, u" 다 "_s, u""_s);
        QCOMPARE(changed.size(), 1);
        const ClassEvent changedEvent = store.config().classEvents.at(0);
        QCOMPARE(changedEvent,
                 (ClassEvent{.id = first.id, .date = u"20250522"_s, .text = u"다"_s, .createdAt = first.createdAt}));
        QCOMPARE(store.config().classEvents.at(1).text, u"나"_s);

        ClassEventActions::updateClassEvent(store, first.id, u"20250522"_s, u" "_s, u""_s);
        QCOMPARE(changed.size(), 1); // refused
        ClassEventActions::updateClassEvent(store, u"없음"_s, u"20250522"_s, u"라"_s, u""_s);
        QCOMPARE(changed.size(), 2); // an unknown id still stores the list
        QCOMPARE(store.config().classEvents.size(), 2);

        // Removal stores the list even when the id is already gone, so the second removal still
        // counts a signal.
        ClassEventActions::removeClassEvent(store, first.id);
        QCOMPARE(changed.size(), 3);
        ClassEventActions::removeClassEvent(store, first.id);
        QCOMPARE(changed.size(), 4);
        QCOMPARE(store.config().classEvents.size(), 1);
        QCOMPARE(store.config().classEvents.constFirst().text, u"나"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestClassEventActions)
#include "tst_class_event_actions.moc"
