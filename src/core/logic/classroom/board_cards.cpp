/*
 * Holds the fixed tables of board cards and focus buttons, and flips ids in the saved hidden
 * lists. Each table is built once as a function-local static in the same order as its enum, so
 * boardCardInfo and focusButtonInfo look entries up by enum value. toggled serves both kinds: it
 * flips one id in a copy of the hidden list and re-sorts the copy by table position through
 * orderOf.
 */
#include "core/logic/classroom/board_cards.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Position of the member with this id, or the number of members when none has it.
template <class Info> qsizetype orderOf(const QList<Info>& table, const QString& id) {
    const auto it = std::find_if(table.cbegin(), table.cend(), [&](const Info& info) { return info.id == id; });
    // Unknown ids get the table's size, so they sort after every known id.
    return it - table.cbegin();
}

template <class Info> QStringList toggled(const QList<Info>& table, const QStringList& hiddenIds, const QString& id) {
    QStringList out = hiddenIds;
    // removeOne drops only the first occurrence. The id is appended only when it was absent.
    if (!out.removeOne(id))
        out.append(id);
    // Example: hidden {"meal","now"} with buddy toggled becomes {"meal","now","buddy"}, then sorts
    // by positions 5, 0 and 1 to {"now","buddy","meal"}. Being stable, the sort keeps unknown ids
    // in their order.
    std::stable_sort(out.begin(), out.end(),
                     [&](const QString& a, const QString& b) { return orderOf(table, a) < orderOf(table, b); });
    return out;
}

} // namespace

const QList<BoardCardInfo>& boardCards() {
    // The rows must stay in BoardCardId order because boardCardInfo indexes by the enum's value.
    // The last field is onGrid.
    static const QList<BoardCardInfo> table{
        {BoardCardId::now, u"now"_s, u"지금"_s, u"시계와 지금이 몇 교시인지"_s, true},
        {BoardCardId::buddy, u"buddy"_s, u"짝꿍"_s, u"우리 반 캐릭터와 말풍선"_s, true},
        {BoardCardId::timetable, u"timetable"_s, u"시간표"_s, u"오늘과 다음 수업일의 시간표"_s, true},
        {BoardCardId::notice, u"notice"_s, u"알림장"_s, u"오늘 알림장"_s, true},
        {BoardCardId::attendance, u"attendance"_s, u"출결"_s, u"오늘 빠진 아이"_s, true},
        {BoardCardId::meal, u"meal"_s, u"급식"_s, u"오늘과 다음 급식"_s, true},
        {BoardCardId::events, u"events"_s, u"일정·숙제"_s, u"이달 학사일정과 숙제 제출"_s, true},
        {BoardCardId::weather, u"weather"_s, u"날씨"_s, u"머리말 오른쪽 날씨"_s, false},
        {BoardCardId::coupons, u"coupons"_s, u"학급 쿠폰"_s, u"머리말의 쿠폰 배터리"_s, false},
        {BoardCardId::favorites, u"favorites"_s, u"즐겨찾기"_s, u"맨 아래 줄에 걸어 둔 파일"_s, false},
    };
    return table;
}

const BoardCardInfo& boardCardInfo(BoardCardId card) {
    // Relies on the table order matching the enum.
    return boardCards().at(static_cast<qsizetype>(card));
}

std::optional<BoardCardId> boardCardOf(const QString& id) {
    const qsizetype at = orderOf(boardCards(), id);
    // orderOf's size result for an unknown id lands here and gives none.
    if (at >= boardCards().size())
        return std::nullopt;
    return boardCards().at(at).card;
}

QStringList gridCardIds() {
    QStringList out;
    for (const auto& info : boardCards()) {
        // Ids come out in table order.
        if (info.onGrid)
            out.append(info.id);
    }
    return out;
}

bool isGridCard(const QString& id) {
    const auto card = boardCardOf(id);
    // An unknown id is not a grid card.
    return card && boardCardInfo(*card).onGrid;
}

const QList<FocusButtonInfo>& focusButtons() {
    // The rows must stay in FocusButtonId order, for focusButtonInfo.
    static const QList<FocusButtonInfo> table{
        {FocusButtonId::lesson, u"lesson"_s, u"\U0001F3AF"_s, u"수업"_s, u"이 교시의 학습 목표와 활동"_s},
        {FocusButtonId::timer, u"timer"_s, u"\u23F1"_s, u"타이머"_s, u"1·3·5·10분 타이머"_s},
        {FocusButtonId::notice, u"notice"_s, u"\U0001F4DD"_s, u"알림장"_s, u"오늘 알림장 펼치기"_s},
        {FocusButtonId::deadlines, u"deadlines"_s, u"\U0001F4C5"_s, u"일정"_s, u"사흘 안의 일정·숙제"_s},
        {FocusButtonId::absent, u"absent"_s, u"\U0001F64B"_s, u"출결"_s, u"오늘 빠진 아이"_s},
        {FocusButtonId::presenter, u"presenter"_s, u"\U0001F3A4"_s, u"발표"_s, u"발표할 아이 뽑기"_s},
        {FocusButtonId::homework, u"homework"_s, u"\u2705"_s, u"숙제"_s, u"숙제 체크 옆창"_s},
        {FocusButtonId::roles, u"roles"_s, u"\U0001F9F9"_s, u"1인 1역"_s, u"역할 검사 옆창"_s},
        {FocusButtonId::coupons, u"coupons"_s, u"\U0001F39F"_s, u"쿠폰"_s, u"쿠폰 주기 옆창"_s},
        {FocusButtonId::groups, u"groups"_s, u"\U0001F465"_s, u"모둠"_s, u"모둠 짜기"_s},
        {FocusButtonId::qr, u"qr"_s, u"\U0001F4F1"_s, u"QR"_s, u"★ 붙인 QR 꺼내기"_s},
    };
    return table;
}

const FocusButtonInfo& focusButtonInfo(FocusButtonId button) {
    return focusButtons().at(static_cast<qsizetype>(button));
}

bool cardShown(const QStringList& hiddenIds, BoardCardId card) {
    // Any id missing from the hidden list is shown, so a card the list never mentions appears.
    return !hiddenIds.contains(boardCardInfo(card).id);
}

bool cardShown(const QStringList& hiddenIds, FocusButtonId button) {
    return !hiddenIds.contains(focusButtonInfo(button).id);
}

QStringList toggleCard(const QStringList& hiddenIds, BoardCardId card) {
    return toggled(boardCards(), hiddenIds, boardCardInfo(card).id);
}

QStringList toggleFocusButtonIds(const QStringList& hiddenIds, FocusButtonId button) {
    return toggled(focusButtons(), hiddenIds, focusButtonInfo(button).id);
}

} // namespace veltro
