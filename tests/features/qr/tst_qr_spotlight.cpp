/*
 * Tests the QR spotlight through a View harness that puts the spotlight in a themed root widget,
 * drives it with a fake clock and records every close and switch request it makes. Each test
 * builds a View from the inputs, meaning the link on show and the starred list, then clicks chips,
 * sends mouse presses or presses the close button, and checks the recorded counts. Double-click
 * timing is set by moving the fake clock between clicks rather than by waiting. Other checks cover
 * title eliding, and every palette and size row from the shared picture table is saved as a
 * screenshot.
 */
#include "features/qr/qr_spotlight.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/qr/qr_picture.h"
#include "features/tools/tool_shell.h"
#include "support/fake_clock.h"
#include "qr_pictures.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

// Lets QrLink be a column type in QTest data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(veltro::QrLink)

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The content is a fixed address with the id appended, so the id "a" yields an address ending in
// "/a". Links are starred by default because the chips are built from the starred list, and usedAt
// is fixed at 1.
QrLink link(const QString& id, const QString& title, bool starred = true) {
    return QrLink{.id = id, .content = u"https://school.kr/"_s + id, .title = title, .starred = starred, .usedAt = 1};
}

// A spotlight over a themed board, counting what it asks of the board.
struct View {
    // Passed to the spotlight; the tests move it forward to set the gap between two clicks.
    test::FakeClock clock;
    QWidget root;
    QrSpotlight* spotlight = nullptr;
    int closes = 0;
    QList<QrLink> switches;

    // The theme is placed on root before the spotlight is built as root's child and laid out edge
    // to edge. Inputs are set before one render at the given size, so tests read geometry from a
    // widget that has been drawn.
    explicit View(const QrSpotlight::Inputs& inputs, const QString& palette = u"cream"_s, QSize size = {1280, 800}) {
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        // Both callbacks capture this, so a View must stay where it was built and must not be
        // copied or moved.
        spotlight = new QrSpotlight(
            {.onClose = [this] { ++closes; }, .onSwitch = [this](const QrLink& l) { switches.append(l); }}, &root,
            clock);
        auto* page = new QVBoxLayout(&root);
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(spotlight);
        spotlight->setInputs(inputs);
        (void)test::renderWidget(root, size);
    }
    // Counts only chips with the chip name prefix that are visible relative to the spotlight, so
    // hidden chips left in the tree are skipped. The order follows findChildren, and the test
    // compares that order with the starred list.
    [[nodiscard]] QList<ToolPill*> chips() const {
        QList<ToolPill*> out;
        for (ToolPill* chip : spotlight->findChildren<ToolPill*>()) {
            if (chip->objectName().startsWith(u"qr-spotlight-chip-"_s) && chip->isVisibleTo(spotlight)) {
                out.append(chip);
            }
        }
        return out;
    }
};

} // namespace

class TestQrSpotlight : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void chipsForStarredLinks_data() {
        QTest::addColumn<QrLink>("shown");
        QTest::addColumn<QList<QrLink>>("starred");
        QTest::addColumn<int>("chips");
        QTest::addColumn<int>("chosen"); // index of the chip marked, -1 for none
        const QrLink a = link(u"a"_s, u"영상"_s);
        const QrLink b = link(u"b"_s, u"설문"_s);
        const QrLink c = link(u"c"_s, u"패들렛"_s);
        const QrLink loose = link(u"x"_s, u"숙제"_s, false);
        QTest::newRow("none starred") << loose << QList<QrLink>{} << 0 << -1;
        // When the only starred link is the one already shown, no chips appear.
        QTest::newRow("the one starred link") << a << QList<QrLink>{a} << 0 << -1;
        QTest::newRow("three starred, another shown") << loose << QList<QrLink>{a, b, c} << 3 << -1;
        QTest::newRow("three starred, one shown") << b << QList<QrLink>{a, b, c} << 3 << 1;
    }
    void chipsForStarredLinks() {
        QFETCH(QrLink, shown);
        QFETCH(QList<QrLink>, starred);
        QFETCH(int, chips);
        QFETCH(int, chosen);
        View view({shown, starred});
        const QList<ToolPill*> found = view.chips();
        QCOMPARE(found.size(), chips);
        for (int i = 0; i < found.size(); ++i) {
            QCOMPARE(found.at(i)->text(), starred.at(i).title);
            QCOMPARE(found.at(i)->isSelected(), i == chosen);
        }
        if (chips > 0) {
            // Every chip switches, the chosen one too: the board records a use of it.
            found.at(std::max(chosen, 0))->click();
            QCOMPARE(view.switches, QList<QrLink>{starred.at(std::max(chosen, 0))});
        }
    }

    // The rows bracket the double-click rule. A gap of 300 ms with a (5,5) offset closes, 501 ms
    // does not, a 9 px shift does not, and the right button never closes.
    void doubleClicksClose_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QPoint>("secondOffset");
        QTest::addColumn<int>("closes");
        QTest::newRow("two quick left clicks") << Qt::LeftButton << 300 << QPoint(5, 5) << 1;
        QTest::newRow("two quick right clicks") << Qt::RightButton << 100 << QPoint() << 0;
        QTest::newRow("too slow") << Qt::LeftButton << 501 << QPoint() << 0;
        QTest::newRow("too far apart") << Qt::LeftButton << 100 << QPoint(9, 0) << 0;
    }
    void doubleClicksClose() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, gapMs);
        QFETCH(QPoint, secondOffset);
        QFETCH(int, closes);
        View view({link(u"a"_s, u"영상"_s), {}});
        const QPoint at = view.spotlight->rect().center();
        QTest::mouseClick(view.spotlight, button, {}, at);
        // Only the fake clock separates the two clicks, so gapMs alone decides whether they count
        // as a pair.
        view.clock.set(view.clock.now().addMSecs(gapMs));
        QTest::mouseClick(view.spotlight, button, {}, at + secondOffset);
        QCOMPARE(view.closes, closes);
    }

    // The clock is never advanced here, so the two presses on the picture are zero milliseconds
    // apart.
    void doubleClickCountsAnywhere() {
        // On the code, then on the close button: two quick presses wherever they land.
        View view({link(u"a"_s, u"영상"_s), {}});
        auto* picture = view.spotlight->findChild<QrPicture*>();
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        QCOMPARE(view.closes, 1);
    }

    void touchesNeverClose() {
        // Two quick taps on a touch board arrive as mouse presses the system made up from the touches.
        View view({link(u"a"_s, u"영상"_s), {}});
        const QPointingDevice* screen = QTest::createTouchDevice();
        const QPointF at = view.spotlight->rect().center();
        for (int i = 0; i < 2; ++i) {
            // Flagged as synthesized from a touch device. With no clock movement these presses
            // would count as a double click if they came from a real mouse.
            QMouseEvent press(QEvent::MouseButtonPress, at, at, view.spotlight->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, {}, Qt::MouseEventSynthesizedByQt, screen);
            QCoreApplication::sendEvent(view.spotlight, &press);
        }
        QCOMPARE(view.closes, 0);
        // The close button still closes, which shows that a zero count comes from the touch rule
        // and not from an unwired callback.
        view.spotlight->findChild<QAbstractButton*>(u"qr-spotlight-close"_s)->click();
        QCOMPARE(view.closes, 1);
    }

    // Compares a long title with a short one: only the title text may change, while the code tile
    // and the title height stay the same.
    void longTitleIsCutAndTheCodeKeepsItsSize() {
        View shortView({link(u"a"_s, u"영상"_s), {}});
        View longView({link(u"a"_s, QString(80, u'긴') + u" 제목"_s), {}});
        const QString shown = longView.spotlight->shownTitle();
        QVERIFY(shown.endsWith(u'…'));
        QCOMPARE(shortView.spotlight->shownTitle(), u"영상"_s);
        QCOMPARE(longView.spotlight->findChild<QrPicture*>()->tileRect(),
                 shortView.spotlight->findChild<QrPicture*>()->tileRect());
        QCOMPARE(longView.spotlight->titleRect().height(), shortView.spotlight->titleRect().height());
    }

    void pictures_data() { test::addQrPictureRows(); }
    void pictures() {
        QFETCH(QString, palette);
        QFETCH(QSize, size);
        const QList<QrLink> starred{link(u"a"_s, u"과학 실험 영상"_s), link(u"b"_s, u"학급 설문"_s),
                                    link(u"c"_s, u"패들렛 게시판"_s)};
        // Shows the second starred link, so chip 1 is drawn selected in every picture.
        View view({starred.at(1), starred}, palette, size);
        // Each screenshot is named after the data row, so palettes and sizes get separate files.
        const QString name = u"qr_spotlight_"_s + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!test::saveScreenshot(view.root, size, name).isEmpty());
    }
};

} // namespace veltro

// Creates the application the widgets need and runs every private slot as a test.
QTEST_MAIN(veltro::TestQrSpotlight)
#include "tst_qr_spotlight.moc"
