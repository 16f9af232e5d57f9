#pragma once

#include "core/model/json.h"
#include "core/model/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Homework and submissions, the rules that post them on fixed weekdays, and the class coupons and
// personal passes that reward them. Student names are cleaned roster names; day fields are day
// texts; times are milliseconds since the epoch.

namespace veltro {

enum class HomeworkKind { homework, submit };

// "submit" gives submit; any other text, an empty one included, gives homework.
[[nodiscard]] HomeworkKind parseHomeworkKind(const QString& text);
[[nodiscard]] QString homeworkKindText(HomeworkKind kind);  // "homework", "submit"
[[nodiscard]] QString homeworkKindLabel(HomeworkKind kind); // "숙제", "제출"

// Where a student stands with one homework item. Worked out from the record each time, so nothing
// stale is ever saved; counts per mark follow the order below.
enum class HomeworkMark { pass, madeUp, done, absent, missing, waiting };

inline constexpr std::array<HomeworkMark, 6> kHomeworkMarks{HomeworkMark::pass,    HomeworkMark::madeUp,
                                                            HomeworkMark::done,    HomeworkMark::absent,
                                                            HomeworkMark::missing, HomeworkMark::waiting};

[[nodiscard]] QString homeworkMarkKey(HomeworkMark mark);   // its name: "pass", "madeUp" …
[[nodiscard]] QString homeworkMarkLabel(HomeworkMark mark); // shown beside a student: "면제", "늦게 냄" …

// The period a records or report view covers.
enum class RecordSpan { month, term, all };

inline constexpr std::array<RecordSpan, 3> kRecordSpans{RecordSpan::month, RecordSpan::term, RecordSpan::all};

[[nodiscard]] QString recordSpanLabel(RecordSpan span); // the text of the span's button

struct HomeworkPatch;

// One homework or submission given to the class.
struct Homework {
    QString id{};
    QString text{};
    HomeworkKind kind = HomeworkKind::homework;
    std::optional<QString> due{};
    QStringList excluded{};    // roster students the item does not target
    bool targetFromAll = true; // how the forms picked the targets; the target rule reads only `excluded`
    bool couponExcluded = false;
    bool done = false; // finished by hand, whatever the students' state
    QStringList completedBy{};
    QStringList passUsedBy{}; // each also in completedBy
    OrderedMap<QString, qint64> doneAt{};
    QStringList lateBy{};    // owe make-up work
    QStringList absentBy{};  // absent for this item, marked by hand
    QStringList presentBy{}; // present for this item although attendance says absent
    std::optional<QString> makeupDue{};
    std::optional<qint64> completedAt{};
    qint64 createdAt = 0;
    std::optional<QString> repeatId{};
    std::optional<QStringList> passTypes{}; // absent: the kind's default passes; empty: no pass usable

    static Homework fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] Homework copyWith(const HomeworkPatch& patch) const;
    friend bool operator==(const Homework&, const Homework&) = default;
};

struct HomeworkPatch {
    std::optional<bool> done{};
    std::optional<QStringList> completedBy{};
    std::optional<QStringList> passUsedBy{};
    std::optional<OrderedMap<QString, qint64>> doneAt{};
    std::optional<QStringList> lateBy{};
    std::optional<QStringList> absentBy{};
    std::optional<QStringList> presentBy{};
    std::optional<QString> makeupDue{};
    std::optional<qint64> completedAt{};
    bool clearMakeupDue = false;
    bool clearCompletedAt = false;
};

struct HomeworkRepeatPatch;

// A rule that posts a homework for every due day on one of its weekdays.
struct HomeworkRepeat {
    QString id{};
    QString text{};
    HomeworkKind kind = HomeworkKind::homework;
    std::optional<QStringList> passTypes{};
    QList<qint64> weekdays{};         // 0 = Sunday … 6 = Saturday
    std::optional<qint64> leadDays{}; // days before the due day an item is posted; absent means 7
    QStringList excluded{};
    bool targetFromAll = true;
    std::optional<QString> from{};
    std::optional<QString> until{};
    std::optional<QString> lastYmd{}; // the last due day already posted

    static HomeworkRepeat fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] HomeworkRepeat copyWith(const HomeworkRepeatPatch& patch) const;
    friend bool operator==(const HomeworkRepeat&, const HomeworkRepeat&) = default;
};

struct HomeworkRepeatPatch {
    std::optional<QString> text{};
    std::optional<HomeworkKind> kind{};
    std::optional<QList<qint64>> weekdays{};
    std::optional<qint64> leadDays{};
    std::optional<QStringList> excluded{};
    std::optional<bool> targetFromAll{};
    std::optional<QString> until{};
    std::optional<QString> lastYmd{};
    std::optional<QStringList> passTypes{};
    bool clearUntil = false;
};

// The class coupon goal and its promised reward.
struct CouponGoal {
    qint64 target = 10;
    QString reward{};

    static CouponGoal fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const CouponGoal&, const CouponGoal&) = default;
};

// One manual change of the class coupon counter.
struct CouponTxn {
    QString id{};
    qint64 delta = 0;
    QString reason{};
    qint64 at = 0;

    static CouponTxn fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const CouponTxn&, const CouponTxn&) = default;
};

// A kind of personal pass the teacher added. Uses name where a pass can be spent: "homework",
// "seats", "roles".
struct PassKind {
    QString id{};
    QString name{};
    QStringList uses{};

    static PassKind fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const PassKind&, const PassKind&) = default;
};

// One entry of the pass ledger; balances are always summed from the ledger.
struct PassTxn {
    QString id{};
    QString student{};
    qint64 delta = 0;
    QString kind = QStringLiteral("grant"); // "grant", "use", "refund" or "revoke"
    QString reason{};
    qint64 at = 0;
    QString type = QStringLiteral("homework"); // the pass kind's id
    QString ref{};                             // what a pass was spent on

    static PassTxn fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const PassTxn&, const PassTxn&) = default;
};

} // namespace veltro
