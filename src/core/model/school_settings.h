#pragma once

#include "core/model/json.h"
#include "core/model/music_cue.h"
#include "core/model/ordered_map.h"

#include <QList>
#include <QString>
#include <optional>

// The small records of the configuration: the chosen school, subject sites, the board's look,
// sounds, automatic focus, start-up, favourites and saved QR codes.

namespace veltro {

// The school whose data the board fetches. An empty schoolCode means no school is chosen.
struct SchoolRef {
    QString officeCode{}; // education office code of the NEIS service
    QString officeName{};
    QString schoolCode{};
    QString schoolName{};
    QString kind{}; // school kind as the NEIS service names it
    QString address{};

    static SchoolRef fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const SchoolRef&, const SchoolRef&) = default;
};

// A web site linked to a subject; read and written back unchanged.
struct SubjectSite {
    QString publisher = QStringLiteral("custom");
    QString url{};

    static SubjectSite fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const SubjectSite&, const SubjectSite&) = default;
};

struct AppearanceConfigPatch;

struct AppearanceConfig {
    QString palette = QStringLiteral("cream");
    bool randomPalette = false;
    QString character = QStringLiteral("dog"); // "custom" shows customImage
    QString characterName{};
    double fontScale = 1.0;
    QString font = QStringLiteral("jua");
    std::optional<QString> customImage{}; // data URL of the custom character's picture

    static AppearanceConfig fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] AppearanceConfig copyWith(const AppearanceConfigPatch& patch) const;
    friend bool operator==(const AppearanceConfig&, const AppearanceConfig&) = default;
};

struct AppearanceConfigPatch {
    std::optional<QString> palette{};
    std::optional<QString> character{};
    std::optional<QString> characterName{};
    std::optional<double> fontScale{};
    std::optional<QString> font{};
    std::optional<QString> customImage{};
    bool clearCustomImage = false;
};

struct SoundConfigPatch;

// Chimes, spoken announcements and music.
struct SoundConfig {
    static constexpr qint64 kMinWarnSec = 10;
    static constexpr qint64 kMaxWarnSec = 30;

    bool enabled = false;
    double volume = 0.6;
    bool chimeOnPeriodStart = true;
    bool chimeOnBreakStart = true;
    bool chimeOnLunch = true;
    bool speak = false;
    qint64 speakRate = -2;
    qint64 speakPitch = -2;
    std::optional<qint64> quietUntil{};          // silent until then, milliseconds since the epoch
    OrderedMap<QString, QString> customChimes{}; // chime kind name ("klass", "breakTime", "lunch", "timer") to file
    std::optional<QString> warnFile{};           // music played as the warning before class
    bool warnOn = false;
    qint64 warnSec = 20; // within kMinWarnSec..kMaxWarnSec when read
    QList<MusicCue> musicCues{};

    static SoundConfig fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] SoundConfig copyWith(const SoundConfigPatch& patch) const;
    friend bool operator==(const SoundConfig&, const SoundConfig&) = default;
};

struct SoundConfigPatch {
    std::optional<bool> enabled{};
    std::optional<double> volume{};
    std::optional<bool> chimeOnPeriodStart{};
    std::optional<bool> chimeOnBreakStart{};
    std::optional<bool> chimeOnLunch{};
    std::optional<bool> speak{};
    std::optional<qint64> speakRate{};
    std::optional<qint64> speakPitch{};
    std::optional<qint64> quietUntil{};
    std::optional<OrderedMap<QString, QString>> customChimes{};
    std::optional<QString> warnFile{};
    std::optional<bool> warnOn{};
    std::optional<qint64> warnSec{};
    std::optional<QList<MusicCue>> musicCues{};
    bool clearQuiet = false;
    bool clearWarnFile = false;
};

struct AutoFocusConfigPatch;

// When the board opens the focus screen or the bell screens by itself.
struct AutoFocusConfig {
    bool enabled = true;
    qint64 afterMin = 10; // minutes untouched; the board clamps it when it uses it
    bool atBells = true;

    static AutoFocusConfig fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] AutoFocusConfig copyWith(const AutoFocusConfigPatch& patch) const;
    friend bool operator==(const AutoFocusConfig&, const AutoFocusConfig&) = default;
};

struct AutoFocusConfigPatch {
    std::optional<bool> atBells{};
};

struct StartupConfigPatch;

struct StartupConfig {
    std::optional<QString> displayId{}; // as the display enumerator names it; never blank
    bool autoStart = false;             // start with Windows

    static StartupConfig fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] StartupConfig copyWith(const StartupConfigPatch& patch) const;
    friend bool operator==(const StartupConfig&, const StartupConfig&) = default;
};

struct StartupConfigPatch {
    std::optional<QString> displayId{};
    std::optional<bool> autoStart{};
    bool clearDisplay = false;
};

// An entry of the favourites bar. An empty name means the name comes from the path.
struct Favorite {
    QString id{};
    QString path{}; // a file, a folder or a web address
    QString name{};

    static Favorite fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const Favorite&, const Favorite&) = default;
};

struct QrLinkPatch;

// A text that was shown as a QR code.
struct QrLink {
    QString id{};
    QString content{};
    QString title{};
    bool starred = false;
    qint64 usedAt = 0; // last shown, milliseconds since the epoch

    static QrLink fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QrLink copyWith(const QrLinkPatch& patch) const;
    friend bool operator==(const QrLink&, const QrLink&) = default;
};

struct QrLinkPatch {
    std::optional<QString> title{};
    std::optional<bool> starred{};
    std::optional<qint64> usedAt{};
};

} // namespace veltro
