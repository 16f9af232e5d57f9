#include "core/model/json.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// A small record in the shape every stored record takes.
struct Pet {
    QString name;
    qint64 age = 1;
    bool tame = true;
    std::optional<QString> note;
    QStringList tags;

    static Pet fromJson(const Json& j) {
        return Pet{json::readText(j, "name"), json::readInt(j, "age", 1), json::readBool(j, "tame", true),
                   json::readOptText(j, "note"), json::readTextList(j, "tags")};
    }
    [[nodiscard]] Json toJson() const {
        Json j = Json::object();
        j["name"] = json::text(name);
        j["age"] = age;
        j["tame"] = tame;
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
        return Owner{json::readRecord<Pet>(j, "pet"), json::readRecordList<Pet>(j, "pets")};
    }
};

Json parsed(const char* text) {
    auto r = json::parse(QByteArray(text));
    if (!r.ok())
        qFatal("bad test JSON");
    return r.value();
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
        try {
            (void)Owner::fromJson(doc);
            QFAIL("read should fail");
        } catch (const FormatError& e) {
            QVERIFY2(e.message().startsWith(path + u':'), qPrintable(e.message()));
        }
    }

    void lenientAboutMissingAndNull() {
        const Owner o = Owner::fromJson(parsed("{\"pet\":\"not an object\",\"pets\":null}"));
        QCOMPARE(o.pet, Pet{});
        QVERIFY(o.pets.isEmpty());
        const Pet p = Pet::fromJson(parsed("{\"name\":null,\"age\":null,\"note\":null}"));
        QCOMPARE(p, Pet{});
        QVERIFY(!p.note);
    }

    void integers_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("expected");
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        constexpr qint64 kMin = std::numeric_limits<qint64>::min();
        QTest::newRow("fraction dropped") << QByteArray("3.7") << qint64(3);
        QTest::newRow("toward zero") << QByteArray("-3.7") << qint64(-3);
        QTest::newRow("exponent") << QByteArray("1e3") << qint64(1000);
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
        QCOMPARE(json::readInt(doc, "age", 0), expected);
    }

    void textForms_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QByteArray("\"반\"") << u"반"_s;
        QTest::newRow("whole number") << QByteArray("2") << u"2"_s;
        QTest::newRow("whole real") << QByteArray("2.0") << u"2"_s;
        QTest::newRow("real") << QByteArray("2.5") << u"2.5"_s;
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
        QCOMPARE(m.keys(), (QList<QString>{u"20250303"_s, u"20250101"_s, u"20250202"_s}));
        const Json back = json::map(m, [](const QString& v) { return json::text(v); });
        QVERIFY(back == doc["m"]);
    }

    void recordRoundTrip() {
        const Pet pet{u"나비"_s, 4, false, u"memo"_s, {u"a"_s, u"b"_s}};
        QCOMPARE(Pet::fromJson(pet.toJson()), pet);
        QVERIFY(!Pet{}.toJson().contains("note"));
    }

    void badTextsFailToParse() {
        QVERIFY(!json::parse("{\"a\":").ok());
        QVERIFY(!json::parse("").ok());
        QVERIFY(!json::parse("\xff\xfe").ok());
        QVERIFY(!json::parse("[1e400]").ok()); // beyond a double: the library's range error, not a crash
    }

    void nestingIsBounded() {
        const auto nested = [](int depth) -> QByteArray { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
        QVERIFY(json::parse(nested(json::kMaxDepth)).ok());
        QVERIFY(!json::parse(nested(json::kMaxDepth + 1)).ok());
        QVERIFY(!json::parse(QByteArray(100'000, '{')).ok());
        // Brackets inside texts, escaped quotes included, are not nesting.
        const QByteArray quoted = "[\"" + QByteArray(1000, '[') + "\\\"\"]";
        QVERIFY(json::parse(quoted).ok());
    }

    void brokenUtf8IsReplacedOnWrite() {
        Json j = Json::object();
        j["a"] = std::string("\xff");
        QVERIFY(!json::dump(j).isEmpty());
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestJson)
#include "tst_json.moc"
