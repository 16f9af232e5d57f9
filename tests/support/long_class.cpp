/*
 * Builds a class on top of the busy-class fixture, with every list a screen must fit filled with
 * long entries, for layout tests. lengthOf makes text of an exact length, and longNames makes a
 * 45-name roster. makeLongClass reads the busy fixture and replaces its students, homework, roles,
 * favourites, notice, coupon goal and presenter picks with long versions. It empties the other
 * lists named in copyWith, so only fields not named there carry over from the fixture.
 */
#include "support/long_class.h"

#include "core/model/json.h"
#include "support/fixtures.h"

using namespace Qt::StringLiterals;

namespace veltro::test {
namespace {

// The nine first letters times the five second letters in longNames give exactly this many names.
constexpr int kLongRoster = 45;
constexpr int kLongRoles = 12;
constexpr int kLongNotice = 2000;
constexpr int kLongReward = 200;
const QString kLongToday = u"20250611"_s;

// Text of exactly `length` letters, `seed` repeated.
QString lengthOf(const QString& seed, qsizetype length) {
    // Appends whole copies of the seed and then cuts off the excess, so seed "ab" with length 5
    // gives "ababa".
    QString text;
    while (text.size() < length)
        text += seed;
    return text.left(length);
}

// Ten-letter names that differ only in their last two letters, as similar names do on a real roster.
QStringList longNames() {
    const QString first = u"가나다라마바사아자"_s;
    const QString second = u"하호히후허"_s;
    QStringList names;
    for (const QChar a : first) {
        for (const QChar b : second)
            names.append(u"아나스타시아마리"_s + a + b);
    }
    // There are 9 × 5 = 45 combinations, so mid keeps all of them; each name is the eight-letter
    // stem plus two letters.
    return names.mid(0, kLongRoster);
}

} // namespace

QDateTime longClassMoment() {
    // Same day as kLongToday, so the homework due today, today's notice, the role checks and the
    // presenter picks all fall on it.
    return QDateTime(QDate(2025, 6, 11), QTime(10, 45));
}

AppConfig makeLongClass() {
    const AppConfig busy = AppConfig::fromJson(*json::parse(readFixture(u"class_busy.json"_s)));
    const QStringList names = longNames();

    QList<Homework> homework;
    const QString title = u"과학 탐구 보고서: 우리 동네 하천의 물 흐름과 생물을 관찰하고 기록하기 "_s;
    for (int i = 0; i < 6; ++i) {
        Homework item;
        item.id = u"long-h"_s + QString::number(i);
        // For i = 0 this is 40 letters of the title plus "1", 41 in all; for i = 5 it is 45
        // letters plus "6".
        item.text = lengthOf(title, 40 + i) + QString::number(i + 1);
        // Items after the first are due on the 4th to the 8th, with i + 3 as the last digit.
        item.due = i == 0 ? kLongToday : u"2025060"_s + QString::number(i + 3);
        item.createdAt = QDateTime(QDate(2025, 6, 2 + i), QTime(9, 0)).toMSecsSinceEpoch();
        item.completedBy = names.mid(3 * i, 20);
        // The first item is the crowded one: students 40 and 41 are excluded, 30 to 32 are late,
        // and completedBy holds students 0 to 9 plus the three late ones, 13 names.
        if (i == 0) {
            item.excluded = names.mid(40, 2);
            item.lateBy = names.mid(30, 3);
            item.completedBy = names.mid(0, 10) + item.lateBy;
            item.makeupDue = u"20250613"_s;
        }
        homework.append(item);
    }

    QList<Assignment> roles;
    QStringList checked;
    for (int i = 0; i < kLongRoles; ++i) {
        const QString id = u"long-r"_s + QString::number(i);
        roles.append({.id = id,
                      .name = u"교실 뒤편 게시판 정리 "_s + QString::number(i + 1),
                      .count = 3,
                      .detail = lengthOf(u"쉬는 시간마다 게시판의 떨어진 작품을 다시 붙이고 정리하기 "_s, 60),
                      .members = names.mid(3 * i, 3),
                      .days = {}});
        // Roles 1, 2, 4, 5, 7, 8, 10 and 11 are checked today, 8 of the 12; each role's members
        // are three consecutive students, so the roles cover students 0 to 35.
        if (i % 3 != 0)
            checked.append(id);
    }

    QList<Favorite> favorites;
    for (int i = 0; i < 4; ++i) {
        favorites.append(
            {.id = u"long-f"_s + QString::number(i),
             .path = u"https://www.example.org/school/"_s + QString::number(i),
             .name = lengthOf(u"우리 학교 누리집 학급 게시판과 가정 통신문 모음 "_s, 40) + QString::number(i + 1)});
    }

    OrderedMap<QString, QString> notices;
    notices.insert(kLongToday,
                   lengthOf(u"- 내일은 현장 체험 학습이 있어요. 도시락과 물, 모자를 꼭 챙기세요.\n"_s, kLongNotice));

    PresenterState presenter;
    presenter.pickedByDate.insert(kLongToday, {3, 18, 14, 7, 19, 41});

    // Fields named here replace the busy class's; the empty lists clear its records so that only
    // the long data is seen.
    return busy.copyWith(
        {.favorites = favorites,
         .students = names,
         .notices = notices,
         .homework = homework,
         .homeworkRepeats = QList<HomeworkRepeat>{},
         .studentJoined = OrderedMap<QString, QString>{},
         .passes = QList<PassTxn>{},
         .couponGoal = CouponGoal{.target = 50, .reward = lengthOf(u"교실에서 팝콘 먹으며 영화 보기, "_s, kLongReward)},
         .seatApart = QList<SeatApart>{},
         .presenter = presenter,
         .absences = OrderedMap<QString, QList<qint64>>{},
         .attendance = QList<AttendanceEntry>{},
         .roles = roles,
         .roleChecks = OrderedMap<QString, QStringList>{{kLongToday, checked}},
         .roleTerms = QList<RoleTerm>{},
         .clubs = QList<Assignment>{},
         .notes = QList<StudentNote>{},
         .pairings = QList<PairingLog>{}});
}

} // namespace veltro::test
