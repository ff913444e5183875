#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class Database;
class NativeStatement;

// The names beside "Localizar": every customer whose name contains the typed text, in the order
// of the name index. Each entry is a row (`Chave`), so that the record follows the exact entry
// even when two customers share a name. A search reads only the rows; names are read when they
// are shown, since a box that matches most of a large table must stay quick to type in.
class CustomerNameList {
public:
    explicit CustomerNameList(const Database& db);
    ~CustomerNameList();

    // Queries again: every name for an empty text, otherwise the names holding the text anywhere,
    // case set aside. The text is a value: wildcards, quotes and NULs in it match only
    // themselves, and a text longer than a name matches nothing.
    void search(const QString& text);
    // The same search again (after a save or a delete).
    void reload();
    const QString& text() const { return m_text; }

    int count() const { return static_cast<int>(m_keys.size()); }
    bool isEmpty() const { return m_keys.empty(); }
    // index from 0 to count() - 1.
    qint64 key(int index) const { return m_keys[static_cast<size_t>(index)]; }
    QString name(int index) const;
    QStringList names() const;
    // -1 when no entry is current.
    int current() const { return m_current; }
    void setCurrent(int index);
    // The entry of a row; -1 when the row is not listed.
    int indexOfKey(qint64 key) const;

private:
    const Database& m_db;
    QString m_text;
    std::vector<qint64> m_keys;
    int m_current = -1;
    mutable std::unique_ptr<NativeStatement> m_nameStatement;
    mutable QHash<qint64, QString> m_names;
};
