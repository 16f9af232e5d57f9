/*
 * Tests how QrActions keeps the stored QR links in a ConfigStore: reusing a link for repeated
 * content, handling stored times later than the clock, trimming titles, moving starred links, and
 * restoring removed links without duplicating content. Each test builds its own store on a
 * FakeClock, and the clock time is stamped into usedAt by useQr. Signal spies count the store's
 * changed signal to show when an action saves and when it does nothing.
 */
#include "core/logic/links/qr_links.h"
#include "core/actions/qr_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Flattens links into their contents, in list order, so one QStringList comparison checks both
// membership and order.
QStringList contentsOf(const QList<QrLink>& links) {
    QStringList out;
    for (const QrLink& l : links)
        out.append(l.content);
    return out;
}

} // namespace

class TestQrActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Using content that is already stored returns the stored link's id with a fresh usedAt and
    // puts it at index 0. Two distinct contents therefore give a list of two, with the most
    // recently used first.
    void useReturnsTheStoredLink() {
        test::FakeClock clock;
        ConfigStore store(nullptr, clock);
        const QrLink first = QrActions::useQr(store, u"https://school.kr"_s, clock);
        // Advancing the clock gives each use its own time, so the usedAt check shows that the
        // reused link was stamped again.
        clock.advanceSeconds(60);
        QrActions::useQr(store, u"다른 글"_s, clock);
        clock.advanceSeconds(60);
        const QrLink again = QrActions::useQr(store, u"https://school.kr"_s, clock);
        QCOMPARE(again.id, first.id);
        QCOMPARE(again.usedAt, clock.nowMs());
        QCOMPARE(store.config().qrLinks.size(), 2);
        QCOMPARE(store.config().qrLinks.at(0), again);
    }

    void useAfterTheClockWentBackStillReturnsALink() {
        // Thirty links used "later" than now: the new content is cut at once, yet the tool gets a link.
        test::FakeClock clock;
        ConfigStore store(nullptr, clock);
        QList<QrLink> future;
        // Each seeded link is stamped 1000 + i ms after now, so all thirty sort ahead of anything
        // used at the current time.
        for (int i = 0; i < 30; ++i)
            future.append(
                QrLink{.id = QString::number(i), .content = QString::number(i), .usedAt = clock.nowMs() + 1000 + i});
        // Replaces only qrLinks through copyWith; the rest of the default config stays as it is.
        store.update([&](const AppConfig& c) { return std::optional<AppConfig>(c.copyWith({.qrLinks = future})); });
        const QrLink used = QrActions::useQr(store, u"새 글"_s, clock);
        QCOMPARE(used.content, u"새 글"_s);
        QCOMPARE(used.usedAt, clock.nowMs());
        QVERIFY(!used.id.isEmpty());
        // The list is unchanged: the returned link was not kept, and the future-dated links were
        // not rewritten.
        QCOMPARE(store.config().qrLinks, future);
    }

    void renameTrims() {
        test::FakeClock clock;
        ConfigStore store(nullptr, clock);
        const QrLink link = QrActions::useQr(store, u"https://www.school.kr/a"_s, clock);
        QrActions::renameQr(store, link.id, u" 학교 "_s);
        QCOMPARE(store.config().qrLinks.at(0).title, u"학교"_s);
        QrActions::renameQr(store, link.id, u"  "_s);
        QCOMPARE(store.config().qrLinks.at(0).title, QString());
        QCOMPARE(qrTitle(store.config().qrLinks.at(0)), u"school.kr"_s);
    }

    void starMovesToTheEndAndUnstarStays() {
        test::FakeClock clock;
        ConfigStore store(nullptr, clock);
        // The clock is not advanced here, so all three links share one usedAt.
        QrActions::useQr(store, u"가"_s, clock);
        const QrLink middle = QrActions::useQr(store, u"나"_s, clock);
        QrActions::useQr(store, u"다"_s, clock);
        // The spy is attached after setup, so it counts only the toggles below.
        QSignalSpy changed(&store, &ConfigStore::changed);

        // Starring moves the link to the end of the list; unstarring below leaves it where it is.
        QrActions::toggleQrStar(store, middle.id);
        QCOMPARE(contentsOf(store.config().qrLinks), (QStringList{u"가"_s, u"다"_s, u"나"_s}));
        QVERIFY(store.config().qrLinks.last().starred);
        QrActions::toggleQrStar(store, middle.id);
        QCOMPARE(contentsOf(store.config().qrLinks), (QStringList{u"가"_s, u"다"_s, u"나"_s}));
        QVERIFY(!store.config().qrLinks.last().starred);
        QCOMPARE(changed.count(), 2);

        // An unknown id changes nothing, so no signal is emitted.
        QrActions::toggleQrStar(store, u"missing"_s);
        QCOMPARE(changed.count(), 2);
    }

    void restoreAddsNoDuplicateContent() {
        test::FakeClock clock;
        ConfigStore store(nullptr, clock);
        QrActions::useQr(store, u"가"_s, clock);
        // The value passed to restoreQr carries a title and a star, so the comparison after
        // restoring shows that those fields come from the argument.
        const QrLink removed = QrActions::useQr(store, u"나"_s, clock).copyWith({.title = u"제목"_s, .starred = true});
        QrActions::removeQr(store, removed.id);
        QCOMPARE(contentsOf(store.config().qrLinks), QStringList{u"가"_s});

        QrActions::restoreQr(store, removed);
        QCOMPARE(store.config().qrLinks.last(), removed); // id, title, star and time as they were

        QrActions::removeQr(store, removed.id);
        // Using "나" again stores a fresh link with the same content. The second restore is then
        // refused: no signal is emitted and the list still holds two links.
        QrActions::useQr(store, u"나"_s, clock);
        QSignalSpy changed(&store, &ConfigStore::changed);
        QrActions::restoreQr(store, removed);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store.config().qrLinks.size(), 2);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestQrActions)
#include "tst_qr_actions.moc"
