// Every screen a teacher reaches from the board, with a class of 45 on the smallest and a full HD display:
// each button and tile inside a scroll area can be scrolled fully into view, so no student, role or entry
// is out of reach because its list does not scroll far enough.
#include "core/theme/fonts.h"
#include "support/long_class.h"
#include "support/ui_board.h"
#include "support/ui_layout_check.h"
#include "support/ui_screen_walk.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace veltro;

class TestScrollReach : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void everyTargetScrollsIntoView_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x640") << QSize(1024, 640);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void everyTargetScrollsIntoView() {
        QFETCH(QSize, size);
        test::BoardOnDisk board(
            test::longClassMoment(), [](const AppConfig&) { return test::makeLongClass(); }, size);
        const QStringList faults = test::faultsOnEveryScreen(board, &test::unreachableInScrollAreas);
        for (const QString& fault : std::as_const(faults))
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), "some targets cannot be scrolled into view; each is listed above");
    }
};

QTEST_MAIN(TestScrollReach)
#include "tst_scroll_reach.moc"
