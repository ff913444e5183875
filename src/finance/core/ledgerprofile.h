#pragma once

#include <QList>
#include <QString>

#include <utility>

#include "finance/core/ledgerchoice.h"

// What tells the receivables window from the payables window: tables, captions, messages, the
// choices each offers and the few steps in which their sequences differ. One controller and one
// window serve both, reading these as data.
struct LedgerProfile {
    enum class Kind { Receivables, Payables };

    struct RecordOption {
        RecordChoice choice;
        QString caption; // of the choice ("Não Paga")
        QString label;   // what the list shows after it ("Não Pagas"); empty hides the label
    };
    struct SearchOption {
        SearchChoice choice;
        QString caption;
        QString prompt; // the question for the name choices
    };

    Kind kind = Kind::Receivables;
    QString table;
    QString windowCaption;
    // The list's order when the window opens (empty: the table's key order).
    QString openingIndex;
    QString dueIndex;
    QString notesField;
    // A new record gets instalment number 1.
    bool numbersInstalment = false;

    QString blankAmountMessage;
    QString blankReferenceMessage;
    QString savedMessage;
    QString reverseQuestion;
    QString paidCaption;
    QString codeCaption;
    QString codeLocateTitle;
    QString codeNotFoundMessage;
    QString referenceLocateTitle;

    QList<RecordOption> recordOptions;
    QList<SearchOption> searchOptions;
    // The choice the next-month copy ends with, and the one the search tab opens with.
    RecordChoice afterCopy = RecordChoice::NotPaid;
    SearchChoice searchTabChoice = SearchChoice::All;
    // The creditor choice lists open records only.
    bool creditorOpenOnly = true;
    // The reminder shows itself when it has something due and hides itself when not.
    bool reminderFollowsTotal = false;
    QString reminderTitle;

    // Saved lists, in the program's folder.
    QString listsMarker;
    QString nameListFile;
    QString referenceListFile;
    // The name box's list can be added to (its own "Salvar"); otherwise it is only read.
    bool nameListSaved = false;
    // Opening the name box's list fills it with the customers' names.
    bool namesFromCustomers = false;
    QString nameListedMessage;
    QString referenceListedMessage;

    // The list report.
    QString reportTitle;

    // The window's own captions.
    using Columns = QList<std::pair<QString, QString>>; // field, heading
    QString newCaption;
    QString newHint;
    QString deleteCaption;
    QString searchTabCaption;
    QString chequeGroupTitle;
    QString showReminderHint;
    // The record tab's list: its columns, and whether it shows their headings.
    Columns listColumns;
    bool listTitled = true;
    Columns searchColumns;

    static const LedgerProfile& receivables();
    static const LedgerProfile& payables();

    const RecordOption* recordOption(RecordChoice choice) const;
    const SearchOption* searchOption(SearchChoice choice) const;
};
