/*
 * Checks the JSON layer the records are built on. json::parse and json::dump must keep member
 * order and exact bytes. The json:: readers must fail with a path to a wrong kind but pass over
 * missing or null values, and must cut numbers to clamped 64-bit integers. OrderedMap must keep
 * insertion order. Most of the file compares the two faster readers with the library's own parse:
 * json::parseInPieces for long texts and json::readPlain for short ones. Each must give the
 * library's value or no value at all, never a different one. The last test checks how far
 * SharedTexts lets qstr share texts.
 */
#include "core/model/json.h"
#include "core/model/json_parallel.h"
#include "core/model/json_plain.h"

#include <QTest>
#include <limits>
#include <random>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// A small record in the shape every stored record takes.
struct Pet {
    QString name;
    // The defaults of age and tame match the ones fromJson passes to its readers, so an empty or
    // all-null object reads as Pet{}.
    qint64 age = 1;
    bool tame = true;
    std::optional<QString> note;
    QStringList tags;

    // Each reader takes a key and a default. A wrong kind throws FormatError, which
    // wrongKindsNameTheKey catches.
    static Pet fromJson(const Json& j) {
        return Pet{json::readText(j, "name"), json::readInt(j, "age", 1), json::readBool(j, "tame", true),
                   json::readOptText(j, "note"), json::readTextList(j, "tags")};
    }
    [[nodiscard]] Json toJson() const {
        Json j = Json::object();
        j["name"] = json::text(name);
        j["age"] = age;
        j["tame"] = tame;
        // note is written only when set, so an unset note stays distinct from an empty text after
        // a round trip.
        if (note)
            j["note"] = json::text(*note);
        j["tags"] = json::textList(tags);
        return j;
    }
    friend bool operator==(const Pet&, const Pet&) = default;
};

struct Owner {
    Pet pet;
    QList<Pet> pets;

    static Owner fromJson(const Json& j) {
        // The nested readers put their key ahead of the inner error path, giving paths such as
        // pet.age or pets[1].tags.
        return Owner{json::readRecord<Pet>(j, "pet"), json::readRecordList<Pet>(j, "pets")};
    }
};

Json parsed(const char* text) {
    auto r = json::parse(QByteArray(text));
    // qFatal stops the whole run, so parsed is only for literals that must be valid.
    if (!r.ok())
        qFatal("bad test JSON");
    return r.value();
}

// A list long enough to be read in several pieces, its texts holding brackets, commas, escaped quotes and a
// backslash just before the closing quote.
QByteArray longList(int count) {
    QByteArray list = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            list += ",\n  ";
        // The C++ escapes leave an escaped quote around the Korean word and an escaped backslash
        // just before the real closing quote. A scanner that takes any backslash-quote as an
        // escape would therefore read past the end of the text.
        list += "{\"id\": \"h" + QByteArray::number(i) + "\", \"text\": \"국어 [1], {2} \\\"따옴표\\\" \\\\\", \"n\": " +
                QByteArray::number(i) + ", \"by\": [\"가\", \"나\"], \"at\": {\"가\": 1.5}}";
    }
    return list + "]";
}

// The value one reading of the whole text gives.
Json readWhole(const QByteArray& text) {
    // The library's parse throws on invalid text. Callers that expect failures catch
    // Json::exception or Json::parse_error.
    return Json::parse(text.constData(), text.constData() + text.size());
}

// The same value with every number of the same kind (the library's == takes 1 and 1.0 as equal).
bool sameValue(const Json& a, const Json& b) {
    // The type is compared first, so an integer and a real of equal value differ here.
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // Objects are walked in step, so keys must match one for one in the same order, not only
        // as sets.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x.key() != y.key() || !sameValue(*x, *y))
                return false;
        }
        return true;
    }
    if (a.is_array())
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameValue);
    // Leaves of the same type are compared with the library's ==.
    return a == b;
}

} // namespace

class TestJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsOrderAndBytes() {
        const QByteArray text = "{\n"
                                "  \"zebra\": 1,\n"
                                "  \"apple\": {\n"
                                "    \"yak\": [\n"
                                "      1,\n"
                                "      2.5,\n"
                                "      \"삼\"\n"
                                "    ],\n"
                                "    \"bee\": null\n"
                                "  },\n"
                                "  \"mango\": true,\n"
                                "  \"kiwi\": \"한글 \\\"따옴표\\\"\",\n"
                                "  \"unknownKey\": {\n"
                                "    \"nested\": []\n"
                                "  }\n"
                                "}";
        auto doc = json::parse(text);
        QVERIFY(doc.ok());
        // dump must give back the exact input bytes. That means two-space indents, ": " after
        // names, no trailing newline, members in document order rather than sorted, and the
        // unknown key kept.
        QCOMPARE(json::dump(doc.value()), text);
    }

    void wrongKindsNameTheKey_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("path");
        QTest::newRow("text where a number is required") << QByteArray("{\"pet\":{\"age\":\"3\"}}") << u"pet.age"_s;
        QTest::newRow("number where a text is required") << QByteArray("{\"pet\":{\"name\":7}}") << u"pet.name"_s;
        QTest::newRow("number where true/false") << QByteArray("{\"pet\":{\"tame\":1}}") << u"pet.tame"_s;
        QTest::newRow("object where a list") << QByteArray("{\"pets\":{}}") << u"pets"_s;
        QTest::newRow("non-object item") << QByteArray("{\"pets\":[{}, 3]}") << u"pets[1]"_s;
        QTest::newRow("deep in a list") << QByteArray("{\"pets\":[{}, {\"tags\":\"x\"}]}") << u"pets[1].tags"_s;
    }
    void wrongKindsNameTheKey() {
        QFETCH(QByteArray, text);
        QFETCH(QString, path);
        const Json doc = json::parse(text).value();
        // A row passes only if fromJson throws; the QFAIL is reached only when nothing was thrown.
        try {
            (void)Owner::fromJson(doc);
            QFAIL("read should fail");
        } catch (const FormatError& e) {
            // The message starts with the path and a colon, with the reason after it.
            QVERIFY2(e.message().startsWith(path + u':'), qPrintable(e.message()));
        }
    }

    void lenientAboutMissingAndNull() {
        // A pet that is not an object reads as a default Pet, and a null list reads as empty,
        // without failing.
        const Owner o = Owner::fromJson(parsed("{\"pet\":\"not an object\",\"pets\":null}"));
        QCOMPARE(o.pet, Pet{});
        QVERIFY(o.pets.isEmpty());
        // Null name, age and note read as their defaults, and note stays unset.
        const Pet p = Pet::fromJson(parsed("{\"name\":null,\"age\":null,\"note\":null}"));
        QCOMPARE(p, Pet{});
        QVERIFY(!p.note);
    }

    void integers_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("expected");
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        constexpr qint64 kMin = std::numeric_limits<qint64>::min();
        // A real is cut toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
        QTest::newRow("fraction dropped") << QByteArray("3.7") << qint64(3);
        QTest::newRow("toward zero") << QByteArray("-3.7") << qint64(-3);
        QTest::newRow("exponent") << QByteArray("1e3") << qint64(1000);
        // Values outside qint64 are clamped to its limits rather than wrapped. This holds for
        // reals and for the largest unsigned 64-bit value alike.
        QTest::newRow("huge real clamped") << QByteArray("1e300") << kMax;
        QTest::newRow("huge negative clamped") << QByteArray("-1e300") << kMin;
        QTest::newRow("unsigned beyond 64 bits") << QByteArray("18446744073709551615") << kMax;
        QTest::newRow("largest") << QByteArray("9223372036854775807") << kMax;
    }
    void integers() {
        QFETCH(QByteArray, text);
        QFETCH(qint64, expected);
        const QByteArray object = QByteArray("{\"age\":") + text + QByteArray("}");
        const Json doc = parsed(object.constData());
        // The key is always present here, so the default 0 is never the result.
        QCOMPARE(json::readInt(doc, "age", 0), expected);
    }

    void textForms_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QByteArray("\"반\"") << u"반"_s;
        QTest::newRow("whole number") << QByteArray("2") << u"2"_s;
        // A real with no fraction is written like an integer, 2.0 as 2, while 2.5 keeps its
        // fraction.
        QTest::newRow("whole real") << QByteArray("2.0") << u"2"_s;
        QTest::newRow("real") << QByteArray("2.5") << u"2.5"_s;
        // A bool is rendered as the word true.
        QTest::newRow("bool") << QByteArray("true") << u"true"_s;
    }
    void textForms() {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        QCOMPARE(json::textForm(parsed(value.constData())), expected);
    }

    void mapsKeepReadOrder() {
        const Json doc = parsed("{\"m\":{\"20250303\":\"b\",\"20250101\":\"a\",\"20250202\":\"c\"}}");
        const auto m =
            json::readMap<QString>(doc, "m", [](const Json& v, std::string_view) { return json::textForm(v); });
        // readMap keeps the document's key order rather than sorting the day keys.
        QCOMPARE(m.keys(), (QList<QString>{u"20250303"_s, u"20250101"_s, u"20250202"_s}));
        const Json back = json::map(m, [](const QString& v) { return json::text(v); });
        // json::map writes the entries back in the same order, so the result equals the source
        // object.
        QVERIFY(back == doc["m"]);
    }

    void aMapMadeAtOnceIsTheMapInsertedInTurn_data() {
        QTest::addColumn<QStringList>("keys");
        const auto many = [](int count) {
            QStringList keys;
            for (int i = 0; i < count; ++i)
                keys << u"학생"_s + QString::number(i);
            return keys;
        };
        QTest::newRow("none") << QStringList{};
        QTest::newRow("few") << QStringList{u"가"_s, u"나"_s, u"다"_s};
        // Repeated keys check that fromEntries settles a duplicate the same way one-by-one inserts
        // do.
        QTest::newRow("few, one again") << QStringList{u"가"_s, u"나"_s, u"가"_s};
        // Rows with 40 keys cover larger maps as well as small ones.
        QTest::newRow("many") << many(40);
        QTest::newRow("many, one again") << many(40) + QStringList{u"학생3"_s, u"끝"_s};
    }

    void aMapMadeAtOnceIsTheMapInsertedInTurn() {
        QFETCH(QStringList, keys);
        QList<std::pair<QString, qint64>> entries;
        OrderedMap<QString, qint64> inTurn;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            entries.append({keys.at(i), i});
            inTurn.insert(keys.at(i), i);
        }
        auto atOnce = OrderedMap<QString, qint64>::fromEntries(entries);
        // Both the order of the entries and each key's value must match.
        QCOMPARE(atOnce.entries(), inTurn.entries());
        for (const QString& key : keys)
            QCOMPARE(atOnce.value(key, -1), inTurn.value(key));
        // Still a map that finds and replaces by key.
        atOnce.insert(u"새"_s, 99);
        // A second insert with the same key replaces the value and adds no entry, so the size
        // grows by one only.
        atOnce.insert(u"새"_s, 100);
        QCOMPARE(atOnce.value(u"새"_s), 100);
        QCOMPARE(atOnce.size(), inTurn.size() + 1);
    }

    void recordRoundTrip() {
        const Pet pet{u"나비"_s, 4, false, u"memo"_s, {u"a"_s, u"b"_s}};
        QCOMPARE(Pet::fromJson(pet.toJson()), pet);
        // A default Pet has no note, so the written object must not contain that key.
        QVERIFY(!Pet{}.toJson().contains("note"));
    }

    void badTextsFailToParse() {
        // An unfinished object, an empty text, bytes that are not UTF-8 and a number beyond a
        // double each give a failed result rather than a throw out of json::parse.
        QVERIFY(!json::parse("{\"a\":").ok());
        QVERIFY(!json::parse("").ok());
        QVERIFY(!json::parse("\xff\xfe").ok());
        QVERIFY(!json::parse("[1e400]").ok()); // beyond a double: the library's range error, not a crash
    }

    void nestingIsBounded() {
        const auto nested = [](int depth) -> QByteArray { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
        // Nesting exactly kMaxDepth deep is accepted, and one level more is refused.
        QVERIFY(json::parse(nested(json::kMaxDepth)).ok());
        QVERIFY(!json::parse(nested(json::kMaxDepth + 1)).ok());
        // 100000 unclosed braces are refused.
        QVERIFY(!json::parse(QByteArray(100'000, '{')).ok());
        // Brackets inside texts, escaped quotes included, are not nesting.
        const QByteArray quoted = "[\"" + QByteArray(1000, '[') + "\\\"\"]";
        // The text holds 1000 open brackets and an escaped quote before its real closing quote.
        // The depth count must skip the text and treat the backslash-quote as part of it.
        QVERIFY(json::parse(quoted).ok());
    }

    void readingInPiecesGivesTheSameValue_data() {
        QTest::addColumn<QByteArray>("text");
        // 800 items of longList are reused in every row so that each text is long.
        const QByteArray list = longList(800);
        QTest::newRow("stored shape") << "{\"config\": {\"a\": 1, \"homework\": " + list + ", \"notes\": " + list +
                                             ", \"none\": [], \"nothing\": {}, \"z\": \"끝\"}, \"updatedAt\": 5}";
        // A name given twice keeps its first place and its last value, across the pieces too.
        QTest::newRow("names twice") << "{\"k\": 1, \"big\": " + list + ", \"k\": 2, \"big\": [1], \"x\": null}";
        // The top level may be a list, with long lists next to short values of other kinds.
        QTest::newRow("lists of lists") << "[" + list + ", " + list + ", 1, \"x\", []]";
        QTest::newRow("deep inside") << "{\"a\": {\"b\": {\"c\": " + list + "}}}";
        // This row is the library's own dump, with its indents and newlines.
        QTest::newRow("written out")
            << json::dump(readWhole("{\"config\": {\"homework\": " + list + ", \"z\": [true, false]}}"));
        // Spaces before and after the top value must be skipped.
        QTest::newRow("spaces around") << "\n\t " + list + " \r\n";
    }
    void readingInPiecesGivesTheSameValue() {
        QFETCH(QByteArray, text);
        // parseInPieces must give a value for every valid row here.
        const std::optional<Json> pieces = json::parseInPieces(text, json::kMaxDepth);
        QVERIFY(pieces.has_value());
        const Json whole = readWhole(text);
        QVERIFY(*pieces == whole);
        QCOMPARE(json::dump(*pieces), json::dump(whole)); // the same order of members too
    }

    // Texts of every sort, their escapes, quotes, brackets and commas falling anywhere, and long texts going on
    // from one stretch of the text to the next (a fixed seed, so a failure comes back).
    void readingInPiecesFollowsEveryText() {
        // Plain letters, a Korean syllable, a space, the punctuation of JSON, an escaped quote, an
        // escaped backslash, an escaped newline and a two-byte Latin letter.
        const QList<QByteArray> parts = {"a", "가", " ", ",", "[", "]", "{", "}", ":", "\\\"", "\\\\", "\\n", "é"};
        std::mt19937 random(20261216);
        for (int round = 0; round < 8; ++round) {
            // The leading spaces grow by nine each round, so the same kind of content falls at
            // different offsets from round to round.
            QByteArray text = QByteArray(round * 9, ' ') + "{\"list\": [";
            for (int item = 0; item < 1500; ++item) {
                // Odd rounds build texts of up to 199 parts and even rounds up to 39. Five times
                // in six a part is the plain letter; otherwise it is any entry of parts, the
                // letter included.
                QByteArray chars;
                // Mostly plain letters, now and then something the reading must step over.
                for (int n = int(random() % (round % 2 ? 200 : 40)); n > 0; --n)
                    chars += random() % 6 ? parts.at(0) : parts.at(qsizetype(random() % quint32(parts.size())));
                // Every item after the first is preceded by a comma, and each item also holds a
                // small list with an empty object.
                text += (item ? ", {\"t\": \"" : "{\"t\": \"") + chars + "\", \"n\": [" + QByteArray::number(item) +
                        ", {}]}";
            }
            // The final text ends in an escaped backslash just before its closing quote.
            text += "], \"z\": \"끝\\\\\"}";
            const std::optional<Json> pieces = json::parseInPieces(text, json::kMaxDepth);
            QVERIFY(pieces.has_value());
            // The round number is the failure message, so a failing round can be found.
            QVERIFY2(*pieces == readWhole(text), QByteArray::number(round).constData());
        }
    }

    // The quick reader gives what the library gives, or leaves the text to it: never a value for a text the
    // library refuses, and never another value.
    void quickReadingGivesTheLibrarysValue_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("quick"); // read by the quick reader, not left to the library
        // valid rows must be read by readPlain. left rows must get no value from it, whether or
        // not the library accepts them.
        const auto valid = [](const char* name, const QByteArray& text) { QTest::newRow(name) << text << true; };
        const auto left = [](const char* name, const QByteArray& text) { QTest::newRow(name) << text << false; };
        valid("object", "{\"a\": 1, \"b\": [true, false, null], \"c\": \"x\"}");
        // The extremes of unsigned and signed 64-bit integers, negative zero, and exponents with
        // either sign or a capital E.
        valid("numbers", "[0, -0, 1, -1, 18446744073709551615, -9223372036854775808, 1.5, -2.5e-3, 1E10, 0.1, 2e+2]");
        valid("escapes", "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u0041\\u00e9\\uac00\\u0000\", \"\\ud83d\\ude00\"]");
        valid("utf-8", "[\"가나다 😀 é \x7f\"]");
        valid("name twice", "{\"k\": 1, \"a\": 2, \"k\": [3]}");
        QByteArray many = "{";
        for (int i = 0; i < 40; ++i)
            many += "\"m" + QByteArray::number(i) + "\": " + QByteArray::number(i) + ", ";
        valid("many names, one twice", many + "\"m5\": \"again\", \"z\": 0}");
        valid("spaces", " \n\t[ 1 , {\"a\" :\r\n2 } ]\r\n");
        valid("empty ones", "{\"a\": {}, \"b\": [], \"c\": [{}, [[]]]}");
        valid("a text alone", "\"x\"");
        valid("a number alone", "42");
        // Exactly kMaxDepth levels must still be read quickly.
        valid("deepest", QByteArray(json::kMaxDepth, '[') + QByteArray(json::kMaxDepth, ']'));
        valid("long list", longList(50));
        // A byte order mark, integers one past the 64-bit limits, an underflowing real and depth
        // beyond kMaxDepth are all left to the library.
        left("byte order mark", "\xEF\xBB\xBF[1]");
        left("beyond 64 bits", "[18446744073709551616, -9223372036854775809]");
        left("below a double", "[1e-400]");
        left("too deep", QByteArray(json::kMaxDepth + 1, '[') + QByteArray(json::kMaxDepth + 1, ']'));
        // Malformed numbers, bad or lone surrogate escapes, a raw newline in a text, invalid or
        // overlong UTF-8 bytes, trailing text, single quotes, missing colons or values, and
        // literals such as Infinity and NaN.
        for (const char* bad :
             {"", "   ", "[1,]", "{\"a\": 1,}", "[01]", "[1.]", "[.5]", "[-]", "[1e]", "[+1]", "{'a': 1}", "[\"\\x\"]",
              "[\"\\ud800\"]", "[\"\\udc00\"]", "[\"\\ud800\\u0041\"]", "[\"\\u12\"]", "[\"\\uZZZZ\"]", "[\"a\nb\"]",
              "[\"\xff\"]", "[\"\xc0\x80\"]", "[\"\xe0\x80\x80\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]",
              "[\"\xea\xb0\"]", "[tru]", "[nul]", "[1 2]", "{\"a\" 1}", "{1: 2}", "[1] x", "\"open", "[Infinity]", "[NaN]",
              "[1e400]", "[\"a\"", "{\"a\": }"})
            left(bad, bad);
    }
    void quickReadingGivesTheLibrarysValue() {
        QFETCH(QByteArray, text);
        QFETCH(bool, quick);
        const std::optional<Json> read = json::readPlain(text.constData(), text.constData() + text.size(), json::kMaxDepth);
        // Matching has_value exactly means readPlain may neither give up on a valid row nor read a
        // left one.
        QCOMPARE(read.has_value(), quick);
        if (!quick)
            return;
        const Json whole = readWhole(text);
        // sameValue also checks that integers stay integers and reals stay reals.
        QVERIFY(sameValue(*read, whole));
        // Comparing the dumps adds a check of member order.
        QCOMPARE(json::dump(*read), json::dump(whole));
    }

    // Damaged copies of a document, a byte changed, dropped or doubled here and there (a fixed seed, so a
    // failure comes back): the quick reader refuses every copy the library refuses, and reads the others
    // as it does.
    void quickReadingOfDamagedTexts() {
        // The document holds a name given twice with values of different kinds, escapes, a
        // surrogate pair and multi-byte letters, so damage can fall in each of them.
        const QByteArray document = "{\"a\": [1, -2, 3.5e1, true, null], \"가\": \"나 \\\"다\\\" \\u00e9\\ud83d\\ude00\", "
                                    "\"b\": {\"c\": [], \"d\": {}, \"c\": \"é😀\"}, \"n\": 0}";
        // The bytes that replacements are drawn from: JSON punctuation, a space and a newline,
        // digits and number signs, the letters of the literals, and several non-ASCII and control
        // bytes.
        const QByteArray bytes = "{}[]\",:\\ \n0123456789-+.eEtrufalsn\x80\xbf\xc3\xa9\xed\xf0\x1f";
        std::mt19937 random(20261216);
        const auto pick = [&random](qsizetype below) { return qsizetype(random() % quint32(below)); };
        int read = 0;
        for (int round = 0; round < 4000; ++round) {
            QByteArray text = document;
            // Each round makes one to three changes. Each change replaces, removes or doubles the
            // byte at a random place.
            for (int change = 1 + int(pick(3)); change > 0; --change) {
                const qsizetype at = pick(text.size());
                switch (pick(3)) {
                case 0:
                    text[at] = bytes.at(pick(bytes.size()));
                    break;
                case 1:
                    text.remove(at, 1);
                    break;
                default:
                    // The byte at that place is inserted before itself, doubling it.
                    text.insert(at, text.at(at));
                    break;
                }
            }
            const std::optional<Json> quick = json::readPlain(text.constData(), text.constData() + text.size(),
                                                              json::kMaxDepth);
            // When the library accepts the damaged text, a quick value must equal it, though
            // readPlain may still give no value.
            try {
                const Json whole = readWhole(text);
                if (quick) {
                    ++read;
                    QVERIFY2(sameValue(*quick, whole), text.constData());
                }
            } catch (const Json::exception&) {
                // When the library throws, readPlain must have given no value.
                QVERIFY2(!quick, text.constData());
            }
        }
        // The count proves the value comparison ran often enough to mean something.
        QVERIFY(read > 100); // enough copies stayed valid to compare their values
    }

    // A text that is not valid JSON is never taken from the pieces: the ordinary reading names its fault.
    void faultsInALongTextAreReadTheOrdinaryWay_data() {
        QTest::addColumn<QByteArray>("text");
        const QByteArray list = longList(800);
        QByteArray late = list;
        // Item 400's number becomes tru, so the fault lies halfway through the long list.
        late.replace("\"n\": 400,", "\"n\": tru,");
        // chopped(1) removes the closing bracket, so the list ends in a comma before it.
        QTest::newRow("comma at the end") << list.chopped(1) + ",]";
        QTest::newRow("no colon") << "{\"config\" " + list + "}";
        QTest::newRow("wrong bracket") << "{\"a\": " + list + "]";
        QTest::newRow("text after") << list + " x";
        QTest::newRow("open text") << list + " \"";
        QTest::newRow("fault halfway") << late;
        QTest::newRow("name not a text") << "{1: " + list + "}";
        QTest::newRow("empty member") << "{\"a\": 1, , \"b\": " + list + "}";
        // This row nests 300 brackets inside the long list.
        QTest::newRow("too deep") << "[" + list + ", " + QByteArray(300, '[') + QByteArray(300, ']') + "]";
    }
    void faultsInALongTextAreReadTheOrdinaryWay() {
        QFETCH(QByteArray, text);
        // No value means the caller has to read the text the ordinary way, which is what names the
        // fault.
        QVERIFY(!json::parseInPieces(text, json::kMaxDepth).has_value());
    }

    // A document long enough to be read in pieces, with a fault, fails with the reason the library gives.
    void aLongDocumentsFaultIsNamedAsUsual() {
        // 600 KiB of trailing spaces make the document long; the replace then puts two numbers
        // side by side with no comma.
        QByteArray text = "{\"config\": {\"homework\": " + longList(800) + "}}" + QByteArray(600 * 1024, ' ');
        text.replace("\"n\": 400,", "\"n\": 400 401,");
        const Result<Json> read = json::parse(text);
        QVERIFY(!read.ok());
        try {
            (void)readWhole(text);
            QFAIL("the text reads as valid JSON");
        } catch (const Json::parse_error& e) {
            // json::parse must report exactly the message of the library's parse_error for the
            // same text.
            QCOMPARE(read.error(), QString::fromUtf8(e.what()));
        }
    }

    void brokenUtf8IsReplacedOnWrite() {
        Json j = Json::object();
        // A lone 0xff byte is not valid UTF-8. dump must still produce text rather than fail.
        j["a"] = std::string("\xff");
        QVERIFY(!json::dump(j).isEmpty());
    }

    void sharedTextsShareOnlyInsideTheirScope() {
        const std::string name = "김서준";
        const std::string longText(40, 'x');
        QString first;
        {
            const SharedTexts shared;
            first = qstr(name);
            const QString again = qstr(name);
            QCOMPARE(again, u"김서준"_s);
            // While a SharedTexts exists, a second qstr of the same short std::string returns a
            // QString sharing the first one's data.
            QCOMPARE(again.constData(), first.constData());
            // A 40-character text is not shared even inside the scope.
            QVERIFY(qstr(longText).constData() != qstr(longText).constData());
            {
                const SharedTexts inner;
                // An inner scope starts its own sharing and does not hand out the outer scope's
                // copy.
                QVERIFY(qstr(name).constData() != first.constData());
            }
            // Once the inner scope ends, the outer scope's shared copy is found again.
            QCOMPARE(qstr(name).constData(), first.constData());
            // An empty std::string gives an empty QString.
            QCOMPARE(qstr(std::string()), QString::fromUtf8(""));
        }
        // With no SharedTexts alive, each qstr call gives separate data.
        QVERIFY(qstr(name).constData() != first.constData());
        // A shared text changed by one holder stays as it was for the others.
        QString changed = first;
        // Appending to one holder detaches its copy, so first keeps its text.
        changed += u'!';
        QCOMPARE(first, u"김서준"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestJson)
#include "tst_json.moc"
