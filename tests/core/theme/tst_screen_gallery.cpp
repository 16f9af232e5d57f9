// Renders the shared screen frames in two palettes and two scales into build/screenshots, so a person can
// look at them after a change of the theme.
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/spotlight/card_spotlight.h"
#include "features/scale/fit_to_card.h"
#include "features/tools/side_drawer.h"
#include "features/tools/tool_shell.h"
#include "support/ui_screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Three lines joined by newlines, shared by the board and spotlight pages so the same fitted text
// shows in both.
const QString notice =
    u"내일은 현장체험학습 날입니다.\n도시락과 물병을 꼭 챙겨 오세요.\n8시 40분까지 운동장에 모여요."_s;

// A black filled circle on a transparent 36-pixel square gives a pill an icon without loading an
// image file.
QIcon starIcon() {
    QPixmap pixmap(36, 36);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(4, 4, 28, 28));
    return QIcon(pixmap);
}

// The text goes into a FitText, and the FitToCard holds it as content, ready to be placed in
// whichever card receives the FitToCard.
FitToCard* fittedNotice(const QString& text) {
    auto* fit = new FitToCard;
    auto* content = new FitText;
    content->setText(text);
    fit->setContent(content);
    return fit;
}

// Two board cards on the page background: a fitted notice and a titled card with standard controls.
QWidget* boardPage() {
    // Filling its background lets the palette's page colour show behind the cards in the
    // screenshot.
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(16);
    // The notice card fills grid column 0 and the form card column 1, side by side.
    auto* noticeCard = new BoardCard;
    noticeCard->setContent(fittedNotice(notice));
    grid->addWidget(noticeCard, 0, 0);

    auto* formCard = new BoardCard;
    formCard->setPadding(QMargins(24, 24, 24, 24));
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new BoardLabel(u"오늘의 숙제 — 제목이 길면 줄임표로 끝나요"_s, 28);
    auto* hint =
        new BoardLabel(u"학생 이름을 눌러 확인 표시를 하세요. 두 줄까지 보이고 그보다 길면 줄임표가 붙습니다."_s, 16);
    hint->setTone(BoardLabel::Tone::mutedInk);
    // The hint stops at two lines, so its long sentence shows the cut-off.
    hint->setMaxLines(2);
    auto* field = new QLineEdit(u"수학 익힘책 42쪽"_s);
    auto* combo = new QComboBox;
    combo->addItems({u"매일"_s, u"매주"_s});
    auto* check = new QCheckBox(u"쿠폰 주기"_s);
    check->setChecked(true);
    auto* button = new QPushButton(u"저장"_s);
    column->addWidget(title);
    column->addWidget(hint);
    column->addWidget(field);
    column->addWidget(combo);
    column->addWidget(check);
    column->addWidget(button);
    // The stretch pushes the controls to the top of the card, so the card does not spread them
    // out.
    column->addStretch();
    formCard->setContent(form);
    grid->addWidget(formCard, 0, 1);
    return page;
}

// One selected chip, a size control set to 45, a copy button and a muted footer frame the same
// fitted notice as the board page.
QWidget* spotlightPage() {
    auto* spotlight = new CardSpotlight;
    spotlight->setTitle(u"알림장"_s);
    auto* chip = new ToolPill(u"중요"_s);
    chip->setSelected(true);
    spotlight->setChips({chip});
    auto* sizes = new CardSizeButtons;
    sizes->setSize(45);
    spotlight->setActions({sizes, new SpotlightButton(u"복사"_s)});
    spotlight->setBody(fittedNotice(notice));
    auto* footer = new BoardLabel(u"3월 14일 금요일"_s, 18);
    footer->setTone(BoardLabel::Tone::mutedInk);
    spotlight->setFooter(footer);
    spotlight->setBorderWidth(3);
    return spotlight;
}

// Five action pills show each state once: plain, selected, selected with its own colour and icon,
// disabled while selected, and disabled.
QWidget* toolPage() {
    auto* shell = new ToolShell(u"자리 바꾸기"_s);
    shell->setSubtitle(
        u"짝을 정하고 자리를 섞어요. 지난번 짝과는 다시 앉지 않도록 기록을 살펴봅니다. 세 번째 줄부터는 잘려서 보이지 않아야 합니다. 세 번째 줄부터는 잘려서 보이지 않아야 합니다."_s);
    shell->setClosable(true);
    auto* plain = new ToolPill(u"섞기"_s);
    auto* selected = new ToolPill(u"짝 고정"_s);
    selected->setSelected(true);
    auto* coupon = new ToolPill(u"쿠폰 주기"_s);
    coupon->setIcon(starIcon());
    // The leading 0xFF makes the green fully opaque.
    coupon->setColor(QColor::fromRgba(0xFF3B9E5B));
    coupon->setSelected(true);
    auto* lockedSelected = new ToolPill(u"잠김"_s);
    lockedSelected->setSelected(true);
    lockedSelected->setEnabled(false);
    auto* locked = new ToolPill(u"되돌리기"_s);
    locked->setEnabled(false);
    shell->setActions({plain, selected, coupon, lockedSelected, locked});
    // The tool's body is a whole board page, so the shell is shown around real cards.
    shell->setBody(boardPage());
    return shell;
}

// Returns the board, not the drawer; the drawer is made with the board as its parent, which is why
// render() can find it again with findChild.
QWidget* drawerPage() {
    auto* board = boardPage();
    auto* drawer = new SideDrawer(u"homework-drawer"_s, board);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    auto* header = new SideDrawerHeader(u"숙제 확인 — 3월 14일 금요일 수학 익힘책"_s);
    header->setLeading(new ToolPill(u"◀"_s));
    column->addWidget(header);
    column->addWidget(new QLineEdit(u"검색"_s));
    column->addStretch();
    drawer->setContent(content);
    return board;
}

} // namespace

class TestScreenGallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void render_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<qreal>("scale");
        // 4 screens × 2 palettes × 2 scales make 16 rows.
        for (const QString& screen : {u"board"_s, u"spotlight"_s, u"tool"_s, u"drawer"_s}) {
            for (const QString& palette : {u"cream"_s, u"grape"_s}) {
                for (const qreal scale : {1.0, 1.4}) {
                    // Row names read like "tool-grape-1.4".
                    QTest::addRow("%s-%s-%.1f", qPrintable(screen), qPrintable(palette), scale)
                        << screen << palette << scale;
                }
            }
        }
    }
    void render() {
        QFETCH(QString, screen);
        QFETCH(QString, palette);
        QFETCH(qreal, scale);
        // Any screen other than board, spotlight or tool falls through to drawerPage. The
        // unique_ptr deletes the page and its children at the end of each row.
        std::unique_ptr<QWidget> widget(screen == u"board"       ? boardPage()
                                        : screen == u"spotlight" ? spotlightPage()
                                        : screen == u"tool"      ? toolPage()
                                                                 : drawerPage());
        // The theme is placed after the tree is built, so every widget in it is under the row's
        // palette and scale.
        BoardTheme::place(widget.get(), BoardTheme{paletteOf(palette), u"jua"_s, scale});
        // The board page alone is shot at 1000×520; the framed screens use 1280×720.
        const QSize size = screen == u"board" ? QSize(1000, 520) : QSize(1280, 720);
        // Only the drawer page renders once before the screenshot and waits up to 2000 ms for the
        // slide to reach 1.0. This way the saved image shows the drawer fully open rather than
        // partway through its slide.
        if (auto* drawer = widget->findChild<SideDrawer*>()) {
            (void)test::renderWidget(*widget, size);
            QVERIFY(QTest::qWaitFor([drawer] { return drawer->slide() == 1.0; }, 2000));
        }
        // Names like "gallery-drawer-cream-1.0" keep each row's file apart.
        const QString name = u"gallery-%1-%2-%3"_s.arg(screen, palette, QString::number(scale, 'f', 1));
        const QString path = test::saveScreenshot(*widget, size, name);
        // An empty path means the image was not saved; the name goes into the failure message.
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        // Loading the file back checks that it holds a readable image.
        QVERIFY(!QImage(path).isNull());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestScreenGallery)
#include "tst_screen_gallery.moc"
