#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

#include "common/recordsource.h"

// A list of records for a report, built by the caller: named fields, rows of values in field
// order and a display mask per numeric field. Field names are matched without regard to case.
class RecordList final : public RecordSource {
public:
    explicit RecordList(const QStringList& fields);

    // The mask through which a numeric field shows ("#,##0.00", "0000000000000").
    RecordList& setFormat(const QString& field, const QString& mask);
    // Adds a row; missing trailing values are empty.
    RecordList& append(const QVariantList& values);
    void clear();
    int count() const { return static_cast<int>(m_rows.size()); }
    const QStringList& fields() const { return m_fields; }
    // A closed list reads as one without rows.
    void setOpen(bool open);

    bool isOpen() const override { return m_open; }
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QString displayText(const QString& field) const override;

private:
    int column(const QString& field) const;

    QStringList m_fields;
    QHash<QString, int> m_exactColumns;
    QHash<QString, int> m_columns; // by lower-case name
    QStringList m_masks;
    std::vector<QVariantList> m_rows;
    size_t m_position = 0;
    bool m_open = true;
};
