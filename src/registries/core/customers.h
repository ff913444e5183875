#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "data/cursor.h"
#include "registries/core/customernamelist.h"

#include <functional>

class Clock;
class Database;
class Messages;
class UrlOpener;

// The rules of the customer registry over one cursor on `tbCliente` and the name list of
// "Localizar": numbering, which buttons follow which state, saving, finding by name and by code,
// browsing along the name list, deleting for administrators, the e-mail link and the period of
// the listing. The window shows what this reports and asks it to act.
class Customers : public QObject {
    Q_OBJECT

public:
    struct Buttons {
        bool first = false;
        bool prior = false;
        bool next = false;
        bool last = false;
        bool newRow = false;
        bool save = false;
        bool cancel = false;
        bool remove = false;
        bool print = false;
    };

    // The outcome of "&OK": applied, or not (a date missing, or the error text of a date that is
    // not a date).
    struct PeriodResult {
        bool applied = false;
        QString error;
    };

    static const QString Table;
    static const QString AdministratorLevel;
    static const QString DeleteQuestion;
    static const QString DeleteTitle;
    static const QString FindTitle;
    static const QString FindPrompt;
    static const QString CodeNotFound;
    // The choice of `UF`: an empty entry, then the states in the order the screen offers them.
    static const QStringList& states();

    // userLevel is the logged-in user's access level; only "S" may delete.
    Customers(Database& db, const Clock& clock, Messages& messages, UrlOpener& urls,
              const QString& userLevel, QObject* parent = nullptr);

    // Opens the table on the customer with the highest code, with every name listed.
    void open();
    void close();
    Cursor& cursor() { return m_cursor; }
    const Cursor& cursor() const { return m_cursor; }
    const CustomerNameList& names() const { return m_names; }

    bool isEditing() const;
    bool canDelete() const;
    Buttons buttons() const;

    // "&Novo": a new row numbered after the highest code (1 in an empty table), dated today.
    void addNew();
    // "&Gravar": posts the pending row, re-reads the table and the name list.
    void save();
    // "Cancelar".
    void cancel();
    // "&Deletar": asks, deletes on Yes, reloads the name list either way. False when the user
    // may not delete or said No.
    bool remove();

    // The box text of a field through its edit mask, and back. Setting starts an edit when
    // browsing; false, with nothing changed, for a text the field cannot hold (a code that is not
    // a number, a date that is not a date). Texts longer than the field are cut to its width.
    QString boxText(const QString& field) const;
    bool setBoxText(const QString& field, const QString& text);
    // A field's value as typed, starting an edit when browsing.
    bool setField(const QString& field, const QVariant& value);

    // "Localizar": the name list is queried for the typed text and the record moves to its
    // first name (it stays where it is when nothing matches).
    void search(const QString& text);
    // A current name chosen in the list: the order becomes `byNome` and the record moves there.
    void selectName(int index);
    // Click on "Código": asks the code and moves to it; "Código não encontrado" otherwise.
    bool findByCode();

    // One step of the name list, the record following it (the record's own step when the list
    // is empty).
    void first();
    void prior();
    void next();
    void last();

    // Postal-code reply: the row is put in edit before asking the service.
    void beginAddressLookup();
    // Fills the address fields (`Endereco`, `CARRO`, `Cidade`, `UF`) found for the postal code;
    // true when street, neighbourhood and city are then all filled. A reply without any address
    // (an unknown or empty CEP) keeps the address as typed.
    bool fillAddress(const QVariantMap& fields);

    // "email": the message for the current customer in the default mail handler.
    QString mailLink() const;
    bool sendMail();

    // "&OK" of "Listagem": with both dates, customers registered between them, both included.
    PeriodResult setPeriod(const QString& fromText, const QString& toText);
    void cancelPeriod();

Q_SIGNALS:
    // The name list was queried again; its current entry changed.
    void namesReloaded();
    void currentNameChanged(int index);
    // Something the buttons depend on changed.
    void buttonsChanged();

private:
    void reloadNames();
    void syncCurrentName();
    void moveToEntry(int index);
    void step(int listIndex, const std::function<void()>& cursorStep);
    bool atListStart() const;
    bool atListEnd() const;

    Database& m_db;
    const Clock& m_clock;
    Messages& m_messages;
    UrlOpener& m_urls;
    QString m_userLevel;
    Cursor m_cursor;
    CustomerNameList m_names;
    // "&Gravar" stays enabled after a delete until the next save or cancel.
    bool m_saveAfterDelete = false;
};
