/*
 * Creates and checks detached Ed25519 signatures of whole files with libsodium, and converts keys
 * to and from Base64 text. Signing and verifying both get the file's bytes from withContents(), so
 * they work on the same input. Key and signature sizes are checked before libsodium sees the
 * pointers. Failures come back as empty results, or as a Check that tells an unreadable file from
 * a signature that doesn't match.
 */
#include "updater/core/releasesignature.h"

#include <QFile>

#include <sodium.h>

#include <functional>

namespace {

// sodium_init() returns 0 the first time, 1 when already initialised and -1 on failure, hence the
// test for >= 0. The static runs it once, even with several threads, and a failure is remembered.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Hands the whole file to use as one block: mapped when the system can, read otherwise. Signer
// and verifier must see the same bytes in one piece (Ed25519 hashes the message twice).
bool withContents(QFile& file, const std::function<void(const unsigned char*, qint64)>& use) {
    const qint64 size = file.size();
    if (size == 0) {
        // libsodium wants a valid pointer even for no bytes.
        static const unsigned char none = 0;
        use(&none, 0);
        return true;
    }
    // map() returns null when the file can't be mapped, and the code falls through to reading. The
    // mapped pointer is valid only until unmap(), so use must not keep it.
    if (uchar* mapped = file.map(0, size)) {
        use(mapped, size);
        file.unmap(mapped);
        return true;
    }
    // verify() accepts a file the caller already opened, whose position may be anywhere. Mapping
    // takes an absolute offset, but readAll() starts at the current position.
    if (!file.seek(0))
        return false;
    const QByteArray bytes = file.readAll();
    // A short read counts as a failure, so a partial file is never signed or judged.
    if (bytes.size() != size)
        return false;
    use(reinterpret_cast<const unsigned char*>(bytes.constData()), size);
    return true;
}

} // namespace

ReleaseSignature::KeyPair ReleaseSignature::generateKeyPair() {
    if (!sodiumReady())
        return {};
    KeyPair pair;
    pair.publicKey.resize(PublicKeyBytes);
    pair.secretKey.resize(SecretKeyBytes);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

// libsodium reads a fixed number of bytes from the bare pointer, so a shorter key must be turned
// away first. The public key is extracted from the secret one, not generated.
QByteArray ReleaseSignature::publicKeyOf(const QByteArray& secretKey) {
    if (secretKey.size() != SecretKeyBytes || !sodiumReady())
        return {};
    QByteArray publicKey(PublicKeyBytes, '\0');
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(publicKey.data()),
                                 reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return publicKey;
}

QByteArray ReleaseSignature::keyText(const QByteArray& key) {
    return key.toBase64();
}

// Trimming accepts a key file that ends in a newline. Without the abort option Qt would skip
// invalid characters and decode the rest. The length is then checked exactly: 44 characters of
// text with one "=" decode to 32 bytes.
QByteArray ReleaseSignature::keyFromText(const QByteArray& text, int bytes) {
    const auto decoded = QByteArray::fromBase64Encoding(
        text.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != bytes)
        return {};
    return decoded.decoded;
}

QByteArray ReleaseSignature::signFile(const QString& path, const QByteArray& secretKey) {
    if (secretKey.size() != SecretKeyBytes || !sodiumReady())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray signature(SignatureBytes, '\0');
    const bool read = withContents(file, [&](const unsigned char* bytes, qint64 size) {
        // The null argument is where libsodium would report the signature's length, which is fixed
        // for Ed25519.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, bytes,
                             static_cast<unsigned long long>(size),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
    });
    // The buffer starts as zeros, so after a failed read it must not be returned as if it were a
    // signature.
    return read ? signature : QByteArray();
}

ReleaseSignature::Check ReleaseSignature::verify(QFile& file, const QByteArray& signature,
                                                 const QByteArray& publicKey) {
    // Wrong sizes, and a libsodium that failed to start, give Invalid without the file being read.
    if (signature.size() != SignatureBytes || publicKey.size() != PublicKeyBytes || !sodiumReady())
        return Check::Invalid;
    bool valid = false;
    const bool read = withContents(file, [&](const unsigned char* bytes, qint64 size) {
        // libsodium returns 0 for a match and -1 otherwise; valid stays false unless this call
        // sets it.
        valid = crypto_sign_verify_detached(
                    reinterpret_cast<const unsigned char*>(signature.constData()), bytes,
                    static_cast<unsigned long long>(size),
                    reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
    });
    if (!read)
        return Check::Unreadable;
    return valid ? Check::Valid : Check::Invalid;
}

// A file that can't be opened is Unreadable whatever the signature, since the sizes are checked
// only in verify().
ReleaseSignature::Check ReleaseSignature::verifyFile(const QString& path,
                                                     const QByteArray& signature,
                                                     const QByteArray& publicKey) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Check::Unreadable;
    return verify(file, signature, publicKey);
}
