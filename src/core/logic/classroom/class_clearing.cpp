/*
 * Builds the two parts of a new-school-year reset. resetTally counts what last year left behind,
 * and clearClassData builds the cleared document. Both only read the given config: resetTally
 * returns rows and clearClassData returns a new AppConfig.
 */
#include "core/logic/classroom/class_clearing.h"

using namespace Qt::StringLiterals;

namespace veltro {

QList<ResetTally> resetTally(const AppConfig& config) {
    // The rows keep this fixed order. Each count is the size of one list in the config, paired
    // with its label and unit.
    const QList<ResetTally> rows = {
        {u"명단"_s, config.students.size(), u"명"_s},           {u"생활 기록"_s, config.notes.size(), u"개"_s},
        {u"숙제·제출"_s, config.homework.size(), u"개"_s},      {u"알림장"_s, config.notices.size(), u"개"_s},
        {u"출결"_s, config.attendance.size(), u"개"_s},         {u"학급 일정"_s, config.classEvents.size(), u"개"_s},
        {u"자리·모둠 기록"_s, config.pairings.size(), u"개"_s}, {u"면제권 기록"_s, config.passes.size(), u"개"_s},
        {u"쿠폰 기록"_s, config.couponTxns.size(), u"개"_s},    {u"역할 기록"_s, config.roleTerms.size(), u"개"_s},
        {u"알레르기"_s, config.allergies.size(), u"가지"_s},
    };
    QList<ResetTally> shown;
    for (const ResetTally& row : rows) {
        // Empty lists are dropped, so a config holding only 3 notes gives one row, and a config
        // with nothing stored gives an empty list.
        if (row.count > 0)
            shown.append(row);
    }
    return shown;
}

namespace {

// Roles and clubs keep their names, places, descriptions and weekdays for the new class.
QList<Assignment> withoutMembers(const QList<Assignment>& list) {
    QList<Assignment> kept;
    kept.reserve(list.size());
    // Only the member list is replaced with an empty one; every other field of the entry is kept.
    for (const Assignment& entry : list)
        kept.append(entry.copyWith({.members = QStringList()}));
    return kept;
}

} // namespace

AppConfig clearClassData(const AppConfig& config) {
    // Start from the defaults, so every list of last year is empty and every key not carried over
    // (foreign keys included) is gone.
    AppConfig next;
    next.school = config.school;
    next.grade = config.grade;
    next.classNo = config.classNo;
    next.schedule = config.schedule;
    next.timetableSource = config.timetableSource;
    next.subjectSites = config.subjectSites;
    next.favorites = config.favorites;
    // The appearance settings carry over except the character name and the custom image, which are
    // cleared.
    next.appearance = config.appearance.copyWith({.characterName = QString(), .clearCustomImage = true});
    next.sound = config.sound;
    next.autoFocus = config.autoFocus;
    next.startup = config.startup;
    next.noticeRepeats = config.noticeRepeats;
    next.noticeFontSize = config.noticeFontSize;
    next.homeworkRepeats.reserve(config.homeworkRepeats.size());
    for (const HomeworkRepeat& rule : config.homeworkRepeats)
        next.homeworkRepeats.append(rule.copyWith({.excluded = QStringList()}));
    next.passReasons = config.passReasons;
    next.couponTerm = config.couponTerm;
    next.passTerm = config.passTerm;
    next.passKinds = config.passKinds;
    next.passTermUses = config.passTermUses;
    next.couponGoal = config.couponGoal;
    next.cardScales = config.cardScales;
    next.hiddenCards = config.hiddenCards;
    next.hiddenFocusButtons = config.hiddenFocusButtons;
    next.boardLayout = config.boardLayout;
    next.seatLayout = config.seatLayout;
    // Roles and clubs stay by name; only the students assigned to them are removed.
    next.roles = withoutMembers(config.roles);
    next.clubs = withoutMembers(config.clubs);
    next.recordsLock = config.recordsLock;
    return next;
}

} // namespace veltro
