/*
 * Runs the supplier table through one cursor, whose state decides which buttons are enabled and
 * whether a save or delete goes ahead. Field changes open an edit when needed, and a handler on
 * the cursor formats the tax number before a post, whether save or addNew started it. The cursor's
 * signals and the button rules share one flag, which keeps saving enabled after opening until the
 * first post, cancel or delete.
 */
#include "registries/core/suppliers.h"

#include "common/messages.h"
#include "common/moneyparse.h"

namespace {

const QString CodeField = QStringLiteral("Codigo");
const QString NameField = QStringLiteral("Nome");
const QString TaxNumberField = QStringLiteral("CNPJ_CPF");

} // namespace

const QString Suppliers::NoChangeMessage = QStringLiteral("Não Teve Alteração Edite!");
const QString Suppliers::SavedMessage = QStringLiteral("Cadastro Salvo com Sucesso!");
const QString Suppliers::DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
const QString Suppliers::DeleteTitle = QStringLiteral("Exclusão");

const QStringList& Suppliers::paymentTerms() {
    static const QStringList list = {
        QStringLiteral("Boleto"),    QStringLiteral("Dinheiro"), QStringLiteral("Cartão"),
        QStringLiteral("Parcelado"), QStringLiteral("Cheque"),   QStringLiteral("Avista"),
        QStringLiteral("Todas"),
    };
    return list;
}

const QStringList& Suppliers::situations() {
    static const QStringList list = {QStringLiteral("Ativo"), QStringLiteral("Inativo")};
    return list;
}

QString Suppliers::normaliseTaxNumber(const QString& typed) {
    QString bare = typed;
    // Separators are removed first, so a number already formatted comes out the same and a partly
    // formatted one is completed.
    bare.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    // "12345678901" becomes "123.456.789-01". Length alone decides; the characters are not checked
    // to be digits.
    if (bare.size() == 11)
        return bare.left(3) + QLatin1Char('.') + bare.mid(3, 3) + QLatin1Char('.') +
               bare.mid(6, 3) + QLatin1Char('-') + bare.mid(9);
    // "12345678000199" becomes "12.345.678/0001-99".
    if (bare.size() == 14)
        return bare.left(2) + QLatin1Char('.') + bare.mid(2, 3) + QLatin1Char('.') +
               bare.mid(5, 3) + QLatin1Char('/') + bare.mid(8, 4) + QLatin1Char('-') + bare.mid(12);
    // Any other length is returned without separators, not refused.
    return bare;
}

Suppliers::Suppliers(Database& db, Messages& messages)
    : m_messages(messages)
    , m_cursor(db) {
    m_cursor.setBeforeHandler(Cursor::Operation::Post,
                              [this](Cursor&) { return normaliseBeforePost(); });
    // The cursor is also the context object of these connections, so they end with it.
    const auto settle = [this] { m_saveSettled = true; };
    QObject::connect(&m_cursor, &Cursor::afterPost, &m_cursor, settle);
    QObject::connect(&m_cursor, &Cursor::afterCancel, &m_cursor, settle);
    QObject::connect(&m_cursor, &Cursor::afterDelete, &m_cursor, settle);
}

void Suppliers::open() {
    m_cursor.setIndexName(QStringLiteral("byCodigo"));
    m_cursor.open(QStringLiteral("tbfornecedor"));
    m_saveSettled = false;
}

void Suppliers::close() {
    m_cursor.close();
}

bool Suppliers::isEditing() const {
    return m_cursor.state() == Cursor::State::Insert || m_cursor.state() == Cursor::State::Edit;
}

Suppliers::Buttons Suppliers::buttons() const {
    Buttons b;
    if (!m_cursor.isOpen())
        return b;
    const bool editing = isEditing();
    const bool browsing = !editing && !m_cursor.isEmpty();
    b.addNew = !editing;
    // After opening, save is enabled even with nothing pending; pressing it then only shows the
    // "no change" message.
    b.save = editing || !m_saveSettled;
    b.cancel = editing;
    b.remove = browsing;
    b.print = editing || !m_cursor.isEmpty();
    // Record numbers count from 1: on row 1 of 3 only forward is enabled, on row 3 only back.
    b.back = browsing && m_cursor.recNo() > 1;
    b.forward = browsing && m_cursor.recNo() < m_cursor.recordCount();
    return b;
}

bool Suppliers::addNew() {
    // A pending row is posted before a new one starts; if that fails, the user stays on it.
    if (isEditing() && !m_cursor.post())
        return false;
    double code = 1;
    if (!m_cursor.isEmpty() && !m_cursor.isNull(CodeField)) {
        // Code order puts the highest code last: 4 and 9 give 10. It also replaces the name order
        // a search may have left.
        m_cursor.setIndexName(QStringLiteral("byCodigo"));
        m_cursor.last();
        code = m_cursor.value(CodeField).toDouble() + 1;
    }
    if (!m_cursor.append())
        return false;
    m_cursor.setValue(CodeField, code);
    return true;
}

void Suppliers::setField(const QString& field, const QVariant& value) {
    if (m_cursor.edit())
        m_cursor.setValue(field, value);
}

bool Suppliers::setNumber(const QString& field, const QString& typed) {
    // Stays an invalid QVariant for empty text, which clears the field rather than storing 0.
    QVariant value;
    if (!typed.trimmed().isEmpty()) {
        const std::optional<double> number = MoneyParse::parse(typed);
        // Refused before any edit starts and without a message, so telling the user is left to the
        // caller.
        if (!number)
            return false;
        value = *number;
    }
    setField(field, value);
    return true;
}

bool Suppliers::save() {
    if (!isEditing()) {
        m_messages.inform(NoChangeMessage);
        return false;
    }
    // A failed post ends here, so the success message appears only for a row that was posted.
    if (!m_cursor.post())
        return false;
    m_messages.inform(SavedMessage);
    return true;
}

void Suppliers::cancel() {
    m_cursor.cancel();
}

bool Suppliers::remove() {
    // Asks the button rule itself, so what the window enables and what is carried out cannot
    // differ.
    if (!buttons().remove)
        return false;
    if (!m_messages.confirm(DeleteQuestion, DeleteTitle))
        return false;
    return m_cursor.remove();
}

void Suppliers::find(const QString& text) {
    // The order is set only when it is not already by name alone, which spares repeated searches
    // from setting it again.
    if (!m_cursor.indexName().isEmpty() || m_cursor.indexFields() != QStringList{NameField})
        m_cursor.setIndexFields(NameField);
    m_cursor.findNearest({text});
}

bool Suppliers::normaliseBeforePost() {
    // A null number is left null; formatting it would write an empty text in its place.
    if (!m_cursor.isNull(TaxNumberField))
        m_cursor.setValue(TaxNumberField,
                          normaliseTaxNumber(m_cursor.value(TaxNumberField).toString()));
    return true;
}
