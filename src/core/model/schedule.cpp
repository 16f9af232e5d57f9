/*
 * Converts the bell schedule records to and from JSON and formats a time block as a label with
 * clock times. Periods and specials are read strictly through the local required helpers, which
 * report a missing key or a wrong type through json::fail instead of using a fallback. The default
 * schedule is held in two function-local statics, built on the first call and handed out as
 * copies.
 */
#include "core/model/schedule.h"

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Only the key's presence is checked here; the callers check the value's type.
const Json& required(const Json& object, std::string_view key, std::string_view expected) {
    const Json* value = json::find(object, key);
    if (!value)
        json::fail(key, expected);
    return *value;
}

qint64 requiredInt(const Json& object, std::string_view key) {
    return json::toInt(required(object, key, "a number"), key);
}

QString requiredText(const Json& object, std::string_view key) {
    const Json& value = required(object, key, "a text");
    // A number where a text is expected fails too: "start": 900 is rejected, while "no": 3 passes
    // through requiredInt.
    if (!value.is_string())
        json::fail(key, "a text");
    return qstr(value.get_ref<const std::string&>());
}

// Hours and minutes as in the clock texts of the rest of the board ("09:05").
QString hm(qint64 minutes) {
    // Pads each part to at least two digits: 545 minutes gives 9 and 5, hence "09:05".
    const auto two = [](qint64 v) { return QString::number(v).rightJustified(2, u'0'); };
    return two(minutes / 60) + u':' + two(minutes % 60);
}

} // namespace

PeriodDef PeriodDef::fromJson(const Json& object) {
    return PeriodDef{
        .no = requiredInt(object, "no"),
        .start = requiredText(object, "start"),
        .end = requiredText(object, "end"),
    };
}

Json PeriodDef::toJson() const {
    Json j = Json::object();
    j["no"] = no;
    j["start"] = json::text(start);
    j["end"] = json::text(end);
    return j;
}

SpecialDef SpecialDef::fromJson(const Json& object) {
    return SpecialDef{
        .kind = requiredText(object, "kind"),
        .label = requiredText(object, "label"),
        .start = requiredText(object, "start"),
        .end = requiredText(object, "end"),
    };
}

Json SpecialDef::toJson() const {
    Json j = Json::object();
    j["kind"] = json::text(kind);
    j["label"] = json::text(label);
    j["start"] = json::text(start);
    j["end"] = json::text(end);
    return j;
}

// Each call returns a copy of the static list, which is what a ScheduleConfig made without
// arguments starts with.
QList<PeriodDef> ScheduleConfig::defaultPeriods() {
    static const QList<PeriodDef> periods{
        {1, u"09:00"_s, u"09:40"_s}, {2, u"09:50"_s, u"10:30"_s}, {3, u"10:40"_s, u"11:20"_s},
        {4, u"11:30"_s, u"12:10"_s}, {5, u"13:00"_s, u"13:40"_s}, {6, u"13:50"_s, u"14:30"_s},
    };
    return periods;
}

QList<SpecialDef> ScheduleConfig::defaultSpecials() {
    static const QList<SpecialDef> specials{{u"lunch"_s, u"점심 시간"_s, u"12:10"_s, u"13:00"_s}};
    return specials;
}

ScheduleConfig ScheduleConfig::fromJson(const Json& object) {
    return ScheduleConfig{
        .periods = json::readRecordList<PeriodDef>(object, "periods"),
        .specials = json::readRecordList<SpecialDef>(object, "specials"),
    };
}

Json ScheduleConfig::toJson() const {
    Json j = Json::object();
    j["periods"] = json::recordList(periods);
    j["specials"] = json::recordList(specials);
    return j;
}

// A block from 640 to 680 labelled "3교시" gives "3교시(10:40~11:20)".
QString TimeBlock::text() const {
    return label + u'(' + hm(startMin) + u'~' + hm(endMin) + u')';
}

} // namespace veltro
