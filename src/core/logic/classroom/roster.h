#pragma once

#include "core/model/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Teachers type or paste the roster as loose lines, one student each in class order ("3 사아자 남",
// "3. 사아자", "사아자 F" …). All tools go through these functions to get a name, gender or number out
// of a line, and other records refer to a student by the line's `studentName`.

namespace veltro {

// For students who transferred in: name → day text of their first day with us. Anyone missing from
// the map counts as a member since the school year began.
using JoinDays = OrderedMap<QString, QString>;

// One roster line read; built on demand, never stored.
struct Student {
    qint64 no = 0;    // 1-based position of the line in the roster
    QString name{};   // studentName of the line
    QString gender{}; // "m", "f" or ""
    QString line{};   // the line unchanged

    friend bool operator==(const Student&, const Student&) = default;
};

inline constexpr QStringView kGenderBoy = u"m";
inline constexpr QStringView kGenderGirl = u"f";

// The student's name: the line without its leading number and trailing gender mark, trimmed; the
// whole line trimmed when nothing else is left; "" for an empty line.
[[nodiscard]] QString studentName(const QString& line);

// "m", "f" or "" after the line's trailing gender mark.
[[nodiscard]] QString genderOfLine(const QString& line);

// The line with its gender mark replaced: " 남" for "m", " 여" for "f", none for any other code.
[[nodiscard]] QString setGenderInLine(const QString& line, const QString& gender);

// The written form of a roster line: the number, a space, the name, and " 남" or " 여" for "m" or "f".
[[nodiscard]] QString rosterLine(qint64 number, const QString& name, const QString& gender);

// One Student per line, blank lines included, numbered from 1.
[[nodiscard]] QList<Student> parseStudents(const QStringList& lines);

// The non-empty names, in roster order.
[[nodiscard]] QStringList namesOf(const QStringList& lines);

// The name on roster line n (1-based, blank lines counted); "" outside the roster.
[[nodiscard]] QString nameOfNumber(const QStringList& lines, qint64 n);

// Whether the student was in the class on the day; a day of "" (no day) counts as in class.
[[nodiscard]] bool inClassOn(const JoinDays& joined, const QString& name, const QString& ymd);

// The same for a student who joined on joinDay ("" for one with no join day).
[[nodiscard]] bool inClassSince(const QString& joinDay, const QString& ymd);

// The join days after the roster changed from oldLines to newLines: names that stay keep their day,
// a student renamed in place keeps the old name's day, a newcomer gets today, leavers are dropped.
[[nodiscard]] JoinDays nextJoinDates(const QStringList& oldLines, const QStringList& newLines, const JoinDays& joined,
                                     const QString& today);

// Roster numbers (1-based, blank lines counted) of students on oldLines moved to the lines the same
// students stand on in newLines: the k-th line of a name maps to the k-th line of that name. A number
// whose student left drops out, except in a roster of the same length, where a changed name at the
// same place is a rename and keeps its number. Order is kept, repeats included.
[[nodiscard]] QList<qint64> movedNumbers(const QStringList& oldLines, const QStringList& newLines,
                                         const QList<qint64>& numbers);

// ---- Roster text the teacher types, pastes or imports
// Every way into the roster (the student manager's cards, its text and its file import, the first setup)
// goes through these, so the same text always gives the same roster.

// A class list is a few dozen students with short names; anything past these is not a class list, and
// is refused before any of its lines is worked on.
inline constexpr qsizetype kMaxRosterStudents = 200;
inline constexpr qsizetype kMaxStudentNameLength = 40;

// "명단에는 200명까지 넣을 수 있어요" and "이름은 40자까지 넣을 수 있어요", naming the bounds above.
[[nodiscard]] QString tooManyStudentsText();
[[nodiscard]] QString nameTooLongText();
// What the teacher is told after a roster was stored: the number of its lines, then "명을 넣었어요".
[[nodiscard]] QString rosterStoredText(qsizetype count);

// A typed name as a name can be: a line break, tab or other control character becomes a space, spaces in
// a row become one, and the ends are trimmed; invisible format characters (zero-width spaces, direction
// marks, byte-order marks) are taken out, and half of a broken surrogate pair becomes U+FFFD. A name never
// holds a line break, which would make two students of one when the roster is read again.
[[nodiscard]] QString typedName(QStringView text);

// What typed roster lines give: the lines to store, or why none may be stored.
struct TypedRoster {
    QStringList lines{};              // written roster lines numbered from 1; empty when refused
    std::optional<QString> refusal{}; // the reason, for the teacher, when the text is refused

    [[nodiscard]] bool refused() const { return refusal.has_value(); }
    friend bool operator==(const TypedRoster&, const TypedRoster&) = default;
};

// Typed lines as roster lines. Each is read as a stored line is ("3. 사아자", "4) 차카타 F" and
// "파하가 (여자)" give the names with their genders) after its control characters became spaces, and is
// numbered by its place; a blank line, or one that names nobody (a number alone, invisible characters), is
// dropped. More than
// kMaxRosterStudents lines that are not blank, or a name longer than kMaxStudentNameLength, refuse all.
[[nodiscard]] TypedRoster typedRoster(const QStringList& lines);
// The same for a whole text split at line feeds.
[[nodiscard]] TypedRoster typedRoster(QStringView text);
// Why typedRoster would refuse the text for its bounds alone (too many lines that are not blank, or a line
// too long to hold a name), found without reading a line; nothing when it is within them. A text box asks
// before it takes a paste, since laying out a text no roster can be takes the toolkit seconds.
[[nodiscard]] std::optional<QString> typedRosterPastBounds(QStringView text);

} // namespace veltro
