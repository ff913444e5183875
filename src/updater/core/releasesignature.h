#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Ed25519 signatures of the programs the maker publishes (libsodium's detached signatures over
// the whole file, the same that `openssl pkeyutl -rawin` makes). The maker signs each release
// with a secret key that never leaves the maker; the updater installs a download only when its
// signature verifies against the maker's public key. Keys travel as Base64 text (a setting, key
// files); a signature file holds the signature's 64 bytes as they are.
class ReleaseSignature {
public:
    static constexpr int PublicKeyBytes = 32;
    static constexpr int SecretKeyBytes = 64;
    static constexpr int SignatureBytes = 64;

    struct KeyPair {
        QByteArray publicKey;
        QByteArray secretKey;
    };

    enum class Check {
        Valid,
        Invalid,    // the signature does not belong to these bytes and this key
        Unreadable, // the file could not be read
    };

    static KeyPair generateKeyPair();
    // The public key that belongs to a secret key (empty when it is not one).
    static QByteArray publicKeyOf(const QByteArray& secretKey);

    // Base64, as keys are written in settings and key files.
    static QByteArray keyText(const QByteArray& key);
    // The key of keyText(); empty unless the text holds exactly `bytes` bytes.
    static QByteArray keyFromText(const QByteArray& text, int bytes);

    // The signature of the file's bytes; empty when the file cannot be read or the key is not a
    // secret key.
    static QByteArray signFile(const QString& path, const QByteArray& secretKey);
    // Checks an open file from its start; a signature or key of the wrong size never verifies.
    static Check verify(QFile& file, const QByteArray& signature, const QByteArray& publicKey);
    static Check verifyFile(const QString& path, const QByteArray& signature,
                            const QByteArray& publicKey);
};
