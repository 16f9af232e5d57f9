#include "core/logic/records/records_lock.h"

#include <QByteArrayList>

#include <openssl/evp.h>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr quint32 kFnvOffsetBasis = 0x811C9DC5u;
constexpr quint32 kFnvPrime = 0x01000193u;
constexpr qsizetype kLegacyLength = 8;
constexpr qsizetype kHashBytes = 32; // one SHA-256 block of output
// A stored value asking for much more work than the program ever asks is not one it wrote, and
// checking it would freeze the board.
constexpr qint64 kMaxLockIterations = qint64{10} * kLockIterations;
constexpr char kScheme[] = "pbkdf2-sha256";
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// PBKDF2-HMAC-SHA256 with a 32-byte output. The library's version is the fastest at hand, so the
// program can afford as many rounds per check as anyone guessing codes from a copied document.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(kHashBytes, Qt::Uninitialized);
    const int done = PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                                       reinterpret_cast<const unsigned char*>(salt.constData()),
                                       static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                       static_cast<int>(out.size()), reinterpret_cast<unsigned char*>(out.data()));
    if (done != 1)
        return {}; // matches no stored hash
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

// The rounds of a stored value of the current form; none when it has another form or a count the
// program would never write.
std::optional<qint64> pbkdf2Iterations(const QByteArrayList& parts) {
    if (parts.size() != 4 || parts[0] != kScheme)
        return std::nullopt;
    bool ok = false;
    const qint64 iterations = parts[1].toLongLong(&ok);
    if (!ok || iterations < 1 || iterations > kMaxLockIterations)
        return std::nullopt;
    return iterations;
}

bool pbkdf2Matches(const QString& stored, const QString& code) {
    const QByteArrayList parts = stored.toLatin1().split('$');
    const std::optional<qint64> iterations = pbkdf2Iterations(parts);
    if (!iterations)
        return false;
    const auto salt = decodeBase64(parts[2]);
    const auto hash = decodeBase64(parts[3]);
    if (!salt || !hash || hash->size() != kHashBytes)
        return false;
    return sameBytes(pbkdf2Sha256(code.toUtf8(), *salt, static_cast<int>(*iterations)), *hash);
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

bool isWeakerLock(const std::optional<QString>& stored, int iterations) {
    if (isLegacyLock(stored))
        return true;
    if (!stored)
        return false;
    const std::optional<qint64> rounds = pbkdf2Iterations(stored->toLatin1().split('$'));
    return rounds && *rounds < iterations;
}

} // namespace veltro
