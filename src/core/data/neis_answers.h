#pragma once

#include "core/model/board_data.h"
#include "core/model/json.h"
#include "core/model/school_settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Reading the school-data hub's answers into the program's records. Kept apart from the transport so
// the rules can be checked and timed on plain bytes.

namespace veltro {

// An answer the hub gave that says the request failed: an HTTP status ("HTTP_503") or the hub's own
// result code, with a message for the teacher.
struct NeisError {
    QString code;
    QString message;
    friend bool operator==(const NeisError&, const NeisError&) = default;
};

// Why a request produced no result: the hub said no (neisError set), or the request itself failed
// (time-out, no connection, a body too large, malformed UTF-8, JSON or rows). `reason` is for
// diagnostics and never holds the request's address, which carries the key.
struct NeisFailure {
    enum class Kind { Neis, TimedOut, Network, TooLarge, Malformed };
    Kind kind = Kind::Network;
    std::optional<NeisError> neisError;
    QString reason;

    [[nodiscard]] static NeisFailure hub(NeisError error);
    [[nodiscard]] static NeisFailure other(Kind kind, QString reason);
};

// A finished request: a value, or the failure.
template <class T> struct NeisResult {
    T value{};
    std::optional<NeisFailure> failure{};

    [[nodiscard]] bool ok() const { return !failure.has_value(); }
};

// Weekday (0 = Sunday) → period → subject of one requested range.
using NeisTimetable = FetchedTimetable;

// The rows of one answer of `service`: each row an object, in the hub's order. An answer that says
// "no data" gives no rows; a hub result code other than success gives a NeisError; a body that is
// not UTF-8 or a row that is not an object is malformed; more than `maxRows` rows (the page asked
// for) is an answer too large.
inline constexpr qsizetype kNeisPageRows = 500;
[[nodiscard]] NeisResult<QList<Json>> readNeisAnswer(const QString& service, const QByteArray& body,
                                                     qsizetype maxRows = kNeisPageRows);

// Row readers of the four services. A field of the wrong kind throws FormatError.
[[nodiscard]] SchoolRef schoolFromRow(const Json& row);
[[nodiscard]] MealInfo mealFromRow(const Json& row);
// Meals of the rows, ordered by day.
[[nodiscard]] QList<MealInfo> mealsFromRows(const QList<Json>& rows);
[[nodiscard]] NeisTimetable timetableFromRows(const QList<Json>& rows);
// The cached form of one timetable: weekday → period → subject, the numbers as decimal texts.
[[nodiscard]] Json timetableJson(const NeisTimetable& timetable);
// Rows without a name give no event.
[[nodiscard]] QList<SchoolEvent> eventsFromRows(const QList<Json>& rows);

// The timetable service of a school kind: middle, high, special, else elementary school.
[[nodiscard]] QString timetableEndpoint(const QString& kind);
// "812.5 Kcal" → "813 kcal"; a text without a readable number comes back unchanged.
[[nodiscard]] QString formatKcal(const std::optional<QString>& text);
// The hub's dish text, dishes separated by line-break tags, each with its allergen numbers.
[[nodiscard]] QList<Dish> parseDishes(const std::optional<QString>& text);
// One dish line without allergen numbers, school-level tags and decoration marks.
[[nodiscard]] QString cleanDishName(const QString& text);

} // namespace veltro
