/*
 * Checks the QR link history rules. Reusing a known content only refreshes its time. Unstarred
 * recent links are capped at thirty, while starred ones are kept. Default titles come from the
 * host or from a shortened one-line text, and typed text yields its first address or else its
 * trimmed plain text. It also checks the size limit from fitsInQr, whose Result keeps an encoder
 * refusal apart from a plain false. The helpers build fixture lists whose times all lie before
 * kNow, so a use at kNow is always the newest.
 */
#include "core/logic/links/qr_links.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// One day in milliseconds, used to place the starred link a year before kNow.
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
// Fixed current time in milliseconds; every fixture time is derived from it, so results never
// depend on the real clock.
constexpr qint64 kNow = 1'750'000'000'000;

// n recent links used one minute apart, the newest last.
QList<QrLink> recentLinks(int n) {
    QList<QrLink> links;
    // Link i gets id r<i> and a use time of kNow - (n - i) minutes, so for n = 5, r0 is five
    // minutes back and r4 one minute back.
    for (int i = 0; i < n; ++i)
        links.append(QrLink{.id = u"r"_s + QString::number(i),
                            .content = u"https://e.kr/"_s + QString::number(i),
                            .usedAt = kNow - (n - i) * 60'000});
    return links;
}

// Reduces links to their ids so a failing QCOMPARE prints a readable list.
QStringList idsOf(const QList<QrLink>& links) {
    QStringList out;
    for (const QrLink& l : links)
        out.append(l.id);
    return out;
}

} // namespace

class TestQrLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void useOfAKnownContentOnlyChangesItsTime() {
        const QList<QrLink> links = recentLinks(5);
        // The content equals r1's, so the offered id "new" goes unused and no link is added.
        const QList<QrLink> used = useQrLink(links, u"https://e.kr/1"_s, kNow, u"new"_s);
        // Same ids in the same order: the reused link keeps its place in the stored list.
        QCOMPARE(idsOf(used), idsOf(links));
        QCOMPARE(used.at(1).usedAt, kNow);
        // recentQrLinks is expected to put the link used last first, so the just-used r1 leads.
        QCOMPARE(recentQrLinks(used).first().id, u"r1"_s);
    }

    void recentLinksAreCutToThirtyButStarredStay() {
        // Thirty recent links plus a year-old starred one make 31, and the new use would push the
        // unstarred count to 31.
        QList<QrLink> links = recentLinks(30);
        links.prepend(QrLink{.id = u"old-star"_s, .content = u"별"_s, .starred = true, .usedAt = kNow - 365 * kDayMs});
        const QList<QrLink> used = useQrLink(links, u"새 글"_s, kNow, u"new"_s);
        QCOMPARE(used.size(), 31);
        QCOMPARE(used.first().id, u"old-star"_s);
        QVERIFY(!idsOf(used).contains(u"r0"_s)); // the least recently used recent link
        QCOMPARE(used.last(), (QrLink{.id = u"new"_s, .content = u"새 글"_s, .usedAt = kNow}));
        QCOMPARE(starredQrLinks(used).size(), 1);

        // Unstarring lets the next use cut the old link, as thirty newer ones exist.
        QList<QrLink> unstarred = used;
        // Unstarred, all 31 links count as recent; with new2 that is 32, so the two oldest are
        // cut, the year-old link and r1, and r2 comes first.
        unstarred[0] = unstarred[0].copyWith({.starred = false});
        const QList<QrLink> again = useQrLink(unstarred, u"또 새 글"_s, kNow + 1, u"new2"_s);
        QCOMPARE(again.size(), 30);
        QCOMPARE(again.first().id, u"r2"_s);
        QCOMPARE(again.last().id, u"new2"_s);
    }

    void defaultTitles_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("title");
        QTest::newRow("host without www and path") << u"https://www.Example.co.kr/a/b?c=1"_s << u"example.co.kr"_s;
        QTest::newRow("telephone is text") << u"tel:010-1234-5678"_s << u"tel:010-1234-5678"_s;
        QTest::newRow("mail is text") << u"mailto:kim@school.kr"_s << u"mailto:kim@school.kr"_s;
        // Twenty-five characters are cut to the first twenty, and an ellipsis is added.
        QTest::newRow("25 characters") << u"가나다라마바사아자차카타파하가나다라마바사아자차카"_s
                                       << u"가나다라마바사아자차카타파하가나다라마바…"_s;
        QTest::newRow("exactly 20") << u"12345678901234567890"_s << u"12345678901234567890"_s;
        // Line breaks and runs of blanks each become a single space.
        QTest::newRow("one line") << u"오늘\n\n준비물  실내화"_s << u"오늘 준비물 실내화"_s;
        // The emoji is two UTF-16 units at positions 19 and 20, so a cut at twenty units would
        // split it; the expected title drops it whole.
        QTest::newRow("emoji at the cut") << u"1234567890123456789🙂끝"_s << u"1234567890123456789…"_s;
    }
    void defaultTitles() {
        QFETCH(QString, content);
        QFETCH(QString, title);
        QCOMPARE(defaultQrTitle(content), title);
    }

    void titleFallsBackWhenBlank() {
        // A title of blanks only counts as none, and the default from the content is used; a real
        // title is trimmed.
        QCOMPARE(qrTitle(QrLink{.content = u"https://www.school.kr"_s, .title = u"   "_s}), u"school.kr"_s);
        QCOMPARE(qrTitle(QrLink{.content = u"https://www.school.kr"_s, .title = u" 학교 "_s}), u"학교"_s);
    }

    void extract_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isUrl");
        // A closing bracket that pairs with one inside the address stays, while the unpaired one
        // after it and the full stop are cut.
        QTest::newRow("bracket inside and after")
            << u"자료(https://ko.wikipedia.org/wiki/A_(B))."_s << u"https://ko.wikipedia.org/wiki/A_(B)"_s << true;
        QTest::newRow("capital www") << u"여기 WWW.School.kr/공지"_s << u"https://WWW.School.kr/"_s << true;
        QTest::newRow("hangul ends the address") << u"https://a.kr/x에서 보세요"_s << u"https://a.kr/x"_s << true;
        QTest::newRow("quote marks") << u"「https://a.kr/b」…"_s << u"https://a.kr/b"_s << true;
        QTest::newRow("first address only") << u"http://a.kr, http://b.kr"_s << u"http://a.kr"_s << true;
        // Text without an address is trimmed at both ends and reported with isUrl false.
        QTest::newRow("plain korean") << u"  오늘 할 일 \n"_s << u"오늘 할 일"_s << false;
        QTest::newRow("ideographic space ends it") << u"https://a.kr/b\u3000다음"_s << u"https://a.kr/b"_s << true;
    }
    void extract() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, isUrl);
        // QrContent is compared as a whole, so both the text and the flag must match.
        QCOMPARE(extractQrContent(typed), (QrContent{.text = text, .isUrl = isUrl}));
    }

    // Text of blanks alone yields no content at all, not an empty one.
    void extractNothingFromBlank() { QCOMPARE(extractQrContent(u" \n\t "_s), std::nullopt); }

    void fitAtLevelM_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("fits");
        QTest::newRow("short") << u"https://school.kr"_s << true;
        // The limit is counted in UTF-8 bytes: 2331 ASCII letters fit, and 2332 do not.
        QTest::newRow("largest in bytes") << QString(2331, u'a') << true;
        QTest::newRow("one byte more") << QString(2332, u'a') << false;
        // Each Hangul syllable takes three UTF-8 bytes: 777 × 3 = 2331 fits, and 778 × 3 = 2334
        // does not.
        QTest::newRow("hangul is three bytes") << QString(777, u'가') << true;
        QTest::newRow("one hangul more") << QString(778, u'가') << false;
        // A very long text must give a plain false, not an error.
        QTest::newRow("a pasted document") << QString(5'000'000, u'a') << false;
    }
    void fitAtLevelM() {
        QFETCH(QString, content);
        QFETCH(bool, fits);
        const Result<bool> result = fitsInQr(content);
        // On failure the error message is printed, so an encoder problem is not mistaken for a
        // size answer.
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result.value(), fits);
    }

    void encoderRefusalIsAnError() {
        // The QR tool never asks for the empty text; the encoder refuses it, which is not "too long".
        const Result<bool> result = fitsInQr(QString());
        // The refusal must surface as a failed Result with a message, not as ok() with false.
        QVERIFY(!result.ok());
        QVERIFY(!result.error().isEmpty());
    }
};

} // namespace veltro

// Runs with a GUI-less application, since nothing here draws.
QTEST_GUILESS_MAIN(veltro::TestQrLinks)
#include "tst_qr_links.moc"
