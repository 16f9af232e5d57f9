/*
 * Tests for ToolShell, the framed panel with a title, optional close button and action buttons
 * above a body, and for ToolPill, a colour-tinted toggle button. Each ToolShell test gives a root
 * widget a board theme, adds the shell through a zero-margin layout and renders the root at a
 * fixed size so the layout runs before geometry is checked. The tests cover hiding, relabelling
 * and clicking the close button, moving the action buttons under a long title on narrow widths,
 * and the embedded mode that drops background and margins. The pill test uses a data table of fill
 * and label colours for each mix of selected and enabled.
 */
#include "features/tools/tool_shell.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "core/theme/soft_button.h"
#include "support/ui_screenshot.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

class TestToolShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test measures layouts made of text, so the run stops here if the built-in fonts cannot
    // be registered.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void closeButtonFollowsTheCaller() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        // The shell is made without a parent; adding it to the layout reparents it to root, which
        // deletes it when the test returns.
        auto* shell = new ToolShell(u"모둠 만들기"_s);
        layout->addWidget(shell);
        // Closing is turned off before the first render, so the button is checked hidden after the
        // layout has run.
        shell->setClosable(false);
        (void)test::renderWidget(root, {800, 500});
        // This pointer is reused after the shell becomes closable again, so the shell must show
        // and relabel the same button rather than make a new one.
        auto* close = shell->findChild<QAbstractButton*>(u"tool-shell-close"_s);
        QVERIFY(!close->isVisible());

        shell->setClosable(true);
        shell->setCloseLabel(u"그만두기"_s);
        // Pending events are flushed, without another render, before the button is checked
        // visible.
        QCoreApplication::processEvents();
        QVERIFY(close->isVisible());
        QCOMPARE(close->text(), u"그만두기"_s);
        // The spy is attached before the click so exactly one closeRequested emission is counted.
        QSignalSpy closes(shell, &ToolShell::closeRequested);
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(closes.size(), 1);
    }

    // A long title keeps its width on a narrow board: the buttons move under it, and come back beside
    // it when there is room again.
    void buttonsWrapUnderALongTitle() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* shell = new ToolShell(u"주간 시간표와 수업 계획"_s);
        QList<QWidget*> buttons;
        for (const QString& label : {u"붙여넣기"_s, u"이번 주"_s, u"다음 주"_s, u"인쇄"_s})
            buttons << new SoftButton(label);
        shell->setActions(buttons);
        // An empty body gives the shell something below its header, as a real tool page has.
        shell->setBody(new QWidget);
        layout->addWidget(shell);
        auto* title = shell->findChild<BoardLabel*>(u"tool-shell-title"_s);
        // Gives the first button's top edge in shell coordinates; above the title's bottom means
        // the buttons sit beside the title, below it means they have wrapped under it.
        const auto buttonTop = [&] { return buttons.first()->mapTo(shell, QPoint()).y(); };

        (void)test::renderWidget(root, {1900, 600});
        // At 1900 pixels the title and the four buttons fit on one row.
        QVERIFY(buttonTop() < title->geometry().bottom());

        (void)test::renderWidget(root, {700, 600});
        // At 700 pixels the buttons wrap below the title.
        QVERIFY(buttonTop() > title->geometry().bottom());
        // The title is never squeezed narrower than its size hint to make room.
        QVERIFY(title->width() >= title->sizeHint().width());

        (void)test::renderWidget(root, {1900, 600});
        // Widening again brings the buttons back beside the title, so the wrap is not one-way.
        QVERIFY(buttonTop() < title->geometry().bottom());

        // A subtitle longer than its two lines beside the buttons moves them too; under the title they take
        // more lines rather than run past the page.
        shell->setSubtitle(QString(u"기록 12건 · 확정한 자리·모둠 3회 · 떨어뜨릴 친구 2쌍 "_s).repeated(3));
        (void)test::renderWidget(root, {1100, 600});
        QVERIFY(buttonTop() > title->geometry().bottom());
        (void)test::renderWidget(root, {380, 600});
        for (const QWidget* button : std::as_const(buttons))
            QVERIFY(button->mapTo(shell, QPoint(button->width(), 0)).x() <= shell->width());
        // The last button lies below the first, so the buttons take more than one line.
        QVERIFY(buttons.last()->y() > buttons.first()->y());
    }

    void embeddedPageHasNoBackgroundOrMargin() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* shell = new ToolShell(u"출석"_s);
        auto* body = new QWidget;
        shell->setBody(body);
        layout->addWidget(shell);
        (void)test::renderWidget(root, {600, 400});
        // The shell alone, without the window's own background behind it.
        const auto shellPixel = [shell] {
            // Rendering only the shell onto a transparent image leaves out the root's background,
            // so any colour comes from the shell itself.
            QImage image(shell->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            shell->render(&image, {}, {}, QWidget::DrawChildren);
            // The pixel near the top-left corner lies left of the body's 28-pixel inset.
            return image.pixelColor(2, 2);
        };
        // Not embedded, the shell paints the palette's background colour.
        QCOMPARE(shellPixel(), paletteOf(u"mint"_s).background);
        QCOMPARE(body->geometry().left(), 28);
        auto* title = shell->findChild<BoardLabel*>(u"tool-shell-title"_s);
        // The title height is kept to show that embedding makes it shorter.
        const int fullTitle = title->height();

        shell->setEmbedded(true);
        (void)test::renderWidget(root, {600, 400});
        // Embedded, nothing is painted, so the sampled pixel stays fully transparent.
        QCOMPARE(shellPixel(), QColor(Qt::transparent));
        QCOMPARE(body->geometry().left(), 0);
        QVERIFY(title->height() < fullTitle);
    }

    void pillColours_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("label");
        const Palette& p = paletteOf(u"cream"_s);
        // The same colour is given to the pill in pillColours; the selected rows expect it as the
        // fill.
        const QColor green = QColor::fromRgba(0xFF3B9E5B);
        QColor faintGreen = green;
        faintGreen.setAlphaF(0.3F);
        QColor faintWhite(Qt::white);
        faintWhite.setAlphaF(0.7F);
        QColor faintMuted = p.mutedInk;
        faintMuted.setAlphaF(0.5F);
        // Unselected pills keep the palette surface as fill whatever their colour; only the label
        // fades when disabled, to half the muted ink alpha.
        QTest::newRow("plain") << false << true << p.surface << p.ink;
        QTest::newRow("selected") << true << true << green << QColor(Qt::white);
        QTest::newRow("selected, no action") << true << false << faintGreen << faintWhite;
        QTest::newRow("no action") << false << false << p.surface << faintMuted;
    }
    void pillColours() {
        QFETCH(bool, selected);
        QFETCH(bool, enabled);
        QFETCH(QColor, fill);
        QFETCH(QColor, label);
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* pill = new ToolPill(u"쿠폰 주기"_s, &root);
        pill->setColor(QColor::fromRgba(0xFF3B9E5B));
        pill->setSelected(selected);
        pill->setEnabled(enabled);
        (void)test::renderWidget(root, {300, 100});
        QCOMPARE(pill->fillColor(), fill);
        QCOMPARE(pill->labelColor(), label);
        QSignalSpy taps(pill, &QAbstractButton::clicked);
        QTest::mouseClick(pill, Qt::LeftButton);
        // A disabled pill emits no clicked signal for the same tap.
        QCOMPARE(taps.size(), enabled ? 1 : 0);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestToolShell)
#include "tst_tool_shell.moc"
