/*
 * Keeps rows in memory and walks them with a single cursor, m_position, which the reading methods
 * share. Field names resolve to column numbers through column(), and both the rows and the masks
 * are indexed by that number. A reader calls first(), then reads and calls next() until eof().
 */
#include "reporting/recordlist.h"

#include "reporting/reporterror.h"
#include "reporting/reportformat.h"

RecordList::RecordList(const QStringList& fields)
    : m_fields(fields) {
    for (int i = 0; i < m_fields.size(); ++i) {
        m_exactColumns.insert(m_fields.at(i), i);
        // For names that differ only in case the later column wins here. With fields Total and
        // TOTAL, Total still finds column 0 through the exact table, while total finds column 1.
        m_columns.insert(m_fields.at(i).toLower(), i);
    }
    m_masks.resize(m_fields.size());
}

RecordList& RecordList::setFormat(const QString& field, const QString& mask) {
    m_masks[column(field)] = mask;
    return *this;
}

RecordList& RecordList::append(const QVariantList& values) {
    // Surplus values are dropped and short rows padded, so each row has one value per field and
    // at() stays in range.
    QVariantList row = values.mid(0, m_fields.size());
    row.resize(m_fields.size());
    m_rows.push_back(std::move(row));
    return *this;
}

void RecordList::clear() {
    m_rows.clear();
    m_position = 0;
}

void RecordList::setOpen(bool open) {
    // The rows are kept, so reopening the list shows them again from the first.
    m_open = open;
    m_position = 0;
}

void RecordList::first() {
    m_position = 0;
}

void RecordList::next() {
    if (m_position < m_rows.size())
        ++m_position;
}

bool RecordList::eof() const {
    return !m_open || m_position >= m_rows.size();
}

QVariant RecordList::value(const QString& field) const {
    // Looked up before the end test, so a misspelt field throws even when the list is empty or
    // closed.
    const int index = column(field);
    if (eof())
        return {};
    return m_rows[m_position].at(index);
}

QString RecordList::displayText(const QString& field) const {
    const int index = column(field);
    if (eof())
        return {};
    return ReportFormat::text(m_rows[m_position].at(index), m_masks.at(index));
}

int RecordList::column(const QString& field) const {
    const auto exact = m_exactColumns.constFind(field);
    if (exact != m_exactColumns.constEnd())
        return exact.value();
    const auto found = m_columns.constFind(field.toLower());
    if (found == m_columns.constEnd())
        throw ReportError(
            QStringLiteral("Campo \"%1\" não existe na lista do relatório.").arg(field));
    return found.value();
}
