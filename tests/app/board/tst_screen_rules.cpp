// Every screen a teacher reaches from the board, on a small board with a long class, against the board's
// layout rules: no words cut without a mark, nothing tapped under the least touch size, no button words
// under the least text size.
#include "app/board/board_page.h"
#include "core/theme/app_theme.h"
#include "core/theme/pill.h"
#include "features/homework/homework_history_panel.h"
#include "features/settings/settings_page.h"
#include "features/tools/side_drawer.h"
#include "features/tools/student_manager.h"
#include "features/tools/tool_shell.h"
#include "support/long_class.h"
#include "support/ui_board.h"
#include "support/ui_layout_check.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace veltro;

class TestScreenRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theRulesFindEachKindOfFault();
    void everyScreenKeepsTheLayoutRules();
};

void TestScreenRules::theRulesFindEachKindOfFault() {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto* column = new QVBoxLayout(&window);
    const auto add = [column](QWidget* widget, const QString& key, QSize size) {
        widget->setObjectName(key);
        widget->setFixedSize(size);
        column->addWidget(widget);
    };
    const QString longWords = u"아나스타시아마리가하 아나스타시아마리가호"_s;
    add(new QPushButton(u"+"_s), u"small-tap"_s, {20, 30});
    add(new QLabel(longWords), u"cut-label"_s, {60, 30});
    add(new QLabel(u"아나스타…"_s), u"marked-label"_s, {40, 30});
    add(new ToolPill(longWords), u"squeezed-pill"_s, {60, 40});
    auto* cut = new Pill(longWords); // a pill cuts its words with a mark
    add(cut, u"marked-pill"_s, {60, 40});
    auto* tiny = new QPushButton(u"확인"_s);
    tiny->setStyleSheet(u"font-size: 9px;"_s); // the board's style sheet sets the fonts of Qt's buttons
    add(tiny, u"tiny-words"_s, {80, 30});
    BoardTheme::place(&window, BoardTheme{});
    window.show();

    const QString found = test::layoutFaults(window).join(u'\n');
    for (const QString& key : {u"\"small-tap\" «+»: tapped"_s, u"\"cut-label\""_s, u"\"squeezed-pill\""_s,
                               u"\"tiny-words\" «확인»: words «확인» drawn at 9"_s})
        QVERIFY2(found.contains(key), qPrintable(key + u" not in:\n"_s + found));
    for (const QString& key : {u"\"marked-label\""_s, u"\"marked-pill\""_s})
        QVERIFY2(!found.contains(key), qPrintable(key + u" in:\n"_s + found));
}

void TestScreenRules::everyScreenKeepsTheLayoutRules() {
    test::BoardOnDisk board(test::longClassMoment(), [](const AppConfig&) { return test::makeLongClass(); },
                            {1024, 640});
    BoardController& controller = board.board();
    controller.firstFrame();
    QStringList faults;
    // A screen is checked alone: the board under an overlay or a drawer is checked on its own.
    const auto look = [&](const QString& screen, const QString& layer) {
        board.settle();
        // Drawers slide in on the wall clock; the rules hold once they are in place.
        (void)QTest::qWaitFor([&] {
            const QList<SideDrawer*> drawers = board.window()->findChildren<SideDrawer*>();
            return std::none_of(drawers.cbegin(), drawers.cend(), [](const SideDrawer* d) { return d->isSliding(); });
        });
        QWidget* shown = layer.isEmpty() ? board.window() : board.page().layer(layer);
        QVERIFY2(shown, qPrintable(screen));
        for (const QString& fault : test::layoutFaults(*shown))
            faults << screen + u": "_s + fault;
    };

    look(u"board"_s, {});
    controller.setEditing(true);
    look(u"edit"_s, {});
    controller.setEditing(false);
    for (const SidePanel panel : {SidePanel::roles, SidePanel::coupons}) {
        controller.setSidePanel(panel);
        look(sidePanelKey(panel), sidePanelKey(panel));
    }
    controller.setSidePanel(std::nullopt);
    controller.setDrawerHomework(controller.config().homework.first().id);
    look(u"homeworkDrawer"_s, u"homeworkDrawer"_s);
    controller.setDrawerHomework(std::nullopt);
    controller.setQrShown(controller.config().qrLinks.first());
    look(u"qrSpotlight"_s, u"qrSpotlight"_s);
    controller.setQrShown(std::nullopt);

    for (int i = int(Overlay::focus); i <= int(Overlay::favorites); ++i) {
        const auto overlay = Overlay(i);
        if (overlay == Overlay::setup)
            continue; // the first setup is its own test's; it never opens over a kept class
        (void)board.open(overlay);
        look(overlayKey(overlay), overlayKey(overlay));
        if (overlay == Overlay::roles) {
            for (const QString& key : {u"roles-checklist-toggle"_s, u"checklist-month"_s})
                (void)board.click(key);
            look(u"roleChecklist"_s, overlayKey(overlay));
        } else if (overlay == Overlay::homeworkHistory) {
            auto* history = board.window()->findChild<HomeworkHistoryPanel*>();
            history->showGrid(true);
            look(u"homeworkHistoryGrid"_s, overlayKey(overlay));
        } else if (overlay == Overlay::settings) {
            auto* page = board.window()->findChild<SettingsPage*>();
            for (const auto group :
                 {SettingsPage::Group::board, SettingsPage::Group::classroomTv, SettingsPage::Group::data}) {
                page->showGroup(group);
                look(u"settings/"_s + SettingsPage::groupKey(group), overlayKey(overlay));
            }
        } else if (overlay == Overlay::students) {
            using Menu = StudentManager::Menu;
            auto* manager = board.window()->findChild<StudentManager*>();
            const QList<std::pair<Menu, QString>> menus{{Menu::homework, u"homework"_s},
                                                        {Menu::coupons, u"coupons"_s},
                                                        {Menu::joined, u"joined"_s},
                                                        {Menu::records, u"records"_s}};
            for (const auto& [menu, key] : menus) {
                manager->pickMenu(menu);
                look(u"students/"_s + key, overlayKey(overlay));
            }
            manager->openStudent(0);
            look(u"students/child"_s, overlayKey(overlay));
        }
        controller.closeOverlay();
    }
    for (const QString& fault : std::as_const(faults))
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), "some screens break the layout rules; each fault is listed above");
}

QTEST_MAIN(TestScreenRules)
#include "tst_screen_rules.moc"
