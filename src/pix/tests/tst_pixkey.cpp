/*
 * Runs PixKey over typed keys and checks which are taken, as which kind and in what stored form,
 * and which message refuses the others. Qt Test calls a function whose name ends in _data first,
 * then runs its partner once for each row, with QFETCH picking columns by name and type. Accepted
 * and refused keys both go through PixKey::check, while the last table calls validCpf and
 * validCnpj directly, past the recognition of the kind. No state is shared between the rows.
 */
#include <QTest>

#include "pix/core/pixkey.h"

// The kind column travels through Qt's metatype system in addColumn and QFETCH. The macro has to
// stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(PixKey::Kind)

class TestPixKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void checkDigits_data();
    void checkDigits();
};

void TestPixKey::accepted_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<PixKey::Kind>("kind");
    QTest::addColumn<QString>("key");
    using K = PixKey::Kind;
    QTest::newRow("nothing: no key") << QStringLiteral("  ") << K::None << QString();
    QTest::newRow("CPF with its dots and dash")
        << QStringLiteral("529.982.247-25") << K::Cpf << QStringLiteral("52998224725");
    QTest::newRow("CPF in digits")
        << QStringLiteral(" 11144477735 ") << K::Cpf << QStringLiteral("11144477735");
    QTest::newRow("CNPJ with its punctuation")
        << QStringLiteral("11.222.333/0001-81") << K::Cnpj << QStringLiteral("11222333000181");
    // Letters count in the check digits as their character code less 48, so A is 17. The twelve
    // characters 12ABC34501DE sum to 459, remainder 8 by 11, and 11 - 8 gives the 3; the second
    // digit comes out as 5 the same way. Lower case is raised before it is stored.
    QTest::newRow("alphanumeric CNPJ")
        << QStringLiteral("12.abc.345/01de-35") << K::Cnpj << QStringLiteral("12ABC34501DE35");
    QTest::newRow("e-mail in capitals") << QStringLiteral("Loja.Centro@Example.COM.br") << K::Email
                                        << QStringLiteral("loja.centro@example.com.br");
    // 65 letters and the 12 characters of @example.com make 77, the longest e-mail taken; the
    // refused table has the same address with one letter more.
    QTest::newRow("e-mail of 77 characters")
        << QString(QString(65, QLatin1Char('a')) + QStringLiteral("@example.com")) << K::Email
        << QString(QString(65, QLatin1Char('a')) + QStringLiteral("@example.com"));
    QTest::newRow("mobile phone as people write it")
        << QStringLiteral("+55 (11) 98765-4321") << K::Phone << QStringLiteral("+5511987654321");
    QTest::newRow("landline phone")
        << QStringLiteral("+55 19 3333.4444") << K::Phone << QStringLiteral("+551933334444");
    QTest::newRow("random key in capitals")
        << QStringLiteral("123E4567-E12B-12D1-A456-426655440000") << K::Random
        << QStringLiteral("123e4567-e12b-12d1-a456-426655440000");
}

void TestPixKey::accepted() {
    QFETCH(QString, typed);
    QFETCH(PixKey::Kind, kind);
    QFETCH(QString, key);
    const PixKey::Check check = PixKey::check(typed);
    QVERIFY2(check.accepted(), qPrintable(check.message));
    QCOMPARE(check.kind, kind);
    QCOMPARE(check.key, key);
    // Whatever is accepted must fit the width PixKey gives for a key.
    QVERIFY(check.key.size() <= PixKey::Width);
}

void TestPixKey::refused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("CPF with a wrong check digit")
        << QStringLiteral("529.982.247-24") << PixKey::CpfMessage;
    // The arithmetic alone would pass this one: nine ones sum to 54, remainder 10, digit 1, and
    // the second digit is 1 again. Repeated digits need a rule of their own.
    QTest::newRow("CPF of one repeated digit")
        << QStringLiteral("111.111.111-11") << PixKey::CpfMessage;
    // Eleven bare digits are taken for a CPF, so the refusal speaks of the CPF and not of the
    // phone.
    QTest::newRow("a mobile without +55 reads as a CPF")
        << QStringLiteral("(11) 98765-4321") << PixKey::CpfMessage;
    QTest::newRow("CNPJ with a wrong check digit")
        << QStringLiteral("11.222.333/0001-82") << PixKey::CnpjMessage;
    // Zeros also satisfy the sums, with remainder 0 and digits 0, and are refused all the same.
    QTest::newRow("CNPJ of zeros") << QStringLiteral("00000000000000") << PixKey::CnpjMessage;
    QTest::newRow("e-mail with two at signs")
        << QStringLiteral("loja@@example.com") << PixKey::EmailMessage;
    QTest::newRow("e-mail with an accent")
        << QStringLiteral("joão@loja.com.br") << PixKey::EmailMessage;
    QTest::newRow("e-mail without a domain dot")
        << QStringLiteral("loja@localhost") << PixKey::EmailMessage;
    QTest::newRow("e-mail with a space")
        << QStringLiteral("loja @example.com") << PixKey::EmailMessage;
    QTest::newRow("e-mail of 78 characters")
        << QString(QString(66, QLatin1Char('a')) + QStringLiteral("@example.com"))
        << PixKey::EmailMessage;
    QTest::newRow("phone of another country")
        << QStringLiteral("+1 212 555-1234") << PixKey::PhoneMessage;
    QTest::newRow("phone with a short number")
        << QStringLiteral("+55 11 8765-432") << PixKey::PhoneMessage;
    QTest::newRow("phone with area code 0")
        << QStringLiteral("+55 01 98765-4321") << PixKey::PhoneMessage;
    QTest::newRow("nine digits not starting by 9")
        << QStringLiteral("+55 11 88765-4321") << PixKey::PhoneMessage;
    // Ten digits fit neither a CPF nor a CNPJ, and the message is the phone's.
    QTest::newRow("a landline without +55")
        << QStringLiteral("(11) 3333-4444") << PixKey::PhoneMessage;
    QTest::newRow("random key one character short")
        << QStringLiteral("123e4567-e12b-12d1-a456-42665544000") << PixKey::RandomMessage;
    // It still has 36 characters, 32 hexadecimal digits and four dashes, so only the position of
    // the dashes can refuse it.
    QTest::newRow("random key with a dash astray")
        << QStringLiteral("123e4567-e12b12d1-a456-4266-55440000") << PixKey::RandomMessage;
    QTest::newRow("a name") << QStringLiteral("LOJA DO JOAO") << PixKey::UnknownMessage;
}

void TestPixKey::refused() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const PixKey::Check check = PixKey::check(typed);
    QVERIFY(!check.accepted());
    QCOMPARE(check.message, message);
    // A refused key comes back empty, so a caller cannot store it by mistake.
    QVERIFY(check.key.isEmpty());
}

void TestPixKey::checkDigits_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("cpf");
    QTest::addColumn<bool>("valid");
    QTest::newRow("CPF 529.982.247-25") << QStringLiteral("52998224725") << true << true;
    // The first nine digits sum to 210, remainder 1, and 11 - 1 = 10 is written as 0. The second
    // digit is then 9.
    QTest::newRow("CPF whose digits are zero") << QStringLiteral("12345678909") << true << true;
    QTest::newRow("CPF second digit wrong") << QStringLiteral("52998224726") << true << false;
    QTest::newRow("CPF of ten digits") << QStringLiteral("5299822472") << true << false;
    QTest::newRow("CNPJ 11.444.777/0001-61") << QStringLiteral("11444777000161") << false << true;
    QTest::newRow("CNPJ second digit wrong") << QStringLiteral("11444777000162") << false << false;
    // Letters may stand in the first twelve places only; the last two must be digits.
    QTest::newRow("CNPJ with a letter among its check digits")
        << QStringLiteral("12ABC34501DE3A") << false << false;
}

void TestPixKey::checkDigits() {
    QFETCH(QString, number);
    QFETCH(bool, cpf);
    QFETCH(bool, valid);
    QCOMPARE(cpf ? PixKey::validCpf(number) : PixKey::validCnpj(number), valid);
}

QTEST_GUILESS_MAIN(TestPixKey)
#include "tst_pixkey.moc"
