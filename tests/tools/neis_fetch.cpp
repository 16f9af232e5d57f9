// Runs the program's NEIS client against a given base address and prints what it read as JSON:
//   neis_fetch BASE_URL [--key K] schools QUERY
//   neis_fetch BASE_URL [--key K] meals OFFICE SCHOOL FROM TO
//   neis_fetch BASE_URL [--key K] timetable KIND OFFICE SCHOOL GRADE CLASS FROM TO
//   neis_fetch BASE_URL [--key K] events OFFICE SCHOOL FROM TO
// Exit 0 with the result on standard output; a refusal by the service prints its code and message
// on standard error and exits 3; any other failure prints the reason and exits 4.
#include "core/data/neis_client.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

constexpr int kRefused = 3;
constexpr int kFailed = 4;

int failWith(const QString& message, int code) {
    std::fputs(qPrintable(message + u'\n'), stderr);
    return code;
}

void print(const Json& value) {
    const QByteArray text = json::dump(value);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
}

template <class T, class Show> int finish(const NeisResult<T>& result, Show show) {
    if (result.failure) {
        if (const auto& error = result.failure->neisError)
            return failWith(error->code + u' ' + error->message, kRefused);
        return failWith(result.failure->reason, kFailed);
    }
    print(show(result.value));
    return 0;
}

SchoolRef schoolOf(const QString& office, const QString& code, const QString& kind = {}) {
    return SchoolRef{
        .officeCode = office, .officeName = {}, .schoolCode = code, .schoolName = {}, .kind = kind, .address = {}};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString usage = u"usage: neis_fetch BASE_URL [--key K] schools QUERY | meals OFFICE SCHOOL FROM TO | "
                          u"timetable KIND OFFICE SCHOOL GRADE CLASS FROM TO | events OFFICE SCHOOL FROM TO"_s;
    if (args.size() < 2)
        return failWith(usage, kFailed);
    const QUrl base(args.takeFirst());
    if (!base.isValid() || base.scheme().isEmpty())
        return failWith(u"not an address: "_s + base.toString(), kFailed);
    QString key;
    if (args.value(0) == u"--key"_s) {
        if (args.size() < 2)
            return failWith(usage, kFailed);
        key = args.at(1);
        args = args.mid(2);
    }
    const NeisClient client(key, base);
    const QString command = args.value(0);
    std::optional<int> exitCode;
    const auto done = [&exitCode](int code) {
        exitCode = code;
        QCoreApplication::exit(code);
    };

    if (command == u"schools"_s && args.size() == 2) {
        client.searchSchools(args[1], nullptr, [done](const NeisResult<QList<SchoolRef>>& r) {
            done(finish(r, [](const QList<SchoolRef>& schools) { return json::recordList(schools); }));
        });
    } else if (command == u"meals"_s && args.size() == 5) {
        client.meals(schoolOf(args[1], args[2]), args[3], args[4], nullptr,
                     [done](const NeisResult<QList<MealInfo>>& r) {
                         done(finish(r, [](const QList<MealInfo>& meals) { return json::recordList(meals); }));
                     });
    } else if (command == u"timetable"_s && args.size() == 8) {
        bool gradeOk = false;
        const int grade = args[4].toInt(&gradeOk);
        if (!gradeOk)
            return failWith(u"not a grade: "_s + args[4], kFailed);
        client.timetable(schoolOf(args[2], args[3], args[1]), grade, args[5], args[6], args[7], nullptr,
                         [done](const NeisResult<NeisTimetable>& r) { done(finish(r, timetableJson)); });
    } else if (command == u"events"_s && args.size() == 5) {
        client.events(schoolOf(args[1], args[2]), args[3], args[4], nullptr,
                      [done](const NeisResult<QList<SchoolEvent>>& r) {
                          done(finish(r, [](const QList<SchoolEvent>& events) { return json::recordList(events); }));
                      });
    } else {
        return failWith(usage, kFailed);
    }
    const int code = exitCode ? *exitCode : QCoreApplication::exec();
    NeisClient::closeShared();
    return code;
}
