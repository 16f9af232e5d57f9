#pragma once

#include "core/model/school_settings.h"
#include "core/system/installed_fonts.h"
#include "features/settings/settings_section.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>

class QLineEdit;
class QSlider;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class FontChip;
class FlowLayout;
class PaletteChip;

// "테마 설정": the board's colours, its font (a built-in one or one installed on this computer) and its
// text size. Each choice is stored at once and the whole board takes the new look.
class AppearanceSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearanceSection)

public:
    static constexpr int kScaleSteps = 10; // the slider counts tenths
    static constexpr qreal kLowestScale = 0.8;
    static constexpr qreal kHighestScale = 1.6;

    explicit AppearanceSection(QWidget* parent);

    // "120%" for a stored 1.2.
    [[nodiscard]] static QString percentOf(qreal fontScale);

private:
    void sync();
    void storeAppearance(const std::function<AppearanceConfig(const AppearanceConfig&)>& change);
    void pickFont();

    QHash<QString, PaletteChip*> m_palettes;
    QHash<QString, FontChip*> m_fonts;
    FontChip* m_installed;
    QSlider* m_scale;
    BoardLabel* m_percent;
    QList<UsableFont> m_usable;
    bool m_askedForFonts = false;
};

// The installed fonts that can show Korean, filtered by name as the teacher types; a tap on one
// chooses it.
class InstalledFontDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstalledFontDialog)

public:
    InstalledFontDialog(InstalledFontCatalog& catalog, std::optional<QString> currentFamily,
                        std::function<void(const UsableFont&)> onChosen, QWidget* parent);

    // The fonts whose display or family name holds the query, trimmed and in any case; all for none.
    [[nodiscard]] static QList<UsableFont> matching(const QList<UsableFont>& fonts, const QString& query);

private:
    void showList();

    std::optional<QList<UsableFont>> m_fonts;
    std::optional<QString> m_current;
    std::function<void(const UsableFont&)> m_onChosen;
    QLineEdit* m_search;
    BoardLabel* m_note;
    QWidget* m_rowsBox;
    QVBoxLayout* m_rows;
};

// Shows the installed-font dialog without blocking the board; `onChosen` runs only for a chosen font.
void pickInstalledFont(QWidget* parent, const std::optional<QString>& currentFamily,
                       std::function<void(const UsableFont&)> onChosen);

} // namespace veltro
