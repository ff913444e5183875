#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

#include "data/cursor.h"
#include "finance/core/duereminder.h"
#include "finance/core/ledgerchoice.h"
#include "finance/core/ledgerprofile.h"

class Clock;
class Database;
class Messages;

// The rules of an account window, receivables or payables as its profile says: the list with
// its one current filter and order, shared by the record and the search tabs; the total and the
// count of that list; new records with their numbers; the save sequence with its messages and
// the next-month copy; receiving and reversing; deleting; locating; the due-today reminder on a
// cursor of its own. "Vencidas" compares with the day the window opened, as the reminder does.
//
// Questions and messages go through Messages. A choice over a date typed wrong shows why and
// changes no list; a record is written whole or not at all. Database faults throw DatabaseError.
class LedgerBook : public QObject {
    Q_OBJECT

public:
    static const QString PayQuestion;
    static const QString DeleteQuestion;
    static const QString ConfirmTitle;
    static const QString NoDueDateMessage;
    static const QString CopyQuestion;
    static const QString CopiedMessage;
    static const QString CodePrompt;
    static const QString NamePrompt;
    static const QString ReferenceNotFoundMessage;
    static const QString FilterTitle;
    static const QString NotPaidCaption;
    static const QString PayCaption;
    static const QString ReverseCaption;

    // Where the window puts the focus after a refused save.
    enum class Focus { None, Amount, Name };
    enum class Order { DueDate, Reference };

    // The two date boxes of a tab, as typed.
    struct DateBoxes {
        QString from;
        QString to;
    };

    // What the status box and its button show for the current record.
    struct Status {
        bool paid = false;
        QString caption; // "Paga", "Paga em", "Não Paga"
        QString date;    // the payment date, empty when open
        QString button;  // "Desfazer Pag.", "Quitar Agora"
    };

    LedgerBook(const LedgerProfile& profile, Database& db, const Clock& clock, Messages& messages,
               QObject* parent = nullptr);
    ~LedgerBook() override;

    const LedgerProfile& profile() const { return m_profile; }

    // Opens the list in its opening order, the reminder on today, and applies "Não Paga".
    void open();
    void close();
    bool isOpen() const { return m_list.isOpen(); }

    Cursor& list() { return m_list; }
    const Cursor& list() const { return m_list; }
    DueReminder& reminder() { return m_reminder; }
    const DueReminder& reminder() const { return m_reminder; }

    // The list's total and count, as the tabs show them.
    qint64 totalCents() const { return m_total; }
    QString totalText() const;
    int count() const;

    // The dates of the record tab ("De:", "A:") and of the search tab, as last typed; the
    // choices read them and may change them (cleared by "Todas", set by "Mês Atual").
    void setRecordDates(const DateBoxes& dates);
    const DateBoxes& recordDates() const { return m_recordDates; }
    void setSearchDates(const DateBoxes& dates);
    const DateBoxes& searchDates() const { return m_searchDates; }
    // What the record tab says of the current choice; empty hides the label.
    const QString& filterLabel() const { return m_label; }
    // The record tab's choice the list shows; none after a search choice or a new record.
    std::optional<RecordChoice> recordChoice() const { return m_recordChoice; }
    std::optional<SearchChoice> searchChoice() const { return m_searchChoice; }

    // False, with the list unchanged, when a date is typed wrong (the message says which), when
    // a name question is cancelled, or when the choice is not one the profile offers.
    bool chooseRecord(RecordChoice choice);
    bool chooseSearch(SearchChoice choice);
    void setOrder(Order order);
    // Changing tabs: the search tab opens with its own choice, the others with "Todas".
    void enterSearchTab();
    void enterRecordTab();

    // Editing. A change typed into a box goes to the record (starting a new one in an empty
    // list, as "Novo" would).
    bool isEditing() const;
    bool newRecord();
    void setField(const QString& field, const QVariant& value);
    // The save sequence: checks, post, the message, the next-month copy for a paid record. The
    // focus tells where to go after a refusal (Focus::None when saved).
    Focus save();
    void cancel();
    bool remove();
    // "Quitar Agora" / "Desfazer Pag.".
    bool toggleStatus();
    Status status() const;
    // Posts a pending edit as the save does, without its message; false (after the message)
    // when the record cannot be saved. Moving and the choices settle first.
    bool settle(Focus* focus = nullptr);
    // Leaving the window: an edit the operator typed is saved as "&Gravar" saves it; false
    // (the window stays) when the save is refused. An untouched new record is dropped.
    bool leave(Focus* focus = nullptr);

    // A series of instalments was written elsewhere: the reminder is read again and the list
    // shows the open records.
    void instalmentsWritten();

    // Moves after settling the pending edit.
    void first();
    void prior();
    void next();
    void last();

    // Locating.
    void locateCode();
    void locateReference();
    // The "Localizar" box: reference order, on the first reference at or after the text.
    void findNearest(const QString& typed);

Q_SIGNALS:
    // The list was filtered or ordered again: label, dates, total and count may have changed.
    void filterChanged();
    void totalChanged();
    void reminderChanged();

private:
    struct Remembered {
        QString name;
        QString reference;
        QVariant amount;
        QDate due;
    };

    bool chooseRecordUnchecked(RecordChoice choice);
    void setLabel(RecordChoice choice);
    Focus checkRecord();
    void offerCopy(const Remembered& remembered);
    double nextCode() const;
    void recomputeTotal();
    void reloadReminder();
    void move(void (Cursor::*step)());
    std::optional<QString> askName(SearchChoice choice);

    const LedgerProfile& m_profile;
    Database& m_db;
    const Clock& m_clock;
    Messages& m_messages;
    Cursor m_list;
    DueReminder m_reminder;
    DateBoxes m_recordDates;
    DateBoxes m_searchDates;
    QString m_label;
    std::optional<RecordChoice> m_recordChoice;
    std::optional<SearchChoice> m_searchChoice;
    qint64 m_total = 0;
    bool m_operatorEdited = false;
};
