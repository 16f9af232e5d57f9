/*
 * Checks how BoardCardLayout is read from JSON and written back. readAndWrite reads each stored
 * text with fromJson and expects toJson to write the keys in one fixed order with defaults filled
 * in, then expects the written form to read back to an equal layout. wrongKindsFail expects a read
 * error whose message starts with the key holding the wrong kind. copyWithKeepsId checks that
 * copyWith changes only the fields it is given.
 */
#include "core/model/board_card_layout.h"
#include "record_checks.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestBoardCardLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readAndWrite_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // The stored keys come size first, but the written order is always id, column, row,
        // gridColumns, width, height.
        QTest::newRow("full, place before size")
            << QByteArray("{'width':16,'height':8,'id':'meal','column':8,'row':4,'gridColumns':32}")
            << QByteArray("{'id':'meal','column':8,'row':4,'gridColumns':32,'width':16,'height':8}");
        // A record with only an id reads as unplaced: column and row are -1, gridColumns is 0 and
        // the size is 1 by 1.
        QTest::newRow("only an id: unplaced 1x1 of an older file")
            << QByteArray("{'id':'now'}")
            << QByteArray("{'id':'now','column':-1,'row':-1,'gridColumns':0,'width':1,'height':1}");
        // A numeric id is written as the text '7'. Width 3.9 and height -2.5 are cut toward zero
        // to 3 and -2, and the negative height is not clamped.
        QTest::newRow("numeric id and fractional width")
            << QByteArray("{'id':7,'width':3.9,'height':-2.5}")
            << QByteArray("{'id':'7','column':-1,'row':-1,'gridColumns':0,'width':3,'height':-2}");
        // A null id reads as an empty text, and a null width or column reads as its default, just
        // as a missing key would.
        QTest::newRow("null counts as missing")
            << QByteArray("{'id':null,'width':null,'column':null}")
            << QByteArray("{'id':'','column':-1,'row':-1,'gridColumns':0,'width':1,'height':1}");
    }
    void readAndWrite() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const BoardCardLayout layout = BoardCardLayout::fromJson(test::jsonOf(stored));
        QCOMPARE(test::compact(layout.toJson()), test::compact(written));
        // The second read must give an equal layout, so toJson must write every field that
        // fromJson keeps.
        QCOMPARE(BoardCardLayout::fromJson(layout.toJson()), layout);
    }

    void wrongKindsFail_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("path");
        // A text is refused even when it holds a number, so the error path is width.
        QTest::newRow("width a text") << QByteArray("{'id':'now','width':'3'}") << u"width"_s;
        QTest::newRow("gridColumns true") << QByteArray("{'gridColumns':true}") << u"gridColumns"_s;
        QTest::newRow("row a list") << QByteArray("{'row':[1]}") << u"row"_s;
    }
    void wrongKindsFail() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, path);
        const QString error = test::formatErrorOf([&] { return BoardCardLayout::fromJson(test::jsonOf(stored)); });
        QVERIFY2(error.startsWith(path + u':'), qPrintable(error));
    }

    void copyWithKeepsId() {
        const BoardCardLayout layout{.id = u"meal"_s};
        QCOMPARE(layout.copyWith({.column = 2, .row = 3, .gridColumns = 32}),
                 (BoardCardLayout{.id = u"meal"_s, .column = 2, .row = 3, .gridColumns = 32}));
        // Fields left out of the argument keep the original's values. Here column, row and
        // gridColumns stay at their defaults.
        QCOMPARE(layout.copyWith({.width = 4, .height = 5}),
                 (BoardCardLayout{.id = u"meal"_s, .width = 4, .height = 5}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestBoardCardLayout)
#include "tst_board_card_layout.moc"
