/*
 * Checks reading, writing and copying of a single music cue. Rows cover the defaults given to
 * missing keys, the fixed key order of the written form and the text form of id and file. They
 * also cover how min is limited to 0 through 30 after any fraction is dropped. Wrong kinds for
 * atEnd, on and min fail with a message starting with that key, and copyWith applies the same
 * limits as reading.
 */
#include "core/model/music_cue.h"

#include "support/record_json.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestMusicCue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cues_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // Defaults for missing keys: block 'lunch', atEnd and on true, min 1, id and file empty.
        QTest::newRow("empty") << QByteArray("{}")
                               << QByteArray("{'id':'','block':'lunch','file':'','atEnd':true,'min':1,'on':true}");
        // Numbers given for id and file are written as text, and keys come out in one fixed order
        // regardless of input.
        QTest::newRow("texts in text form, order restored")
            << QByteArray("{'on':false,'min':0,'atEnd':false,'file':7,'block':'p3','id':12}")
            << QByteArray("{'id':'12','block':'p3','file':'7','atEnd':false,'min':0,'on':false}");
        QTest::newRow("minutes above range") << QByteArray("{'min':45}")
                                             << QByteArray("{'id':'','block':'lunch','file':'','atEnd':true,"
                                                           "'min':30,'on':true}");
        QTest::newRow("minutes below range") << QByteArray("{'min':-3}")
                                             << QByteArray("{'id':'','block':'lunch','file':'','atEnd':true,"
                                                           "'min':0,'on':true}");
        // 2.9 becomes 2: the fraction is dropped, not rounded, and the result lies in range.
        QTest::newRow("minutes with a fraction") << QByteArray("{'min':2.9}")
                                                 << QByteArray("{'id':'','block':'lunch','file':'','atEnd':true,"
                                                               "'min':2,'on':true}");
    }
    void cues() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(test::rewritten<MusicCue>(in), test::dumped(out));
    }

    void wrongKindsFail() {
        QVERIFY(test::readFailure<MusicCue>("{'atEnd':'yes'}").startsWith(u"atEnd:"));
        QVERIFY(test::readFailure<MusicCue>("{'on':1}").startsWith(u"on:"));
        // min given as text fails even though a real is accepted.
        QVERIFY(test::readFailure<MusicCue>("{'min':'3'}").startsWith(u"min:"));
    }

    void copiesKeepTheIdAndLimitMinutes() {
        // A cue built directly with min 50 is not limited until a copy is made: copyWith with no
        // changes gives 30.
        const MusicCue cue{.id = u"c"_s, .min = 50}; // out of range, as a caller may build it
        QCOMPARE(cue.copyWith({}).min, 30);
        QCOMPARE(cue.copyWith({.min = -1}).min, 0);
        const MusicCue changed =
            cue.copyWith({.atEnd = false, .block = u"p2"_s, .file = u"a.mp3"_s, .min = 5, .on = false});
        // Positional order is id, block, file, atEnd, min, on; the id 'c' survives the copy.
        QCOMPARE(changed, (MusicCue{u"c"_s, u"p2"_s, u"a.mp3"_s, false, 5, false}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestMusicCue)
#include "tst_music_cue.moc"
