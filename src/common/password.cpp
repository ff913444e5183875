/*
 * Turns typed passwords into salted one-way strings through libsodium and checks a typed password
 * against a stored one. The stored text's prefix picks the path: a hash goes to libsodium's
 * verifier, other non-empty text is compared directly and, on a match, reported for rewriting.
 */
#include "common/password.h"

#include <sodium.h>

#include <stdexcept>

namespace {

constexpr char Mark[] = "$argon2id$";

// The static keeps the result of the first call, so sodium_init runs once and a failure throws
// again on later calls.
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

namespace Password {

QString protect(const QString& plain, Cost cost) {
    ensureSodium();
    const QByteArray utf8 = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const auto ops =
        cost == Cost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
    const auto mem =
        cost == Cost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
    // The string written to out carries its own salt and limits, so verifying needs no Cost.
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while protecting a password");
    return QString::fromLatin1(out);
}

bool isProtected(const QString& stored) {
    return stored.startsWith(QLatin1String(Mark));
}

bool isUsable(const QString& stored) {
    return !stored.isEmpty();
}

Check check(const QString& typed, const QString& stored) {
    if (!isUsable(stored))
        return {};
    if (isProtected(stored)) {
        ensureSodium();
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        const bool ok = crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                                 static_cast<unsigned long long>(utf8.size())) == 0;
        return {ok, false};
    }
    const QByteArray a = typed.toUtf8();
    const QByteArray b = stored.toUtf8();
    // Sizes go first because sodium_memcmp reads the same number of bytes from both buffers.
    const bool ok = a.size() == b.size() &&
                    sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
    return {ok, ok};
}

} // namespace Password
