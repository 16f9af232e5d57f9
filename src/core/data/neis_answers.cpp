#include "core/data/neis_answers.h"

#include "core/logic/calendar/time.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr qint64 kFirstAllergen = 1;
constexpr qint64 kLastAllergen = 18;
constexpr qsizetype kDayTextLength = 8;

const auto kNoData = u"INFO-200"_s;
const auto kSuccess = u"INFO-000"_s;

// A result code or message as the hub sent it; absent or null reads "null".
QString hubText(const Json& object, std::string_view key) {
    const Json* value = json::member(object, key);
    return value ? json::textForm(*value) : u"null"_s;
}

NeisError hubError(const Json& result) {
    return NeisError{.code = hubText(result, "CODE"), .message = hubText(result, "MESSAGE")};
}

// A field as text: missing or null is empty, a number its decimal text.
QString field(const Json& row, std::string_view key) {
    return json::readTextForm(row, key);
}

// A field that must be a text when present.
std::optional<QString> optionalText(const Json& row, std::string_view key) {
    return json::readOptText(row, key);
}

const QRegularExpression& lineBreakTag() {
    static const QRegularExpression re(u"<br\\s*/?>"_s, QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& allergenGroup() {
    static const QRegularExpression re(u"\\(([\\d.,\\s]+)\\)"_s);
    return re;
}

const QRegularExpression& schoolLevelTag() {
    static const QRegularExpression re(u"\\((초|유|중|고|초등|유치원|중등|고등)\\)"_s);
    return re;
}

// Allergen numbers some schools glue to the end of a dish name without parentheses
// ("배추김치9.13", "쇠고기미역국5.6.13.16."). A dot is required, so a name that merely ends in
// a number keeps it.
const QRegularExpression& gluedAllergens() {
    static const QRegularExpression re(u"(?<![\\d.])((?:\\d{1,2}\\.)+\\d{0,2})\\s*$"_s);
    return re;
}

// Marks schools put around dish names for emphasis; each becomes a space. Checked by hand rather than
// with expressions because every dish of a month's answer passes here.
bool isDecorationMark(QChar c) {
    static const QString marks = u"*-·^#@+~!※★☆◎○●"_s;
    return marks.contains(c);
}

// Decoration marks to spaces, runs of white space to one space, and dots and white space at both
// ends removed.
QString tidy(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool lastWasSpace = false;
    for (QChar c : text) {
        if (isDecorationMark(c) || c.isSpace()) {
            if (!lastWasSpace)
                out.append(u' ');
            lastWasSpace = true;
            continue;
        }
        out.append(c);
        lastWasSpace = false;
    }
    const auto isEdge = [](QChar c) { return c == u'.' || c.isSpace(); };
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && isEdge(out.at(begin)))
        ++begin;
    while (end > begin && isEdge(out.at(end - 1)))
        --end;
    return out.mid(begin, end - begin);
}

// Whether a glued run of allergen numbers can stand at the end: the last visible character is a
// digit or a dot.
bool mayEndInNumbers(const QString& text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (!c.isSpace())
            return c == u'.' || (c >= u'0' && c <= u'9');
    }
    return false;
}

const QRegularExpression& allergenSeparator() {
    static const QRegularExpression re(u"[.,\\s]+"_s);
    return re;
}

void addAllergens(const QString& inside, QList<qint64>& into) {
    for (const QString& part : inside.split(allergenSeparator(), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 number = part.toLongLong(&ok);
        if (ok && number >= kFirstAllergen && number <= kLastAllergen && !into.contains(number))
            into.append(number);
    }
}

// The piece without its parenthesised allergen groups and school-level tags: where a glued run of
// numbers would stand at the end.
QString withoutGroupsAndTags(QString text) {
    if (text.contains(u'(')) {
        text.remove(allergenGroup());
        text.remove(schoolLevelTag());
    }
    return text;
}

// The name of a piece already stripped of groups and tags.
QString nameOf(QString stripped) {
    if (mayEndInNumbers(stripped))
        stripped.remove(gluedAllergens());
    return tidy(stripped);
}

// The objects of an answer besides its rows: the answer itself, the service's two parts, the head's
// count and result. Room is left for a few more.
constexpr qsizetype kObjectsBesideRows = 16;

NeisFailure tooManyRows(qsizetype maxRows) {
    return NeisFailure::other(NeisFailure::Kind::TooLarge,
                              u"답의 줄이 너무 많아요 (많아야 "_s + QString::number(maxRows) + u"줄)"_s);
}

} // namespace

NeisFailure NeisFailure::hub(NeisError error) {
    return NeisFailure{.kind = Kind::Neis, .neisError = std::move(error), .reason = {}};
}

NeisFailure NeisFailure::other(Kind kind, QString reason) {
    return NeisFailure{.kind = kind, .neisError = std::nullopt, .reason = std::move(reason)};
}

NeisResult<QList<Json>> readNeisAnswer(const QString& service, const QByteArray& body, qsizetype maxRows) {
    using Rows = NeisResult<QList<Json>>;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(body));
    if (decoder.hasError())
        return Rows{.value = {}, .failure = NeisFailure::other(NeisFailure::Kind::Malformed, u"not UTF-8"_s)};
    // Rows are objects, and the rest of an answer holds a handful; counting them as the text is read
    // stops an answer of tens of thousands of rows before it is built.
    bool tooMany = false;
    auto parsed = json::parse(body, maxRows + kObjectsBesideRows, tooMany);
    if (tooMany)
        return Rows{.value = {}, .failure = tooManyRows(maxRows)};
    if (!parsed)
        return Rows{.value = {}, .failure = NeisFailure::other(NeisFailure::Kind::Malformed, parsed.error())};
    const Json& answer = *parsed;
    if (!answer.is_object())
        return {};
    if (const Json* result = json::member(answer, "RESULT"); result && result->is_object()) {
        if (hubText(*result, "CODE") == kNoData)
            return {};
        return Rows{.value = {}, .failure = NeisFailure::hub(hubError(*result))};
    }
    const Json* list = json::member(answer, utf8(service));
    if (!list || !list->is_array() || list->empty())
        return {};
    const Json& first = (*list)[0];
    if (first.is_object()) {
        const Json* head = json::member(first, "head");
        if (head && head->is_array() && head->size() >= 2 && (*head)[1].is_object()) {
            const Json* result = json::member((*head)[1], "RESULT");
            if (result && result->is_object()) {
                const QString code = hubText(*result, "CODE");
                if (code == kNoData)
                    return {};
                if (code != kSuccess)
                    return Rows{.value = {}, .failure = NeisFailure::hub(hubError(*result))};
            }
        }
    }
    if (list->size() < 2 || !(*list)[1].is_object())
        return {};
    const Json* rows = json::member((*list)[1], "row");
    if (!rows || !rows->is_array())
        return {};
    if (qsizetype(rows->size()) > maxRows)
        return Rows{.value = {}, .failure = tooManyRows(maxRows)};
    Rows out;
    out.value.reserve(qsizetype(rows->size()));
    for (const Json& row : *rows) {
        if (!row.is_object())
            return Rows{.value = {},
                        .failure = NeisFailure::other(NeisFailure::Kind::Malformed, u"row not an object"_s)};
        out.value.append(row);
    }
    return out;
}

SchoolRef schoolFromRow(const Json& row) {
    return SchoolRef{
        .officeCode = field(row, "ATPT_OFCDC_SC_CODE"),
        .officeName = field(row, "ATPT_OFCDC_SC_NM"),
        .schoolCode = field(row, "SD_SCHUL_CODE"),
        .schoolName = field(row, "SCHUL_NM"),
        .kind = field(row, "SCHUL_KND_SC_NM"),
        .address = field(row, "ORG_RDNMA").trimmed(),
    };
}

MealInfo mealFromRow(const Json& row) {
    return MealInfo{
        .date = field(row, "MLSV_YMD"),
        .type = field(row, "MMEAL_SC_NM"),
        .dishes = parseDishes(optionalText(row, "DDISH_NM")),
        .kcal = formatKcal(optionalText(row, "CAL_INFO")),
        .origin = field(row, "ORPLC_INFO"),
        .nutrition = field(row, "NTR_INFO"),
    };
}

QList<MealInfo> mealsFromRows(const QList<Json>& rows) {
    QList<MealInfo> meals;
    meals.reserve(rows.size());
    for (const Json& row : rows)
        meals.append(mealFromRow(row));
    std::stable_sort(meals.begin(), meals.end(), [](const MealInfo& a, const MealInfo& b) { return a.date < b.date; });
    return meals;
}

NeisTimetable timetableFromRows(const QList<Json>& rows) {
    NeisTimetable out;
    for (const Json& row : rows) {
        const QString subject = field(row, "ITRT_CNTNT").trimmed();
        bool periodOk = false;
        const qint64 period = field(row, "PERIO").toLongLong(&periodOk);
        const QString day = field(row, "ALL_TI_YMD");
        if (subject.isEmpty() || !periodOk || day.size() != kDayTextLength)
            continue;
        const qint64 weekday = weekdayOfYmd(day);
        auto periods = out.value(weekday);
        periods.insert(period, subject);
        out.insert(weekday, periods);
    }
    return out;
}

Json timetableJson(const NeisTimetable& timetable) {
    Json week = Json::object();
    for (const auto& [weekday, periods] : timetable) {
        Json day = Json::object();
        for (const auto& [period, subject] : periods)
            day[std::to_string(period)] = json::text(subject);
        week[std::to_string(weekday)] = std::move(day);
    }
    return week;
}

QList<SchoolEvent> eventsFromRows(const QList<Json>& rows) {
    QList<SchoolEvent> events;
    for (const Json& row : rows) {
        const QString name = field(row, "EVENT_NM").trimmed();
        if (name.isEmpty())
            continue;
        const QString kind = field(row, "SBTR_DD_SC_NM").trimmed();
        events.append(SchoolEvent{
            .date = field(row, "AA_YMD"),
            .name = name,
            .dayKind = kind.isEmpty() ? std::nullopt : std::optional<QString>(kind),
        });
    }
    return events;
}

QString timetableEndpoint(const QString& kind) {
    if (kind.contains(u"중학교"_s))
        return u"misTimetable"_s;
    if (kind.contains(u"고등학교"_s))
        return u"hisTimetable"_s;
    if (kind.contains(u"특수"_s))
        return u"spsTimetable"_s;
    return u"elsTimetable"_s;
}

QString formatKcal(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return {};
    static const QRegularExpression number(u"[\\d.]+"_s);
    const auto match = number.match(*text);
    if (!match.hasMatch())
        return *text;
    bool ok = false;
    const double value = match.captured().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return *text;
    return QString::number(qint64(std::round(value))) + u" kcal"_s;
}

QList<Dish> parseDishes(const std::optional<QString>& text) {
    QList<Dish> dishes;
    if (!text || text->isEmpty())
        return dishes;
    for (const QString& raw : text->split(lineBreakTag())) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        QList<qint64> allergens;
        if (piece.contains(u'(')) {
            auto groups = allergenGroup().globalMatch(piece);
            while (groups.hasNext())
                addAllergens(groups.next().captured(1), allergens);
        }
        const QString stripped = withoutGroupsAndTags(piece);
        if (mayEndInNumbers(stripped)) {
            if (const auto glued = gluedAllergens().match(stripped); glued.hasMatch())
                addAllergens(glued.captured(1), allergens);
        }
        std::sort(allergens.begin(), allergens.end());
        QString name = nameOf(stripped);
        if (!name.isEmpty())
            dishes.append(Dish{.name = std::move(name), .allergens = std::move(allergens)});
    }
    return dishes;
}

QString cleanDishName(const QString& text) {
    return nameOf(withoutGroupsAndTags(text));
}

} // namespace veltro
