#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "data/tablemodel.h"

#include <memory>

class Cursor;
class CustomerPickReceiver;
class Database;

// Choosing a customer by name for the till and the service order screen. The pick keeps its own
// cursor on `tbCliente` in name order; typing moves it to the nearest name, and the choice hands
// the current customer to the receiver (the host screen), which copies it into its record as a
// snapshot and puts the focus where the pick says.
class CustomerPick {
public:
    enum class Mode {
        ServiceOrder, // TFPesquisaOS: into `TOrdemServico`
        Till,         // TF_Pesquisa: into `tbVendas`
    };
    // How the choice was made: on a row (click, Enter), or by "Inserir (F3)" / F3.
    enum class Trigger { Row, Insert };
    // Where the host puts the focus after the choice.
    enum class Focus {
        Equipment,    // service order: the equipment field, its text selected
        CustomerCode, // till: the customer code, with the customer name field selected
        SellerCode,   // till: the seller code, its text selected
    };

    // The customer's data a host keeps.
    struct Customer {
        QVariant codigo;
        QString nome;
        QString cic;
        QString fone;
        QString celular;
    };

    CustomerPick(Database& db, Mode mode, CustomerPickReceiver& receiver);
    ~CustomerPick();

    Mode mode() const { return m_mode; }
    QString caption() const;
    // The customers in name order, for the grid.
    Cursor& customers() const { return *m_customers; }
    static QList<TableModel::Column> gridColumns();

    // The name box changed: move to the first name at or after the text (accents and case set
    // aside, as the name order reads); an empty box goes to the first name.
    void search(const QString& text);

    bool hasCurrent() const;
    Customer current() const;
    // The "Cliente Selecionado" display: the code as shown ("000012") and the name.
    QString currentCodeText() const;
    QString currentName() const;

    // Hands the current customer to the receiver, then tells it where the focus goes. False, and
    // nothing handed, when there is no customer.
    bool choose(Trigger trigger);
    static Focus focusAfter(Mode mode, Trigger trigger);

    // What hosts do with a chosen customer: put the record in edit and copy the mode's snapshot
    // fields (service order: CodCliente, NomeCliente, CPFCNPJ, Fone, Celular; till: CodCliente,
    // NomeCliente). False when the record refused the edit.
    static bool copyInto(Cursor& record, const Customer& customer, Mode mode);

private:
    Mode m_mode;
    CustomerPickReceiver& m_receiver;
    std::unique_ptr<Cursor> m_customers;
};
