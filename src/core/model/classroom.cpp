/*
 * Stores the seating shape, the keep-apart rules and the presenter picker's state as JSON. It also
 * maps the ApartHow choice to and from its stored text and its shown label. Each fromJson fills
 * missing fields with defaults: 6 columns, far apart, and a range starting at 1 that runs to the
 * last student.
 */
#include "core/model/classroom.h"

using namespace Qt::StringLiterals;

namespace veltro {

SeatLayout SeatLayout::fromJson(const Json& j) {
    return SeatLayout{.cols = json::readInt(j, "cols", 6), .blocked = json::readIntList(j, "blocked")};
}

Json SeatLayout::toJson() const {
    Json j = Json::object();
    j["cols"] = cols;
    j["blocked"] = json::intList(blocked);
    return j;
}

QSet<qint64> SeatLayout::blockedSet() const {
    // Any duplicate seat numbers in the stored list collapse into a single entry of the set.
    return QSet<qint64>(blocked.cbegin(), blocked.cend());
}

QString apartHowText(ApartHow how) {
    return how == ApartHow::near ? u"near"_s : u"far"_s;
}

QString apartHowLabel(ApartHow how) {
    return how == ApartHow::near ? u"가까이만 아니게"_s : u"멀리 떨어뜨리기"_s;
}

ApartHow parseApartHow(const QString& text) {
    return text == u"near"_s ? ApartHow::near : ApartHow::far;
}

SeatApart SeatApart::fromJson(const Json& j) {
    // Older versions stored the rule's kind under "axis".
    const char* howKey = json::find(j, "how") ? "how" : "axis";
    return SeatApart{
        .id = json::readTextForm(j, "id"),
        .a = json::readTextForm(j, "a"),
        .b = json::readTextForm(j, "b"),
        .how = parseApartHow(json::readTextForm(j, howKey)),
        .at = json::readInt(j, "at", 0),
    };
}

Json SeatApart::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["a"] = json::text(a);
    j["b"] = json::text(b);
    j["how"] = json::text(apartHowText(how));
    j["at"] = at;
    return j;
}

PresenterState PresenterState::fromJson(const Json& j) {
    // Reads each day's value as a list of integers converted with json::toInt.
    const auto picks = [](const Json& value, std::string_view path) {
        return json::readListValue<qint64>(value, path, json::toInt);
    };
    return PresenterState{
        .from = json::readInt(j, "from", 1),
        .to = json::readInt(j, "to", 0),
        .pickedByDate = json::readMap<QList<qint64>>(j, "pickedByDate", picks),
    };
}

Json PresenterState::toJson() const {
    Json j = Json::object();
    j["from"] = from;
    j["to"] = to;
    // Each day's picks are written back as an integer list under that day's key, so fromJson can
    // read them back.
    j["pickedByDate"] = json::map(pickedByDate, [](const QList<qint64>& day) { return json::intList(day); });
    return j;
}

PresenterState PresenterState::copyWith(const PresenterStatePatch& patch) const {
    // A patch without pickedByDate gives an equal copy.
    return PresenterState{.from = from, .to = to, .pickedByDate = patch.pickedByDate.value_or(pickedByDate)};
}

} // namespace veltro
