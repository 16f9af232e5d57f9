/*
 * Builds the fixed list of built-in palettes once and finds one by id. Every built-in palette
 * shares one surface colour set in builtIn; each entry gives the other five colours in the order
 * background, ink, mutedInk, accent, softAccent. paletteOf falls back to the first entry, so any
 * unknown id yields cream.
 */
#include "core/theme/palette.h"

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The surface colour every built-in palette shares.
constexpr QRgb builtInSurface = 0xFFFFFFFF;

Palette builtIn(const QString& id, const QString& label, QRgb background, QRgb ink, QRgb mutedInk, QRgb accent,
                QRgb softAccent) {
    return {id,
            label,
            QColor::fromRgba(background),
            QColor::fromRgba(builtInSurface),
            QColor::fromRgba(ink),
            QColor::fromRgba(mutedInk),
            QColor::fromRgba(accent),
            QColor::fromRgba(softAccent)};
}

} // namespace

const QList<Palette>& palettes() {
    // A function-local static, built on the first call; the references paletteOf returns point
    // into it and stay valid for the rest of the run.
    static const QList<Palette> all{
        builtIn(u"cream"_s, u"크림"_s, 0xFFFFF8E7, 0xFF5B4A2F, 0xFF8C7A5E, 0xFFF6B352, 0xFFFBE7C4),
        builtIn(u"mint"_s, u"민트"_s, 0xFFE8F6F0, 0xFF2F5C4E, 0xFF5E8878, 0xFF5CC1A0, 0xFFCDEBE0),
        builtIn(u"sky"_s, u"하늘"_s, 0xFFE9F1FB, 0xFF2E4A6B, 0xFF5D7B9E, 0xFF6FA8E8, 0xFFD2E4F8),
        builtIn(u"peach"_s, u"복숭아"_s, 0xFFFDECEA, 0xFF6B3A35, 0xFF9C6A63, 0xFFF08A80, 0xFFFAD5D1),
        builtIn(u"lavender"_s, u"라벤더"_s, 0xFFF0EBFA, 0xFF453766, 0xFF7466A0, 0xFF9B87D6, 0xFFDED5F2),
        builtIn(u"sage"_s, u"세이지"_s, 0xFFEEF2E6, 0xFF3F4A2F, 0xFF6E7A57, 0xFF8CA870, 0xFFDCE4CE),
        builtIn(u"apricot"_s, u"살구"_s, 0xFFFFF0E0, 0xFF6B4526, 0xFF9C7250, 0xFFF2A25C, 0xFFFBDCC0),
        builtIn(u"lemon"_s, u"레몬"_s, 0xFFFBF7DE, 0xFF5C5218, 0xFF8C8040, 0xFFDDBB2E, 0xFFF3E7B0),
        builtIn(u"aqua"_s, u"아쿠아"_s, 0xFFE4F4F7, 0xFF245660, 0xFF4E8792, 0xFF56B8C9, 0xFFC7E7EE),
        builtIn(u"rose"_s, u"로즈"_s, 0xFFFBEAF1, 0xFF6B2B45, 0xFF9C607A, 0xFFE084A8, 0xFFF6D3E1),
        builtIn(u"grape"_s, u"포도"_s, 0xFFF1E9F7, 0xFF4B2E63, 0xFF7B5C97, 0xFFA56FD1, 0xFFE1D0F0),
        builtIn(u"forest"_s, u"숲"_s, 0xFFE5F1E8, 0xFF254D33, 0xFF4F7D60, 0xFF4FA46C, 0xFFCBE6D4),
        builtIn(u"cocoa"_s, u"코코아"_s, 0xFFF4ECE4, 0xFF5A3F2C, 0xFF8B6B52, 0xFFB08968, 0xFFE6D6C6),
        builtIn(u"fog"_s, u"안개"_s, 0xFFEEF0F3, 0xFF37414D, 0xFF6B7787, 0xFF7C8A99, 0xFFDCE1E7),
    };
    return all;
}

const Palette& paletteOf(const QString& id) {
    const auto& all = palettes();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Palette& p) { return p.id == id; });
    // The list is never empty, so front() is always defined and an unmatched id still gets a
    // palette.
    return found != all.end() ? *found : all.front();
}

} // namespace veltro
