/*
 * Answers calendar questions beyond the weekday. Fixed-date named days are looked up by month and
 * day in a table. Lunar-calendar days are recognised by matching regular expressions against
 * school event names. The 24 solar terms are computed from the sun's apparent longitude at a given
 * hour of Korea time. Together these feed the companion's season sentence, the holiday name and
 * lines shown for one calendar day, and the count of school days between two dates.
 */
#include "core/logic/school_day/holidays.h"

#include "core/logic/calendar/time.h"

#include <QDate>
#include <QSet>
#include <array>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr int kTermCount = 24;
constexpr double kDegreesPerTerm = 15.0;
constexpr int kKoreaUtcOffsetHours = 9;
// Julian day numbers count whole days; the Julian date of that day's UTC midnight is half a day
// earlier, because Julian dates begin at noon.
constexpr qint64 kUnixEpochJulianDayNumber = 2440588; // 1 January 1970
constexpr double kUnixEpochJulianDay = 2440587.5;     // its midnight, UTC
// The J2000.0 epoch as a Julian date; solarLongitude measures time in Julian centuries from it.
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;

// The mmdd text is compared with characters 4 to 7 of a day text, and off marks a day without
// school.
struct FixedDay {
    const char16_t* mmdd;
    const char16_t* name;
    const char16_t* line;
    bool off;
};

// Searched in order by fixedNoteOn; each month-day appears once, so at most one entry matches a
// day.
constexpr std::array<FixedDay, 12> kFixedDays{{
    {u"0101", u"새해 첫날", u"올 한 해도 잘 부탁해!", true},
    {u"0301", u"삼일절", u"1919년에 만세를 부르며 독립을 외친 날이야", true},
    {u"0405", u"식목일", u"나무를 심는 날이야", false},
    {u"0505", u"어린이날", u"오늘의 주인공은 너희야!", true},
    {u"0508", u"어버이날", u"고맙다는 말 꼭 전하자", false},
    {u"0515", u"스승의 날", u"선생님께 인사 한마디 어때?", false},
    {u"0606", u"현충일", u"나라를 지킨 분들을 기억하는 날이야", true},
    {u"0717", u"제헌절", u"우리나라 헌법을 만든 날이야", false},
    {u"0815", u"광복절", u"나라를 되찾은 날이야", true},
    {u"1003", u"개천절", u"하늘이 열리고 고조선이 세워진 날이래", true},
    {u"1009", u"한글날", u"세종대왕이 한글을 펴낸 날이야", true},
    {u"1225", u"성탄절", u"따뜻한 하루 보내자", true},
}};

// Indexed by the sun's longitude divided by 15°; index 0 begins at 0° (the March equinox).
constexpr std::array<const char16_t*, kTermCount> kTermNames{
    u"춘분", u"청명", u"곡우", u"입하", u"소만", u"망종", u"하지", u"소서", u"대서", u"입추", u"처서", u"백로",
    u"추분", u"한로", u"상강", u"입동", u"소설", u"대설", u"동지", u"소한", u"대한", u"입춘", u"우수", u"경칩"};

// Parallel to kTermNames: the description at index i belongs to the term name at index i.
constexpr std::array<const char16_t*, kTermCount> kTermDescriptions{
    u"낮과 밤의 길이가 똑같아지는 날이야",
    u"하늘이 맑아지고 나무를 심는 때야",
    u"촉촉한 봄비가 곡식을 키우는 때야",
    u"여름이 시작되는 때야",
    u"들판이 푸르게 차오르는 때야",
    u"보리를 거두고 모를 심는 때야",
    u"한 해에서 낮이 가장 긴 날이야",
    u"더위가 시작되는 때야",
    u"한 해에서 가장 더운 때야",
    u"가을이 들어서는 때야",
    u"더위가 한풀 꺾이는 때야",
    u"풀잎에 이슬이 맺히는 때야",
    u"낮과 밤의 길이가 다시 똑같아지는 날이야",
    u"찬 이슬이 내리는 때야",
    u"서리가 내리기 시작하는 때야",
    u"겨울이 시작되는 때야",
    u"첫눈이 내린다는 때야",
    u"눈이 많이 내린다는 때야",
    u"한 해에서 밤이 가장 긴 날이야. 팥죽 먹는 날!",
    u"겨울에서 가장 추운 때래",
    u"큰 추위라는 뜻이지만 소한보다 덜 춥대",
    u"봄이 시작되는 때야",
    u"눈이 녹아 비가 되는 때야",
    u"겨울잠 자던 개구리가 깨어나는 때야",
};

double sinDeg(double degrees) {
    return std::sin(degrees * std::numbers::pi / 180.0);
}

// The sun's apparent longitude in degrees, 0 ≤ λ < 360, by the low-accuracy method (good to about
// 0.01°, a quarter of an hour of the sun's motion).
double solarLongitude(double julianDay) {
    // Julian centuries since J2000, the time variable of every polynomial below.
    const double t = (julianDay - kJ2000) / kDaysPerCentury;
    // The sun's mean anomaly in degrees.
    const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    // The equation of centre, which is added to the mean longitude to get the true longitude.
    const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * sinDeg(m) +
                     (0.019993 - 0.000101 * t) * sinDeg(2 * m) + 0.000289 * sinDeg(3 * m);
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    // The constant term and the term in 125.04 − 1934.136 t turn the true longitude into the
    // apparent one.
    const double lambda = l0 + c - 0.00569 - 0.00478 * sinDeg(125.04 - 1934.136 * t);
    const double reduced = std::fmod(lambda, 360.0);
    // fmod keeps the sign of its argument, so a negative result is moved up by 360 to land in [0,
    // 360).
    return reduced < 0 ? reduced + 360.0 : reduced;
}

// The term index at the given hour of the day, Korea time.
int termIndexAt(const QString& ymd, int hour) {
    const qint64 epochDays = dateOfYmdDate(ymd).toJulianDay() - kUnixEpochJulianDayNumber;
    // The hour is shifted to UTC before converting to a Julian date. Noon in Korea becomes 03:00
    // UTC, 0.125 of a day after midnight UTC.
    const double jd = double(epochDays) + double(hour - kKoreaUtcOffsetHours) / 24.0 + kUnixEpochJulianDay;
    // Each term spans 15°. A longitude of 100° gives floor(6.67) = 6, which is 하지, the term
    // beginning at 90°.
    return int(std::floor(solarLongitude(jd) / kDegreesPerTerm)) % kTermCount;
}

QString termName(int index) {
    return QString::fromUtf16(kTermNames.at(std::size_t(index)));
}

// "이야" after a final consonant, else "야".
QString copulaAfter(const QString& word) {
    if (word.isEmpty())
        return u"야"_s;
    const char16_t last = word.back().unicode();
    const bool syllable = last >= 0xAC00 && last <= 0xD7A3;
    // Hangul syllables occupy U+AC00 to U+D7A3 in blocks of 28. A remainder of zero means no final
    // consonant, so 입춘 takes 이야 and 하지 takes 야.
    return syllable && (last - 0xAC00) % 28 != 0 ? u"이야"_s : u"야"_s;
}

} // namespace

std::optional<QString> holidayOn(const QList<SchoolEvent>& events, const QString& ymd) {
    for (const SchoolEvent& e : events) {
        // Events are checked in list order, and the first holiday on that day gives the name.
        if (e.date == ymd && e.isHoliday())
            return e.name;
    }
    return std::nullopt;
}

std::optional<DayNote> fixedNoteOn(const QString& ymd) {
    if (ymd.size() < 8)
        return std::nullopt;
    // Characters 4 to 7 of the day text are read as month and day.
    const QStringView mmdd = QStringView(ymd).sliced(4, 4);
    for (const FixedDay& d : kFixedDays) {
        if (mmdd == QStringView(d.mmdd))
            return DayNote{QString::fromUtf16(d.name), QString::fromUtf16(d.line), d.off};
    }
    return std::nullopt;
}

const QList<VariableDay>& variableDays() {
    // Built once on first call. Order matters, because variableNoteFor returns the first pattern
    // that matches, and the first pattern allows any whitespace between 설 and 연휴.
    static const QList<VariableDay> days{
        {QRegularExpression(u"설날|설\\s*연휴"_s, QRegularExpression::UseUnicodePropertiesOption),
         {u"설날"_s, u"세배하고 떡국 먹는 날!"_s, true}},
        {QRegularExpression(u"추석|한가위"_s), {u"추석"_s, u"보름달을 보며 소원을 빌어 보자"_s, true}},
        {QRegularExpression(u"부처님|석가"_s), {u"부처님 오신 날"_s, u"연등을 다는 날이야"_s, true}},
        {QRegularExpression(u"정월대보름"_s), {u"정월대보름"_s, u"한 해 첫 보름달을 보는 날이야"_s, false}},
        {QRegularExpression(u"대체공휴일"_s), {u"대체공휴일"_s, u"하루 더 쉬는 날이야"_s, true}},
    };
    return days;
}

std::optional<DayNote> variableNoteFor(const QString& eventName) {
    for (const VariableDay& d : variableDays()) {
        if (d.pattern.match(eventName).hasMatch())
            return d.note;
    }
    return std::nullopt;
}

QString holidayLine(const DayNote& note, const QString& dayWord) {
    // Only the word 오늘 takes the topic ending 은; any other day word is followed by a plain space.
    const QString head = dayWord == u"오늘" ? u"오늘은 "_s : QString(dayWord + u' ');
    return head + note.name + u"! "_s + note.line;
}

QString termOf(const QString& ymd) {
    constexpr int kNoon = 12;
    return termName(termIndexAt(ymd, kNoon));
}

std::optional<QString> termOn(const QString& ymd) {
    const int atStart = termIndexAt(ymd, 0);
    // Hour 24 is midnight at the end of the day. If the term index differs between the two ends, a
    // term began during the day, and the later index names it.
    const int atEnd = termIndexAt(ymd, 24);
    if (atStart == atEnd)
        return std::nullopt;
    return termName(atEnd);
}

QString termDescription(const QString& term) {
    for (int i = 0; i < kTermCount; ++i) {
        if (term == QStringView(kTermNames.at(std::size_t(i))))
            return QString::fromUtf16(kTermDescriptions.at(std::size_t(i)));
    }
    return {};
}

QString seasonLine(const QString& ymd) {
    // A term beginning today takes priority, then one beginning tomorrow, then the term currently
    // running.
    if (const auto today = termOn(ymd))
        return u"오늘은 "_s + *today + u"! "_s + termDescription(*today);
    if (const auto tomorrow = termOn(shiftYmd(ymd, 1)))
        return u"내일은 "_s + *tomorrow + copulaAfter(*tomorrow) + u". "_s + termDescription(*tomorrow);
    const QString term = termOf(ymd);
    return u"지금은 "_s + term + u" 무렵이야. "_s + termDescription(term);
}

DayMarks dayMarks(const QList<SchoolEvent>& events, const QList<ClassEvent>& classEvents, const QString& ymd) {
    DayMarks marks;
    const auto fixed = fixedNoteOn(ymd);
    // A fixed day without school names the holiday before any school event is considered.
    if (fixed && fixed->off) {
        marks.holiday = fixed->name;
    } else {
        for (const SchoolEvent& e : events) {
            if (e.date == ymd && e.isHoliday() && !e.name.contains(kSaturdayOffName)) {
                marks.holiday = e.name;
                break;
            }
        }
    }
    for (const SchoolEvent& e : events) {
        // Every other event of the day becomes a line, except holidays, Saturday closures and an
        // event whose name repeats the holiday already shown.
        if (e.date == ymd && !e.isHoliday() && !e.name.contains(kSaturdayOffName) && e.name != marks.holiday)
            marks.lines.append(e.name);
    }
    for (const ClassEvent& e : classEvents) {
        if (e.date == ymd)
            marks.lines.append(e.time ? QString(*e.time + u' ' + e.text) : e.text);
    }
    return marks;
}

Result<QStringList> schoolDaysBetween(const QList<SchoolEvent>& events, const QString& from, const QString& to) {
    if (!isDayText(from) || !isDayText(to) || from > to)
        return QStringList{};
    // Refused when the dates are 400 or more days apart. At 399 days apart the range holds 400
    // days inclusive, which the loop below covers exactly.
    if (dateOfYmdDate(from).daysTo(dateOfYmdDate(to)) >= kMaxSchoolDaySpan)
        return Result<QStringList>::failure(u"학교 가는 날은 %1일 안에서만 셀 수 있어요"_s.arg(kMaxSchoolDaySpan));
    QSet<QString> daysOff;
    for (const SchoolEvent& e : events) {
        // Any school holiday counts as a day off, whatever its name.
        if (e.isHoliday())
            daysOff.insert(e.date);
    }
    QStringList out;
    QDate day = dateOfYmdDate(from);
    for (int i = 0; i < kMaxSchoolDaySpan; ++i, day = day.addDays(1)) {
        const QString ymd = ymdOf(day);
        if (ymd > to)
            break;
        const int weekday = day.dayOfWeek(); // Monday 1 … Sunday 7
        // dayOfWeek returns 6 for Saturday and 7 for Sunday, so both are skipped.
        if (weekday >= Qt::Saturday)
            continue;
        const auto fixed = fixedNoteOn(ymd);
        if ((fixed && fixed->off) || daysOff.contains(ymd))
            continue;
        out.append(ymd);
    }
    return out;
}

} // namespace veltro
