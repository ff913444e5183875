#pragma once

#include <QString>

#include "receipts/core/customerchoices.h"
#include "receipts/core/duedate.h"
#include "receipts/core/issueddocuments.h"

struct CompanyData;

// The promissory-note page over `BD_NP`: the due date chosen as day, month and year and written
// in words, the payee chosen among the companies, the issuer among the customers, the amount,
// and the search by issuer name.
class PromissoryNotes : public IssuedDocuments {
    Q_OBJECT

public:
    static const QString Table;
    static const QString DeleteQuestion;

    PromissoryNotes(Database& db, const Clock& clock, Messages& messages,
                    QObject* parent = nullptr);

    // A choice in one of the due-date drop-downs ("05", "03", "2010"); empty for none.
    void setDueDay(const QString& day);
    void setDueMonth(const QString& month);
    void setDueYear(const QString& year);
    // The chosen parts as their drop-downs show them ("05", "03", "2010"); empty when none.
    QString dueDay() const;
    QString dueMonth() const;
    QString dueYear() const;
    DueDate dueDate() const;
    // The button beside the due date: `Aos` in words of the chosen date; false, after the
    // message and with nothing written, when the date is incomplete or not a date.
    bool writeDueDateInWords();

    // A company chosen in "Pagarei por esta única via de NOTA PROMISSÓRIA a ".
    void choosePayee(const CompanyData& company);
    // A customer chosen in "Dados do Cliente".
    void chooseIssuer(const CustomerChoices::Customer& customer);
    // "Localizar Emitente": the nearest issuer name.
    void search(const QString& text) override;

    QString text(const QString& field) const override;

protected:
    void beforeAmount() override;
    bool preparePrint() override;
};
