/*
 * Builds the inputs and callbacks for the homework screens the board opens: repeat rules, homework
 * history, the coupon panel and the coupon drawer. Inputs functions copy fields out of the
 * document and the board's view. Callbacks functions wrap each change in a lambda given to
 * StoreEdits, which hands it the store and the board's clock; lambdas that need no time take the
 * clock and ignore it. Closing and opening other screens are passed through from the caller
 * unchanged.
 */
#include "app/board/homework_panels_wiring.h"

#include "core/actions/coupon_actions.h"
#include "core/actions/homework_actions.h"
#include "core/actions/pass_actions.h"
#include "core/logic/board/board_values.h"
#include "core/logic/calendar/time.h"
#include "core/logic/homework/coupons.h"

using namespace Qt::StringLiterals;

namespace veltro {

HomeworkRepeatsPanel::Inputs repeatsPanelInputs(const AppConfig& config, const BoardView& view) {
    // The fields are given positionally to the panel's Inputs, so their order must follow its
    // members.
    return {config.homeworkRepeats, view.passKinds, config.students, view.today};
}

HomeworkRepeatsPanel::Callbacks repeatsPanelCallbacks(const StoreEdits& edits, std::function<void()> onClose) {
    return {
        .onAdd = edits([](ConfigStore& store, const Clock& clock, const HomeworkRepeat& rule) {
            HomeworkActions::addHomeworkRepeat(store, rule, clock);
        }),
        .onUpdate = edits([](ConfigStore& store, const Clock&, const QString& id, const HomeworkRepeat& rule) {
            // Only adding a rule gets the clock; an update or removal is made without it.
            HomeworkActions::updateHomeworkRepeat(store, id, rule);
        }),
        .onRemove = edits([](ConfigStore& store, const Clock&, const QString& id) {
            HomeworkActions::removeHomeworkRepeat(store, id);
        }),
        .onClose = std::move(onClose),
    };
}

HomeworkHistoryPanel::Inputs historyPanelInputs(const AppConfig& config, const BoardView& view) {
    // view.now goes in formatted by formatKoreanDate and view.today goes in as it is, so the panel
    // gets both a display date and the day value.
    return {config.homework,
            config.students,
            config.studentJoined,
            config.attendance,
            classLabelOf(config),
            formatKoreanDate(view.now),
            view.today,
            config.passes,
            view.passKinds};
}

HomeworkHistoryPanel::Callbacks historyPanelCallbacks(const StoreEdits& edits,
                                                      std::function<void(const QString& id)> onOpenHomework,
                                                      std::function<void()> onClose) {
    // onOpenHomework and onClose are moved in as given; only the three edits below go through
    // StoreEdits.
    return {
        .onOpenHomework = std::move(onOpenHomework),
        .onClose = std::move(onClose),
        .setStudentMark = edits([](ConfigStore& store, const Clock& clock, const QString& id, const QString& name,
                                   HomeworkMark mark) {
            // A mark is stamped with the clock's day at the time of the change.
            HomeworkActions::setStudentMark(store, id, name, mark, ymdOf(clock.now()), clock);
        }),
        .setStudentDoneDay = edits([](ConfigStore& store, const Clock& clock, const QString& id, const QString& name,
                                      const QString& day) {
            // The done day comes from the panel rather than the clock, so a day other than today
            // can be set; the clock still goes to the action.
            HomeworkActions::setStudentDoneDay(store, id, name, day, clock);
        }),
        .toggleHomeworkPass = edits([](ConfigStore& store, const Clock& clock, const QString& id, const QString& name,
                                       const QString& kindId) {
            PassActions::toggleHomeworkPass(store, id, name, kindId, clock);
        }),
    };
}

CouponPanel::Inputs couponPanelInputs(const AppConfig& config) {
    // Unlike the other screens, the coupon panel needs nothing from the board's view.
    return {config.homework,   config.students,   config.studentJoined, config.attendance,
            config.couponTxns, config.couponTerm, config.couponGoal};
}

CouponPanel::Callbacks couponPanelCallbacks(const StoreEdits& edits, std::function<void()> onClose) {
    return {
        .grantCoupon = edits([](ConfigStore& store, const Clock& clock, const QString& reason) {
            CouponActions::grantCoupon(store, reason, clock);
        }),
        .revokeCoupon = edits([](ConfigStore& store, const Clock& clock, const QString& reason) {
            // The reason for a grant or a revoke comes with the call, as the panel supplies it.
            CouponActions::revokeCoupon(store, reason, clock);
        }),
        .removeCouponTxn = edits(
            [](ConfigStore& store, const Clock&, const QString& id) { CouponActions::removeCouponTxn(store, id); }),
        .setCouponTerm = edits(
            [](ConfigStore& store, const Clock&, const QString& term) { CouponActions::setCouponTerm(store, term); }),
        .setCouponGoal = edits(
            [](ConfigStore& store, const Clock&, const CouponGoal& goal) { CouponActions::setCouponGoal(store, goal); }),
        .onClose = std::move(onClose),
    };
}

CouponDrawer::Inputs couponDrawerInputs(const AppConfig& config, const BoardView& view) {
    // The header has the count already while it shows the battery; only a hidden battery costs a count here.
    const qint64 count = view.header.showCoupons ? view.header.couponCount
                                                 : couponCount(config.homework, config.students, config.studentJoined,
                                                               config.couponTxns, config.attendance);
    // Listed positionally, so the order must follow CouponDrawer::Inputs.
    return {count,           config.couponGoal, config.couponTerm, config.couponTxns,
            config.students, config.passes,     view.passKinds};
}

CouponDrawer::Callbacks couponDrawerCallbacks(const StoreEdits& edits, std::function<void()> onClose) {
    return {
        .grantCoupon = edits([](ConfigStore& store, const Clock& clock) {
            // Coupons granted or taken in the drawer carry a fixed reason, unlike the coupon panel
            // where the reason comes with the call.
            CouponActions::grantCoupon(store, u"선생님이 줌"_s, clock);
        }),
        .revokeCoupon = edits([](ConfigStore& store, const Clock& clock) {
            CouponActions::revokeCoupon(store, u"선생님이 뺌"_s, clock);
        }),
        .grantPassToAll =
            edits([](ConfigStore& store, const Clock& clock, const QStringList& names, const QString& kind) {
                // Passes to all reuse the grant's fixed reason; the kind comes from the drawer.
                PassActions::grantPassToAll(store, names, u"선생님이 줌"_s, kind, clock);
            }),
        // A pass is taken back only from a student who still has one of the kind.
        .revokePass = edits([](ConfigStore& store, const Clock& clock, const QStringList& names, const QString& kind) {
            // revokePass runs once per listed name; an empty list changes nothing.
            for (const QString& name : names)
                PassActions::revokePass(store, name, kind, clock);
        }),
        .onClose = std::move(onClose),
    };
}

} // namespace veltro
