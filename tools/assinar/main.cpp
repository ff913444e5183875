// assinar-atualizacao: the maker's tool for signed updates.
//
//     assinar-atualizacao chaves SECRETA PUBLICA     makes a key pair
//     assinar-atualizacao assinar SECRETA PROGRAMA   writes PROGRAMA.sig
//     assinar-atualizacao verificar PUBLICA PROGRAMA checks PROGRAMA.sig
//
// Key files hold one line of Base64; the public one is the text of the setting
// Atualizacao/ChavePublica. The secret key is written for its owner only and never overwritten.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "updater/core/releasesignature.h"

#include <cstdio>

namespace {

// Exit statuses, so that a script can tell an operation that failed or a signature that did not
// match (1) from a wrong command line (2).
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int Usage = 2;

// On Unix, Qt maps the Owner and User flags to the same bits, so this is mode 0600 and the next
// constant 0644.
constexpr QFile::Permissions ownerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
constexpr QFile::Permissions readable = ownerOnly | QFile::ReadGroup | QFile::ReadOther;

void say(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

// Returns the exit status so that a command can report and leave in one statement, return
// fail(...).
int fail(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    return Failed;
}

int usage() {
    std::fputs("uso:\n"
               "  assinar-atualizacao chaves SECRETA PUBLICA\n"
               "      cria um par de chaves; PUBLICA tem o texto da configuração\n"
               "      Atualizacao/ChavePublica, SECRETA fica só com o fabricante\n"
               "  assinar-atualizacao assinar SECRETA PROGRAMA\n"
               "      grava PROGRAMA.sig, a assinatura que o Atualizar confere\n"
               "  assinar-atualizacao verificar PUBLICA PROGRAMA\n"
               "      confere PROGRAMA.sig com a chave pública\n",
               stderr);
    return Usage;
}

// Writes bytes to a new file through a temporary one beside it; an existing file is kept.
bool writeNew(const QString& path, const QByteArray& bytes, QFile::Permissions permissions,
              bool replace, QString& error) {
    if (!replace && QFileInfo::exists(path)) {
        error = QStringLiteral("%1 já existe; nada foi gravado.").arg(path);
        return false;
    }
    // QSaveFile writes to a temporary file and renames it in commit(), so a failure at any step
    // leaves the destination as it was. The chain stops at the first failure, and its order
    // matters: the permissions are narrowed before the bytes are written, so a secret key never
    // sits in a file others can read.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(permissions) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Returns the decoded key, or an empty array with error filled in, which is what callers test. The
// expected length also chooses the word in the message: SecretKeyBytes gives "secreta", any other
// length "pública".
QByteArray readKey(const QString& path, int bytes, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Não foi possível ler %1: %2").arg(path, file.errorString());
        return {};
    }
    const QByteArray key = ReleaseSignature::keyFromText(file.readAll(), bytes);
    if (key.isEmpty())
        error =
            QStringLiteral("%1 não contém uma chave %2.")
                .arg(path, bytes == ReleaseSignature::SecretKeyBytes ? QStringLiteral("secreta")
                                                                     : QStringLiteral("pública"));
    return key;
}

// Appends to the whole name, extension included: setup.exe gives setup.exe.sig. Both sign and
// verify go through here, so they agree on the place.
QString signaturePath(const QString& program) {
    return program + QStringLiteral(".sig");
}

int makeKeys(const QString& secretPath, const QString& publicPath) {
    const ReleaseSignature::KeyPair pair = ReleaseSignature::generateKeyPair();
    // An empty secret key is how generateKeyPair reports failure; nothing has been written by
    // then.
    if (pair.secretKey.isEmpty())
        return fail(QStringLiteral("A biblioteca de criptografia não pôde ser iniciada."));
    QString error;
    // Checked before the secret key is written, although writeNew checks again: otherwise an
    // existing public file would be noticed only after a secret key without its partner was on
    // disk.
    if (QFileInfo::exists(publicPath))
        return fail(QStringLiteral("%1 já existe; nada foi gravado.").arg(publicPath));
    const QByteArray publicText = ReleaseSignature::keyText(pair.publicKey);
    // The secret key goes first and || stops at its failure, so a public key is not written when
    // its secret could not be stored.
    if (!writeNew(secretPath, ReleaseSignature::keyText(pair.secretKey) + '\n', ownerOnly, false,
                  error) ||
        !writeNew(publicPath, publicText + '\n', readable, false, error))
        return fail(error);
    say(QStringLiteral("Chave secreta: %1 (guarde-a fora do repositório e faça cópia segura)")
            .arg(secretPath));
    say(QStringLiteral("Chave pública: %1").arg(publicPath));
    // Printed alone on its line and without the label, ready to be copied into the setting.
    say(QString::fromLatin1(publicText));
    return Done;
}

int sign(const QString& secretPath, const QString& program) {
    QString error;
    const QByteArray secretKey = readKey(secretPath, ReleaseSignature::SecretKeyBytes, error);
    if (secretKey.isEmpty())
        return fail(error);
    const QByteArray signature = ReleaseSignature::signFile(program, secretKey);
    if (signature.isEmpty())
        return fail(QStringLiteral("Não foi possível ler %1.").arg(program));
    // The new signature is checked before it is written, so a damaged key file never publishes
    // a signature the updater would refuse.
    if (ReleaseSignature::verifyFile(program, signature,
                                     ReleaseSignature::publicKeyOf(secretKey)) !=
        ReleaseSignature::Check::Valid)
        return fail(QStringLiteral("%1 não é uma chave secreta válida.").arg(secretPath));
    // Unlike the keys, a signature may be replaced, so a rebuilt program can be signed again. The
    // bytes go out exactly as signFile returned them, with no newline added, because verify hands
    // the whole file to verifyFile.
    if (!writeNew(signaturePath(program), signature, readable, true, error))
        return fail(error);
    say(QStringLiteral("Assinatura: %1").arg(signaturePath(program)));
    say(QStringLiteral("Publique os dois arquivos lado a lado: o programa no endereço de "
                       "atualização e a assinatura no mesmo endereço seguido de \".sig\"."));
    return Done;
}

int verify(const QString& publicPath, const QString& program) {
    QString error;
    const QByteArray publicKey = readKey(publicPath, ReleaseSignature::PublicKeyBytes, error);
    if (publicKey.isEmpty())
        return fail(error);
    QFile signatureFile(signaturePath(program));
    if (!signatureFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Não foi possível ler %1: %2")
                        .arg(signatureFile.fileName(), signatureFile.errorString()));
    // Valid is the single result that returns Done. Invalid leaves the switch for the failing
    // return below, so a result without a case of its own would also count as a failure.
    switch (ReleaseSignature::verifyFile(program, signatureFile.readAll(), publicKey)) {
    case ReleaseSignature::Check::Valid:
        say(QStringLiteral("Assinatura válida: %1").arg(program));
        return Done;
    case ReleaseSignature::Check::Unreadable:
        return fail(QStringLiteral("Não foi possível ler %1.").arg(program));
    case ReleaseSignature::Check::Invalid:
        break;
    }
    return fail(QStringLiteral("Assinatura INVÁLIDA: %1").arg(program));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Drops the program's own name. Each command takes exactly two paths, so a size of 3 covers
    // them all and keeps at(1) and at(2) within range.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 3)
        return usage();
    const QString& command = arguments.at(0);
    if (command == QLatin1String("chaves"))
        return makeKeys(arguments.at(1), arguments.at(2));
    if (command == QLatin1String("assinar"))
        return sign(arguments.at(1), arguments.at(2));
    if (command == QLatin1String("verificar"))
        return verify(arguments.at(1), arguments.at(2));
    return usage();
}
