/*
 * Qt Test cases for the classroom board's card grid: toggling hidden cards and focus buttons,
 * turning a saved layout into a full seven-card layout, overlap checks, and the resize, move,
 * place and resize-preview operations. The helpers build a BoardCardLayout from column, row and
 * size. They render a layout as "id column row width height" strings, so whole boards compare as
 * string lists, and they look a card up by id. Data slots feed rows through QFETCH. The other
 * slots mostly start from defaultBoardLayout(). They check either the new layout an operation
 * returns or that a refused operation returns a value that tests false.
 */
#include "core/logic/classroom/board_cards.h"
#include "core/logic/classroom/board_layout.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registering the two types lets QTest data columns hold BoardCardLayout and BoardEdgeDeltas
// values.
Q_DECLARE_METATYPE(veltro::BoardCardLayout)
Q_DECLARE_METATYPE(veltro::BoardEdgeDeltas)

namespace veltro {

namespace {

using Rect = QList<qint64>; // column, row, width, height

// Takes the values in reading order (column, row, width, height) and reorders them into the
// aggregate's field order: id, width, height, column, row, gridColumns. gridColumns defaults to
// kBoardColumns. Rows pass other values to model entries stored for a board with a different
// column count.
BoardCardLayout card(const QString& id, qint64 column, qint64 row, qint64 width, qint64 height,
                     qint64 gridColumns = kBoardColumns) {
    return BoardCardLayout{id, width, height, column, row, gridColumns};
}

// "id column row width height" per card, the way a teacher would read the board.
QStringList describe(const BoardLayout& layouts) {
    QStringList out;
    for (const auto& c : layouts)
        out.append(u"%1 %2 %3 %4 %5"_s.arg(c.id).arg(c.column).arg(c.row).arg(c.width).arg(c.height));
    return out;
}

// Returns a pointer into the given layout, so it is only usable while that layout lives; nullptr
// when no card has the id.
const BoardCardLayout* find(const BoardLayout& layouts, const QString& id) {
    for (const auto& c : layouts) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// The full active set that resize and place start from before removing cards, so that removed
// cards stop counting as obstacles.
CardIdSet allGridCards() {
    const QStringList ids = gridCardIds();
    return CardIdSet(ids.cbegin(), ids.cend());
}

} // namespace

class TestBoardLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // toggleCard adds an id that is absent and removes one that is present, and returns the list
    // in card order. In the last row, "gone" is not a card id and sorts after the known ids.
    void toggleHiddenIds_data() {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<int>("card");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("meal joins in card order") << QStringList{u"events"_s, u"now"_s} << int(BoardCardId::meal)
                                                  << QStringList{u"now"_s, u"meal"_s, u"events"_s};
        QTest::newRow("meal leaves again") << QStringList{u"now"_s, u"meal"_s, u"events"_s} << int(BoardCardId::meal)
                                           << QStringList{u"now"_s, u"events"_s};
        QTest::newRow("unknown ids sort last") << QStringList{u"gone"_s, u"weather"_s} << int(BoardCardId::now)
                                               << QStringList{u"now"_s, u"weather"_s, u"gone"_s};
    }
    void toggleHiddenIds() {
        QFETCH(QStringList, hidden);
        QFETCH(int, card);
        QFETCH(QStringList, expected);
        // The enum travels through the data column as int and is cast back here.
        QCOMPARE(toggleCard(hidden, static_cast<BoardCardId>(card)), expected);
    }

    void focusButtons() {
        QCOMPARE(toggleFocusButtonIds({}, FocusButtonId::qr), QStringList{u"qr"_s});
        // Focus buttons sort in their own order: lesson goes before qr even though qr was already
        // in the list.
        QCOMPARE(toggleFocusButtonIds({u"qr"_s}, FocusButtonId::lesson), (QStringList{u"lesson"_s, u"qr"_s}));
        // cardShown is true exactly when the id is not in the hidden list; the empty list on the
        // next lines shows a focus button too.
        QVERIFY(cardShown(QStringList{u"weather"_s}, BoardCardId::now));
        QVERIFY(!cardShown(QStringList{u"now"_s}, BoardCardId::now));
        QVERIFY(cardShown(QStringList{}, FocusButtonId::qr));
        QCOMPARE(focusButtonInfo(FocusButtonId::lesson).text(), u"🎯 수업"_s);
        QCOMPARE(focusButtonInfo(FocusButtonId::timer).icon.size(), 1); // no variation selector
        // Pins the seven grid card ids in order; resolve() relies on this count of seven.
        QCOMPARE(gridCardIds(), (QStringList{u"now"_s, u"buddy"_s, u"timetable"_s, u"notice"_s, u"attendance"_s,
                                             u"meal"_s, u"events"_s}));
    }

    void resolve_data() {
        QTest::addColumn<BoardLayout>("saved");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty gives the default") << BoardLayout{} << describe(defaultBoardLayout());
        // Saved cards come first and keep their places. The missing cards follow in default-layout
        // order, each in the first free spot scanning rows from the top. With meal covering
        // columns 0–15 on rows 0–7, now (16 by 4) first fits at column 16, row 0.
        QTest::newRow("meal at the top left")
            << BoardLayout{card(u"meal"_s, 0, 0, 16, 8)}
            << QStringList{u"meal 0 0 16 8"_s,     u"now 16 0 16 4"_s,  u"buddy 16 4 8 4"_s,      u"notice 24 4 8 4"_s,
                           u"timetable 0 8 8 8"_s, u"events 8 8 8 8"_s, u"attendance 16 8 16 4"_s};
        // Column 30 plus width 8 ends at 38, past the 32 columns, so timetable is placed anew; it
        // comes first, so it lands at 0 0.
        QTest::newRow("timetable past the edge is re-placed")
            << BoardLayout{card(u"timetable"_s, 30, 0, 8, 8)}
            << QStringList{u"timetable 0 0 8 8"_s, u"now 8 0 16 4"_s,   u"buddy 24 0 8 4"_s,      u"notice 8 4 8 4"_s,
                           u"meal 16 4 16 8"_s,    u"events 0 8 8 8"_s, u"attendance 8 12 16 4"_s};
        // gridColumns 0 is read as an 8-column entry, and every value is multiplied by 4: column 1
        // becomes 4, width 2 becomes 8, and height 1 becomes 4.
        QTest::newRow("8-column entry grows by 4")
            << BoardLayout{card(u"now"_s, 1, 0, 2, 1, 0)} << QStringList{u"now 4 0 8 4"_s};
        // A 16-column entry is doubled: width 4 becomes 8 and height 2 becomes 4.
        QTest::newRow("16-column entry grows by 2")
            << BoardLayout{card(u"now"_s, 0, 0, 4, 2, 16)} << QStringList{u"now 0 0 8 4"_s};
        // A 12-column entry is not scaled; width 4 and height 2 are only raised to now's minimum
        // of 8 by 4.
        QTest::newRow("12 columns are only clamped")
            << BoardLayout{card(u"now"_s, 0, 0, 4, 2, 12)} << QStringList{u"now 0 0 8 4"_s};
        QTest::newRow("width above the board is lowered")
            << BoardLayout{card(u"now"_s, 0, 0, 40, 4)} << QStringList{u"now 0 0 32 4"_s};
        // weather is not a grid card and is dropped. Of the two now entries, the one at row 12
        // comes first and is kept.
        QTest::newRow("first of a repeated id wins, others dropped")
            << BoardLayout{card(u"weather"_s, 0, 0, 4, 4), card(u"now"_s, 0, 12, 8, 4), card(u"now"_s, 0, 0, 8, 4)}
            << QStringList{u"now 0 12 8 4"_s};
    }
    // Every resolved layout is checked to hold all seven grid cards, whatever the saved input
    // held.
    void resolve() {
        QFETCH(BoardLayout, saved);
        QFETCH(QStringList, expected);
        const QStringList resolved = describe(resolvedBoardLayout(saved));
        // Rows that name fewer cards check only the first ones; the rest are the added defaults.
        QCOMPARE(resolved.mid(0, expected.size()), expected);
        QCOMPARE(resolved.size(), 7);
    }

    void overlappingStoredCardsAreKeptButDoNotFit() {
        // now spans columns 0–15 and buddy spans columns 4–11 on the same rows;
        // resolvedBoardLayout keeps both as stored, and only boardLayoutFits reports the overlap.
        const BoardLayout resolved = resolvedBoardLayout({card(u"now"_s, 0, 0, 16, 4), card(u"buddy"_s, 4, 0, 8, 4)});
        QCOMPARE(describe(resolved).mid(0, 2), (QStringList{u"now 0 0 16 4"_s, u"buddy 4 0 8 4"_s}));
        QVERIFY(!boardLayoutFits(resolved));
        QVERIFY(boardLayoutFits(defaultBoardLayout()));
        // A layout with no cards fits.
        QVERIFY(boardLayoutFits({}));
        // A card below its minimum is tested at the minimum: now at width 3 becomes 8 and meets buddy.
        QVERIFY(!boardLayoutFits({card(u"now"_s, 0, 0, 3, 4), card(u"buddy"_s, 4, 0, 4, 4)}));
    }

    void resize() {
        // The optional result is either the new layout or nothing when the resize is refused.
        // Deltas name only the edges and sizes that change.
        const BoardLayout layouts = defaultBoardLayout();
        CardIdSet active = allGridCards();
        // Shrinking a card already at its minimum is a success that changes nothing.
        const auto same = resizeBoardCard(layouts, u"notice"_s, active, {.heightBy = -1});
        QVERIFY(same);
        QCOMPARE(*same, layouts);
        QVERIFY(!resizeBoardCard(layouts, u"timetable"_s, active, {.heightBy = 2})); // attendance is below
        // Cards outside the active set are not checked for collision, so once attendance leaves
        // the set, timetable can grow from height 8 to 10.
        active.remove(u"attendance"_s);
        const auto grown = resizeBoardCard(layouts, u"timetable"_s, active, {.heightBy = 2});
        QVERIFY(grown);
        QCOMPARE(find(*grown, u"timetable"_s)->height, 10);
        // An id that is not in the layout is refused.
        QVERIFY(!resizeBoardCard(layouts, u"weather"_s, active, {.widthBy = 2}));
        // The position moves only when the size changed.
        const auto fromTop = resizeBoardCard(layouts, u"attendance"_s, {u"attendance"_s}, {.rowBy = 2, .heightBy = -2});
        QCOMPARE(find(*fromTop, u"attendance"_s)->row, 14);
        // This call asks for one more row off the top, but attendance is already at its minimum
        // height, so both its size and its row stay put.
        const auto atMinimum =
            resizeBoardCard(*fromTop, u"attendance"_s, {u"attendance"_s}, {.rowBy = 1, .heightBy = -1});
        QCOMPARE(find(*atMinimum, u"attendance"_s)->row, 14);
    }

    void move() {
        const BoardLayout layouts = defaultBoardLayout();
        // Column 31 leaves no room for now's width on the 32-column board, even with no other card
        // active.
        QVERIFY(!moveBoardCard(layouts, u"now"_s, 31, 0, CardIdSet{u"now"_s}));
        // Without an active set, the target is checked against every card in the list.
        const auto moved = moveBoardCard(layouts, u"notice"_s, 24, 12);
        QVERIFY(moved);
        QCOMPARE(describe({*find(*moved, u"notice"_s)}), QStringList{u"notice 24 12 8 4"_s});
        QVERIFY(!moveBoardCard(layouts, u"notice"_s, 8, 4)); // onto meal, checked against the whole list
        // With only notice and now active, meal's cells do not count, so the same move succeeds.
        QVERIFY(moveBoardCard(layouts, u"notice"_s, 8, 4, CardIdSet{u"notice"_s, u"now"_s}));
        QVERIFY(!moveBoardCard(layouts, u"weather"_s, 0, 0));
    }

    void place() {
        const BoardLayout layouts = defaultBoardLayout();
        CardIdSet active = allGridCards();
        active.remove(u"meal"_s);
        // Removing meal from the active set frees its own cells, so placeBoardCard puts it back at
        // 8 4, the first free 16 by 8 area.
        const auto back = placeBoardCard(layouts, u"meal"_s, active);
        QCOMPARE(describe({*find(*back, u"meal"_s)}), QStringList{u"meal 8 4 16 8"_s});
        // With timetable widened over meal's cells there is no 16 by 8 area left.
        BoardLayout wide = layouts;
        // Overwrites the fourth entry with a timetable 16 wide and 8 high, starting at row 4.
        wide[3] = card(u"timetable"_s, 0, 4, 16, 8);
        QVERIFY(!placeBoardCard(wide, u"meal"_s, active));
        // A smaller card takes the first free spot instead.
        wide[0] = card(u"now"_s, 0, 0, 16, 4);
        active.remove(u"notice"_s);
        // Adding meal back to the active set makes its cells count as taken again; notice lands at
        // 24 0, the first free 8 by 4 spot.
        const auto notice = placeBoardCard(wide, u"notice"_s, active + CardIdSet{u"meal"_s});
        QVERIFY(notice);
        QCOMPARE(describe({*find(*notice, u"notice"_s)}), QStringList{u"notice 24 0 8 4"_s});
    }

    void preview_data() {
        QTest::addColumn<BoardCardLayout>("start");
        QTest::addColumn<BoardEdgeDeltas>("deltas");
        QTest::addColumn<QString>("expected");
        // Moving the left edge 5 to the left from column 2 stops at column 0, so the width grows
        // by only 2, to 12.
        QTest::newRow("left edge stops at the board")
            << card(u"now"_s, 2, 0, 10, 4) << BoardEdgeDeltas{.left = -5} << u"now 0 0 12 4"_s;
        // Width 10 may shrink only to the minimum of 8, so the left edge moves just 2 columns, to
        // column 4.
        QTest::newRow("left edge stops at the minimum")
            << card(u"now"_s, 2, 0, 10, 4) << BoardEdgeDeltas{.left = 20} << u"now 4 0 8 4"_s;
        // Right edge at 28 may move out only to 32, giving width 12.
        QTest::newRow("right edge stops at the board")
            << card(u"now"_s, 20, 0, 8, 4) << BoardEdgeDeltas{.right = 9} << u"now 20 0 12 4"_s;
        QTest::newRow("bottom edge stops at the minimum")
            << card(u"now"_s, 0, 4, 8, 6) << BoardEdgeDeltas{.bottom = -5} << u"now 0 4 8 4"_s;
        // A card that already sticks out past the board comes back unchanged instead of making the
        // clamping fail.
        QTest::newRow("card reaching past the board does not crash")
            << card(u"now"_s, 30, 14, 8, 4) << BoardEdgeDeltas{.top = 1} << u"now 30 14 8 4"_s;
    }
    void preview() {
        QFETCH(BoardCardLayout, start);
        QFETCH(BoardEdgeDeltas, deltas);
        QFETCH(QString, expected);
        // Previews run on a one-card layout, so fits depends only on the card and the board edges.
        const auto preview = previewBoardCardResize({start}, start.id, deltas);
        QVERIFY(preview);
        QCOMPARE(describe({preview->card}), QStringList{expected});
        QCOMPARE(preview->fits, boardLayoutFits({preview->card}));
        // An id that is absent from the layout gives no preview at all.
        QVERIFY(!previewBoardCardResize({start}, u"meal"_s, deltas));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestBoardLayout)
#include "tst_board_layout.moc"
