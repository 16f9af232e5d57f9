#pragma once

#include "core/model/json.h"
#include "core/model/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace veltro {

// Which side of a quarrel a student was on.
enum class NoteSide { harmed, caused };

[[nodiscard]] QString noteSideText(NoteSide side);  // "harmed", "caused"
[[nodiscard]] QString noteSideLabel(NoteSide side); // "피해", "가해"
[[nodiscard]] QString noteSideMark(NoteSide side);  // "피", "가": shown after a marked name
// The stored text "harmed" or "caused"; anything else is no side.
[[nodiscard]] std::optional<NoteSide> parseNoteSide(const QString& text);

// Student name → side, in the order stored.
using NoteSides = OrderedMap<QString, NoteSide>;

struct StudentNotePatch {
    std::optional<QString> student{};
    std::optional<QString> kind{};
    std::optional<QString> text{};
    std::optional<QString> ymd{};
    std::optional<QStringList> withStudents{};
    std::optional<NoteSides> sides{};
};

// A note the teacher writes about one student; its kind says whether it is praise, trouble or other.
struct StudentNote {
    QString id{};
    QString student{};
    QString kind = QStringLiteral("etc"); // "praise", "help", "conflict", "scold" or "etc"
    QString text{};
    QString ymd{};              // the day the note is about
    qint64 at = 0;              // ms since the epoch when written
    QStringList withStudents{}; // classmates involved, never the note's own student
    NoteSides sides{};          // only on quarrels

    static StudentNote fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    // id and at never change through a copy.
    [[nodiscard]] StudentNote copyWith(const StudentNotePatch& patch) const;
    friend bool operator==(const StudentNote&, const StudentNote&) = default;
};

// Whether a remembered split was a seat plan or a group split.
enum class PairingKind { seat, group };

[[nodiscard]] QString pairingKindText(PairingKind kind);  // "seat", "group"
[[nodiscard]] QString pairingKindLabel(PairingKind kind); // "자리", "모둠": history chips
// "group" gives group; anything else, the empty text included, gives seat.
[[nodiscard]] PairingKind parsePairingKind(const QString& text);

// One occupied seat of a seat plan.
struct SeatPlace {
    QString name{};
    qint64 seat = 0; // row × cols + column

    static SeatPlace fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const SeatPlace&, const SeatPlace&) = default;
};

// The whole seat plan as it was confirmed.
struct SeatSnapshot {
    qint64 cols = 0;
    qint64 rows = 0;
    QList<qint64> blocked{}; // seats not in use, ascending
    QList<SeatPlace> places{};

    static SeatSnapshot fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const SeatSnapshot&, const SeatSnapshot&) = default;
};

// A remembered seat plan or group split. For a seat plan, groups holds the full desk pairs.
struct PairingLog {
    QString id{};
    PairingKind kind = PairingKind::seat;
    QString ymd{};
    qint64 at = 0; // ms since the epoch when recorded
    QList<QStringList> groups{};
    std::optional<SeatSnapshot> seats{};

    static PairingLog fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const PairingLog&, const PairingLog&) = default;
};

} // namespace veltro
