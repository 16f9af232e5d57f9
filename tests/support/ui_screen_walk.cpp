/*
 * Drives one board through its screens in a fixed order and gathers what `check` says of each,
 * every line led by the screen's name. All looking goes through the local lambda lookAt, which
 * settles the board, waits for side drawers to stop sliding, then checks the whole window or one
 * named layer of the board page. Each screen is switched off or closed before the next opens
 * (editing off, side panel cleared, drawer and spotlight cleared, overlay closed), so no screen is
 * checked with another still over it.
 */
#include "support/ui_screen_walk.h"

#include "app/board/board_page.h"
#include "core/logic/classroom/roster.h"
#include "features/homework/homework_history_panel.h"
#include "features/settings/settings_page.h"
#include "features/tools/side_drawer.h"
#include "features/tools/student_manager.h"
#include "support/ui_board.h"

#include <QAbstractButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro::test {

QStringList faultsOnEveryScreen(BoardOnDisk& board, const std::function<QStringList(QWidget&)>& check) {
    BoardController& controller = board.board();
    controller.firstFrame();
    QStringList faults;
    // `screen` only names the lines; `layer` picks what is checked: empty means the whole window,
    // otherwise the page's layer of that key, and a missing layer gives one "did not open" line
    // with `check` not run.
    const auto lookAt = [&](const QString& screen, const QString& layer) {
        board.settle();
        // Drawers slide in on the wall clock; a screen is looked at once they are in place.
        (void)QTest::qWaitFor([&] {
            const QList<SideDrawer*> drawers = board.window()->findChildren<SideDrawer*>();
            return std::none_of(drawers.cbegin(), drawers.cend(), [](const SideDrawer* d) { return d->isSliding(); });
        });
        QWidget* shown = layer.isEmpty() ? board.window() : board.page().layer(layer);
        if (shown == nullptr) {
            faults << screen + u": did not open"_s;
            return;
        }
        for (const QString& fault : check(*shown))
            faults << screen + u": "_s + fault;
    };

    lookAt(u"board"_s, {});
    controller.setEditing(true);
    lookAt(u"edit"_s, {});
    controller.setEditing(false);
    for (const SidePanel panel : {SidePanel::roles, SidePanel::coupons}) {
        controller.setSidePanel(panel);
        lookAt(sidePanelKey(panel), sidePanelKey(panel));
    }
    // The coupon panel is still open here; if the class segment cannot be clicked, that part is
    // skipped without a line.
    if (board.click(u"coupon-drawer-segment-class"_s))
        lookAt(sidePanelKey(SidePanel::coupons) + u"/class"_s, sidePanelKey(SidePanel::coupons));
    controller.setSidePanel(std::nullopt);
    // The homework drawer and the QR spotlight need at least one stored item; with none they are
    // not looked at, and no line says so.
    if (!controller.config().homework.isEmpty()) {
        controller.setDrawerHomework(controller.config().homework.first().id);
        lookAt(u"homeworkDrawer"_s, u"homeworkDrawer"_s);
        controller.setDrawerHomework(std::nullopt);
    }
    if (!controller.config().qrLinks.isEmpty()) {
        controller.setQrShown(controller.config().qrLinks.first());
        lookAt(u"qrSpotlight"_s, u"qrSpotlight"_s);
        controller.setQrShown(std::nullopt);
    }

    // Walks Overlay's values as integers, so every value from focus to favorites is opened in
    // turn.
    for (int i = int(Overlay::focus); i <= int(Overlay::favorites); ++i) {
        const auto overlay = Overlay(i);
        if (overlay == Overlay::setup)
            continue; // the first setup never opens over a kept class
        (void)board.open(overlay);
        const QString key = overlayKey(overlay);
        lookAt(key, key);
        // Inner pages keep the overlay's layer key, so they are checked on that layer under their
        // own screen names.
        if (overlay == Overlay::roles) {
            // Toggle first, then the month view; a click that finds nothing is ignored and the
            // checklist is checked as it stands.
            for (const QString& button : {u"roles-checklist-toggle"_s, u"checklist-month"_s})
                (void)board.click(button);
            lookAt(u"roleChecklist"_s, key);
        } else if (overlay == Overlay::homeworkHistory) {
            auto* history = board.window()->findChild<HomeworkHistoryPanel*>();
            history->showGrid(true);
            lookAt(u"homeworkHistoryGrid"_s, key);
        } else if (overlay == Overlay::settings) {
            auto* page = board.window()->findChild<SettingsPage*>();
            for (const auto group :
                 {SettingsPage::Group::board, SettingsPage::Group::classroomTv, SettingsPage::Group::data}) {
                page->showGroup(group);
                lookAt(u"settings/"_s + SettingsPage::groupKey(group), key);
            }
        } else if (overlay == Overlay::students) {
            using Menu = StudentManager::Menu;
            auto* manager = board.window()->findChild<StudentManager*>();
            const QList<std::pair<Menu, QString>> menus{{Menu::homework, u"homework"_s},
                                                        {Menu::coupons, u"coupons"_s},
                                                        {Menu::joined, u"joined"_s},
                                                        {Menu::records, u"records"_s}};
            for (const auto& [menu, name] : menus) {
                manager->pickMenu(menu);
                lookAt(u"students/"_s + name, key);
            }
            // Past the records' gate, with the lock taken off this class as a teacher would, and the report
            // of the first student.
            board.store.update([](const AppConfig& c) { return c.copyWith({.clearRecordsLock = true}); });
            manager->pickMenu(Menu::records);
            if (board.click(u"records-open"_s)) {
                lookAt(u"recordsOpen"_s, key);
                // The report button's key is "records-student-" followed by the first stored name,
                // so with no students the report is skipped.
                const QStringList names = namesOf(controller.config().students);
                if (board.click(u"records-view-student"_s) && !names.isEmpty()) {
                    QCoreApplication::sendPostedEvents(); // a new view shows once its layout has it
                    if (board.click(u"records-student-"_s + names.first()))
                        lookAt(u"studentReport"_s, key);
                }
            }
            manager->openStudent(0);
            lookAt(u"students/child"_s, key);
        }
        // Every overlay is closed after its inner pages, so the next one opens over the bare
        // board.
        controller.closeOverlay();
    }
    return faults;
}

} // namespace veltro::test
