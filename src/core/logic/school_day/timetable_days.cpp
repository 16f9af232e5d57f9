/*
 * Decides which subject each period of a date has, produces the locked-day entries for editing one
 * cell or swapping two, drops old locked days, and reads a timetable pasted as text. subjectsOn
 * prefers a locked day and otherwise asks fetchedSubjectsOn, which prefers the fetched week over
 * the saved one. The paste path runs readRows to split the text into cells, cleanCell to reduce
 * each cell to one line, and parsePastedWeek to find the weekday columns and period labels. The
 * edit functions return only the days they touch, built from the subjects the given callback
 * reports for those days.
 */
#include "core/logic/school_day/timetable_days.h"

#include "core/logic/calendar/time.h"

#include <QRegularExpression>
#include <QSet>
#include <map>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr qint64 kMonday = 1;
constexpr qint64 kFriday = 5;
constexpr int kWeekdayColumns = 5;

using Rows = QList<QStringList>;

QStringList splitLines(const QString& text) {
    static const QRegularExpression lineBreak(u"\r?\n"_s);
    return text.split(lineBreak);
}

// Spreadsheet text: tab-separated cells, with quoted cells that may hold tabs and line breaks.
// Nothing when the text ends inside a quoted cell.
std::optional<Rows> readTabbedCells(const QString& text) {
    Rows rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Inside quotes a doubled quote is a literal quote and a single one closes the quote:
        // "a""b" gives a"b. Characters after the closing quote are added to the same cell.
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a cell; one in the middle of a cell is kept
        // as text.
        if (c == u'"' && cell.isEmpty()) {
            quoted = true;
        } else if (c == u'\t') {
            row.append(cell);
            cell.clear();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            row.append(cell);
            cell.clear();
            rows.append(row);
            row.clear();
        } else {
            cell += c;
        }
    }
    if (quoted)
        return std::nullopt;
    // Keeps a last row without a final line break; a final line break adds no empty row.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

Rows readRows(const QString& text) {
    Rows rows;
    // Tabs mark spreadsheet text; if a quote is left open, the text is split plainly by line and
    // tab instead.
    if (text.contains(u'\t')) {
        if (auto tabbed = readTabbedCells(text))
            return *tabbed;
        for (const QString& line : splitLines(text))
            rows.append(line.split(u'\t'));
        return rows;
    }
    // Without tabs, cells are separated by commas or bars with any spaces around them, or by runs
    // of white space when neither appears anywhere in the text.
    static const QRegularExpression separator(u"\\s*[,|]\\s*"_s, QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression blanks(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    const bool separated = text.contains(u',') || text.contains(u'|');
    for (const QString& line : splitLines(text))
        rows.append(line.trimmed().split(separated ? separator : blanks));
    return rows;
}

// The first line of a cell that is not blank, with its white space runs made single spaces.
QString cleanCell(const QString& cell) {
    for (const QString& line : splitLines(cell)) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            return simple;
    }
    return {};
}

std::optional<qint64> weekdayOfHeader(const QString& cell) {
    QString letters;
    // Keeps only Hangul syllables, so "(월)" and "월요일 " match weekday 1 while Latin text never
    // matches.
    for (const QChar c : cell) {
        if (c.unicode() >= u'가' && c.unicode() <= u'힣')
            letters += c;
    }
    static const QString names[] = {u"월"_s, u"화"_s, u"수"_s, u"목"_s, u"금"_s};
    for (qint64 w = kMonday; w <= kFriday; ++w) {
        const QString& name = names[w - 1];
        if (letters == name || letters == name + u"요일"_s)
            return w;
    }
    return std::nullopt;
}

std::optional<qint64> periodLabel(const QString& cell) {
    // The labelled form is anchored only at the start, so "2교시(9:50)" gives 2; the bare form must
    // be the whole trimmed cell, one or two digits.
    static const QRegularExpression labelled(u"^제?\\s*([0-9]{1,2})\\s*교시"_s,
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression bare(u"^(\\d{1,2})$"_s);
    const QString text = cell.trimmed();
    for (const QRegularExpression* re : {&labelled, &bare}) {
        const auto m = re->match(text);
        if (m.hasMatch())
            return m.captured(1).toLongLong();
    }
    return std::nullopt;
}

qsizetype filledCount(const QStringList& row) {
    return std::count_if(row.cbegin(), row.cend(), [](const QString& c) { return !c.isEmpty(); });
}

} // namespace

qint64 PastedWeek::lastPeriod() const {
    // The maximum over all days; 0 when no day has a period.
    qint64 last = 0;
    for (const auto& [weekday, subjects] : days) {
        for (const auto& [period, subject] : subjects)
            last = std::max(last, period);
    }
    return last;
}

const QStringList& standardSubjects() {
    static const QStringList subjects{u"국어"_s, u"수학"_s, u"사회"_s, u"과학"_s, u"영어"_s,   u"도덕"_s, u"체육"_s,
                                      u"음악"_s, u"미술"_s, u"실과"_s, u"자율"_s, u"동아리"_s, u"진로"_s};
    return subjects;
}

PeriodSubjects subjectsOn(const QString& ymd, const LockedDays& locked, const std::optional<WeekTimetable>& saved,
                          const FetchedTimetables& fetched) {
    // A locked day wins whenever it is present, even if its map is empty.
    if (const PeriodSubjects* day = locked.find(ymd))
        return *day;
    return fetchedSubjectsOn(ymd, saved, fetched);
}

PeriodSubjects fetchedSubjectsOn(const QString& ymd, const std::optional<WeekTimetable>& saved,
                                 const FetchedTimetables& fetched) {
    // Fetched weeks are keyed by the week's first day; the saved timetable is used only when no
    // fetched week covers the date, and a missing weekday gives an empty map.
    const WeekTimetable* week = fetched.isEmpty() ? nullptr : fetched.find(weekRangeOf(ymd).from);
    if (!week && saved)
        week = &*saved;
    if (!week)
        return {};
    return week->value(weekdayOfYmd(ymd));
}

QStringList subjectChoices(const QStringList& subjects) {
    QStringList out = standardSubjects();
    for (const QString& s : subjects) {
        const QString t = s.trimmed();
        if (!t.isEmpty() && !out.contains(t))
            out.append(t);
    }
    return out;
}

LockedDays setSlot(const Slot& slot, const QString& subject, const DaySubjectsOf& current) {
    // Starts from the whole day's current subjects, so the one-day result carries the other
    // periods unchanged.
    PeriodSubjects day = current(slot.ymd);
    day.insert(slot.period, subject.trimmed());
    return LockedDays{{slot.ymd, day}};
}

LockedDays swapSlots(const Slot& a, const Slot& b, const DaySubjectsOf& current) {
    PeriodSubjects dayA = current(a.ymd);
    // Read before any insert so the first subject survives; a period without an entry reads as
    // empty text, so swapping with it leaves an empty entry behind.
    const QString subjectA = dayA.value(a.period);
    if (a.ymd == b.ymd) {
        dayA.insert(a.period, dayA.value(b.period));
        dayA.insert(b.period, subjectA);
        return LockedDays{{a.ymd, dayA}};
    }
    PeriodSubjects dayB = current(b.ymd);
    dayA.insert(a.period, dayB.value(b.period));
    dayB.insert(b.period, subjectA);
    return LockedDays{{a.ymd, dayA}, {b.ymd, dayB}};
}

LockedDays pruneLockedDays(const LockedDays& locked, const QString& today) {
    // Day texts are compared as text against the day kLockedDaysKept days before today; days at or
    // after that cutoff are kept in their order.
    const QString cutoff = shiftYmd(today, -kLockedDaysKept);
    LockedDays out;
    for (const auto& [ymd, subjects] : locked) {
        if (ymd >= cutoff)
            out.insert(ymd, subjects);
    }
    return out;
}

std::optional<PastedWeek> parsePastedWeek(const QString& text) {
    Rows rows;
    // Every cell is reduced to its first non-blank line, and rows with no filled cell are dropped
    // before anything else looks at them.
    for (const QStringList& raw : readRows(text)) {
        QStringList row;
        row.reserve(raw.size());
        for (const QString& cell : raw)
            row.append(cleanCell(cell));
        if (filledCount(row) > 0)
            rows.append(row);
    }
    if (rows.isEmpty())
        return std::nullopt;

    // The header row names at least two different weekdays; each weekday takes its first column.
    qsizetype headerRow = -1;
    std::map<qint64, qsizetype> columns;
    // The first row naming two different weekdays is the header; a weekday named twice keeps its
    // first column through try_emplace.
    for (qsizetype r = 0; r < rows.size() && headerRow < 0; ++r) {
        std::map<qint64, qsizetype> found;
        for (qsizetype c = 0; c < rows.at(r).size(); ++c) {
            if (const auto w = weekdayOfHeader(rows.at(r).at(c)))
                found.try_emplace(*w, c);
        }
        if (found.size() >= 2) {
            headerRow = r;
            columns = found;
        }
    }
    // The largest number of filled cells in any row, used below to tell a title line from a narrow
    // table.
    qsizetype widest = 0;
    for (const QStringList& row : std::as_const(rows))
        widest = std::max(widest, filledCount(row));

    std::map<qint64, std::map<qint64, QString>> subjects;
    QSet<qint64> seen;
    // The period for rows without a label: 1 for the first row, then one more than the previous
    // row's period.
    qint64 counter = 1;
    for (qsizetype r = headerRow + 1; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        std::optional<qint64> label;
        std::map<qint64, qsizetype> rowColumns;
        // Without a header the columns are fixed Monday to Friday, starting after a period label
        // in the first cell or at the first cell otherwise.
        if (headerRow < 0) {
            label = periodLabel(row.constFirst());
            if (!label && filledCount(row) == 1 && widest > 2)
                continue; // a title line above the table
            const qsizetype first = label ? 1 : 0;
            for (int i = 0; i < kWeekdayColumns; ++i)
                rowColumns.emplace(kMonday + i, first + i);
        } else {
            // With a header the label is looked for in columns that are not weekday columns; a row
            // with other text there but no label, such as a lunch row, is skipped.
            bool otherText = false;
            for (qsizetype c = 0; c < row.size() && !label; ++c) {
                const bool weekdayColumn =
                    std::any_of(columns.cbegin(), columns.cend(), [&](const auto& wc) { return wc.second == c; });
                if (weekdayColumn)
                    continue;
                label = periodLabel(row.at(c));
                otherText = otherText || !row.at(c).isEmpty();
            }
            if (!label && otherText)
                continue;
            rowColumns = columns;
        }
        // Rows whose period would fall outside 1 to kMaxPastedPeriod are skipped and do not move
        // the counter.
        const qint64 period = label.value_or(counter);
        if (period < 1 || period > kMaxPastedPeriod)
            continue;
        // A weekday counts as seen only when the row reaches its column, so short rows do not mark
        // it as present.
        for (const auto& [weekday, column] : rowColumns) {
            if (column >= row.size())
                continue;
            seen.insert(weekday);
            if (!row.at(column).isEmpty())
                subjects[weekday][period] = row.at(column);
        }
        // A label resets the counter, so a row labelled 3 followed by an unlabelled row gives
        // periods 3 and 4.
        counter = period + 1;
    }
    if (subjects.empty())
        return std::nullopt;

    // The std::map keeps weekdays and periods ascending, so the ordered maps are filled in that
    // order.
    PastedWeek week;
    for (const auto& [weekday, periods] : subjects) {
        PeriodSubjects day;
        for (const auto& [period, subject] : periods)
            day.insert(period, subject);
        week.days.insert(weekday, day);
    }
    for (qint64 w = kMonday; w <= kFriday; ++w) {
        if (seen.contains(w) && !week.days.contains(w))
            week.emptyDays.append(w);
    }
    return week;
}

} // namespace veltro
