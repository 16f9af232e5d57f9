/*
 * Turns a free-text road address into coordinates and a label, using only the built-in tables.
 * coordsFromAddress tries the alias fragments first. Next it takes the longest city name found
 * anywhere in the address. Failing that, it looks for the first province word and uses the city
 * that stands for it, through cityNamed. Failing all of these, or for an empty address, it returns
 * fallbackPlace. The label is the neighbourhood word from placeWord when the address has one, else
 * the matched city's name.
 */
#include "core/data/place_lookup.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// One table row: the city's name and its latitude and longitude in degrees.
struct City {
    const char16_t* name;
    double lat;
    double lon;
};

// Each city stands for the schools around it. The order settles ties between names of one length.
constexpr City kCities[] = {
    {u"서울", 37.5665, 126.978},    {u"부산", 35.1796, 129.0756}, {u"대구", 35.8714, 128.6014},
    {u"인천", 37.4563, 126.7052},   {u"광주", 35.1595, 126.8526}, {u"대전", 36.3504, 127.3845},
    {u"울산", 35.5384, 129.3114},   {u"세종", 36.48, 127.289},    {u"수원", 37.2636, 127.0286},
    {u"성남", 37.42, 127.1265},     {u"용인", 37.2411, 127.1776}, {u"고양", 37.6584, 126.832},
    {u"부천", 37.5035, 126.766},    {u"안산", 37.3219, 126.8309}, {u"안양", 37.3943, 126.9568},
    {u"화성", 37.1996, 126.831},    {u"평택", 36.9921, 127.1129}, {u"의정부", 37.7381, 127.0338},
    {u"시흥", 37.38, 126.8028},     {u"파주", 37.7599, 126.78},   {u"김포", 37.6152, 126.7156},
    {u"광명", 37.4787, 126.8646},   {u"군포", 37.3617, 126.9352}, {u"하남", 37.5393, 127.2148},
    {u"오산", 37.1499, 127.0773},   {u"이천", 37.2721, 127.435},  {u"안성", 37.008, 127.2797},
    {u"의왕", 37.3446, 126.9683},   {u"양주", 37.7852, 127.0456}, {u"구리", 37.5943, 127.1296},
    {u"남양주", 37.636, 127.2165},  {u"포천", 37.8949, 127.2003}, {u"여주", 37.2982, 127.637},
    {u"동두천", 37.9036, 127.0606}, {u"과천", 37.4292, 126.9877}, {u"가평", 37.8315, 127.5095},
    {u"양평", 37.4917, 127.4875},   {u"연천", 38.0966, 127.0748}, {u"춘천", 37.8813, 127.73},
    {u"원주", 37.3422, 127.9202},   {u"강릉", 37.7519, 128.8761}, {u"속초", 38.207, 128.5918},
    {u"동해", 37.5247, 129.1143},   {u"삼척", 37.4499, 129.1655}, {u"태백", 37.1641, 128.9856},
    {u"청주", 36.6424, 127.489},    {u"충주", 36.991, 127.9259},  {u"제천", 37.1326, 128.191},
    {u"천안", 36.8151, 127.1139},   {u"아산", 36.7898, 127.0018}, {u"서산", 36.7848, 126.4503},
    {u"당진", 36.8895, 126.6455},   {u"공주", 36.4465, 127.119},  {u"논산", 36.187, 127.0987},
    {u"보령", 36.3333, 126.6127},   {u"홍성", 36.6009, 126.665},  {u"전주", 35.8242, 127.148},
    {u"익산", 35.9483, 126.9576},   {u"군산", 35.9676, 126.7369}, {u"정읍", 35.5699, 126.856},
    {u"남원", 35.4164, 127.3905},   {u"목포", 34.8118, 126.3922}, {u"여수", 34.7604, 127.6622},
    {u"순천", 34.9506, 127.4872},   {u"광양", 34.9407, 127.6959}, {u"나주", 35.0158, 126.7107},
    {u"무안", 34.9901, 126.4816},   {u"포항", 36.019, 129.3435},  {u"경주", 35.8562, 129.2247},
    {u"구미", 36.1195, 128.3446},   {u"안동", 36.5684, 128.7294}, {u"김천", 36.1398, 128.1136},
    {u"경산", 35.8251, 128.7414},   {u"영주", 36.8056, 128.624},  {u"상주", 36.4109, 128.1592},
    {u"창원", 35.228, 128.6811},    {u"김해", 35.2285, 128.8894}, {u"진주", 35.18, 128.1076},
    {u"양산", 35.335, 129.0372},    {u"거제", 34.8806, 128.6211}, {u"통영", 34.8544, 128.4331},
    {u"사천", 35.0035, 128.0642},   {u"밀양", 35.5038, 128.7469}, {u"제주", 33.4996, 126.5312},
    {u"서귀포", 33.2541, 126.56},
};

// Province words of addresses outside the listed cities, each with the city that stands for it.
struct Province {
    const char16_t* word;
    const char16_t* city;
};
// Each province has a long and a short word, and both map to the same city, so which of them
// matches first never changes the result.
constexpr Province kProvinces[] = {
    {u"경기", u"수원"},     {u"강원", u"춘천"}, {u"충청북도", u"청주"}, {u"충북", u"청주"},
    {u"충청남도", u"홍성"}, {u"충남", u"홍성"}, {u"전라북도", u"전주"}, {u"전북", u"전주"},
    {u"전라남도", u"무안"}, {u"전남", u"무안"}, {u"경상북도", u"안동"}, {u"경북", u"안동"},
    {u"경상남도", u"창원"}, {u"경남", u"창원"},
};

// Fragments of addresses that need a place of their own; none so far.
struct Alias {
    const char16_t* fragment;
    Coords coords;
};
// A function-local static, so the returned reference stays valid for the program's life; with an
// empty list, coordsFromAddress goes straight on to the tables.
const QList<Alias>& aliases() {
    static const QList<Alias> none;
    return none;
}

// A linear search by exact name; nullptr when a province names a city missing from kCities, which
// then sends coordsFromAddress to fallbackPlace.
const City* cityNamed(QStringView name) {
    for (const City& city : kCities) {
        if (QStringView(city.name) == name)
            return &city;
    }
    return nullptr;
}

// The neighbourhood word of the address: Hangul and digits ending in 동, 읍, 면 or 리, standing
// before white space, a comma, a closing parenthesis or the end.
QString placeWord(const QString& address) {
    // The lookahead keeps the following space, comma or parenthesis out of the capture, and
    // match() returns the earliest such word. The word is captured even when it starts with
    // digits.
    static const QRegularExpression word(u"([가-힣0-9]+(?:동|읍|면|리))(?=[\\s,)]+|$)"_s,
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = word.match(address);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

// The same coordinates as the first entry of kCities, labelled with that city's name.
Coords fallbackPlace() {
    return Coords{37.5665, 126.978, u"서울"_s};
}

Coords coordsFromAddress(const QString& address) {
    if (address.isEmpty())
        return fallbackPlace();
    for (const Alias& alias : aliases()) {
        if (address.contains(QStringView(alias.fragment)))
            return alias.coords;
    }
    // Computed before the city is chosen so that a province match is labelled by its neighbourhood
    // word too.
    const QString label = placeWord(address);

    // The longest name wins, so 남양주 is not taken for 양주.
    const City* city = nullptr;
    // The strict > keeps the earlier entry when two names of equal length both appear. So among
    // names of one length, table order decides.
    for (const City& candidate : kCities) {
        const QStringView name(candidate.name);
        if (address.contains(name) && (!city || name.size() > QStringView(city->name).size()))
            city = &candidate;
    }
    if (!city) {
        for (const Province& province : kProvinces) {
            if (address.contains(QStringView(province.word))) {
                // Only the first province word found counts. If its city is not in kCities, city
                // stays null.
                city = cityNamed(province.city);
                break;
            }
        }
    }
    if (!city)
        return fallbackPlace();
    // For an address containing 남양주 and a neighbourhood word, the result is 남양주's coordinates
    // labelled with that word; with no such word, the label is 남양주.
    return Coords{city->lat, city->lon, label.isEmpty() ? QString::fromUtf16(city->name) : label};
}

} // namespace veltro
