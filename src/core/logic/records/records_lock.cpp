#include "core/logic/records/records_lock.h"

#include <QByteArrayList>
#include <QMessageAuthenticationCode>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr quint32 kFnvOffsetBasis = 0x811C9DC5u;
constexpr quint32 kFnvPrime = 0x01000193u;
constexpr qsizetype kLegacyLength = 8;
constexpr qsizetype kHashBytes = 32; // one SHA-256 block of output
// A stored value asking for more work than this is not one the program wrote; checking it would
// freeze the board.
constexpr qint64 kMaxLockIterations = 10'000'000;
constexpr char kScheme[] = "pbkdf2-sha256";
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// PBKDF2-HMAC-SHA256 with a 32-byte output (a single block).
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < out.size(); ++k)
            out[k] = static_cast<char>(out[k] ^ u[k]);
    }
    return out;
}

// Equal contents, looking at every byte whatever the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool isLowerHex(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

bool isLegacyForm(const QString& stored) {
    return stored.size() == kLegacyLength && isLowerHex(stored);
}

std::optional<QByteArray> decodeBase64(const QByteArray& text) {
    auto decoded = QByteArray::fromBase64Encoding(text, kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

bool pbkdf2Matches(const QString& stored, const QString& code) {
    const QByteArrayList parts = stored.toLatin1().split('$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const qint64 iterations = parts[1].toLongLong(&ok);
    if (!ok || iterations < 1 || iterations > kMaxLockIterations)
        return false;
    const auto salt = decodeBase64(parts[2]);
    const auto hash = decodeBase64(parts[3]);
    if (!salt || !hash || hash->size() != kHashBytes)
        return false;
    return sameBytes(pbkdf2Sha256(code.toUtf8(), *salt, static_cast<int>(iterations)), *hash);
}

} // namespace

QString legacyLockHash(const QString& code) {
    quint32 value = kFnvOffsetBasis;
    for (const QChar unit : code.trimmed()) {
        value ^= unit.unicode();
        value *= kFnvPrime;
    }
    return QString::number(value, 16).rightJustified(kLegacyLength, u'0');
}

QString lockHash(const QString& code, const QByteArray& salt, int iterations) {
    const QByteArray hash = pbkdf2Sha256(code.trimmed().toUtf8(), salt, iterations);
    return QString::fromLatin1(QByteArray(kScheme) + '$' + QByteArray::number(iterations) + '$' +
                               salt.toBase64(kBase64) + '$' + hash.toBase64(kBase64));
}

bool lockMatches(const std::optional<QString>& stored, const QString& entered) {
    if (!stored || stored->trimmed().isEmpty())
        return true;
    const QString code = entered.trimmed();
    if (isLegacyForm(*stored))
        return sameBytes(legacyLockHash(code).toLatin1(), stored->toLatin1());
    return pbkdf2Matches(*stored, code);
}

bool isLegacyLock(const std::optional<QString>& stored) {
    return stored && isLegacyForm(*stored);
}

} // namespace veltro
