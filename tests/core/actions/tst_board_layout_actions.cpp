/*
 * Exercises the ClassroomActions calls that hide, show, move, resize and reset cards on the board
 * layout and toggle focus buttons. Each test builds a fresh ConfigStore on the fake clock, which
 * starts with an empty stored boardLayout. It then checks the stored hiddenCards, boardLayout and
 * hiddenFocusButtons. cardOf finds one card in the stored layout, and m_folder lives as long as
 * the test object.
 */
#include "core/logic/classroom/board_layout.h"
#include "core/actions/classroom_actions.h"
#include "core/store/config_store.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Returns a pointer into the config's own list, or nullptr when no card with that id is stored;
// callers dereference it only where a layout has been stored.
const BoardCardLayout* cardOf(const AppConfig& c, const QString& id) {
    for (const auto& l : c.boardLayout) {
        if (l.id == id)
            return &l;
    }
    return nullptr;
}

} // namespace

class TestBoardLayoutActions : public QObject {
    Q_OBJECT

    test::TempAppFolder m_folder;
    test::FakeClock m_clock;

private Q_SLOTS:
    void hideAndShowMeal() {
        ConfigStore store(nullptr, m_clock);
        // Hiding only adds the id to hiddenCards.
        QVERIFY(ClassroomActions::setBoardCardShown(store, BoardCardId::meal, false));
        QCOMPARE(store.config().hiddenCards, QStringList{u"meal"_s});
        QVERIFY(store.config().boardLayout.isEmpty()); // hiding leaves the layout alone
        QVERIFY(ClassroomActions::setBoardCardShown(store, BoardCardId::meal, true));
        QVERIFY(store.config().hiddenCards.isEmpty());
        // Showing writes the whole resolved layout of 7 cards, with meal placed at column 8.
        QCOMPARE(store.config().boardLayout.size(), 7);
        QCOMPARE(cardOf(store.config(), u"meal"_s)->column, 8);
    }

    void showingNeedsRoom() {
        ConfigStore store(nullptr, m_clock);
        QVERIFY(ClassroomActions::setBoardCardShown(store, BoardCardId::meal, false));
        // The hidden card's cells may be covered.
        QVERIFY(ClassroomActions::resizeBoardCardBy(store, u"timetable"_s, 8, 0));
        const auto before = store.configPtr();
        QSignalSpy changed(&store, &ConfigStore::changed);
        // Showing is refused while those cells are taken, and toggleCardShown is refused too. The
        // unchanged configPtr shows no new config was stored.
        QVERIFY(!ClassroomActions::setBoardCardShown(store, BoardCardId::meal, true));
        ClassroomActions::toggleCardShown(store, BoardCardId::meal);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store.configPtr(), before);
        // Shrinking timetable back frees the cells, and meal returns to column 8.
        QVERIFY(ClassroomActions::resizeBoardCardBy(store, u"timetable"_s, -8, 0));
        QVERIFY(ClassroomActions::setBoardCardShown(store, BoardCardId::meal, true));
        QCOMPARE(cardOf(store.config(), u"meal"_s)->column, 8);
        // Showing what is shown changes nothing and answers yes.
        QSignalSpy again(&store, &ConfigStore::changed);
        QVERIFY(ClassroomActions::setBoardCardShown(store, BoardCardId::meal, true));
        QCOMPARE(again.count(), 0);
    }

    void movesAndResizes() {
        ConfigStore store(nullptr, m_clock);
        // attendance grows by 16 to a width of 32. The next +17 is clamped to the same 32 and
        // still answers true.
        QVERIFY(ClassroomActions::resizeBoardCardBy(store, u"attendance"_s, 16, 0));
        QCOMPARE(cardOf(store.config(), u"attendance"_s)->width, 32);
        QVERIFY(ClassroomActions::resizeBoardCardBy(store, u"attendance"_s, 17, 0)); // clamped, still yes
        QCOMPARE(cardOf(store.config(), u"attendance"_s)->width, 32);
        // Growing from the top by one row is refused.
        QVERIFY(!ClassroomActions::resizeBoardCardFromTop(store, u"attendance"_s, -1));

        ConfigStore fresh(nullptr, m_clock);
        // Arguments 17, 12 are refused and leave the layout unstored, while 16, 12 succeed and
        // store every card.
        QVERIFY(!ClassroomActions::setBoardCardPosition(fresh, u"now"_s, 17, 12));
        QVERIFY(fresh.config().boardLayout.isEmpty());
        QVERIFY(ClassroomActions::setBoardCardPosition(fresh, u"now"_s, 16, 12));
        QCOMPARE(fresh.config().boardLayout.size(), 7);                         // every resolved card is stored
        QVERIFY(ClassroomActions::resizeBoardCardFromLeft(fresh, u"now"_s, 8)); // 16 wide down to 8
        // Taking 8 off the left edge moves it from column 16 to 24.
        QCOMPARE(cardOf(fresh.config(), u"now"_s)->column, 24);
        QCOMPARE(cardOf(fresh.config(), u"now"_s)->width, 8);
    }

    void resetAndFocusButtons() {
        ConfigStore store(nullptr, m_clock);
        QVERIFY(ClassroomActions::setBoardCardPosition(store, u"now"_s, 16, 12));
        // Resetting replaces the whole stored layout with defaultBoardLayout().
        ClassroomActions::resetBoardLayout(store);
        QCOMPARE(store.config().boardLayout, defaultBoardLayout());
        // timer starts hidden. Toggling qr twice first appends it and then removes it, leaving
        // timer in place.
        store.update([](const AppConfig& c) { return c.copyWith({.hiddenFocusButtons = QStringList{u"timer"_s}}); });
        ClassroomActions::toggleFocusButton(store, FocusButtonId::qr);
        QCOMPARE(store.config().hiddenFocusButtons, (QStringList{u"timer"_s, u"qr"_s}));
        ClassroomActions::toggleFocusButton(store, FocusButtonId::qr);
        QCOMPARE(store.config().hiddenFocusButtons, QStringList{u"timer"_s});
        // Toggling a shown card hides it.
        ClassroomActions::toggleCardShown(store, BoardCardId::weather);
        QCOMPARE(store.config().hiddenCards, QStringList{u"weather"_s});
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestBoardLayoutActions)
#include "tst_board_layout_actions.moc"
