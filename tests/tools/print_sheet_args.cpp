/*
 * Turns a JSON object of named arguments into one printed sheet's page for the print_sheet tool.
 * builders() holds an ordered table from builder name to a function that reads its arguments with
 * the json readers and the local helpers, then calls that sheet's builder; builderNames() lists
 * the table and buildPage() runs one entry. Bad input stops the readers through json::fail or the
 * readers' own checks, and buildPage turns the FormatError or standard exception it catches into a
 * failure result.
 */
#include "print_sheet_args.h"

#include "core/logic/records/student_report.h"
#include "core/print/class_sheets.h"
#include "core/print/homework_sheets.h"
#include "core/print/month_sheet.h"
#include "core/print/student_sheet.h"

#include <QDate>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace veltro::print_args {
namespace {

// Names the same eight builders as builders(), with each one's argument keys; a builder added to
// the table needs its line here too.
const char kUsage[] =
    "usage: print_sheet BUILDER ARGS.json\n"
    "Writes the page of one sheet builder to standard output. ARGS.json is an object with the\n"
    "builder's arguments under their names; records are in their stored JSON form.\n"
    "\n"
    "  monthPrintHtml         entries [AttendanceEntry], month \"YYYYMM\", names [text], classLabel\n"
    "  homeworkGridPrintHtml  classLabel, columns [[dayLabel, text]], todayLabel,\n"
    "                         rows [{\"name\": text, \"marks\": [mark id or null], \"count\": text}]\n"
    "  homeworkPrintHtml      classLabel, todayLabel,\n"
    "                         groups [{\"label\": text, \"names\": [text], \"cssClass\": text}], subtitle, title\n"
    "  studentPrintHtml       classLabel, todayLabel, includeBad (true/false), passTerm, report\n"
    "  rosterPrintHtml        classLabel, todayLabel, lines [text]\n"
    "  seatSheetsPrintHtml    classLabel, sheets [{\"seats\": {\"index\": name}, \"cols\": n, \"rows\": n,\n"
    "                         \"label\": text, \"blocked\": [index]}]\n"
    "  groupSheetsPrintHtml   classLabel, sheets [{\"groups\": [[name]], \"label\": text, \"absent\": [name]}]\n"
    "  rolesPrintHtml         classLabel, todayLabel, assignments [Assignment], title\n"
    "\n"
    "report: the student report is built from the class's records as the report view builds it:\n"
    "  {\"student\": name, \"span\": \"month\"|\"term\"|\"all\", \"today\": \"YYYYMMDD\", and the\n"
    "   configuration's lists \"students\", \"attendance\", \"homework\", \"studentJoined\", \"notes\",\n"
    "   \"pairings\", \"passes\", \"roleTerms\", \"roles\" (each optional)}\n"
    "\n"
    "printedAt (optional, \"YYYYMMDD\"): the print date of the attendance month sheet; today when absent.\n"
    "Exit status 2, with the reason on standard error, for unreadable input or an unknown builder.\n";

// Unlike the optional readers used elsewhere here, a missing value fails instead of giving a
// default.
const Json& requireObject(const Json& object, std::string_view key) {
    const Json* value = json::readObject(object, key);
    if (!value)
        json::fail(key, "an object");
    return *value;
}

// Only the attendance month sheet takes this; without printedAt the page carries the run's own
// day, so its output changes from day to day. A text that is not a valid eight-digit day fails
// rather than falling back to today.
QDate printedAtOf(const Json& args) {
    const std::optional<QString> day = json::readOptText(args, "printedAt");
    if (!day)
        return QDate::currentDate();
    const QDate date = QDate::fromString(*day, u"yyyyMMdd"_s);
    if (!date.isValid())
        json::fail("printedAt", "a day text YYYYMMDD");
    return date;
}

// Each object of the array under key, read by `read`; a missing array gives an empty list.
template <class T, class Fn> QList<T> objectsOf(const Json& args, std::string_view key, Fn read) {
    QList<T> out;
    const Json* items = json::readArray(args, key);
    if (!items)
        return out;
    for (const Json& item : *items) {
        // One item that is not an object fails the whole list rather than being skipped.
        if (!item.is_object())
            json::fail(key, "objects");
        out.append(read(item));
    }
    return out;
}

// Each column is a two-text array [dayLabel, text], taken in that order: ["월", "받아쓰기"] gives day
// label 월 and text 받아쓰기. Any other shape fails, and a missing array gives no columns.
QList<HomeworkGridColumn> gridColumnsOf(const Json& args) {
    QList<HomeworkGridColumn> out;
    const Json* columns = json::readArray(args, "columns");
    if (!columns)
        return out;
    for (const Json& c : *columns) {
        if (!c.is_array() || c.size() != 2 || !c[0].is_string() || !c[1].is_string())
            json::fail("columns", "pairs of texts");
        out.append({qstr(c[0].get<std::string>()), qstr(c[1].get<std::string>())});
    }
    return out;
}

QList<HomeworkGridRow> gridRowsOf(const Json& args) {
    return objectsOf<HomeworkGridRow>(args, "rows", [](const Json& r) {
        HomeworkGridRow row{.name = json::readText(r, "name"), .marks = {}, .count = json::readText(r, "count")};
        // A null mark is kept as an empty entry, so marks after it keep their positions; numbers
        // or objects fail.
        if (const Json* marks = json::readArray(r, "marks")) {
            for (const Json& m : *marks) {
                if (m.is_null())
                    row.marks.append(std::nullopt);
                else if (m.is_string())
                    row.marks.append(qstr(m.get<std::string>()));
                else
                    json::fail("rows.marks", "texts or null");
            }
        }
        return row;
    });
}

QList<HomeworkPrintGroup> printGroupsOf(const Json& args) {
    return objectsOf<HomeworkPrintGroup>(args, "groups", [](const Json& g) {
        // Braced in field order: label, names, cssClass.
        return HomeworkPrintGroup{json::readText(g, "label"), json::readTextList(g, "names"),
                                  json::readText(g, "cssClass")};
    });
}

QList<SeatSheet> seatSheetsOf(const Json& args) {
    return objectsOf<SeatSheet>(args, "sheets", [](const Json& s) {
        // cols and rows default to 0 when absent; seats and blocked are filled below.
        SeatSheet sheet{.seats = {},
                        .cols = json::readInt(s, "cols", 0),
                        .rows = json::readInt(s, "rows", 0),
                        .label = json::readText(s, "label"),
                        .blocked = {}};
        // Seat keys are index texts read as numbers: {"3": "민준"} puts 민준 at seat 3, while a key
        // that is not a number or a value that is not text fails.
        if (const Json* seats = json::readObject(s, "seats")) {
            for (auto it = seats->begin(); it != seats->end(); ++it) {
                bool ok = false;
                const qint64 index = qstr(it.key()).toLongLong(&ok);
                if (!ok || !it.value().is_string())
                    json::fail("sheets.seats", "seat indexes mapped to names");
                sheet.seats.insert(index, qstr(it.value().get<std::string>()));
            }
        }
        for (const qint64 index : json::readIntList(s, "blocked"))
            sheet.blocked.insert(index);
        return sheet;
    });
}

QList<GroupSheet> groupSheetsOf(const Json& args) {
    return objectsOf<GroupSheet>(args, "sheets", [](const Json& s) {
        GroupSheet sheet{.groups = {}, .label = json::readText(s, "label"), .absent = json::readTextList(s, "absent")};
        if (const Json* groups = json::readArray(s, "groups")) {
            for (const Json& g : *groups) {
                if (!g.is_array())
                    json::fail("sheets.groups", "lists of names");
                QStringList names;
                // Only the group must be an array; each name inside goes through json::textForm
                // rather than being checked as text.
                for (const Json& n : g)
                    names.append(json::textForm(n));
                sheet.groups.append(names);
            }
        }
        return sheet;
    });
}

// Matches the text against the word of each value in kRecordSpans: month, term, and all for any
// other; "term" gives RecordSpan::term, and an unmatched text such as "week" fails.
RecordSpan spanOf(const QString& text) {
    for (const RecordSpan span : kRecordSpans) {
        if (text == (span == RecordSpan::month ? u"month"_s : span == RecordSpan::term ? u"term"_s : u"all"_s))
            return span;
    }
    json::fail("report.span", "\"month\", \"term\" or \"all\"");
}

StudentReport reportOf(const Json& args) {
    const Json& r = requireObject(args, "report");
    // The lists and today are gathered into ReportSources under json::within("report"), then the
    // span and the student name pick the report; span falls back to "month" when absent.
    return json::within("report", [&] {
        ReportSources sources{
            .attendance = json::readRecordList<AttendanceEntry>(r, "attendance"),
            .homework = json::readRecordList<Homework>(r, "homework"),
            .joined = json::readMap<QString>(r, "studentJoined",
                                             [](const Json& v, std::string_view) { return json::textForm(v); }),
            .notes = json::readRecordList<StudentNote>(r, "notes"),
            .pairings = json::readRecordList<PairingLog>(r, "pairings"),
            .passes = json::readRecordList<PassTxn>(r, "passes"),
            .roleTerms = json::readRecordList<RoleTerm>(r, "roleTerms"),
            .roles = json::readRecordList<Assignment>(r, "roles"),
            .students = json::readTextList(r, "students"),
            .today = json::readText(r, "today"),
        };
        return buildStudentReport(sources, spanOf(json::readText(r, "span", u"month"_s)), json::readText(r, "student"));
    });
}

using Builder = std::function<QString(const Json&)>;

// Built once on the first call and kept for the run; its order is the order builderNames() gives.
const QList<std::pair<QString, Builder>>& builders() {
    static const QList<std::pair<QString, Builder>> list{
        {u"monthPrintHtml"_s,
         [](const Json& a) {
             return monthPrintHtml(json::readRecordList<AttendanceEntry>(a, "entries"), json::readText(a, "month"),
                                   json::readTextList(a, "names"), json::readText(a, "classLabel"), printedAtOf(a));
         }},
        {u"homeworkGridPrintHtml"_s,
         [](const Json& a) {
             return homeworkGridPrintHtml(json::readText(a, "classLabel"), gridColumnsOf(a),
                                          json::readText(a, "todayLabel"), gridRowsOf(a));
         }},
        {u"homeworkPrintHtml"_s,
         [](const Json& a) {
             return homeworkPrintHtml(json::readText(a, "classLabel"), json::readText(a, "todayLabel"),
                                      printGroupsOf(a), json::readText(a, "subtitle"), json::readText(a, "title"));
         }},
        {u"studentPrintHtml"_s,
         [](const Json& a) {
             // includeBad defaults to false and passTerm to 숙제 면제권 when absent; the report comes
             // from reportOf, which requires a report object.
             return studentPrintHtml(json::readText(a, "classLabel"), json::readText(a, "todayLabel"),
                                     json::readBool(a, "includeBad", false),
                                     json::readText(a, "passTerm", u"숙제 면제권"_s), reportOf(a));
         }},
        {u"rosterPrintHtml"_s,
         [](const Json& a) {
             return rosterPrintHtml(json::readText(a, "classLabel"), json::readText(a, "todayLabel"),
                                    json::readTextList(a, "lines"));
         }},
        {u"seatSheetsPrintHtml"_s,
         [](const Json& a) { return seatSheetsPrintHtml(json::readText(a, "classLabel"), seatSheetsOf(a)); }},
        {u"groupSheetsPrintHtml"_s,
         [](const Json& a) { return groupSheetsPrintHtml(json::readText(a, "classLabel"), groupSheetsOf(a)); }},
        {u"rolesPrintHtml"_s,
         [](const Json& a) {
             return rolesPrintHtml(json::readText(a, "classLabel"), json::readText(a, "todayLabel"),
                                   json::readRecordList<Assignment>(a, "assignments"), json::readText(a, "title"));
         }},
    };
    return list;
}

} // namespace

// In table order; the tool checks its first argument against this list before reading the file.
QStringList builderNames() {
    QStringList names;
    for (const auto& [name, build] : builders())
        names.append(name);
    return names;
}

QString usage() {
    return QString::fromUtf8(kUsage);
}

// The name is matched first, so an unknown builder fails without looking at args; a known one
// whose args are not an object, such as [], fails with the object message before any reading.
Result<QString> buildPage(const QString& builder, const Json& args) {
    for (const auto& [name, build] : builders()) {
        if (name != builder)
            continue;
        if (!args.is_object())
            return Result<QString>::failure(u"ARGS.json must hold a JSON object"_s);
        try {
            return build(args);
        } catch (const FormatError& e) {
            // FormatError is caught first so its own message is used; other standard exceptions
            // give their what() text.
            return Result<QString>::failure(u"unreadable arguments: "_s + e.message());
        } catch (const std::exception& e) {
            return Result<QString>::failure(u"unreadable arguments: "_s + QString::fromUtf8(e.what()));
        }
    }
    // Reached only when no table entry has that name.
    return Result<QString>::failure(u"unknown builder: "_s + builder);
}

} // namespace veltro::print_args
