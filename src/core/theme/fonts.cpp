#include "core/theme/fonts.h"

#include <QFontDatabase>
#include <QResource>

using namespace Qt::StringLiterals;

// The resource initialiser must be called from the global namespace.
static void initFontResources() {
    Q_INIT_RESOURCE(fonts);
}

namespace veltro {

namespace {

const QString installedPrefix = u"pc:"_s;

// The font files are stored uncompressed in the executable, so the text engine can read them where
// they lie: no 8 MB unpacked at start, and only the pages of glyphs actually drawn are ever loaded.
// Registering by resource path instead would copy each file once at start and again when first drawn.
int registerFontInPlace(const QString& resourcePath) {
    const QResource resource(resourcePath);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return QFontDatabase::addApplicationFont(resourcePath);
    const auto* bytes = reinterpret_cast<const char*>(resource.data());
    return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(bytes, qsizetype(resource.size())));
}

} // namespace

const QList<FontChoice>& fontChoices() {
    static const QList<FontChoice> all{
        {u"jua"_s, u"주아"_s, u"둥글둥글 귀여운 글씨"_s, u"Jua"_s},
        {u"gaegu"_s, u"개구"_s, u"손으로 쓴 듯한 글씨"_s, u"Gaegu"_s},
        {u"system"_s, u"기본"_s, u"또렷한 고딕"_s, std::nullopt},
    };
    return all;
}

FontChoice fontChoiceOf(const QString& id) {
    if (isInstalledFontId(id) && id.size() > installedPrefix.size()) {
        const QString family = id.mid(installedPrefix.size());
        return {id, family, u"이 컴퓨터의 글꼴"_s, family};
    }
    const auto& all = fontChoices();
    const auto found = std::find_if(all.begin(), all.end(), [&](const FontChoice& c) { return c.id == id; });
    return found != all.end() ? *found : all.front();
}

std::optional<QString> fontFamilyOf(const QString& id) {
    return fontChoiceOf(id).family;
}

bool isInstalledFontId(const QString& id) {
    return id.startsWith(installedPrefix);
}

QString installedFontId(const QString& family) {
    return installedPrefix + family;
}

bool registerBuiltInFonts() {
    static const bool loaded = [] {
        initFontResources();
        bool ok = true;
        for (const QString& file :
             {u":/fonts/Jua-Regular.ttf"_s, u":/fonts/Gaegu-Regular.ttf"_s, u":/fonts/Gaegu-Bold.ttf"_s}) {
            if (registerFontInPlace(file) < 0) {
                qWarning("Built-in font %s could not be loaded", qUtf8Printable(file));
                ok = false;
            }
        }
        return ok;
    }();
    return loaded;
}

QFont boardFont(const QString& fontId, qreal pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (const auto family = fontFamilyOf(fontId)) {
        font.setFamilies({*family});
    }
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

} // namespace veltro
