/*
 * Reads and writes notice stamps and repeating notices as JSON. A NoticeStamp holds its time as a
 * QDateTime to the millisecond plus a separate microsecond count. parseIsoTime fills both from
 * ISO-8601 text, and toJson writes them back as six fraction digits when the microseconds are not
 * zero. NoticeRepeat passes its fields straight through, and its copyWith changes only text and
 * weekdays.
 */
#include "core/model/notice.h"

#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

struct StampTime {
    QDateTime at;
    int micros = 0;
};

// An ISO-8601 date and time: the extended or the basic form, a "T" or a space between date and time,
// optional seconds and fraction, and an optional zone ("Z" or an offset), after which the time is
// taken in local time. Without a time the stamp is the day's midnight.
std::optional<StampTime> parseIsoTime(const QString& text) {
    static const QRegularExpression pattern(u"^(\\d{4})-?(\\d\\d)-?(\\d\\d)"
                                            u"(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?)?"
                                            u"\\s*(Z|z|[+-]\\d\\d(?::?\\d\\d)?)?$"_s);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto number = [&m](int group) { return m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Six digits of fraction: milliseconds, then the microseconds QDateTime cannot hold.
    const QString fraction = m.captured(7).left(6).leftJustified(6, u'0');
    // Example: ".5" becomes "500000", giving 500 ms and 0 microseconds; ".1234567" is cut to
    // "123456", giving 123 ms and 456 microseconds.
    const int millis = fraction.left(3).toInt();
    // Groups that did not match read as 0, so a text without a time gives midnight.
    const QTime time(number(4), number(5), number(6), millis);
    // An impossible date or time, such as month 13 or hour 24, fails here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    const QString zone = m.captured(8);
    QDateTime at(date, time);
    if (!zone.isEmpty()) {
        int offsetSec = 0;
        if (zone.size() > 1) {
            const QString digits = zone.mid(1).remove(u':');
            // Example: +05:30 gives 19800 seconds, +05 gives 18000, and Z alone keeps 0, which is
            // UTC.
            offsetSec = (digits.left(2).toInt() * 60 + digits.mid(2).toInt()) * 60;
            if (zone.startsWith(u'-'))
                offsetSec = -offsetSec;
        }
        // A stamp with a zone is converted to local time; one without a zone stays in local time
        // as read.
        at = QDateTime(date, time, QTimeZone(offsetSec)).toLocalTime();
    }
    if (!at.isValid())
        return std::nullopt;
    return StampTime{at, fraction.mid(3).toInt()};
}

} // namespace

QDateTime NoticeStamp::defaultAt() {
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

NoticeStamp NoticeStamp::fromJson(const Json& object) {
    NoticeStamp stamp{.text = json::readTextForm(object, "text")};
    if (const Json* at = json::find(object, "at")) {
        // A missing or unreadable at leaves the stamp's default time and microseconds.
        if (const auto parsed = parseIsoTime(json::textForm(*at))) {
            stamp.at = parsed->at;
            stamp.atMicros = parsed->micros;
        }
    }
    return stamp;
}

Json NoticeStamp::toJson() const {
    QString at = this->at.toLocalTime().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
    // Three micro digits follow the milliseconds: 456 gives .123456 and 7 gives .123007; zero
    // writes the milliseconds only.
    if (atMicros != 0)
        at += QString::number(atMicros).rightJustified(3, u'0');
    Json j = Json::object();
    j["at"] = json::text(at);
    j["text"] = json::text(text);
    return j;
}

NoticeRepeat NoticeRepeat::fromJson(const Json& object) {
    return NoticeRepeat{
        .id = json::readTextForm(object, "id"),
        .text = json::readTextForm(object, "text"),
        .weekdays = json::readIntList(object, "weekdays"),
        .from = json::readOptText(object, "from"),
        .until = json::readOptText(object, "until"),
    };
}

Json NoticeRepeat::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["text"] = json::text(text);
    j["weekdays"] = json::intList(weekdays);
    // Absent from and until are left out of the JSON rather than written as null.
    if (from)
        j["from"] = json::text(*from);
    if (until)
        j["until"] = json::text(*until);
    return j;
}

// id, from and until are always kept.
NoticeRepeat NoticeRepeat::copyWith(const NoticeRepeatPatch& patch) const {
    return NoticeRepeat{
        .id = id,
        .text = patch.text.value_or(text),
        .weekdays = patch.weekdays.value_or(weekdays),
        .from = from,
        .until = until,
    };
}

} // namespace veltro
