// Every screen a teacher reaches from the board, on a small board with a long class, against the board's
// layout rules: no words cut without a mark, nothing tapped under the least touch size, no button words
// under the least text size.
#include "app/board/board_page.h"
#include "core/theme/app_theme.h"
#include "core/theme/pill.h"
#include "features/tools/tool_shell.h"
#include "support/long_class.h"
#include "support/ui_board.h"
#include "support/ui_layout_check.h"
#include "support/ui_screen_walk.h"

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
    // A screen is checked alone: the board under an overlay or a drawer is checked on its own.
    const QStringList faults = test::faultsOnEveryScreen(board, &test::layoutFaults);
    for (const QString& fault : std::as_const(faults))
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), "some screens break the layout rules; each fault is listed above");
}

QTEST_MAIN(TestScreenRules)
#include "tst_screen_rules.moc"
