/*
 * Keeps two message texts in memory and writes them together to one table row. setText() only
 * changes memory; save() and saveTyped() both go through write(), which stores both texts
 * whichever page asked. The Page values double as indexes into the texts, the savable flags and
 * the column names, so their orders must agree.
 */
#include "service_orders/core/footermessages.h"

#include "data/cursor.h"

namespace {

const QString Table = QStringLiteral("tb_mensagems");
const QString Fields[2] = {QStringLiteral("Mensagem1"), QStringLiteral("Mensagem2")};

} // namespace

FooterMessages::Texts FooterMessages::read(Database& db) {
    Cursor row(db);
    row.open(Table);
    row.first();
    if (row.isEmpty())
        return {};
    return {row.value(Fields[0]).toString(), row.value(Fields[1]).toString()};
}

FooterMessages::FooterMessages(Database& db)
    : m_row(std::make_unique<Cursor>(db)) {
    m_row->open(Table);
    m_row->first();
    if (!m_row->isEmpty()) {
        m_texts[0] = m_row->value(Fields[0]).toString();
        m_texts[1] = m_row->value(Fields[1]).toString();
    }
}

FooterMessages::~FooterMessages() = default;

QString FooterMessages::text(Page page) const {
    return m_texts[index(page)];
}

void FooterMessages::setText(Page page, const QString& text) {
    m_texts[index(page)] = text;
    m_savable = {true, true};
    m_typed = true;
}

bool FooterMessages::canSave(Page page) const {
    return m_savable[index(page)];
}

void FooterMessages::save(Page page) {
    write();
    // The other page keeps its flag although its text was written too. With m_typed now cleared, a
    // saveTyped() straight after this writes nothing.
    m_savable[index(page)] = false;
}

void FooterMessages::saveTyped() {
    if (!m_typed)
        return;
    write();
    m_savable = {false, false};
}

void FooterMessages::write() {
    // Edit on the empty table makes its one row.
    m_row->edit();
    for (size_t i = 0; i < m_texts.size(); ++i)
        m_row->setValue(Fields[i], m_texts[i].isEmpty() ? QVariant() : QVariant(m_texts[i]));
    m_row->post();
    m_typed = false;
}
