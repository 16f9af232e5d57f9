/*
 * Maps teacher notes about students, and remembered seat plans and group splits, to and from their
 * stored JSON objects. NoteSide and PairingKind each have a stored text form that is parsed back
 * on read, plus Korean labels for display. StudentNote, SeatPlace, SeatSnapshot and PairingLog
 * each read with defaults and write their keys back. PairingLog nests an optional SeatSnapshot,
 * which is made of SeatPlaces.
 */
#include "core/model/behaviour_records.h"

using namespace Qt::StringLiterals;

namespace veltro {

QString noteSideText(NoteSide side) {
    return side == NoteSide::harmed ? u"harmed"_s : u"caused"_s;
}

QString noteSideLabel(NoteSide side) {
    return side == NoteSide::harmed ? u"피해"_s : u"가해"_s;
}

QString noteSideMark(NoteSide side) {
    return side == NoteSide::harmed ? u"피"_s : u"가"_s;
}

// The match is exact and case-sensitive: "Harmed" or an empty text gives no side.
std::optional<NoteSide> parseNoteSide(const QString& text) {
    if (text == u"harmed"_s)
        return NoteSide::harmed;
    if (text == u"caused"_s)
        return NoteSide::caused;
    return std::nullopt;
}

StudentNote StudentNote::fromJson(const Json& j) {
    NoteSides sides;
    if (const Json* stored = json::readObject(j, "sides")) {
        for (auto it = stored->begin(); it != stored->end(); ++it) {
            // A side whose stored text is neither "harmed" nor "caused" is skipped, so it is gone
            // after the next save.
            if (const auto side = parseNoteSide(json::textForm(it.value())))
                sides.insert(qstr(it.key()), *side);
        }
    }
    return StudentNote{
        .id = json::readTextForm(j, "id"),
        .student = json::readTextForm(j, "student"),
        .kind = json::readTextForm(j, "kind", u"etc"_s),
        .text = json::readTextForm(j, "text"),
        .ymd = json::readTextForm(j, "ymd"),
        .at = json::readInt(j, "at", 0),
        .withStudents = json::readTextList(j, "withStudents"),
        .sides = sides,
    };
}

Json StudentNote::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["student"] = json::text(student);
    j["kind"] = json::text(kind);
    j["text"] = json::text(text);
    j["ymd"] = json::text(ymd);
    j["at"] = at;
    j["withStudents"] = json::textList(withStudents);
    // Only quarrels carry sides, so an empty map writes no key; reading a note without "sides"
    // gives the empty map back.
    if (!sides.isEmpty())
        j["sides"] = json::map(sides, [](NoteSide side) { return json::text(noteSideText(side)); });
    return j;
}

// id and at are copied from this note whatever the patch holds; every other field takes the patch
// value when one is set.
StudentNote StudentNote::copyWith(const StudentNotePatch& patch) const {
    return StudentNote{
        .id = id,
        .student = patch.student.value_or(student),
        .kind = patch.kind.value_or(kind),
        .text = patch.text.value_or(text),
        .ymd = patch.ymd.value_or(ymd),
        .at = at,
        .withStudents = patch.withStudents.value_or(withStudents),
        .sides = patch.sides.value_or(sides),
    };
}

QString pairingKindText(PairingKind kind) {
    return kind == PairingKind::group ? u"group"_s : u"seat"_s;
}

QString pairingKindLabel(PairingKind kind) {
    return kind == PairingKind::group ? u"모둠"_s : u"자리"_s;
}

PairingKind parsePairingKind(const QString& text) {
    return text == u"group"_s ? PairingKind::group : PairingKind::seat;
}

SeatPlace SeatPlace::fromJson(const Json& j) {
    // A place without its seat cannot be put back into the plan.
    const Json* seat = json::member(j, "seat");
    // A missing or non-numeric seat goes to json::fail rather than defaulting to 0, because 0 is a
    // real seat (row 0, column 0).
    if (!seat || !seat->is_number())
        json::fail("seat", "a number");
    return SeatPlace{.name = json::readTextForm(j, "name"), .seat = json::toInt(*seat, "seat")};
}

Json SeatPlace::toJson() const {
    Json j = Json::object();
    j["seat"] = seat;
    j["name"] = json::text(name);
    return j;
}

SeatSnapshot SeatSnapshot::fromJson(const Json& j) {
    // cols and rows read as 0 when they are not stored.
    return SeatSnapshot{
        .cols = json::readInt(j, "cols", 0),
        .rows = json::readInt(j, "rows", 0),
        .blocked = json::readIntList(j, "blocked"),
        .places = json::readRecordList<SeatPlace>(j, "places"),
    };
}

Json SeatSnapshot::toJson() const {
    Json j = Json::object();
    j["cols"] = cols;
    j["rows"] = rows;
    j["blocked"] = json::intList(blocked);
    j["places"] = json::recordList(places);
    return j;
}

PairingLog PairingLog::fromJson(const Json& j) {
    QList<QStringList> groups;
    if (const Json* stored = json::readArray(j, "groups")) {
        qsizetype index = 0;
        for (const Json& group : *stored) {
            // Post-increment labels the first element groups[0] and the next groups[1], so a
            // failure names the offending element.
            const std::string where = "groups[" + std::to_string(index++) + ']';
            if (!group.is_array())
                json::fail(where, "an array");
            QStringList names;
            // Names are taken through textForm without a kind check, unlike the groups themselves,
            // which must be arrays.
            for (const Json& name : group)
                names.append(json::textForm(name));
            groups.append(names);
        }
    }
    // Anything but an object under "seats" is a log without a plan.
    const Json* seats = json::member(j, "seats");
    return PairingLog{
        .id = json::readTextForm(j, "id"),
        .kind = parsePairingKind(json::readTextForm(j, "kind")),
        .ymd = json::readTextForm(j, "ymd"),
        .at = json::readInt(j, "at", 0),
        .groups = groups,
        .seats = seats && seats->is_object()
                     ? std::optional(json::within("seats", [&] { return SeatSnapshot::fromJson(*seats); }))
                     : std::nullopt,
    };
}

Json PairingLog::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["kind"] = json::text(pairingKindText(kind));
    j["ymd"] = json::text(ymd);
    j["at"] = at;
    Json list = Json::array();
    // groups is always written, as an empty array when there are none, while seats is written only
    // when present, so a log without a plan reads back with seats unset.
    for (const QStringList& group : groups)
        list.push_back(json::textList(group));
    j["groups"] = list;
    if (seats)
        j["seats"] = seats->toJson();
    return j;
}

} // namespace veltro
