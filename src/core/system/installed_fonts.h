#pragma once

#include <QFont>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

// Fonts installed on the computer that can show Korean, for the settings page's font choice. The
// font files are read on a worker thread; which names the text engine really draws is then measured
// on the UI thread. Both lists are made once per run.

namespace veltro {

// One installed font family, merged from all its faces.
struct InstalledFont {
    QString family{};      // the family name as first read
    QString displayName{}; // the Korean name when a face has one, else `family`
    bool hangul = false;   // a face declares Hangul support
    QStringList otherNames{};

    friend bool operator==(const InstalledFont&, const InstalledFont&) = default;
};

// An installed font and the one of its names that the text engine draws with.
struct UsableFont {
    InstalledFont font{};
    QString family{};

    friend bool operator==(const UsableFont&, const UsableFont&) = default;
};

inline constexpr qreal kFontProbeSize = 40;
inline constexpr QStringView kFontProbeKorean = u"우리 반 알림판 가나다 123";
inline constexpr QStringView kFontProbeLatin = u"Veltro AaBbWw 123";
inline constexpr QStringView kFontProbeMissingFamily = u"__veltro_no_such_font__";
inline constexpr qreal kFontProbeTolerance = 0.01;
// Measuring is done in batches of this many fonts, with the event loop running in between.
inline constexpr int kFontProbeBatch = 16;

// The font families of the font files directly in `folders` (missing folders skipped), Hangul ones
// first, each group by display name. Throws when an existing folder cannot be listed.
[[nodiscard]] QList<InstalledFont> scanFontFolders(const QStringList& folders);

// The laid-out width of a one-line text at the probe size in a family.
using TextWidth = std::function<qreal(const QString& family, const QString& text)>;
[[nodiscard]] qreal textWidthInFamily(const QString& family, const QString& text);
// The width of `text` laid out on one line, left to right, in `font`.
[[nodiscard]] qreal laidOutTextWidth(const QFont& font, const QString& text);

// Finds the installed fonts once and measures them once, for the whole run. Lives on the UI thread.
class InstalledFontCatalog final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstalledFontCatalog)
public:
    InstalledFontCatalog(std::function<QStringList()> folders, TextWidth width, QObject* parent = nullptr);

    // The one catalog of the run, over the system's font folders and the real text engine.
    static InstalledFontCatalog& instance();

    // The scan's result; the first call starts it on a worker thread.
    QFuture<QList<InstalledFont>> installedFonts();
    // The Hangul fonts the engine draws, in the order of installedFonts; the first call measures.
    QFuture<QList<UsableFont>> usableFonts();

private:
    void resolveFrom(std::shared_ptr<QPromise<QList<UsableFont>>> promise, QList<InstalledFont> fonts, qsizetype next,
                     qreal koreanReference, qreal latinReference, QList<UsableFont> usable);

    std::function<QStringList()> m_folders;
    TextWidth m_width;
    std::optional<QFuture<QList<InstalledFont>>> m_installed;
    std::optional<QFuture<QList<UsableFont>>> m_usable;
};

// The catalog's lists for the settings page.
[[nodiscard]] QFuture<QList<InstalledFont>> installedFonts();
[[nodiscard]] QFuture<QList<UsableFont>> usableFonts();

} // namespace veltro
