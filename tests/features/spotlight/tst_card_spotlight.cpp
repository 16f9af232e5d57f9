/*
 * Tests CardSpotlight and CardSizeButtons by building real widgets on a themed root, rendering
 * them, then clicking with QTest and counting signals through QSignalSpy. SpotlightPage gives each
 * spotlight test a fresh titled card with a fitted text body, and its show() must run before any
 * click or geometry check so the layout has sizes. The size-button test builds its own bare root,
 * since it needs no spotlight.
 */
#include "features/spotlight/card_spotlight.h"
#include "features/scale/fit_to_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "support/ui_screenshot.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A spotlight filling a themed page.
struct SpotlightPage {
    QWidget root;
    CardSpotlight* spotlight = new CardSpotlight(&root);
    FitToCard* body = new FitToCard;

    SpotlightPage() {
        BoardTheme::place(&root, BoardTheme{paletteOf(u"sky"_s), u"jua"_s, 1.0});
        spotlight->setTitle(u"알림장"_s);
        auto* text = new FitText;
        text->setText(u"오늘의 알림"_s);
        body->setContent(text);
        spotlight->setBody(body);
    }
    // Renders first, then stretches the spotlight over the whole root and flushes pending events,
    // so child geometry is settled before tests read rects or click.
    void show() {
        (void)test::renderWidget(root, {800, 500});
        spotlight->setGeometry(root.rect());
        QCoreApplication::processEvents();
    }
    [[nodiscard]] QAbstractButton* closeButton() const {
        return spotlight->findChild<QAbstractButton*>(u"card-spotlight-close"_s);
    }
};

} // namespace

class TestCardSpotlight : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // Each row runs the test once, with tap-to-close on and then off.
    void tapOnBodyClosesOnlyWhenAsked_data() {
        QTest::addColumn<bool>("tapToClose");
        QTest::newRow("meal spotlight") << true;
        QTest::newRow("notice spotlight") << false;
    }
    // A tap on the body counts as a close only when tap-to-close is set. The close button emits in
    // both cases, so the count after it is one more than after the body tap: 1 then 2 when on, 0
    // then 1 when off.
    void tapOnBodyClosesOnlyWhenAsked() {
        QFETCH(bool, tapToClose);
        SpotlightPage page;
        page.spotlight->setTapToClose(tapToClose);
        page.show();
        QSignalSpy closes(page.spotlight, &CardSpotlight::closeRequested);
        QTest::mouseClick(page.body, Qt::LeftButton, {}, page.body->rect().center());
        QCOMPARE(closes.size(), tapToClose ? 1 : 0);

        QTest::mouseClick(page.closeButton(), Qt::LeftButton);
        QCOMPARE(closes.size(), tapToClose ? 2 : 1);
    }

    // The over-long title must give up width so that the close button and the extra action keep
    // their size hints. The action ends at least 12 px left of the close button, which ends at
    // least 24 px inside the frame's right edge.
    void longTitleShrinksBeforeTheButtons() {
        SpotlightPage page;
        page.spotlight->setTitle(u"아주 긴 제목이 들어가서 머리줄을 넘치는 경우에도 닫기 단추는 보여야 합니다"_s);
        auto* action = new SpotlightButton(u"크게"_s);
        action->setObjectName(u"spotlight-bigger"_s);
        page.spotlight->setActions({action});
        page.show();
        auto* frame = page.spotlight->findChild<QWidget*>(u"card-spotlight-frame"_s);
        const QRect close = page.closeButton()->geometry();
        QCOMPARE(close.size(), page.closeButton()->sizeHint());
        QVERIFY(close.right() <= frame->width() - 24);
        QCOMPARE(action->size(), action->sizeHint());
        QVERIFY(action->geometry().right() + 12 <= close.left());
        auto* title = page.spotlight->findChild<BoardLabel*>(u"card-spotlight-title"_s);
        QVERIFY(title->width() < title->sizeHint().width());
    }

    // A zero in smaller or bigger means that click must emit nothing because its button is
    // disabled. The last row shows steps of 5 from the set size without snapping: 23 gives 18 and
    // 28.
    void sizeButtons_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("minusEnabled");
        QTest::addColumn<bool>("plusEnabled");
        QTest::addColumn<int>("smaller");
        QTest::addColumn<int>("bigger");
        QTest::newRow("smallest") << 20 << false << true << 0 << 25;
        QTest::newRow("largest") << 90 << true << false << 85 << 0;
        QTest::newRow("off the steps") << 23 << true << true << 18 << 28;
    }
    void sizeButtons() {
        QFETCH(int, size);
        QFETCH(bool, minusEnabled);
        QFETCH(bool, plusEnabled);
        QFETCH(int, smaller);
        QFETCH(int, bigger);
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* buttons = new CardSizeButtons(&root);
        // The size is set before rendering, so the label text and enabled states tested below come
        // from setSize alone.
        buttons->setSize(size);
        (void)test::renderWidget(root, {200, 60});
        QSignalSpy changes(buttons, &CardSizeButtons::changed);
        auto* minus = buttons->findChild<QAbstractButton*>(u"card-size-minus"_s);
        auto* plus = buttons->findChild<QAbstractButton*>(u"card-size-plus"_s);
        QCOMPARE(buttons->findChild<BoardLabel*>(u"card-size-value"_s)->text(), QString::number(size) + u"px"_s);
        QCOMPARE(minus->isEnabled(), minusEnabled);
        QCOMPARE(plus->isEnabled(), plusEnabled);
        // Both clicks are checked against the size given to setSize. For "largest", minus emits 85
        // and plus emits nothing, so a click only emits a value and does not move the buttons to
        // it.
        QTest::mouseClick(minus, Qt::LeftButton);
        QTest::mouseClick(plus, Qt::LeftButton);
        QList<int> expected;
        // Drops the zero placeholders, so expected holds only the values an enabled button should
        // emit, in click order.
        for (const int next : {smaller, bigger}) {
            if (next != 0) {
                expected << next;
            }
        }
        QList<int> got;
        for (const auto& args : std::as_const(changes)) {
            got << args.at(0).toInt();
        }
        QCOMPARE(got, expected);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestCardSpotlight)
#include "tst_card_spotlight.moc"
