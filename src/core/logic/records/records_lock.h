#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The code that guards the behaviour records and student reports. The document keeps only a salted,
// slow hash of it ("pbkdf2-sha256$iterations$salt$hash", salt and hash in base 64), so a copied
// config.json or backup does not give the code away. Documents written by older versions hold an
// eight-digit FNV-1a value instead; it is still accepted and replaced at the next successful opening.

namespace veltro {

// About 50 ms for one check on a classroom computer; see bench/bench_lock.cpp. Stored values keep
// their own count, so raising it later leaves every stored lock working.
inline constexpr int kLockIterations = 100'000;
inline constexpr int kLockSaltBytes = 16;

// How older versions stored the code: an FNV-1a hash of the trimmed code's UTF-16 units, as
// 8 lower-case hex digits. Still accepted so an existing lock keeps opening.
[[nodiscard]] QString legacyLockHash(const QString& code);

// The stored form of a code (trimmed, as UTF-8) with the given salt. Callers draw the salt from
// the system's random source.
[[nodiscard]] QString lockHash(const QString& code, const QByteArray& salt, int iterations = kLockIterations);

// True when no lock is stored (absent or blank), or when the entered code, trimmed, is the stored one.
// Hashes are compared in constant time; a stored value of no known form never matches, nor does one
// asking for more than ten times the program's own rounds.
[[nodiscard]] bool lockMatches(const std::optional<QString>& stored, const QString& entered);

// True for a stored value in the old eight-digit form, which should be replaced once the code is known.
[[nodiscard]] bool isLegacyLock(const std::optional<QString>& stored);
// True for a stored value that is legacy or has fewer rounds than `iterations`: it should be
// written anew once the code is known.
[[nodiscard]] bool isWeakerLock(const std::optional<QString>& stored, int iterations = kLockIterations);

} // namespace veltro
