/*
 * Turns the shared ledger window into the payables one by adding to the layouts it inherits: a
 * calendar above the list, a choice of list order and a button for the receipt printer. The
 * constructor builds and connects all of this and calls finishSetup() last. From then on the
 * handlers act on m_book, the ledger the base also uses, and pass their work through run().
 * Whether the calendar is open is kept nowhere but in the panel's own visibility.
 */
#include "finance/ui/tfpagar.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/messages.h"
#include "finance/core/dateentry.h"
#include "finance/core/payableslisting.h"
#include "registries/core/company.h"
#include "shell/core/appcontext.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/ui/receiptlisting.h"

Tfpagar::Tfpagar(AppContext& context, QWidget* parent)
    : LedgerWindow(LedgerProfile::payables(), context, parent) {
    setObjectName(QStringLiteral("Tfpagar"));

    m_calendarButton =
        toolButton("BtCalendario", QStringLiteral("Calendário Ativar!"),
                   QStringLiteral("x-office-calendar"), QStyle::SP_FileDialogDetailedView);
    // Goes in before the last item of the row: with five items the index is 4, and the old last
    // one moves to 5.
    m_toolbar->insertWidget(m_toolbar->count() - 1, m_calendarButton);
    connect(m_calendarButton, &QToolButton::clicked, this, &Tfpagar::toggleCalendar);
    // The base's click handler has to go before the new one is connected. With null for signal and
    // slot, this drops every connection from the button to this window, so in the reverse order it
    // would also drop openAllInSearch.
    disconnect(m_searchButton, nullptr, this, nullptr);
    connect(m_searchButton, &QToolButton::clicked, this, &Tfpagar::openAllInSearch);

    m_calendarPanel = new QWidget(this);
    m_calendarPanel->setObjectName(QStringLiteral("PanelCalendario"));
    m_calendar = new QCalendarWidget(m_calendarPanel);
    m_calendar->setObjectName(QStringLiteral("Calendario"));
    // Month and day names in Portuguese, whatever the system's language.
    m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* close = toolButton("BtFecharCalendario", QStringLiteral("Fechar Calendário!"),
                             QStringLiteral("window-close"), QStyle::SP_TitleBarCloseButton);
    close->setText(QStringLiteral("X"));
    connect(close, &QToolButton::clicked, this, &Tfpagar::hideCalendar);
    auto* calendarLayout = new QHBoxLayout(m_calendarPanel);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    calendarLayout->addWidget(m_calendar);
    calendarLayout->addWidget(close, 0, Qt::AlignTop);
    m_listColumn->insertWidget(0, m_calendarPanel);
    m_calendarPanel->hide();

    auto* order = new QGroupBox(QStringLiteral("Ordenar: "), this);
    order->setObjectName(QStringLiteral("GroupOrdenar"));
    auto* byDue = new QRadioButton(QStringLiteral("Vencimento"), order);
    byDue->setObjectName(QStringLiteral("RbOrdemVencimento"));
    byDue->setChecked(true);
    auto* byReference = new QRadioButton(QStringLiteral("Saída Nome"), order);
    byReference->setObjectName(QStringLiteral("RbOrdemSaida"));
    auto* orderLayout = new QVBoxLayout(order);
    orderLayout->addWidget(byDue);
    orderLayout->addWidget(byReference);
    m_searchButtons->addWidget(order);
    // The handlers listen to clicked, which setChecked() does not emit, so the initial tick on
    // byDue leaves the book's order untouched.
    connect(byDue, &QRadioButton::clicked, this,
            [this] { run([this] { m_book->setOrder(LedgerBook::Order::DueDate); }); });
    connect(byReference, &QRadioButton::clicked, this,
            [this] { run([this] { m_book->setOrder(LedgerBook::Order::Reference); }); });

    m_thermal = button("BtImprimirTermica", QStringLiteral("Imprimir Termica"),
                       QStringLiteral("Imprimir relatorio em sua impressora Termica (Impressora "
                                      "Não Fiscal) !"));
    m_searchFooter->insertWidget(1, m_thermal);
    connect(m_thermal, &QPushButton::clicked, this, &Tfpagar::printThermal);
    // Stays false if the read does not get as far as the assignment, and the button is then
    // hidden.
    bool configured = false;
    run([&] { configured = ReceiptPrinterSettings(context.db).read().configured(); });
    m_thermal->setVisible(configured);

    finishSetup();
}

void Tfpagar::toggleCalendar() {
    if (m_calendarPanel->isVisible()) {
        hideCalendar();
        return;
    }
    // Each opening starts again from today by the context's clock; a day picked earlier is not
    // kept.
    m_calendar->setSelectedDate(m_context.clock.today());
    m_calendarPanel->show();
    m_calendarButton->setToolTip(QStringLiteral("Desativar Calendário"));
}

// Harmless when the calendar is already hidden, so the tab and search handlers call it without
// checking first.
void Tfpagar::hideCalendar() {
    m_calendarPanel->hide();
    m_calendarButton->setToolTip(QStringLiteral("Ativar Calendário"));
}

void Tfpagar::tabChanged(int index) {
    hideCalendar();
    LedgerWindow::tabChanged(index);
}

// The toolbar's search opens the search tab on every payable, key preview as it was.
void Tfpagar::openAllInSearch() {
    const bool preview = keyPreview();
    {
        // While blocked, the tab widget does not announce the change, so nothing that listens for
        // it runs; that is why the calendar is hidden by hand below. The inner braces lift the
        // block before the book is asked for the list.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(searchTabIndex());
    }
    hideCalendar();
    setKeyPreview(preview);
    run([this] { m_book->chooseSearch(SearchChoice::All); });
}

// The modifiers must equal Shift exactly: Ctrl+Shift+F1 is not taken and returns false.
bool Tfpagar::handleKey(QObject*, int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_F1 && modifiers == Qt::ShiftModifier) {
        printThermal();
        return true;
    }
    return false;
}

void Tfpagar::printThermal() {
    // A date that does not pass isValid() goes to the listing as an empty string instead of
    // stopping the print.
    const auto dateText = [](const QString& typed) {
        const DateEntry entry(typed);
        return entry.isValid() ? entry.text() : QString();
    };
    run([&] {
        const ReceiptDocument listing = PayablesListing::document(
            Company::read(m_context.db), dateText(m_book->searchDates().from),
            dateText(m_book->searchDates().to), m_context.clock.now(),
            PayablesListing::lines(m_book->list()), m_book->totalCents(),
            ReceiptPrinterSettings(m_context.db).read().daruma,
            ReceiptPrinterSettings::codePage(m_context.settings));
        // The confirmation depends on print() returning true; otherwise nothing is announced here.
        if (ReceiptListing(m_context, this).print(listing, PayablesListing::Title))
            m_context.messages.inform(PayablesListing::SentMessage);
    });
}
