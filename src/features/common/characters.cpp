/*
 * Holds the fixed list of companion characters and answers questions about an id against it: the
 * name to show, the chooser label, and the SVG drawing loaded from compiled-in resources. It also
 * turns a picture data URL into bytes. The length is capped before Base64 decoding and the byte
 * size after it, and the last good result is cached.
 */
#include "features/common/characters.h"

#include <QFile>

using namespace Qt::StringLiterals;

// The resource initialiser must be called from the global namespace.
static void initCompanionDrawings() {
    Q_INIT_RESOURCE(companion);
}

namespace veltro {

namespace {

const QString kCustomId = u"custom"_s;
const QString kNoneId = u"none"_s;
// Base64 takes four characters for every three bytes; a little room for the "data:…;base64," head.
constexpr qsizetype kMaxDataUrlChars = (kMaxCustomImageBytes + 2) / 3 * 4 + 256;

// A linear search over the list; the pointer refers into the static list, so it stays valid for
// the whole run.
const CharacterChoice* choiceOf(const QString& id) {
    for (const CharacterChoice& c : characterChoices()) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

} // namespace

const QList<CharacterChoice>& characterChoices() {
    // Built once on first use; every caller gets a reference to this one list.
    static const QList<CharacterChoice> all{
        {u"dog"_s, u"강아지"_s, u"멍이"_s},          {u"cat"_s, u"고양이"_s, u"야옹이"_s},
        {u"rabbit"_s, u"토끼"_s, u"깡총이"_s},       {u"bear"_s, u"곰"_s, u"곰돌이"_s},
        {u"parrot"_s, u"앵무새"_s, u"초록이"_s},     {u"chick"_s, u"병아리"_s, u"삐약이"_s},
        {u"penguin"_s, u"펭귄"_s, u"뒤뚱이"_s},      {u"panda"_s, u"판다"_s, u"동글이"_s},
        {u"fox"_s, u"여우"_s, u"총총이"_s},          {u"dino"_s, u"공룡"_s, u"쿵쿵이"_s},
        {kCustomId, u"직접 넣기"_s, u"우리 친구"_s}, {kNoneId, u"없음"_s, QString()},
    };
    return all;
}

QString characterName(const QString& id, const QString& customName) {
    // A name made only of spaces counts as none, so the default name shows.
    const QString trimmed = customName.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    const CharacterChoice* choice = choiceOf(id);
    return choice ? choice->defaultName : QString();
}

QString characterLabel(const QString& id) {
    const CharacterChoice* choice = choiceOf(id);
    return choice ? choice->label : u"캐릭터"_s;
}

std::optional<QString> characterSvg(const QString& id) {
    // The two special ids and unknown ones return none before any resource is touched.
    if (id == kCustomId || id == kNoneId || !choiceOf(id))
        return std::nullopt;
    // The comma expression registers the resources once, on the first request for a drawing, as
    // static local initialisation runs only once.
    static const bool loaded = (initCompanionDrawings(), true);
    Q_UNUSED(loaded);
    QFile file(u":/companion/"_s + id + u".svg"_s);
    // A listed id whose file is not in the resources also gives none.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

std::optional<QByteArray> decodeCustomImage(const std::optional<QString>& dataUrl) {
    // One remembered pair for the whole run, used on the UI thread only.
    static QString lastText;
    static QByteArray lastBytes;
    static bool remembered = false;

    if (!dataUrl || dataUrl->isEmpty())
        return std::nullopt;
    // A repeated call with the same text returns the cached bytes without decoding again.
    if (remembered && *dataUrl == lastText)
        return lastBytes;
    const qsizetype comma = dataUrl->indexOf(u',');
    // Text longer than the Base64 of the byte cap is refused before decoding: the 4 MiB cap allows
    // 5,592,664 characters.
    if (comma < 0 || dataUrl->size() > kMaxDataUrlChars)
        return std::nullopt;
    // Valid Base64 is plain ASCII, and any other character fails the strict decode below.
    const QByteArray encoded = QStringView(*dataUrl).mid(comma + 1).toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    // The character cap leaves 256 characters of slack, so the decoded size is checked against the
    // exact byte cap as well.
    if (!decoded || decoded.decoded.size() > kMaxCustomImageBytes)
        return std::nullopt;
    // Only successful decodes are remembered; a failing text leaves the previous pair in place.
    lastText = *dataUrl;
    lastBytes = decoded.decoded;
    remembered = true;
    return lastBytes;
}

} // namespace veltro
