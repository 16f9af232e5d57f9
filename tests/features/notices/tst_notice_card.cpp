/*
 * Checks NoticeCard: where a tap on the title, edit button, body or invitation, and margin is
 * routed for blank and written notices. It also checks that the card's FitToCard body searches a
 * font size between fitMin and fitMax for each new text, and falls back to scrolling at the least
 * size. CardPage puts one card filling a themed root and records which callback each tap reaches.
 * The pictures test saves screenshots for several palettes, scales and texts.
 */
#include "features/notices/notice_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/common/notice_markdown.h"
#include "features/scale/fit_to_card.h"
#include "support/ui_screenshot.h"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Mixes headings, check boxes, bullets, numbered items in two styles, bold, strikeout, a rule and
// inline code, so fitting and drawing meet many line kinds.
const QString longNotice =
    u"# 내일 준비물\n- [x] 실내화 가져오기\n- [ ] 색연필과 스케치북\n- 줄넘기 (체육 시간)\n\n"
    "1. 아침 8시 40분까지 교실에 들어오기\n2. 우유 당번은 **3모둠**\n3) 도서관 책 반납: ~~목요일~~ 수요일\n\n"
    "---\n학부모님께: 현장체험학습 동의서를 `금요일`까지 보내 주세요.\n감사합니다."_s;

// A themed page holding one card that fills it, recording which callback a tap reached.
struct CardPage {
    QWidget root;
    QStringList calls;
    NoticeCard* card;

    explicit CardPage(const QString& text, const QString& palette = u"cream"_s, qreal scale = 1.0) {
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, scale});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        // The first callback is the edit path, the second the open-to-read path.
        card = new NoticeCard({[this] { calls << u"edit"_s; }, [this] { calls << u"open"_s; }});
        layout->addWidget(card);
        card->setInputs({text});
    }
    QString tapOn(const QString& key) {
        // Cleared first so the returned string holds only this tap's calls.
        calls.clear();
        auto* target = key.isEmpty() ? static_cast<QWidget*>(card) : card->findChild<QWidget*>(key);
        // With no key, the tap lands 6 pixels inside the card's bottom-right corner, in the margin
        // outside any child.
        const QPoint at = key.isEmpty() ? QPoint(card->width() - 6, card->height() - 6) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        return calls.join(u',');
    }
};

} // namespace

class TestNoticeCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The title always edits; the body and the margin read a written notice and edit a blank one.
    void taps_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        // Empty text, whitespace, a lone list marker and a lone check box all count as blank. A
        // rule alone counts as content.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blank lines") << u"\n   \n"_s << true;
        QTest::newRow("lone list marker") << u"- "_s << true;
        QTest::newRow("lone check box") << u"- [ ] "_s << true;
        QTest::newRow("rule is content") << u"---"_s << false;
        QTest::newRow("written") << u"내일은 체육복"_s << false;
    }
    void taps() {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        CardPage page(text);
        (void)test::renderWidget(page.root, QSize(600, 400));
        QCOMPARE(page.card->isBlank(), blank);
        // The invitation is shown exactly when the card is blank.
        QCOMPARE(page.card->findChild<QWidget*>(u"notice-card-invitation"_s)->isVisible(), blank);
        const QString read = blank ? u"edit"_s : u"open"_s;
        QCOMPARE(page.tapOn(u"notice-card-title"_s), u"edit"_s);
        QCOMPARE(page.tapOn(u"notice-card-edit"_s), u"edit"_s);
        // A blank card has no body to read, so the invitation stands in for it.
        QCOMPARE(page.tapOn(blank ? u"notice-card-invitation"_s : u"notice-card-body"_s), read);
        QCOMPARE(page.tapOn(QString()), read);
    }

    // The card fits the notice itself between 20 and 90; a new text searches again.
    void fitsItsOwnSize() {
        CardPage page(u"숙제 없음"_s);
        (void)test::renderWidget(page.root, QSize(900, 600));
        auto* fit = page.card->findChild<FitToCard*>(u"notice-card-body"_s);
        // After one render, the fitting search for the short text has already finished.
        QVERIFY(fit->isSettled());
        QCOMPARE(fit->fontSize(), NoticeCard::fitMax);

        // Four copies of the long notice cannot fit even at the least size. The size can change
        // after this call, so QTRY polls for it.
        page.card->setInputs({longNotice.repeated(4)});
        QTRY_COMPARE(fit->fontSize(), NoticeCard::fitMin);
        // At its least size the rest is reached by scrolling, not cut off out of sight.
        QTRY_VERIFY(fit->verticalScrollBar()->isVisible());
        // A positive range shows the hidden part can really be scrolled to.
        QVERIFY(fit->verticalScrollBar()->maximum() > 0);
        page.card->setInputs({u"체육"_s});
        // A short text sends the search back up to the largest size.
        QTRY_COMPARE(fit->fontSize(), NoticeCard::fitMax);
    }

    void pictures() {
        struct Shot {
            QString name;
            QString text;
            QString palette;
            QSize size;
            qreal scale;
        };
        // The cocoa shots use a 0.6 scale on a smaller card to show the dark palette at a reduced
        // size.
        const QList<Shot> shots = {
            {u"notice_card_long_cream"_s, longNotice, u"cream"_s, QSize(700, 520), 1.0},
            {u"notice_card_long_dark"_s, longNotice, u"cocoa"_s, QSize(380, 300), 0.6},
            {u"notice_card_empty_cream"_s, QString(), u"cream"_s, QSize(700, 520), 1.0},
            {u"notice_card_empty_dark"_s, QString(), u"cocoa"_s, QSize(380, 300), 0.6},
            {u"notice_card_short_dark"_s, u"오늘은 **체육** 있는 날!"_s, u"cocoa"_s, QSize(700, 300), 1.0},
        };
        for (const Shot& shot : shots) {
            CardPage page(shot.text, shot.palette, shot.scale);
            QVERIFY(!test::saveScreenshot(page.root, shot.size, shot.name).isEmpty());
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestNoticeCard)
#include "tst_notice_card.moc"
