#pragma once

#include "core/logic/classroom/roster.h"
#include "core/model/app_config.h"

#include <QDateTime>

// A small class in March 2025 whose figures were worked out by hand for the digest, history and
// report tests. Three students; 다온 joined on 10 March.
//   h1 받아쓰기 5쪽  due 3/5:  가영 done (3/5), 나래 late and still owing; 다온 not yet in class
//   h2 수학 익힘     due 3/12: 가영 done, 나래 away sick 3/11–3/12, 다온 used a pass; completed on time
//   h3 독서 Log      no day:   everybody waiting
//   h4 일기 쓰기     due 4/2:  가영 excluded, 나래 made it up on 4/3, 다온 waiting

namespace veltro::test {

using namespace Qt::StringLiterals;

inline qint64 msAt(int y, int m, int d, int h = 9) {
    return QDateTime(QDate(y, m, d), QTime(h, 0)).toMSecsSinceEpoch();
}

inline const QStringList& classLines() {
    static const QStringList lines{u"1 가영"_s, u"2 나래 여"_s, u""_s, u"3 다온"_s};
    return lines;
}

inline AppConfig classRecords() {
    AppConfig c;
    c.students = classLines();
    c.studentJoined.insert(u"다온"_s, u"20250310"_s);

    Homework h1{.id = u"h1"_s,
                .text = u"받아쓰기 5쪽"_s,
                .due = u"20250305"_s,
                .completedBy = {u"가영"_s},
                .lateBy = {u"나래"_s},
                .createdAt = msAt(2025, 3, 1)};
    h1.doneAt.insert(u"가영"_s, msAt(2025, 3, 5, 15));
    h1.doneAt.insert(u"나래"_s, msAt(2025, 3, 6)); // left behind when her tick was taken back
    Homework h2{.id = u"h2"_s,
                .text = u"수학 익힘"_s,
                .due = u"20250312"_s,
                .completedBy = {u"가영"_s, u"다온"_s},
                .passUsedBy = {u"다온"_s},
                .completedAt = msAt(2025, 3, 12, 18),
                .createdAt = msAt(2025, 3, 10)};
    h2.doneAt.insert(u"가영"_s, msAt(2025, 3, 12, 18));
    Homework h3{.id = u"h3"_s, .text = u"독서 Log"_s, .kind = HomeworkKind::submit};
    Homework h4{.id = u"h4"_s,
                .text = u"일기 쓰기"_s,
                .due = u"20250402"_s,
                .excluded = {u"가영"_s},
                .completedBy = {u"나래"_s},
                .lateBy = {u"나래"_s},
                .createdAt = msAt(2025, 3, 31)};
    h4.doneAt.insert(u"나래"_s, msAt(2025, 4, 3));
    c.homework = {h1, h2, h3, h4};

    c.attendance = {
        AttendanceEntry{.id = u"a1"_s,
                        .student = u"나래"_s,
                        .kind = u"absent"_s,
                        .from = u"20250311"_s,
                        .to = u"20250312"_s,
                        .reason = u"sick"_s},
        AttendanceEntry{
            .id = u"a2"_s, .student = u"가영"_s, .kind = u"field"_s, .from = u"20250314"_s, .to = u"20250318"_s},
        AttendanceEntry{.id = u"a3"_s,
                        .student = u"가영"_s,
                        .kind = u"late"_s,
                        .from = u"20250228"_s,
                        .to = u"20250228"_s,
                        .period = 2},
    };

    NoteSides harmed;
    harmed.insert(u"가영"_s, NoteSide::harmed);
    c.notes = {
        StudentNote{.id = u"n1"_s, .student = u"가영"_s, .kind = u"praise"_s, .ymd = u"20250303"_s, .at = 100},
        StudentNote{.id = u"n2"_s,
                    .student = u"나래"_s,
                    .kind = u"conflict"_s,
                    .ymd = u"20250310"_s,
                    .at = 300,
                    .withStudents = {u"가영"_s},
                    .sides = harmed},
        StudentNote{.id = u"n3"_s, .student = u"가영"_s, .kind = u"scold"_s, .ymd = u"20250220"_s, .at = 200},
        StudentNote{.id = u"n4"_s, .student = u"가영"_s, .kind = u"help"_s, .ymd = u"2025031"_s, .at = 400},
        StudentNote{.id = u"n5"_s, .student = u"다온"_s, .kind = u"etc"_s, .ymd = u"20250311"_s, .at = 500},
    };

    c.passes = {
        PassTxn{.id = u"p1"_s, .student = u"가영"_s, .delta = 2, .at = msAt(2025, 3, 2)},
        PassTxn{.id = u"p2"_s, .student = u"가영"_s, .delta = -1, .kind = u"use"_s, .at = msAt(2025, 3, 20)},
        PassTxn{.id = u"p3"_s, .student = u"가영"_s, .delta = 1, .at = msAt(2025, 2, 10), .type = u"k2"_s},
        PassTxn{.id = u"p4"_s, .student = u"나래"_s, .delta = 1, .at = msAt(2025, 3, 2)},
    };

    c.roleTerms = {
        RoleTerm{.id = u"t1"_s, .ymd = u"20250303"_s, .entries = {{u"칠판"_s, {u"가영"_s, u"나래"_s}}}},
        RoleTerm{.id = u"t2"_s, .ymd = u"20250901"_s, .entries = {{u"우유"_s, {u"가영"_s}}}},
    };
    c.roles = {Assignment{.id = u"r1"_s, .name = u"칠판"_s, .members = {u"나래"_s}},
               Assignment{.id = u"r2"_s, .name = u"우유"_s, .members = {u"가영"_s}},
               Assignment{.id = u"r3"_s, .name = u"화분"_s, .members = {u"가영"_s}}};

    const SeatSnapshot twoByTwo{
        .cols = 2, .rows = 2, .places = {SeatPlace{u"가영"_s, 0}, SeatPlace{u"다온"_s, 1}, SeatPlace{u"나래"_s, 2}}};
    c.pairings = {
        PairingLog{.id = u"l1"_s,
                   .kind = PairingKind::group,
                   .ymd = u"20250304"_s,
                   .at = 10,
                   .groups = {{u"가영"_s, u"나래"_s}, {u"다온"_s}}},
        PairingLog{
            .id = u"l2"_s, .ymd = u"20250311"_s, .at = 20, .groups = {{u"가영"_s, u"다온"_s}}, .seats = twoByTwo},
        PairingLog{.id = u"l3"_s,
                   .kind = PairingKind::group,
                   .ymd = u"20250220"_s,
                   .at = 30,
                   .groups = {{u"다온"_s, u"나래"_s}}},
        // A seat plan in which 가영 had no place, although its desk pairs name her.
        PairingLog{.id = u"l4"_s,
                   .ymd = u"20250225"_s,
                   .at = 40,
                   .groups = {{u"가영"_s, u"다온"_s}},
                   .seats = SeatSnapshot{.cols = 2, .rows = 1, .places = {SeatPlace{u"다온"_s, 0}}}},
        // An older seat log kept only as desk pairs.
        PairingLog{.id = u"l5"_s, .ymd = u"20250226"_s, .at = 50, .groups = {{u"가영"_s, u"나래"_s}}},
    };
    return c;
}

} // namespace veltro::test
