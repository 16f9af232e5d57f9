#pragma once

#include "core/logic/school_day/status.h"
#include "core/model/app_config.h"
#include "core/model/board_data.h"

#include <QList>
#include <QString>
#include <optional>

// Values the board works out from the document and the school data for several of its cards and the
// focus screen. Plain functions, so each rule is checked without a window.

namespace veltro {

// The first dish of today's first meal whose trimmed name is longer than one character; none when
// the meals the store last fetched hold no such dish for today.
[[nodiscard]] std::optional<QString> lunchDishOf(const BoardData& data, const QString& today);

// The roster numbers the presenter may come from: none for a class of fewer than two named students.
[[nodiscard]] QList<qint64> boardPresenterNumbers(const AppConfig& config);

// Homework that still needs the teacher: not settled yet, or settled with students still owing it;
// by due day, undated items last.
[[nodiscard]] QList<Homework> pendingHomework(const AppConfig& config);
// The same as places in config.homework: what the board keeps between changes instead of copies of the items.
[[nodiscard]] QList<qsizetype> pendingHomeworkPlaces(const AppConfig& config);
// The items at the places, in their order.
[[nodiscard]] QList<Homework> homeworkAt(const QList<Homework>& homework, const QList<qsizetype>& places);

// "3학년 2반": the class as the tools that print name it.
[[nodiscard]] QString classLabelOf(const AppConfig& config);

// What the homework drawer lists while the homework `id` is selected: the pending homework, with the
// selected one put in front when it is not among them; the pending homework alone when no item has the id.
[[nodiscard]] QList<Homework> drawerItems(const AppConfig& config, const QString& id);
// The same list from the pending homework already worked out and the whole homework list.
[[nodiscard]] QList<Homework> drawerItemsAmong(const QList<Homework>& pending, const QList<Homework>& homework,
                                               const QString& id);

// The names of the absent roster numbers, in their order; numbers past the roster and blank lines give none.
[[nodiscard]] QStringList absentNamesOf(const QStringList& students, const QList<qint64>& absentNumbers);

// The period the focus screen's lesson plan is about: the lesson running, the next one in a break, the
// day's first lesson before school; none after school and on days off.
[[nodiscard]] std::optional<qint64> planPeriodOf(const NowStatus& status, const QList<TimeBlock>& todayBlocks);

// The school's events of the months the week from `monday` touches; none when `monday` is not a day text.
[[nodiscard]] QList<SchoolEvent> schoolEventsOfWeek(const BoardData& data, const QString& monday);
// The school's events of every month one of the days falls in, each month once; texts that are not days
// count for nothing.
[[nodiscard]] QList<SchoolEvent> schoolEventsOfDays(const BoardData& data, const QStringList& days);

// Every school event the board holds: each month's, then those of the shown month not among them. The
// role screens count school days over weeks and periods that cross a month's end.
[[nodiscard]] QList<SchoolEvent> heldSchoolEvents(const BoardData& data);

// The notice spotlight's letter size: the chalkboard's size 1.4 times over, kept between 36 and 110.
[[nodiscard]] double spotlightNoticeSize(qint64 noticeFontSize);

// The starred link the focus screen's QR shortcut shows at once: the one used last (the first of equals).
[[nodiscard]] std::optional<QrLink> qrShortcutOf(const QList<QrLink>& links);

} // namespace veltro
