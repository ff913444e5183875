/*
 * Looks up products through a cursor of its own and returns the chosen code to the screen that
 * asked. filter() and clearFilter() move the cursor's window over the table, the current...()
 * methods read the record it stands on, and keyPressed() hands that record's code to the receiver.
 * The mode decides only which key does so and how the status text names it.
 */
#include "products/core/productlookup.h"

#include <QDir>
#include <QFileInfo>

#include "data/cursor.h"
#include "data/filter.h"
#include "products/core/productlookupreceiver.h"
#include "products/core/productpicture.h"

namespace {} // namespace

ProductLookup::ProductLookup(Database& db, Mode mode, ProductLookupReceiver& receiver,
                             const QString& programFolder)
    : m_mode(mode)
    , m_receiver(receiver)
    , m_programFolder(programFolder)
    , m_products(std::make_unique<Cursor>(db)) {
    m_products->setIndexName(QStringLiteral("ByCodigo"));
    m_products->open(QStringLiteral("tbProdutos"));
}

// Defined here, where Cursor is a complete type, as the unique_ptr's destruction requires.
ProductLookup::~ProductLookup() = default;

QString ProductLookup::modeName() const {
    return m_mode == Mode::Till ? QStringLiteral("F3") : QStringLiteral("F1");
}

QString ProductLookup::caption() {
    return QStringLiteral("Consulta Produtos");
}

QString ProductLookup::statusText() const {
    return QStringLiteral(" Digitar Descrição (F2) | Selecionar Codigo e Sair Tecle (") +
           modeName() + QLatin1Char(')');
}

// Has to agree with modeName(), which tells the user which key to press.
int ProductLookup::returnKey() const {
    return m_mode == Mode::Till ? Qt::Key_F3 : Qt::Key_F1;
}

QList<TableModel::Column> ProductLookup::gridColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("Codigo de Barra")},
        {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
        {QStringLiteral("Marca"), {}},
        {QStringLiteral("Valor"), QStringLiteral("Preço Unitário")},
    };
}

void ProductLookup::filter(const QString& text) {
    if (text.isEmpty()) {
        clearFilter();
        return;
    }
    // Unlike the label window's filter, the text is not upper-cased here, so lower-case letters
    // have to be converted by the caller to match.
    m_products->setFilter(Filter().startsWith(QStringLiteral("Descricao"), text));
}

void ProductLookup::clearFilter() {
    // Without a filter there is nothing to restore, so the cursor is left alone.
    if (m_products->filter().isEmpty())
        return;
    // Taken before the filter goes, while the cursor still stands on the chosen product.
    const Cursor::Bookmark current = m_products->bookmark();
    m_products->clearFilter();
    // The product chosen in the narrowed list stays current among all of them.
    if (current.set)
        m_products->gotoBookmark(current);
}

bool ProductLookup::hasCurrent() const {
    return !m_products->isEmpty();
}

// Returns 0 when the list is empty, so callers that must tell the difference use hasCurrent().
double ProductLookup::currentCode() const {
    return hasCurrent() ? m_products->value(QStringLiteral("Codigo")).toDouble() : 0;
}

QString ProductLookup::currentCodeText() const {
    return hasCurrent() ? m_products->displayText(QStringLiteral("Codigo")) : QString();
}

QString ProductLookup::currentDescription() const {
    return hasCurrent() ? m_products->value(QStringLiteral("Descricao")).toString() : QString();
}

QString ProductLookup::currentPriceText() const {
    return hasCurrent() ? m_products->displayText(QStringLiteral("Valor")) : QString();
}

std::optional<QString> ProductLookup::pictureFile() const {
    // An empty list passes an empty name, so it is treated like a product without a picture.
    const ProductPicture picture = ProductPicture::of(
        hasCurrent() ? m_products->value(QStringLiteral("FotoProduto")).toString() : QString(),
        m_programFolder);
    // No value means leave the displayed picture as it is, which differs from returning a path to
    // load.
    if (picture.kind == ProductPicture::Kind::Keep)
        return std::nullopt;
    return picture.path;
}

bool ProductLookup::keyPressed(int key) {
    // With no product the returning key gives false too, so the window stays open.
    if (key != returnKey() || !hasCurrent())
        return false;
    // The code is delivered before the focus moves, so the field already holds it when the user
    // gets there.
    m_receiver.takeProductCode(currentCode());
    m_receiver.focusProductCode();
    return true;
}

QString ProductLookup::plainCode(double code) {
    // Fixed notation with no decimals: the default format would turn 7891234567895 into
    // "7.89123e+12".
    return QString::number(code, 'f', 0);
}
