/*
 * Checks the notice planning rules. They cover which weekly repeats fall on a day, and how a day's
 * notice text joins its own note with those repeats. Edit stamps merge within a minute, and there
 * are labels for times, stamp kinds, repeat weekdays and spans. The first plain line of a note is
 * found without its marks. Days are yyyyMMdd text, weekdays run from 0 for Sunday to 6 for
 * Saturday, and times are local QDateTime values built by at().
 */
#include "core/logic/notices/notice_planning.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// day is the day of the month; the labels show the default 4 as a Tuesday.
QDateTime at(int hour, int minute, int second = 0, int day = 4) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second));
}

NoticeRepeat repeat(const QString& text, QList<qint64> weekdays, std::optional<QString> from = {},
                    std::optional<QString> until = {}) {
    // The text doubles as the id.
    return NoticeRepeat{.id = text, .text = text, .weekdays = weekdays, .from = from, .until = until};
}

} // namespace

class TestNoticePlanning : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void repeatFallsOnWeekdaysWithinItsSpan_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("falls");
        // Both ends of the span are included.
        QTest::newRow("first monday, span start") << u"20250303"_s << true;
        QTest::newRow("wednesday") << u"20250326"_s << true;
        QTest::newRow("span end is included") << u"20250331"_s << true;
        QTest::newRow("monday after the span") << u"20250407"_s << false;
        QTest::newRow("monday before the span") << u"20250224"_s << false;
        QTest::newRow("tuesday") << u"20250304"_s << false;
        // A day that is not eight digits matches nothing, not even the every-day repeat.
        QTest::newRow("day text of seven digits") << u"2025031"_s << false;
        QTest::newRow("day text with a letter") << u"2025031x"_s << false;
    }
    void repeatFallsOnWeekdaysWithinItsSpan() {
        QFETCH(QString, day);
        QFETCH(bool, falls);
        // The second repeat covers every weekday but has only blank text, so it never counts and
        // each case expects at most one match.
        const QList<NoticeRepeat> repeats{repeat(u"우유"_s, {1, 3}, u"20250303"_s, u"20250331"_s),
                                          repeat(u"  \n "_s, {0, 1, 2, 3, 4, 5, 6})};
        QCOMPARE(repeatsOn(repeats, day).size(), falls ? 1 : 0);
    }

    void noticeTextPutsTheDayFirstThenRepeats() {
        const QList<NoticeRepeat> repeats{repeat(u" 우유 당번 \n"_s, {1}), repeat(u"화요일"_s, {2}),
                                          repeat(u"실내화"_s, {1}, {}, u"20250310"_s)};
        // The first day's own note is blank, so only the repeats are listed.
        OrderedMap<QString, QString> notices{{u"20250303"_s, u"  "_s}, {u"20250310"_s, u"\n 체육복 "_s}};
        // Repeat texts are trimmed and listed in the given order.
        QCOMPARE(noticeTextOf(notices, repeats, u"20250303"_s), u"우유 당번\n실내화"_s);
        // The day's own note comes first, trimmed, then the repeats; the third repeat still holds
        // on its until day.
        QCOMPARE(noticeTextOf(notices, repeats, u"20250310"_s), u"체육복\n우유 당번\n실내화"_s);
        // A week past its until day the third repeat stops.
        QCOMPARE(noticeTextOf(notices, repeats, u"20250317"_s), u"우유 당번"_s);
        // No note and no repeats give an empty text.
        QCOMPARE(noticeTextOf(notices, {}, u"20250305"_s), QString());
    }

    void stampsMergeWithinAMinuteButKeepTheFirst() {
        QList<NoticeStamp> stamps = stampNotice({}, u"가"_s, at(8, 0, 0));
        QCOMPARE(stamps.size(), 1);
        stamps = stampNotice(stamps, u"가나"_s, at(8, 0, 10)); // the first stays even within a minute
        QCOMPARE(stamps.size(), 2);
        // A change within a minute of the last stamp replaces it, both its text and its time.
        stamps = stampNotice(stamps, u"가나다"_s, at(8, 0, 40));
        QCOMPARE(stamps.size(), 2);
        QCOMPARE(stamps.at(0).text, u"가"_s);
        QCOMPARE(stamps.at(1).text, u"가나다"_s);
        QCOMPARE(stamps.at(1).at, at(8, 0, 40));
        // More than a minute after the last stamp, a new one is added.
        stamps = stampNotice(stamps, u"라"_s, at(8, 2, 10));
        QCOMPARE(stamps.size(), 3);

        // The same text as the last stamp adds nothing, however late.
        const QList<NoticeStamp> same = stampNotice(stamps, u"라"_s, at(9, 0));
        QCOMPARE(same, stamps);
        // Blank text is stored as an empty stamp, which marks an erase.
        const QList<NoticeStamp> erased = stampNotice(stamps, u" \n "_s, at(9, 0));
        QCOMPARE(erased.last().text, QString());
        QCOMPARE(stampNotice(erased, QString(), at(9, 30)), erased); // erasing again adds nothing
    }

    void mergeWindowCountsMicroseconds() {
        // 59.9995 s after a stamp read with microseconds is still within the minute.
        QList<NoticeStamp> stamps{{.at = at(8, 0), .atMicros = 0, .text = u"가"_s},
                                  {.at = at(8, 1).addMSecs(-60'000 + 500), .atMicros = 500, .text = u"나"_s}};
        QCOMPARE(stampNotice(stamps, u"다"_s, at(8, 1).addMSecs(500)).size(), 2);
        // The last stamp is at 8:00:00.500500 counting atMicros; +500 ms is 59.9995 s later and
        // merges, while +501 ms is 60.0005 s later and adds.
        QCOMPARE(stampNotice(stamps, u"다"_s, at(8, 1).addMSecs(501)).size(), 3);
    }

    void timeLabels_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("label");
        // Twelve-hour clock: hour 0 shows as 12 in the morning and noon as 12 in the afternoon,
        // with two-digit minutes.
        QTest::newRow("after midnight") << at(0, 7) << u"3/4(화) 오전 12:07"_s;
        QTest::newRow("morning") << at(8, 5) << u"3/4(화) 오전 8:05"_s;
        QTest::newRow("noon") << at(12, 30) << u"3/4(화) 오후 12:30"_s;
        QTest::newRow("afternoon") << at(13, 5) << u"3/4(화) 오후 1:05"_s;
        QTest::newRow("last minute") << at(23, 59) << u"3/4(화) 오후 11:59"_s;
    }
    void timeLabels() {
        QFETCH(QDateTime, time);
        QFETCH(QString, label);
        QCOMPARE(stampTimeLabel(time), label);
    }

    void kindsAndSummary() {
        const QList<NoticeStamp> stamps{{.at = at(8, 5), .text = u"가"_s},
                                        {.at = at(15, 30), .text = u"나"_s},
                                        {.at = at(16, 0), .text = {}},
                                        {.at = at(9, 0, 0, 5), .text = u"다"_s}};
        // The first stamp reads as written, an empty text as erased, and others as edits; the
        // first stamp of a new day reads as written again.
        QCOMPARE(stampKindLabel(stamps, 0), u"적음"_s);
        QCOMPARE(stampKindLabel(stamps, 1), u"고침"_s);
        QCOMPARE(stampKindLabel(stamps, 2), u"지움"_s);
        QCOMPARE(stampKindLabel(stamps, 3), u"적음"_s);

        QCOMPARE(stampSummary({}), QString());
        // The summary joins the first stamp with the last.
        QCOMPARE(stampSummary(stamps.mid(0, 1)), u"3/4(화) 오전 8:05에 적음"_s);
        QCOMPARE(stampSummary(stamps.mid(0, 2)), u"3/4(화) 오전 8:05에 적음 · 오후 3:30에 고침"_s);
        QCOMPARE(stampSummary(stamps.mid(0, 3)), u"3/4(화) 오전 8:05에 적음 · 오후 4:00에 지움"_s);
        // When the last stamp falls on another day, its date is shown too.
        QCOMPARE(stampSummary(stamps), u"3/4(화) 오전 8:05에 적음 · 3/5(수) 오전 9:00에 적음"_s);
        // The first stamp always reads as written, even an erased one.
        QCOMPARE(stampSummary(stamps.mid(2, 2)), u"3/4(화) 오후 4:00에 적음 · 3/5(수) 오전 9:00에 적음"_s);
    }

    void repeatLabels_data() {
        QTest::addColumn<QList<qint64>>("weekdays");
        QTest::addColumn<QString>("label");
        // Duplicates are dropped, and Monday to Friday reads as one word.
        QTest::newRow("weekdays with a repeat") << QList<qint64>{5, 1, 2, 3, 4, 1} << u"평일마다"_s;
        QTest::newRow("weekend") << QList<qint64>{0, 6} << u"매주 일·토"_s;
        QTest::newRow("sorted") << QList<qint64>{3, 1} << u"매주 월·수"_s;
        QTest::newRow("none") << QList<qint64>{} << u"요일 없음"_s;
        QTest::newRow("all seven") << QList<qint64>{6, 5, 4, 3, 2, 1, 0} << u"매일"_s;
        QTest::newRow("four weekdays") << QList<qint64>{1, 2, 3, 4} << u"매주 월·화·수·목"_s;
        // Five days other than Monday to Friday are listed one by one.
        QTest::newRow("five with a sunday") << QList<qint64>{0, 1, 2, 3, 4} << u"매주 일·월·화·수·목"_s;
    }
    void repeatLabels() {
        QFETCH(QList<qint64>, weekdays);
        QFETCH(QString, label);
        QCOMPARE(repeatLabel(weekdays), label);
    }

    void spanLabels() {
        QCOMPARE(repeatSpanLabel({}, {}), QString());
        QCOMPARE(repeatSpanLabel(u"20250304"_s, {}), u"3/4부터"_s);
        QCOMPARE(repeatSpanLabel({}, u"20250304"_s), u"3/4까지"_s);
        // Months and days are shown without leading zeros.
        QCOMPARE(repeatSpanLabel(u"20250304"_s, u"20251030"_s), u"3/4~10/30"_s);
        QCOMPARE(repeatSpanLabel(u"3월"_s, {}), u"3월부터"_s); // a damaged span is shown, not thrown over
    }

    void firstLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // Empty lines are skipped, and heading and bold marks are removed.
        QTest::newRow("heading after empty lines") << u"\n  \n## **준비물**: 실내화\n다음"_s << u"준비물: 실내화"_s;
        QTest::newRow("ticked box") << u"- [x] 숙제"_s << u"숙제"_s;
        QTest::newRow("bracket number") << u"2) 받아쓰기"_s << u"받아쓰기"_s;
        // A heading mark needs a blank after it, and four number signs are not a heading.
        QTest::newRow("heading needs a blank") << u"#제목"_s << u"#제목"_s;
        QTest::newRow("four number signs") << u"#### 제목"_s << u"#### 제목"_s;
        // Lines with only marks are skipped; strike and code marks are removed from the first line
        // with text.
        QTest::newRow("marks only, then text") << u"1.\n- [ ]\n~~`끝`~~"_s << u"끝"_s;
        // A lone asterisk counts as a mark, so no line is left.
        QTest::newRow("nothing") << u" \n * \n"_s << QString();
    }
    void firstLine() {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(plainFirstLine(text), line);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestNoticePlanning)
#include "tst_notice_planning.moc"
