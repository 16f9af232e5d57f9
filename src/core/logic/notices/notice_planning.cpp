/*
 * Works out a day's combined notice from its own notice and the weekly repeats, grows a day's
 * history of saved versions, and formats the notice screens' labels. Days are day texts compared
 * as strings, and the calendar helpers supply weekdays and date labels. stampNotice compares
 * stamps in microseconds through micros, which adds a separately stored microsecond part to
 * QDateTime's milliseconds. stampSummary builds on stampTimeLabel and stampKindLabel, and
 * stampKindLabel reads each stamp against the one before it.
 */
#include "core/logic/notices/notice_planning.h"

#include "core/logic/calendar/time.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr int kDaysInWeek = 7;
constexpr int kNoon = 12;
constexpr qint64 kMicrosPerMs = 1000;
constexpr qint64 kMicrosPerSecond = 1'000'000;

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Microseconds since the epoch of a stored stamp, with the digits QDateTime cannot hold.
qint64 micros(const NoticeStamp& stamp) {
    // Milliseconds times 1000 plus the stored extra microseconds.
    return stamp.at.toMSecsSinceEpoch() * kMicrosPerMs + stamp.atMicros;
}

} // namespace

QList<NoticeRepeat> repeatsOn(const QList<NoticeRepeat>& repeats, const QString& day) {
    // A text that is not a day matches no repeat.
    if (!isDayText(day))
        return {};
    const int weekday = weekdayOfYmd(day);
    QList<NoticeRepeat> out;
    for (const NoticeRepeat& r : repeats) {
        // Repeats with blank text never show, and a repeat shows only on the weekdays it lists.
        if (isBlank(r.text) || !r.weekdays.contains(weekday))
            continue;
        // from and until are inclusive bounds compared as day texts; either one may be absent.
        if (r.from && day < *r.from)
            continue;
        if (r.until && day > *r.until)
            continue;
        out.append(r);
    }
    return out;
}

QString noticeTextOf(const OrderedMap<QString, QString>& notices, const QList<NoticeRepeat>& repeats,
                     const QString& day) {
    // The day's own notice comes first, and a day without one contributes empty text.
    QStringList parts{notices.value(day).trimmed()};
    for (const NoticeRepeat& r : repeatsOn(repeats, day))
        parts.append(r.text.trimmed());
    // Drops empty parts, so a blank own notice leaves no empty first line.
    parts.removeAll(QString());
    return parts.join(u'\n');
}

QList<NoticeStamp> stampNotice(const QList<NoticeStamp>& stamps, const QString& text, const QDateTime& at) {
    // A blank save is stored as empty text, which stampKindLabel reads as a deletion.
    const QString saved = isBlank(text) ? QString() : text;
    // Saving the same text as the last stamp returns the history unchanged; this includes repeated
    // deletions.
    if (!stamps.isEmpty() && stamps.last().text == saved)
        return stamps;
    QList<NoticeStamp> out = stamps;
    const NoticeStamp next{.at = at, .atMicros = 0, .text = saved};
    // Merging needs at least two stamps, so the day's first version is never replaced. With stamps
    // at 9:00:00 and 9:10:00, a save at 9:10:30 replaces the 9:10:00 stamp.
    if (out.size() >= 2 && micros(next) - micros(out.last()) < kNoticeMergeSeconds * kMicrosPerSecond)
        out.removeLast();
    out.append(next);
    return out;
}

QString stampKindLabel(const QList<NoticeStamp>& stamps, qsizetype index) {
    // Empty text is a deletion. Text after a non-empty stamp is an edit, and anything else, a
    // first version or text after a deletion, is a new write.
    if (stamps.at(index).text.isEmpty())
        return u"지움"_s;
    if (index > 0 && !stamps.at(index - 1).text.isEmpty())
        return u"고침"_s;
    return u"적음"_s;
}

QString stampTimeLabel(const QDateTime& at) {
    const int hour = at.time().hour();
    // Hour 0 gives 오전 12, hour 12 gives 오후 12, and hour 13 gives 오후 1.
    const int hour12 = hour % kNoon == 0 ? kNoon : hour % kNoon;
    return dateLabel(ymdOf(at)) + u' ' + (hour < kNoon ? u"오전"_s : u"오후"_s) + u' ' + QString::number(hour12) +
           u':' + pad(at.time().minute());
}

QString stampSummary(const QList<NoticeStamp>& stamps) {
    if (stamps.isEmpty())
        return {};
    const QString first = stampTimeLabel(stamps.first().at) + u"에 적음"_s;
    if (stamps.size() == 1)
        return first;
    const NoticeStamp& last = stamps.last();
    QString second = stampTimeLabel(last.at);
    // When the last change falls on the first stamp's date, the date label and its following space
    // are cut, leaving only the time.
    if (last.at.date() == stamps.first().at.date())
        second = second.mid(dateLabel(ymdOf(last.at)).size() + 1);
    return first + u" · "_s + second + u"에 "_s + stampKindLabel(stamps, stamps.size() - 1);
}

QString repeatLabel(const QList<qint64>& weekdays) {
    QList<qint64> days;
    // Duplicates are removed and the list is sorted, so the order of the input never changes the
    // label.
    for (qint64 d : weekdays) {
        // Numbers outside the week never fall on a day, so they are not named either.
        if (d >= 0 && d < kDaysInWeek && !days.contains(d))
            days.append(d);
    }
    std::sort(days.begin(), days.end());
    if (days.isEmpty())
        return u"요일 없음"_s;
    if (days.size() == kDaysInWeek)
        return u"매일"_s;
    // Exactly the numbers 1 to 5 after deduplication; any extra day falls through to the named
    // list.
    if (days == QList<qint64>{1, 2, 3, 4, 5})
        return u"평일마다"_s;
    QStringList names;
    for (qint64 d : days)
        names.append(weekdayLetter(int(d)));
    return u"매주 "_s + names.join(u'·');
}

QString repeatSpanLabel(const std::optional<QString>& from, const std::optional<QString>& until) {
    if (from && until)
        return monthDayLabel(*from) + u'~' + monthDayLabel(*until);
    if (from)
        return monthDayLabel(*from) + u"부터"_s;
    if (until)
        return monthDayLabel(*until) + u"까지"_s;
    return {};
}

QString plainFirstLine(const QString& text) {
    // Removes at most one leading mark per line: a heading of one to three "#", a number with "."
    // or ")", or a dash with an optional check box.
    static const QRegularExpression listMark(u"^\\s*(#{1,3}\\s+|[0-9]+[.)]\\s*|-\\s*(\\[[ xX]\\])?\\s*)"_s,
                                             QRegularExpression::UseUnicodePropertiesOption);
    // Emphasis signs are removed anywhere in the line, not only at its ends.
    static const QRegularExpression emphasis(u"[*`~]"_s);
    for (QString line : text.split(u'\n')) {
        line.remove(listMark);
        line.remove(emphasis);
        line = line.trimmed();
        // Lines that are empty once their marks are removed are skipped, so a bare "- " first line
        // yields the next line.
        if (!line.isEmpty())
            return line;
    }
    return {};
}

} // namespace veltro
