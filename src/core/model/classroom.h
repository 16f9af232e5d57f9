#pragma once

#include "core/model/json.h"
#include "core/model/ordered_map.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace veltro {

// The room's seating shape: seats per row and the seat numbers (row × cols + column) nobody uses.
struct SeatLayout {
    qint64 cols = 6; // kept as stored; the edit clamps it
    QList<qint64> blocked{};

    static SeatLayout fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QSet<qint64> blockedSet() const;
    friend bool operator==(const SeatLayout&, const SeatLayout&) = default;
};

// How far apart two students must sit: far apart, or only not side by side.
enum class ApartHow { far, near };

[[nodiscard]] QString apartHowText(ApartHow how);  // "far", "near"
[[nodiscard]] QString apartHowLabel(ApartHow how); // what the seat maker shows
// "near" gives near; every other text gives far (exact comparison).
[[nodiscard]] ApartHow parseApartHow(const QString& text);

// Two students the seat planning and group making keep apart.
struct ApartRule {
    QString a{};
    QString b{};
    ApartHow how = ApartHow::far;
    friend bool operator==(const ApartRule&, const ApartRule&) = default;
};

// Two students the teacher wants kept apart, at the desks or in groups (see ApartHow).
struct SeatApart {
    QString id{};
    QString a{}; // student names
    QString b{};
    ApartHow how = ApartHow::far;
    qint64 at = 0; // ms since the epoch when the rule was added

    static SeatApart fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] ApartRule rule() const { return ApartRule{a, b, how}; }
    friend bool operator==(const SeatApart&, const SeatApart&) = default;
};

// Day text → roster numbers picked that day, in pick order.
using PresenterPicks = OrderedMap<QString, QList<qint64>>;

struct PresenterStatePatch {
    std::optional<PresenterPicks> pickedByDate{};
};

// The presenter picker's roster range and the day's picks.
struct PresenterState {
    qint64 from = 1;
    qint64 to = 0; // 0 or less: up to the last student
    PresenterPicks pickedByDate{};

    static PresenterState fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    // Only the picks change; the range keeps the values read.
    [[nodiscard]] PresenterState copyWith(const PresenterStatePatch& patch) const;
    friend bool operator==(const PresenterState&, const PresenterState&) = default;
};

} // namespace veltro
