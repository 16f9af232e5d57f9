/*
 * Reads, writes and patches the small configuration records as JSON objects. Several readers first
 * build a default-made record and pass its fields as fallbacks, so a missing key keeps the default
 * value given in the header. Writers put every plain field out and leave optional fields out when
 * they are absent; the sound config also leaves out an empty chime map and an empty cue list. Each
 * copyWith takes a field from its patch only where the patch sets it, and optional fields go
 * through patched, where a clear flag beats a given value.
 */
#include "core/model/school_settings.h"

#include "core/model/patch.h"

#include <algorithm>

namespace veltro {

SchoolRef SchoolRef::fromJson(const Json& object) {
    return SchoolRef{
        .officeCode = json::readText(object, "officeCode"),
        .officeName = json::readText(object, "officeName"),
        .schoolCode = json::readText(object, "schoolCode"),
        .schoolName = json::readText(object, "schoolName"),
        .kind = json::readText(object, "kind"),
        .address = json::readText(object, "address"),
    };
}

Json SchoolRef::toJson() const {
    Json j = Json::object();
    j["officeCode"] = json::text(officeCode);
    j["officeName"] = json::text(officeName);
    j["schoolCode"] = json::text(schoolCode);
    j["schoolName"] = json::text(schoolName);
    j["kind"] = json::text(kind);
    j["address"] = json::text(address);
    return j;
}

SubjectSite SubjectSite::fromJson(const Json& object) {
    // Only publisher has a default of its own ("custom"); url is read with no fallback argument.
    const SubjectSite defaults;
    return SubjectSite{
        .publisher = json::readText(object, "publisher", defaults.publisher),
        .url = json::readText(object, "url"),
    };
}

Json SubjectSite::toJson() const {
    Json j = Json::object();
    j["publisher"] = json::text(publisher);
    j["url"] = json::text(url);
    return j;
}

AppearanceConfig AppearanceConfig::fromJson(const Json& object) {
    // A document without "font" still reads as "jua", while the keys it does have are read as
    // stored.
    const AppearanceConfig defaults;
    return AppearanceConfig{
        .palette = json::readText(object, "palette", defaults.palette),
        .randomPalette = json::readBool(object, "randomPalette", defaults.randomPalette),
        .character = json::readText(object, "character", defaults.character),
        .characterName = json::readText(object, "characterName"),
        .fontScale = json::readReal(object, "fontScale", defaults.fontScale),
        .font = json::readText(object, "font", defaults.font),
        .customImage = json::readOptText(object, "customImage"),
    };
}

Json AppearanceConfig::toJson() const {
    Json j = Json::object();
    j["palette"] = json::text(palette);
    j["randomPalette"] = randomPalette;
    j["character"] = json::text(character);
    j["characterName"] = json::text(characterName);
    j["fontScale"] = fontScale;
    j["font"] = json::text(font);
    // Only a set image is written; an absent one leaves no "customImage" key behind.
    if (customImage)
        j["customImage"] = json::text(*customImage);
    return j;
}

// randomPalette has no patch field and is always copied as it is. For customImage, a patch with
// both an image and clearCustomImage set gives no image.
AppearanceConfig AppearanceConfig::copyWith(const AppearanceConfigPatch& patch) const {
    return AppearanceConfig{
        .palette = patch.palette.value_or(palette),
        .randomPalette = randomPalette,
        .character = patch.character.value_or(character),
        .characterName = patch.characterName.value_or(characterName),
        .fontScale = patch.fontScale.value_or(fontScale),
        .font = patch.font.value_or(font),
        .customImage = patched(customImage, patch.customImage, patch.clearCustomImage),
    };
}

namespace {

// A chime kind mapped to an empty text (or to nothing) has no file of its own.
OrderedMap<QString, QString> readCustomChimes(const Json& object) {
    OrderedMap<QString, QString> chimes;
    const Json* map = json::readObject(object, "customChimes");
    // With no "customChimes" object, the sound config has no custom chimes.
    if (!map)
        return chimes;
    for (auto it = map->begin(); it != map->end(); ++it) {
        // Null values are skipped before textForm sees them, so they never turn into a file name.
        if (it.value().is_null())
            continue;
        QString file = json::textForm(it.value());
        // Because empty texts are dropped here, a read never yields a kind mapped to an empty
        // file.
        if (!file.isEmpty())
            chimes.insert(qstr(it.key()), std::move(file));
    }
    return chimes;
}

} // namespace

// Scalars fall back to a default-made config. warnSec is clamped to 10..30 after the fallback: a
// stored 5 reads as 10, 45 as 30, and a missing one as the default 20.
SoundConfig SoundConfig::fromJson(const Json& object) {
    const SoundConfig defaults;
    return SoundConfig{
        .enabled = json::readBool(object, "enabled", defaults.enabled),
        .volume = json::readReal(object, "volume", defaults.volume),
        .chimeOnPeriodStart = json::readBool(object, "chimeOnPeriodStart", defaults.chimeOnPeriodStart),
        .chimeOnBreakStart = json::readBool(object, "chimeOnBreakStart", defaults.chimeOnBreakStart),
        .chimeOnLunch = json::readBool(object, "chimeOnLunch", defaults.chimeOnLunch),
        .speak = json::readBool(object, "speak", defaults.speak),
        .speakRate = json::readInt(object, "speakRate", defaults.speakRate),
        .speakPitch = json::readInt(object, "speakPitch", defaults.speakPitch),
        .quietUntil = json::readOptInt(object, "quietUntil"),
        .customChimes = readCustomChimes(object),
        .warnFile = json::readOptText(object, "warnFile"),
        .warnOn = json::readBool(object, "warnOn", defaults.warnOn),
        .warnSec = std::clamp(json::readInt(object, "warnSec", defaults.warnSec), kMinWarnSec, kMaxWarnSec),
        .musicCues = json::readRecordListSkipping<MusicCue>(object, "musicCues"),
    };
}

Json SoundConfig::toJson() const {
    Json j = Json::object();
    j["enabled"] = enabled;
    j["volume"] = volume;
    j["chimeOnPeriodStart"] = chimeOnPeriodStart;
    j["chimeOnBreakStart"] = chimeOnBreakStart;
    j["chimeOnLunch"] = chimeOnLunch;
    j["speak"] = speak;
    j["speakRate"] = speakRate;
    j["speakPitch"] = speakPitch;
    // quietUntil, warnFile, an empty chime map and an empty cue list are written only when
    // present, matching the optional reads on the way back.
    if (quietUntil)
        j["quietUntil"] = *quietUntil;
    // Each chime kind becomes a key whose value is its file as text.
    if (!customChimes.isEmpty())
        j["customChimes"] = json::map(customChimes, [](const QString& file) { return json::text(file); });
    if (warnFile)
        j["warnFile"] = json::text(*warnFile);
    j["warnOn"] = warnOn;
    j["warnSec"] = warnSec;
    if (!musicCues.isEmpty())
        j["musicCues"] = json::recordList(musicCues);
    return j;
}

// customChimes and musicCues are replaced whole when the patch sets them, not merged. quietUntil
// and warnFile drop to absent when their clear flag is set, whatever value the patch gives.
// warnSec is taken as given, without the clamp that reading applies.
SoundConfig SoundConfig::copyWith(const SoundConfigPatch& patch) const {
    return SoundConfig{
        .enabled = patch.enabled.value_or(enabled),
        .volume = patch.volume.value_or(volume),
        .chimeOnPeriodStart = patch.chimeOnPeriodStart.value_or(chimeOnPeriodStart),
        .chimeOnBreakStart = patch.chimeOnBreakStart.value_or(chimeOnBreakStart),
        .chimeOnLunch = patch.chimeOnLunch.value_or(chimeOnLunch),
        .speak = patch.speak.value_or(speak),
        .speakRate = patch.speakRate.value_or(speakRate),
        .speakPitch = patch.speakPitch.value_or(speakPitch),
        .quietUntil = patched(quietUntil, patch.quietUntil, patch.clearQuiet),
        .customChimes = patch.customChimes.value_or(customChimes),
        .warnFile = patched(warnFile, patch.warnFile, patch.clearWarnFile),
        .warnOn = patch.warnOn.value_or(warnOn),
        .warnSec = patch.warnSec.value_or(warnSec),
        .musicCues = patch.musicCues.value_or(musicCues),
    };
}

AutoFocusConfig AutoFocusConfig::fromJson(const Json& object) {
    // A key missing from the document keeps its default: enabled, 10 minutes, at bells.
    const AutoFocusConfig defaults;
    return AutoFocusConfig{
        .enabled = json::readBool(object, "enabled", defaults.enabled),
        .afterMin = json::readInt(object, "afterMin", defaults.afterMin),
        .atBells = json::readBool(object, "atBells", defaults.atBells),
    };
}

Json AutoFocusConfig::toJson() const {
    Json j = Json::object();
    j["enabled"] = enabled;
    j["afterMin"] = afterMin;
    j["atBells"] = atBells;
    return j;
}

// Only atBells can change through a patch; enabled and afterMin are carried over from this config.
AutoFocusConfig AutoFocusConfig::copyWith(const AutoFocusConfigPatch& patch) const {
    return AutoFocusConfig{.enabled = enabled, .afterMin = afterMin, .atBells = patch.atBells.value_or(atBells)};
}

StartupConfig StartupConfig::fromJson(const Json& object) {
    std::optional<QString> displayId = json::readOptText(object, "displayId");
    // A blank id names no display; any other id is kept exactly, as the enumerator may pad it.
    if (displayId && displayId->trimmed().isEmpty())
        displayId.reset();
    // autoStart is read with false as its fallback, the same as the field's default.
    return StartupConfig{
        .displayId = std::move(displayId),
        .autoStart = json::readBool(object, "autoStart", false),
    };
}

Json StartupConfig::toJson() const {
    Json j = Json::object();
    if (displayId)
        j["displayId"] = json::text(*displayId);
    j["autoStart"] = autoStart;
    return j;
}

StartupConfig StartupConfig::copyWith(const StartupConfigPatch& patch) const {
    // clearDisplay beats a given id: a patch carrying both leaves no display chosen.
    return StartupConfig{
        .displayId = patched(displayId, patch.displayId, patch.clearDisplay),
        .autoStart = patch.autoStart.value_or(autoStart),
    };
}

Favorite Favorite::fromJson(const Json& object) {
    return Favorite{
        .id = json::readText(object, "id"),
        .path = json::readText(object, "path"),
        .name = json::readText(object, "name"),
    };
}

Json Favorite::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["path"] = json::text(path);
    j["name"] = json::text(name);
    return j;
}

// starred and usedAt are read with false and 0 as fallbacks, the fields' own defaults.
QrLink QrLink::fromJson(const Json& object) {
    return QrLink{
        .id = json::readText(object, "id"),
        .content = json::readText(object, "content"),
        .title = json::readText(object, "title"),
        .starred = json::readBool(object, "starred", false),
        .usedAt = json::readInt(object, "usedAt", 0),
    };
}

Json QrLink::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["content"] = json::text(content);
    j["title"] = json::text(title);
    j["starred"] = starred;
    j["usedAt"] = usedAt;
    return j;
}

// id and content never change through a copy; only title, starred and usedAt come from the patch,
// so marking a link as used keeps its text.
QrLink QrLink::copyWith(const QrLinkPatch& patch) const {
    return QrLink{
        .id = id,
        .content = content,
        .title = patch.title.value_or(title),
        .starred = patch.starred.value_or(starred),
        .usedAt = patch.usedAt.value_or(usedAt),
    };
}

} // namespace veltro
