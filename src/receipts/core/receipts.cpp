/*
 * Fills receipts in on top of IssuedDocuments, which receives the table and field names through
 * receiptLayout. A payer arrives by typed customer code or as a chosen customer, an issuer as a
 * chosen company; in each case the values are copied into the receipt's own fields with setValue.
 */
#include "receipts/core/receipts.h"

#include "registries/core/companydata.h"

namespace {

// Called at construction, because Table and DeleteQuestion are defined below and would still be
// empty for a constant initialised here.
IssuedDocuments::Layout receiptLayout() {
    return {Receipts::Table, QStringLiteral("Valor2"), QStringLiteral("Importancia"),
            QStringLiteral("Dia mes"), Receipts::DeleteQuestion};
}

} // namespace

const QString Receipts::Table = QStringLiteral("cadastro");
const QString Receipts::DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");

Receipts::Receipts(Database& db, const Clock& clock, Messages& messages, QObject* parent)
    : IssuedDocuments(db, clock, messages, receiptLayout(), parent) {}

Receipts::CodeLookup Receipts::lookUpCustomerCode(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return CodeLookup::Empty;
    bool ok = false;
    const qlonglong code = text.toLongLong(&ok);
    // Text that is not a whole number, such as "12a", never reaches the database and ends as
    // NotFound, like an unknown code.
    const std::optional<CustomerChoices::Customer> customer =
        ok ? CustomerChoices::byCode(m_db, code) : std::nullopt;
    if (!customer)
        return CodeLookup::NotFound;
    // Reached only with a customer in hand, so a failed lookup leaves the present payer in place.
    // Cidade and UF are not set here; choosePayer sets them as well.
    setValue(QStringLiteral("Codigo2"), code);
    setValue(QStringLiteral("Reci"), customer->nome);
    setValue(QStringLiteral("End"), customer->endereco);
    setValue(QStringLiteral("Cpfpagador"), customer->cic);
    return CodeLookup::Found;
}

void Receipts::choosePayer(const CustomerChoices::Customer& customer) {
    setValue(QStringLiteral("Reci"), customer.nome);
    setValue(QStringLiteral("End"), customer.endereco);
    setValue(QStringLiteral("Cpfpagador"), customer.cic);
    setValue(QStringLiteral("Codigo2"), customer.codigo);
    setValue(QStringLiteral("Cidade"), customer.cidade);
    setValue(QStringLiteral("UF"), customer.uf);
}

void Receipts::chooseIssuer(const CompanyData& company) {
    setValue(QStringLiteral("Emitente"), company.name);
    setValue(QStringLiteral("Cpf"), company.taxNumber);
    setValue(QStringLiteral("Rgemitente"), company.stateRegistration);
    setValue(QStringLiteral("End2"), company.address);
}

void Receipts::search(const QString& text) {
    // The index name is compared without regard to case, and set only when another one is active;
    // findNearest then searches by that index.
    if (cursor().indexName().compare(QStringLiteral("bynome"), Qt::CaseInsensitive) != 0)
        cursor().setIndexName(QStringLiteral("bynome"));
    cursor().findNearest({text});
    Q_EMIT buttonsChanged();
}
