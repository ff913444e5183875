/*
 * Keeps one product cursor that serves both the list on screen and the printed labels. filter()
 * narrows that cursor and report() passes the same one on, so the labels follow the filter in
 * force.
 */
#include "products/core/labels.h"

#include "data/cursor.h"
#include "data/filter.h"

Labels::Labels(Database& db)
    : m_products(std::make_unique<Cursor>(db)) {
    m_products->setIndexName(QStringLiteral("ByCodigo"));
    m_products->open(QStringLiteral("tbProdutos"));
}

// Defined here because destroying the unique_ptr needs the complete Cursor type, which the header
// only declares.
Labels::~Labels() = default;

QString Labels::caption() {
    return QStringLiteral("Emissão de Etiquetas");
}

QString Labels::printHint() {
    return QStringLiteral("Imprimir Papel A4 Impressora jato tinta, Laser!");
}

QString Labels::exitHint() {
    return QStringLiteral("Clique para Sair!");
}

QList<TableModel::Column> Labels::gridColumns() {
    return {
        {QStringLiteral("Codigo"), {}}, {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
        {QStringLiteral("Valor"), {}},  {QStringLiteral("Unidade"), {}},
        {QStringLiteral("Marca"), {}},  {QStringLiteral("Categoria"), {}},
    };
}

void Labels::filter(const QString& text) {
    if (text.isEmpty()) {
        m_products->clearFilter();
        m_products->first();
        return;
    }
    // The typed text is upper-cased to match descriptions, which are stored in upper case.
    m_products->setFilter(Filter().startsWith(QStringLiteral("Descricao"), text.toUpper()));
    m_products->first();
}

std::unique_ptr<LabelReport> Labels::report(LabelReport::Layout layout) const {
    return std::make_unique<LabelReport>(*m_products, layout);
}
