#pragma once

#include "core/model/attendance_entry.h"
#include "core/model/behaviour_records.h"
#include "core/model/board_card_layout.h"
#include "core/model/class_event.h"
#include "core/model/classroom.h"
#include "core/model/homework.h"
#include "core/model/json.h"
#include "core/model/lesson_plan.h"
#include "core/model/notice.h"
#include "core/model/ordered_map.h"
#include "core/model/roles.h"
#include "core/model/schedule.h"
#include "core/model/school_settings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace veltro {

// Period number → subject of one day.
using PeriodSubjects = OrderedMap<qint64, QString>;
// Weekday number (0 Sunday … 6 Saturday) → the day's subjects.
using WeekTimetable = OrderedMap<qint64, PeriodSubjects>;

// The top-level keys of a read document that the program does not know, kept with their values in
// the order read and written back first at every save. Shared between copies, never changed.
class RawKeys final {
public:
    RawKeys() = default;
    explicit RawKeys(Json object);

    [[nodiscard]] const Json& json() const;
    [[nodiscard]] bool isEmpty() const { return !m_object || m_object->empty(); }
    friend bool operator==(const RawKeys& a, const RawKeys& b) { return a.json() == b.json(); }

private:
    std::shared_ptr<const Json> m_object;
};

struct AppConfigPatch;

// The one stored document of a classroom. An immutable value: an edit builds a new one with
// copyWith, which shares every unchanged list, map and record with the old one.
struct AppConfig {
    SchoolRef school;
    qint64 grade = 3;
    QString classNo = QStringLiteral("1");
    ScheduleConfig schedule;
    QString timetableSource = QStringLiteral("neis");
    std::optional<WeekTimetable> savedTimetable;
    OrderedMap<QString, PeriodSubjects> timetableDays;
    LessonPlans lessonPlans;
    OrderedMap<QString, SubjectSite> subjectSites;
    QList<Favorite> favorites;
    QList<QrLink> qrLinks;
    AppearanceConfig appearance;
    SoundConfig sound;
    AutoFocusConfig autoFocus;
    StartupConfig startup;
    QList<qint64> allergies;
    QStringList students;
    OrderedMap<QString, QString> notices;
    OrderedMap<QString, QList<NoticeStamp>> noticeLog;
    QList<NoticeRepeat> noticeRepeats;
    qint64 noticeFontSize = 45;
    qint64 mealFontSize = 40;
    QList<Homework> homework;
    QList<HomeworkRepeat> homeworkRepeats;
    QList<ClassEvent> classEvents;
    OrderedMap<QString, QString> studentJoined;
    QList<PassTxn> passes;
    QStringList passReasons = defaultPassReasons();
    QString couponTerm = QStringLiteral("쿠폰");
    QString passTerm = QStringLiteral("숙제 면제권");
    QList<PassKind> passKinds;
    QStringList passTermUses = {QStringLiteral("homework")};
    CouponGoal couponGoal;
    QList<CouponTxn> couponTxns;
    OrderedMap<QString, double> cardScales;
    QStringList hiddenCards;
    QStringList hiddenFocusButtons;
    QList<BoardCardLayout> boardLayout;
    SeatLayout seatLayout;
    QList<SeatApart> seatApart;
    PresenterState presenter;
    OrderedMap<QString, QList<qint64>> absences;
    QList<AttendanceEntry> attendance;
    QList<Assignment> roles;
    OrderedMap<QString, QStringList> roleChecks;
    QList<RoleTerm> roleTerms;
    QList<Assignment> clubs;
    QList<StudentNote> notes;
    QList<PairingLog> pairings;
    std::optional<QString> recordsLock;

    RawKeys raw;

    [[nodiscard]] static QStringList defaultPassReasons();
    // The 50 keys of the document, in the order they are written.
    [[nodiscard]] static const QList<std::string>& knownKeys();

    // Reads a decoded document; a value of a kind its key does not accept throws FormatError.
    [[nodiscard]] static AppConfig fromJson(const Json& object);
    // The same, as a Result for callers that decide what a damaged document means.
    [[nodiscard]] static Result<AppConfig> read(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] AppConfig copyWith(const AppConfigPatch& patch) const;

    friend bool operator==(const AppConfig&, const AppConfig&) = default;
};

// The fields an edit may replace; raw and the six read-only fields are always carried over.
struct AppConfigPatch {
    std::optional<SchoolRef> school;
    std::optional<qint64> grade;
    std::optional<QString> classNo;
    std::optional<ScheduleConfig> schedule;
    std::optional<OrderedMap<QString, PeriodSubjects>> timetableDays;
    std::optional<LessonPlans> lessonPlans;
    std::optional<QList<Favorite>> favorites;
    std::optional<QList<QrLink>> qrLinks;
    std::optional<AppearanceConfig> appearance;
    std::optional<SoundConfig> sound;
    std::optional<AutoFocusConfig> autoFocus;
    std::optional<StartupConfig> startup;
    std::optional<QList<qint64>> allergies;
    std::optional<QStringList> students;
    std::optional<OrderedMap<QString, QString>> notices;
    std::optional<OrderedMap<QString, QList<NoticeStamp>>> noticeLog;
    std::optional<QList<NoticeRepeat>> noticeRepeats;
    std::optional<qint64> noticeFontSize;
    std::optional<QList<Homework>> homework;
    std::optional<QList<HomeworkRepeat>> homeworkRepeats;
    std::optional<QList<ClassEvent>> classEvents;
    std::optional<OrderedMap<QString, QString>> studentJoined;
    std::optional<QList<PassTxn>> passes;
    std::optional<QString> couponTerm;
    std::optional<QString> passTerm;
    std::optional<QList<PassKind>> passKinds;
    std::optional<QStringList> passTermUses;
    std::optional<CouponGoal> couponGoal;
    std::optional<QList<CouponTxn>> couponTxns;
    std::optional<QStringList> hiddenCards;
    std::optional<QStringList> hiddenFocusButtons;
    std::optional<QList<BoardCardLayout>> boardLayout;
    std::optional<SeatLayout> seatLayout;
    std::optional<QList<SeatApart>> seatApart;
    std::optional<PresenterState> presenter;
    std::optional<OrderedMap<QString, QList<qint64>>> absences;
    std::optional<QList<AttendanceEntry>> attendance;
    std::optional<QList<Assignment>> roles;
    std::optional<OrderedMap<QString, QStringList>> roleChecks;
    std::optional<QList<RoleTerm>> roleTerms;
    std::optional<QList<Assignment>> clubs;
    std::optional<QList<StudentNote>> notes;
    std::optional<QList<PairingLog>> pairings;
    std::optional<QString> recordsLock;
    bool clearRecordsLock = false;
};

} // namespace veltro
