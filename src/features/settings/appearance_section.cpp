/*
 * The appearance settings offer palette chips, built-in font chips, a chip for an installed font
 * in use, a button that opens the installed-font dialog, and a text-scale slider. Every choice
 * goes through storeAppearance into the config store, and the widgets change only when sync reads
 * the stored appearance back on each config change. The list of installed fonts comes from a
 * future that is shared by the whole run; whenFontsAreKnown delivers it to the section's label and
 * to the dialog. The dialog filters that list by a search text, rebuilds its rows on each change,
 * and closes once a row is chosen.
 */
#include "features/settings/appearance_section.h"

#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/settings/settings_tile.h"

#include <QAbstractButton>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int kAppearanceGap = 8;
constexpr int kAppearanceBlockGap = 16;
// The dot diameter and the gap beside it are not scaled; the text size and padding go through
// scaledPx.
constexpr qreal kPaletteDot = 16;
constexpr qreal kChipTextPx = 16;
constexpr qreal kChipPadH = 14;
constexpr qreal kChipPadV = 8;
// The dialog content asks for 640 by 520 but always leaves 80 pixels of width and 200 of height
// free in the parent's window.
constexpr int kDialogWidth = 640;
constexpr int kDialogHeight = 520;
constexpr int kDialogRoomH = 80;
constexpr int kDialogRoomV = 200;
// The row's name column width; the sample starts 8 pixels past it.
constexpr int kNameColumn = 220;
constexpr qreal kRowNamePx = 16;
// The sample text is drawn 1.3 times the size of the row's name.
constexpr qreal kSampleScale = 1.3;
const QString kInstalledSuffix = u" · 이 컴퓨터의 글꼴"_s;

// The label of the installed font in use: its display name once the list is known, else its family.
QString installedLabel(const QString& family, const QList<UsableFont>& usable) {
    const auto found =
        std::find_if(usable.cbegin(), usable.cend(), [&](const UsableFont& font) { return font.family == family; });
    // A family missing from the list labels itself; for example family F gives "F" followed by the
    // suffix.
    return (found == usable.cend() ? family : found->font.displayName) + kInstalledSuffix;
}

// Runs `done` with the list once it is known, at once when it already is; never when the scan failed
// (the screens then keep saying they are looking). The list is shared by the whole run, so it is
// watched rather than continued: a future keeps only one continuation.
void whenFontsAreKnown(const QFuture<QList<UsableFont>>& fonts, QObject* context,
                       std::function<void(const QList<UsableFont>&)> done) {
    // done runs only for a future that finished without cancellation, and only if result() does
    // not throw; otherwise nothing is delivered.
    const auto deliver = [done](const QFuture<QList<UsableFont>>& finished) {
        try {
            if (!finished.isCanceled())
                done(finished.result());
        } catch (const std::exception&) {
        }
    };
    // When the list is already known, done runs synchronously, before this function returns.
    if (fonts.isFinished()) {
        deliver(fonts);
        return;
    }
    // The watcher is parented to the context, and the connection uses it too, so if the context is
    // destroyed first, done never runs.
    auto* watcher = new QFutureWatcher<QList<UsableFont>>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, deliver] {
        deliver(watcher->future());
        // Each watcher serves one delivery and then removes itself.
        watcher->deleteLater();
    });
    watcher->setFuture(fonts);
}

} // namespace

// A palette to choose, shown in its own colours.
class PaletteChip final : public QAbstractButton {
public:
    // The chip draws the palette's own colours rather than the current theme's; only its sizes
    // follow the theme.
    PaletteChip(const Palette& palette, QWidget* parent) : QAbstractButton(parent), m_palette(palette) {
        setObjectName(u"palette-"_s + palette.id);
        setText(palette.label);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }

    void setSelected(bool selected) {
        if (selected != m_selected) {
            m_selected = selected;
            update();
        }
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(theme.textFont(scaledPx(kChipTextPx, theme)));
        // Width is the two paddings, plus the dot, plus the gap, plus the label's advance; height
        // is the text height plus two vertical paddings.
        const qreal width = 2 * scaledPx(kChipPadH, theme) + kPaletteDot + kAppearanceGap + metrics.horizontalAdvance(text());
        return {qCeil(width), qCeil(metrics.height() + 2 * scaledPx(kChipPadV, theme))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The selected chip gets a 3 pixel accent border; the others get 1 pixel of soft accent.
        const qreal border = m_selected ? 3 : 1;
        painter.setPen(QPen(m_selected ? m_palette.accent : m_palette.softAccent, border));
        painter.setBrush(m_palette.background);
        // Insetting by half the pen width keeps the whole stroke inside the widget.
        const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        // A radius of half the height makes the ends fully round.
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const qreal x = scaledPx(kChipPadH, theme);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_palette.accent);
        painter.drawEllipse(QRectF(x, (height() - kPaletteDot) / 2, kPaletteDot, kPaletteDot));
        const QFont font = theme.textFont(scaledPx(kChipTextPx, theme));
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(m_palette.ink);
        // The text starts after the dot and gap; its baseline centres the line height in the chip.
        painter.drawText(QPointF(x + kPaletteDot + kAppearanceGap, (height() - metrics.height()) / 2 + metrics.ascent()),
                         text());
    }

private:
    Palette m_palette;
    bool m_selected = false;
};

// A font to choose, its label written in that font.
class FontChip final : public QAbstractButton {
public:
    // The key only names the object; the text and family come later through setLabel.
    FontChip(const QString& key, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(u"font-"_s + key);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }

    // No family: the platform's default one.
    void setLabel(const QString& label, const std::optional<QString>& family) {
        // Unchanged labels are skipped, since every change forces a new size and repaint.
        if (label == text() && family == m_family)
            return;
        setText(label);
        m_family = family;
        updateGeometry();
        update();
    }
    void setSelected(bool selected) {
        if (selected != m_selected) {
            m_selected = selected;
            update();
        }
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] std::optional<QString> family() const { return m_family; }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(currentFont());
        return {qCeil(metrics.horizontalAdvance(text()) + 2 * scaledPx(kChipPadH, theme)),
                qCeil(metrics.height() + 2 * scaledPx(kChipPadV, theme))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Palette& p = BoardTheme::of(this).palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_selected ? p.accent : p.softAccent);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setFont(currentFont());
        // Selected chips draw white text on the accent fill.
        painter.setPen(m_selected ? QColor(Qt::white) : p.ink);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    [[nodiscard]] QFont currentFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        // The font starts from the system board font at the scaled size, and only its families are
        // replaced when a family is set.
        QFont font = boardFont(u"system"_s, scaledPx(kChipTextPx, theme));
        if (m_family)
            font.setFamilies({*m_family});
        return font;
    }

    std::optional<QString> m_family;
    bool m_selected = false;
};

// One installed font: its name, then a sample drawn in it.
class FontRow final : public QAbstractButton {
public:
    FontRow(const UsableFont& font, bool current, QWidget* parent)
        : QAbstractButton(parent), m_font(font), m_current(current) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }

    [[nodiscard]] QSize sizeHint() const override {
        // Rows ask for the dialog width minus 40, and the sample font's height plus 16.
        return {kDialogWidth - 40, qCeil(QFontMetricsF(sampleFont()).height()) + 16};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The current font's row always has a soft accent background; other rows show it at half
        // opacity only while hovered or pressed.
        if (m_current || isDown() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_current ? theme.palette.softAccent : withOpacity(theme.palette.softAccent, 0.5));
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        const QFont name = theme.textFont(scaledPx(kRowNamePx, theme));
        painter.setFont(name);
        painter.setPen(theme.palette.ink);
        const QRect nameBox(12, 0, kNameColumn - 12, height());
        painter.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(name).elidedText(m_font.font.displayName, Qt::ElideRight, nameBox.width()));
        const QFont sample = sampleFont();
        painter.setFont(sample);
        // The sample box starts 8 pixels past the name column and ends 12 pixels before the right
        // edge.
        const QRect sampleBox(kNameColumn + 8, 0, width() - kNameColumn - 20, height());
        painter.drawText(sampleBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(sample).elidedText(kFontProbeKorean.toString(), Qt::ElideRight,
                                                          sampleBox.width()));
    }
    // Enter and leave repaint the row so the hover background follows the mouse.
    void enterEvent(QEnterEvent* event) override {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    [[nodiscard]] QFont sampleFont() const {
        const BoardTheme theme = BoardTheme::of(this);
        QFont font = boardFont(u"system"_s, scaledPx(kRowNamePx * kSampleScale, theme));
        font.setFamilies({m_font.family});
        return font;
    }

    UsableFont m_font;
    bool m_current;
};

// ---- the section

AppearanceSection::AppearanceSection(QWidget* parent)
    : SettingsSection(u"appearance"_s, u"테마 설정"_s, u"교실 TV 크기에 맞춰 색과 글씨를 고르세요."_s, parent) {
    auto* paletteBox = new QWidget(this);
    auto* paletteFlow = new FlowLayout(paletteBox, kAppearanceGap, kAppearanceGap);
    for (const Palette& palette : palettes()) {
        auto* chip = new PaletteChip(palette, paletteBox);
        paletteFlow->addWidget(chip);
        m_palettes.insert(palette.id, chip);
        // A click stores only the palette id; the chips' selection updates when sync sees the
        // change.
        connect(chip, &QAbstractButton::clicked, this, [this, id = palette.id] {
            storeAppearance([&id](const AppearanceConfig& a) { return a.copyWith({.palette = id}); });
        });
    }
    body()->addWidget(paletteBox);
    body()->addSpacing(kAppearanceBlockGap);

    auto* fontBox = new QWidget(this);
    auto* fontFlow = new FlowLayout(fontBox, kAppearanceGap, kAppearanceGap);
    fontFlow->addWidget(unitLabel(u"글꼴"_s, fontBox));
    for (const FontChoice& choice : fontChoices()) {
        auto* chip = new FontChip(choice.id, fontBox);
        chip->setLabel(choice.label + u" · "_s + choice.description, choice.family);
        fontFlow->addWidget(chip);
        m_fonts.insert(choice.id, chip);
        connect(chip, &QAbstractButton::clicked, this, [this, id = choice.id] {
            storeAppearance([&id](const AppearanceConfig& a) { return a.copyWith({.font = id}); });
        });
    }
    // This chip stands for an installed font in use. It is always drawn selected, and sync shows
    // it only when such a font is stored.
    m_installed = new FontChip(u"installed"_s, fontBox);
    m_installed->setSelected(true);
    fontFlow->addWidget(m_installed);
    auto* pick = new SettingsTile(u"font"_s, u"이 컴퓨터의 한글 글꼴에서 고르기…"_s, fontBox);
    pick->setObjectName(u"font-pick"_s);
    fontFlow->addWidget(pick);
    connect(pick, &QAbstractButton::clicked, this, &AppearanceSection::pickFont);
    body()->addWidget(fontBox);
    body()->addSpacing(kAppearanceBlockGap);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(12);
    sizeRow->addWidget(unitLabel(u"글씨 크기"_s, this));
    m_scale = new QSlider(Qt::Horizontal, this);
    m_scale->setObjectName(u"font-scale"_s);
    // The slider has whole-number positions, each equal to the scale times kScaleSteps, between
    // the lowest and highest scales.
    m_scale->setRange(qRound(kLowestScale * kScaleSteps), qRound(kHighestScale * kScaleSteps));
    m_scale->setSingleStep(1);
    // Keys and page clicks move one step at a time.
    m_scale->setPageStep(1);
    m_scale->setTickPosition(QSlider::TicksBelow);
    m_scale->setTickInterval(1);
    sizeRow->addWidget(m_scale, 1);
    m_percent = unitLabel(QString(), this);
    m_percent->setObjectName(u"font-scale-text"_s);
    m_percent->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sizeRow->addWidget(m_percent);
    body()->addLayout(sizeRow);
    // Every position change is stored at once, including each step of a drag.
    connect(m_scale, &QSlider::valueChanged, this, [this](int tenths) {
        const qreal scale = qreal(tenths) / kScaleSteps;
        storeAppearance([scale](const AppearanceConfig& a) { return a.copyWith({.fontScale = scale}); });
    });

    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &AppearanceSection::sync);
    sync();
}

QString AppearanceSection::percentOf(qreal fontScale) {
    // The scale is rounded to a whole percent; for example 1.25 gives "125%".
    return QString::number(qRound(fontScale * 100)) + u'%';
}

// change receives the current appearance and returns the new one, so fields it leaves alone are
// kept; without a store nothing is written.
void AppearanceSection::storeAppearance(const std::function<AppearanceConfig(const AppearanceConfig&)>& change) {
    if (ConfigStore* store = services().stores.config)
        store->update([&change](const AppConfig& c) { return c.copyWith({.appearance = change(c.appearance)}); });
}

void AppearanceSection::sync() {
    const ConfigStore* store = services().stores.config;
    if (!store)
        return;
    const AppearanceConfig& appearance = store->config().appearance;
    for (auto it = m_palettes.cbegin(); it != m_palettes.cend(); ++it)
        it.value()->setSelected(it.key() == appearance.palette);
    // An installed font id matches none of the built-in keys, so every built-in chip is unselected
    // then.
    for (auto it = m_fonts.cbegin(); it != m_fonts.cend(); ++it)
        it.value()->setSelected(it.key() == appearance.font);

    const bool installed = isInstalledFontId(appearance.font);
    m_installed->setVisible(installed);
    if (installed) {
        const QString family = fontFamilyOf(appearance.font).value_or(QString());
        // Before the list is known, the label shows the bare family; once the list arrives, sync
        // runs again and shows the display name.
        m_installed->setLabel(installedLabel(family, m_usable), family);
        // The list is asked for once per section, so repeated syncs do not add watchers.
        if (!m_askedForFonts) {
            m_askedForFonts = true;
            whenFontsAreKnown(services().fontCatalog().usableFonts(), this, [this](const QList<UsableFont>& usable) {
                m_usable = usable;
                sync();
            });
        }
    }

    // The slider shows what it can; both texts say what is stored. It is never moved under a finger.
    const QString percent = percentOf(appearance.fontScale);
    m_percent->setText(percent);
    m_scale->setToolTip(percent);
    // A slider held by the user is left alone so it does not jump while being dragged.
    if (!m_scale->isSliderDown()) {
        // Blocking signals keeps this setValue from storing the value again through valueChanged.
        const QSignalBlocker quiet(m_scale);
        // A stored scale outside the slider's range is clamped for display only; both texts still
        // show the stored percentage.
        m_scale->setValue(qRound(std::clamp(appearance.fontScale, kLowestScale, kHighestScale) * kScaleSteps));
    }
}

void AppearanceSection::pickFont() {
    const ConfigStore* store = services().stores.config;
    if (!store)
        return;
    const QString font = store->config().appearance.font;
    // The current family is passed only when an installed font is in use, so the dialog can mark
    // its row.
    const std::optional<QString> current = isInstalledFontId(font) ? fontFamilyOf(font) : std::nullopt;
    pickInstalledFont(this, current, [this](const UsableFont& chosen) {
        // The chosen font is stored as the installed-font id built from its family.
        const QString id = installedFontId(chosen.family);
        storeAppearance([&id](const AppearanceConfig& a) { return a.copyWith({.font = id}); });
    });
}

// ---- the dialog

InstalledFontDialog::InstalledFontDialog(InstalledFontCatalog& catalog, std::optional<QString> currentFamily,
                                         std::function<void(const UsableFont&)> onChosen, QWidget* parent)
    : QDialog(parent), m_current(std::move(currentFamily)), m_onChosen(std::move(onChosen)),
      m_search(new QLineEdit(this)), m_note(new BoardLabel(this)) {
    setObjectName(u"font-dialog"_s);
    setWindowTitle(u"이 컴퓨터의 한글 글꼴"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(new BoardLabel(u"이 컴퓨터의 한글 글꼴"_s, 24, this));
    auto* content = new QWidget(this);
    // As large as asked for, but never past a small window's edges (the title and button need room).
    QSize size(kDialogWidth, kDialogHeight);
    if (parent)
        size = size.boundedTo(parent->window()->size() - QSize(kDialogRoomH, kDialogRoomV));
    content->setFixedSize(size);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    m_search->setObjectName(u"font-search"_s);
    m_search->setPlaceholderText(u"글꼴 이름으로 찾기 (예: 나눔, 맑은)"_s);
    inner->addWidget(m_search);
    m_note->setObjectName(u"font-note"_s);
    m_note->setTone(BoardLabel::Tone::mutedInk);
    m_note->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_note, 1);
    m_rowsBox = new QWidget;
    m_rows = new QVBoxLayout(m_rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    // The trailing stretch keeps the rows at the top; showList inserts rows by index, ahead of it.
    m_rows->addStretch(1);
    inner->addWidget(plainScrollArea(m_rowsBox), 1);
    column->addWidget(content);
    auto* cancel = new SoftButton(u"그만두기"_s, this);
    cancel->setObjectName(u"font-dialog-cancel"_s);
    column->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, &InstalledFontDialog::showList);

    // The run's one list: a second opening shows it at once.
    whenFontsAreKnown(catalog.usableFonts(), this, [this](const QList<UsableFont>& usable) {
        m_fonts = usable;
        showList();
    });
    // If the list was already known, the callback has already shown it; otherwise the waiting note
    // is shown now.
    if (!m_fonts)
        showList();
    m_search->setFocus();
}

QList<UsableFont> InstalledFontDialog::matching(const QList<UsableFont>& fonts, const QString& query) {
    // Matching ignores surrounding spaces and case, and looks in both the display name and the
    // family; an empty query keeps every font.
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return fonts;
    QList<UsableFont> kept;
    for (const UsableFont& font : fonts) {
        if (font.font.displayName.toLower().contains(wanted) || font.family.toLower().contains(wanted))
            kept.append(font);
    }
    return kept;
}

void InstalledFontDialog::showList() {
    // The rows are rebuilt from scratch each time the search text or the list changes.
    discardItems(m_rows, 1);
    if (!m_fonts) {
        m_note->setText(u"깔린 글꼴을 찾는 중이에요…"_s);
        m_note->show();
        return;
    }
    const QList<UsableFont> shown = matching(*m_fonts, m_search->text());
    // The note is visible only when nothing matches; its text is set either way.
    m_note->setVisible(shown.isEmpty());
    m_note->setText(u"맞는 글꼴이 없어요"_s);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const UsableFont& font = shown.at(i);
        // A row counts as current when its family equals the family the dialog was opened with.
        auto* row = new FontRow(font, m_current == font.family, m_rowsBox);
        row->setObjectName(u"font-row-"_s + QString::number(i));
        // Choosing a row runs the callback with a copy of its font, then closes the dialog as
        // accepted.
        connect(row, &QAbstractButton::clicked, this, [this, font] {
            if (m_onChosen)
                m_onChosen(font);
            accept();
        });
        m_rows->insertWidget(int(i), row);
    }
}

void pickInstalledFont(QWidget* parent, const std::optional<QString>& currentFamily,
                       std::function<void(const UsableFont&)> onChosen) {
    auto* dialog =
        new InstalledFontDialog(ScreenServices::of(parent).fontCatalog(), currentFamily, std::move(onChosen), parent);
    // The dialog deletes itself once closed; open() does not block, so this function returns at
    // once.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace veltro
