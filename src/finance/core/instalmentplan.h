#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Clock;
class Database;
class Messages;

// The generator of the receivables' "Gerar Parcelas - Carnê" panel: one debt split into monthly
// receivables, with or without an entry due on the starting date. The count N is the last one
// typed in "Nº Parcelas" (emptying the box keeps it); the first instalment is 0 with an entry
// ("Sim" or nothing chosen) and 1 without. Instalment k is due k calendar months after the
// date, on the same day or the last day of a shorter month. A series is written in one
// transaction: all of it or nothing.
class InstalmentPlan {
public:
    enum class Entry { NotChosen, Yes, No };

    static const QString MissingFieldsMessage;
    static const QString TooFewMessage;
    static const QString GeneratedMessage;
    static const QString InvalidDateMessage;

    struct Input {
        QString date;      // "Data Emissão" as typed
        QString document;  // "Nº Documento"
        QString customer;  // "Cliente (Credor)"
        QString reference; // "Referência"
        QString amount;    // "Valor Parcela R$"
        QString notes;     // "Observações"
    };
    struct Instalment {
        int number = 0;
        QDate due;
    };

    InstalmentPlan(Database& db, const Clock& clock, Messages& messages);

    // "Nº Parcelas" changed; an empty box keeps the count.
    void setCountText(const QString& text);
    int count() const { return m_count; }
    void setEntry(Entry entry) { m_entry = entry; }
    Entry entry() const { return m_entry; }
    int firstNumber() const { return m_entry == Entry::No ? 1 : 0; }
    // "Entrada + 3 Parcela(s)" or "Sem Entrada + 3 Parcela(s)", from the box's text.
    static QString summary(Entry entry, const QString& countText);

    // The numbers and due dates of the series from a starting date.
    QList<Instalment> series(const QDate& start) const;

    // Checks the panel and writes the series; false, after the message, with nothing written.
    bool generate(const Input& input);

private:
    Database& m_db;
    const Clock& m_clock;
    Messages& m_messages;
    int m_count = 1;
    Entry m_entry = Entry::NotChosen;
};
