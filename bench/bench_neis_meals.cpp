#include "core/data/neis_answers.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using namespace veltro;

// A month of a school's meal answer as the hub sends it: about 40 rows (lunch every school day,
// dinner on some), each with six or seven dishes in the forms schools write them.
QByteArray monthOfMeals() {
    static const char* const dishes[] = {
        "친환경쌀밥",      "쇠고기미역국5.6.13.16.",       "닭갈비(영)(5.6.13.15)",         "배추김치9.13",
        "*요구르트 (2)",   "두부된장국(5.6.9.13)",         "돈까스*소스(1.2.5.6.10.12.13)", "깍두기(친환경/영)(9.13)",
        "(고)..우유..(2)", "순두부찌개 (5, 6, 9, 13, 18)", "오징어볶음 (5.6.13.17)",        "사과",
    };
    QByteArray rows;
    int row = 0;
    for (int day = 1; day <= 31 && row < 40; ++day) {
        for (int meal = 0; meal < (day % 3 == 0 ? 2 : 1) && row < 40; ++meal, ++row) {
            QByteArray text;
            for (int d = 0; d < 6 + row % 2; ++d) {
                if (d > 0)
                    text += "<br/>";
                text += dishes[(row * 5 + d) % std::size(dishes)];
            }
            if (!rows.isEmpty())
                rows += ',';
            rows += "{\"ATPT_OFCDC_SC_CODE\":\"B10\",\"SD_SCHUL_CODE\":\"7010536\",\"MMEAL_SC_NM\":\"" +
                    QByteArray(meal == 0 ? "중식" : "석식") + "\",\"MLSV_YMD\":\"202503" +
                    QByteArray::number(day).rightJustified(2, '0') + "\",\"MLSV_FGR\":512,\"DDISH_NM\":\"" + text +
                    "\",\"ORPLC_INFO\":\"쌀 : 국내산<br/>김치류 : 국내산\",\"CAL_INFO\":\"652.3 Kcal\","
                    "\"NTR_INFO\":\"탄수화물(g) : 95.1<br/>단백질(g) : 27.4\"}";
        }
    }
    return "{\"mealServiceDietInfo\":[{\"head\":[{\"list_total_count\":40},{\"RESULT\":{\"CODE\":\"INFO-000\","
           "\"MESSAGE\":\"정상 처리되었습니다.\"}}]},{\"row\":[" +
           rows + "]}]}";
}

// Reading the answer, turning every row into a meal and cleaning every dish.
void BM_MonthOfMeals(benchmark::State& state) {
    const QByteArray body = monthOfMeals();
    const QString service = u"mealServiceDietInfo"_s;
    for (auto _ : state) {
        const auto rows = readNeisAnswer(service, body);
        const QList<MealInfo> meals = mealsFromRows(rows.value);
        benchmark::DoNotOptimize(meals);
    }
}
BENCHMARK(BM_MonthOfMeals)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
