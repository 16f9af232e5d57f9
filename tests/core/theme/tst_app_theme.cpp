/*
 * Tests the theme layer, starting with palette and font lookup and their fallbacks and the
 * built-in fonts registered from resources. BoardTheme is placed on a root widget and scaled by
 * factors on inner hosts, and every widget below reads the combined theme. The tests also cover
 * the change event sent only when the look really changes. Finally they check how palette, font
 * and scale reach standard Qt controls in rendered images.
 */
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "support/ui_screenshot.h"

#include <QPainterPath>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QResource>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Counts the theme changes it is told about.
class ThemeProbe final : public QWidget {
public:
    using QWidget::QWidget;
    // Number of boardThemeChangeEvent events received.
    int changes = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == boardThemeChangeEvent()) {
            ++changes;
        }
        // Passes every event on, so normal widget handling still runs.
        return QWidget::event(e);
    }
};

BoardTheme themeWith(const QString& paletteId, const QString& font, qreal scale) {
    return BoardTheme::fromAppearance(paletteId, font, scale);
}

} // namespace

class TestAppTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The built-in fonts must be registered before any lookup or rendering below.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void paletteLookup_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        // Empty, differently cased or unknown ids all fall back to cream, so lookup is
        // case-sensitive.
        QTest::newRow("empty") << QString() << u"cream"_s;
        QTest::newRow("capitals are another id") << u"CREAM"_s << u"cream"_s;
        QTest::newRow("unknown") << u"midnight"_s << u"cream"_s;
        QTest::newRow("last") << u"fog"_s << u"fog"_s;
        QTest::newRow("middle") << u"grape"_s << u"grape"_s;
    }
    void paletteLookup() {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(paletteOf(id).id, expected);
    }

    void builtInPalettes() {
        // Fourteen built-in palettes with fog last, and every one has a white surface.
        QCOMPARE(palettes().size(), 14);
        QCOMPARE(palettes().at(13).id, u"fog"_s);
        QCOMPARE(palettes().at(13).label, u"안개"_s);
        QCOMPARE(paletteOf(u"fog"_s).accent, QColor::fromRgba(0xFF7C8A99));
        for (const Palette& p : palettes()) {
            QCOMPARE(p.surface, QColor(Qt::white));
        }
    }

    void fontLookup_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expectedId");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("family"); // empty: the platform font
        // A bare "pc:" names no installed font, so it falls back to jua like an unknown id.
        QTest::newRow("prefix alone") << u"pc:"_s << u"jua"_s << u"주아"_s << u"둥글둥글 귀여운 글씨"_s << u"Jua"_s;
        // An installed id keeps the name after the prefix as both label and family.
        QTest::newRow("installed") << u"pc:맑은 고딕"_s << u"pc:맑은 고딕"_s << u"맑은 고딕"_s << u"이 컴퓨터의 글꼴"_s
                                   << u"맑은 고딕"_s;
        QTest::newRow("unknown") << u"comic"_s << u"jua"_s << u"주아"_s << u"둥글둥글 귀여운 글씨"_s << u"Jua"_s;
        QTest::newRow("gaegu") << u"gaegu"_s << u"gaegu"_s << u"개구"_s << u"손으로 쓴 듯한 글씨"_s << u"Gaegu"_s;
        // The system choice has no family, which means the platform's general font, and
        // fontFamilyOf is empty for it.
        QTest::newRow("system") << u"system"_s << u"system"_s << u"기본"_s << u"또렷한 고딕"_s << QString();
    }
    void fontLookup() {
        QFETCH(QString, id);
        QFETCH(QString, expectedId);
        QFETCH(QString, label);
        QFETCH(QString, description);
        QFETCH(QString, family);
        const FontChoice choice = fontChoiceOf(id);
        QCOMPARE(choice.id, expectedId);
        QCOMPARE(choice.label, label);
        QCOMPARE(choice.description, description);
        QCOMPARE(choice.family.value_or(QString()), family);
        QCOMPARE(fontFamilyOf(id).has_value(), !family.isEmpty());
    }

    void installedIds() {
        // "pc:" alone still counts as an installed id, though fontChoiceOf falls back for it.
        QVERIFY(isInstalledFontId(u"pc:"_s));
        QVERIFY(!isInstalledFontId(u"jua"_s));
        QCOMPARE(installedFontId(u"Batang"_s), u"pc:Batang"_s);
    }

    void builtInFontsAreKnownToTheTextEngine() {
        const QStringList families = QFontDatabase::families();
        QVERIFY(families.contains(u"Jua"_s));
        QVERIFY(families.contains(u"Gaegu"_s));
        // QFontInfo reports the family actually matched, not the one requested.
        QCOMPARE(QFontInfo(boardFont(u"jua"_s, 20)).family(), u"Jua"_s);
        QCOMPARE(QFontInfo(boardFont(u"system"_s, 20)).family(),
                 QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
    }

    // The built-in fonts are read straight out of the executable, which only works while the build
    // stores them uncompressed; the faces must still give real Hangul glyphs.
    void builtInFontsAreUsedInPlace() {
        for (const QString& file :
             {u":/fonts/Jua-Regular.ttf"_s, u":/fonts/Gaegu-Regular.ttf"_s, u":/fonts/Gaegu-Bold.ttf"_s})
            QCOMPARE(QResource(file).compressionAlgorithm(), QResource::NoCompression);
        for (const QString& id : {u"jua"_s, u"gaegu"_s}) {
            const QRawFont raw = QRawFont::fromFont(boardFont(id, 24));
            QVERIFY(raw.isValid());
            QVERIFY(raw.supportsCharacter(u'가'));
            // A glyph with a non-empty outline shows that real Hangul shapes come out of the face.
            QVERIFY(!raw.pathForGlyph(raw.glyphIndexesForString(u"가"_s).value(0)).isEmpty());
        }
    }

    void sizeInEm() {
        const BoardTheme theme = themeWith(u"cream"_s, u"jua"_s, 1.2);
        // em is 16 × 1.2 = 19.2 px, so size(1.5) gives 1.5 × 19.2 = 28.8.
        QCOMPARE(theme.size(1.5), 28.8);
        QCOMPARE(theme.em(), 19.2);
    }

    void scaleReachesNestedWidget() {
        QWidget root;
        // Root scale 1.5, with the card's factor 0.5 set below.
        BoardTheme::place(&root, themeWith(u"mint"_s, u"gaegu"_s, 1.5));
        auto* card = new QWidget(&root);
        BoardTheme::placeScaled(card, 0.5);
        auto* inner = new QWidget(card);
        auto* deeper = new BoardLabel(u"안녕"_s, 20, new QWidget(inner));

        QCOMPARE(BoardTheme::of(&root).scale, 1.5);
        // Scales multiply down the tree, 1.5 × 0.5 = 0.75, even through widgets that set nothing.
        QCOMPARE(BoardTheme::of(deeper).scale, 0.75);
        QCOMPARE(BoardTheme::of(deeper).palette.id, u"mint"_s);
        QCOMPARE(BoardTheme::of(deeper).font, u"gaegu"_s);
        // A size of 20 at scale 0.75 gives a 15 px font, and the label's height follows its line
        // spacing.
        QCOMPARE(deeper->sizeHint().height(), QFontMetrics(boardFont(u"gaegu"_s, 15)).lineSpacing());
        // Standard controls in the card get the card's scaled 1 em font.
        auto* field = new QLineEdit(inner);
        root.ensurePolished(); // as before the first showing
        // One em at scale 0.75 is 16 × 0.75 = 12 px.
        QCOMPARE(field->font().pixelSize(), 12);

        // A new root scale reaches the card's scale through its factor.
        BoardTheme::place(&root, themeWith(u"mint"_s, u"gaegu"_s, 2.0));
        // The card keeps its factor 0.5, so a root scale of 2.0 gives 1.0 and a 16 px font,
        // without polishing again.
        QCOMPARE(BoardTheme::of(deeper).scale, 1.0);
        QCOMPARE(field->font().pixelSize(), 16);
        QCOMPARE(QFontInfo(field->font()).family(), u"Gaegu"_s);
    }

    // A label squeezed to its narrowest still shows the mark its cut line ends in, and asks for no more room:
    // the built-in fonts have no "…", so the cut ends in three full stops, not in another font's "…".
    void aLabelsNarrowestShowsItsCutMark_data() {
        QTest::addColumn<QString>("font");
        QTest::newRow("jua") << u"jua"_s;
        QTest::newRow("gaegu") << u"gaegu"_s;
        QTest::newRow("system") << u"system"_s;
    }
    void aLabelsNarrowestShowsItsCutMark() {
        QFETCH(QString, font);
        QWidget root;
        BoardTheme::place(&root, themeWith(u"cream"_s, font, 1.0));
        const QString text = u"가나다라마바사아자차카타파하"_s;
        auto* label = new BoardLabel(text, 20, &root);
        const QFontMetricsF metrics(boardFont(font, 20));
        const int narrowest = label->minimumSizeHint().width();
        // At the label's narrowest width its elided text still shows, and one pixel less leaves
        // nothing, so the hint equals the width of the cut mark.
        QVERIFY(!metrics.elidedText(text, Qt::ElideRight, narrowest).isEmpty());
        QVERIFY(metrics.elidedText(text, Qt::ElideRight, narrowest - 1).isEmpty());
    }

    void changeEventsOnlyForANewLook() {
        QWidget root;
        BoardTheme::place(&root, themeWith(u"cream"_s, u"jua"_s, 1.0));
        auto* probe = new ThemeProbe(new QWidget(&root));
        // The probe was added after the first placing, so it has seen no change yet.
        QCOMPARE(probe->changes, 0);

        BoardTheme::place(&root, themeWith(u"cream"_s, u"jua"_s, 1.1));
        QCOMPARE(probe->changes, 1);
        // Placing the same look again sends no event.
        BoardTheme::place(&root, themeWith(u"cream"_s, u"jua"_s, 1.1));
        QCOMPARE(probe->changes, 1);
        // Palettes with the same id count as the same look, whatever their colours.
        BoardTheme recoloured = themeWith(u"cream"_s, u"jua"_s, 1.1);
        recoloured.palette.accent = Qt::red;
        BoardTheme::place(&root, recoloured);
        // The palette is compared by id only, so recolouring the accent sends no event.
        QCOMPARE(probe->changes, 1);
        BoardTheme::place(&root, themeWith(u"cream"_s, u"gaegu"_s, 1.1));
        QCOMPARE(probe->changes, 2);
        BoardTheme::place(&root, themeWith(u"sky"_s, u"gaegu"_s, 1.1));
        QCOMPARE(probe->changes, 3);
    }

    void paletteReachesStandardControls_data() {
        QTest::addColumn<QString>("id");
        for (const Palette& p : palettes()) {
            // One row per built-in palette, named by its id.
            QTest::newRow(qPrintable(p.id)) << p.id;
        }
    }
    void paletteReachesStandardControls() {
        QFETCH(QString, id);
        const Palette& palette = paletteOf(id);
        QWidget root;
        root.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&root);
        auto* field = new QLineEdit(u"가나다"_s);
        auto* button = new QPushButton(u"확인"_s);
        auto* label = new QLabel(u"<b>학생</b>"_s);
        // Plain text, so the markup shows as is and cannot change the font checked below.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addStretch();
        BoardTheme::place(&root, themeWith(id, u"jua"_s, 1.0));

        const QImage image = test::renderWidget(root, {320, 200});
        // A point 8 px in from the field's right edge at mid-height, clear of its text and border.
        const QPoint fieldInside = field->geometry().topLeft() + QPoint(field->width() - 8, field->height() / 2);
        // Four pixels below the button's top, inside its fill.
        const QPoint buttonInside = button->geometry().topLeft() + QPoint(button->width() / 2, 4);
        QCOMPARE(image.pixelColor(fieldInside), palette.surface);
        QCOMPARE(image.pixelColor(buttonInside), palette.softAccent);
        // Near the bottom-left corner of the root, below the stretch and outside every control.
        QCOMPARE(image.pixelColor(2, root.height() - 2), palette.background);
        QCOMPARE(field->palette().color(QPalette::Text), palette.ink);
        QCOMPARE(field->palette().color(QPalette::Highlight), palette.accent);
        QCOMPARE(button->palette().color(QPalette::ButtonText), palette.ink);
        QCOMPARE(label->palette().color(QPalette::WindowText), palette.ink);
        QCOMPARE(QFontInfo(label->font()).family(), u"Jua"_s);
    }

    // A scaled host's controls take its sizes and keep every colour of the theme above, the focused field's
    // accent border included.
    void scaledControlsKeepTheThemesColours() {
        const Palette& palette = paletteOf(u"sky"_s);
        QWidget root;
        root.setAutoFillBackground(true);
        auto* rootLayout = new QVBoxLayout(&root);
        auto* card = new QWidget;
        rootLayout->addWidget(card);
        auto* layout = new QVBoxLayout(card);
        auto* field = new QLineEdit(u"가나다"_s);
        auto* other = new QLineEdit(u"라마바"_s);
        auto* button = new QPushButton(u"확인"_s);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addWidget(button);
        layout->addStretch();
        BoardTheme::place(&root, themeWith(u"sky"_s, u"jua"_s, 1.0));
        BoardTheme::placeScaled(card, 2.0);
        root.resize(360, 320);
        root.show();
        // Focus goes only to an active window, so the test waits for it before focusing the field.
        QVERIFY(QTest::qWaitForWindowActive(&root));
        field->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }));

        const QImage image = root.grab().toImage();
        // Each field's border is 4 px wide at twice the scale: its middle row, 2 px in from the left edge.
        const auto borderAt = [&](const QLineEdit* f) {
            // Control geometry is relative to the card, so the card's offset is added to reach
            // root coordinates in the grab.
            return image.pixelColor(f->geometry().topLeft() + card->geometry().topLeft() + QPoint(2, f->height() / 2));
        };
        // The focused field shows the accent border and the other field shows the soft accent.
        QCOMPARE(borderAt(field), palette.accent);
        QCOMPARE(borderAt(other), palette.softAccent);
        const QPoint buttonInside =
            button->geometry().topLeft() + card->geometry().topLeft() + QPoint(button->width() / 2, 6);
        QCOMPARE(image.pixelColor(buttonInside), palette.softAccent);
        // One em at scale 2.0 is 16 × 2 = 32 px.
        QCOMPARE(field->font().pixelSize(), 32);
        QCOMPARE(field->palette().color(QPalette::Text), palette.ink);
    }

    void cardFillsItsRoundedBoxWithSurface() {
        QWidget root;
        root.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* card = new BoardCard;
        auto* content = new QWidget;
        card->setContent(content);
        layout->addWidget(card);
        BoardTheme::place(&root, themeWith(u"lavender"_s, u"jua"_s, 1.0));
        const QImage image = test::renderWidget(root, {200, 120});
        // The centre shows the card's white surface, and the corner pixel shows the root
        // background.
        QCOMPARE(image.pixelColor(100, 60), QColor(Qt::white));
        QCOMPARE(image.pixelColor(1, 1), paletteOf(u"lavender"_s).background); // outside the rounded corner
        // The default padding is 20 on every side: 200 − 40 by 120 − 40.
        QCOMPARE(content->geometry(), QRect(20, 20, 160, 80));
        card->setPadding(QMargins(16, 10, 16, 10));
        card->layout()->activate();
        // New padding applies once the layout is activated: 200 − 32 wide and 120 − 20 high.
        QCOMPARE(content->geometry(), QRect(16, 10, 168, 100));
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestAppTheme)
#include "tst_app_theme.moc"
