/*
 * Backs the printer setup panel, whose four choices live in two places: three are columns of
 * `tbPortaImpressora`, edited through a cursor, and the code page is a program setting. choose()
 * only holds a change, in the cursor's edit or in m_pendingCodePage, and save() writes both.
 * value() returns what is held, so the notice and the test print follow the choices on screen
 * before they are saved.
 */
#include "shell/core/receiptprintersetup.h"

#include <QDateTime>
#include <QVariant>

#include "common/settings.h"
#include "data/cursor.h"
#include "platform/printercodepage.h"
#include "platform/receiptprintermodel.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/core/receipttestprint.h"

namespace {

// The code page has no column and gives an empty name; value() and choose() deal with it before
// they call this.
QString fieldOf(ReceiptPrinterSetup::Choice choice) {
    switch (choice) {
    case ReceiptPrinterSetup::Choice::Porta:
        return QStringLiteral("Porta");
    case ReceiptPrinterSetup::Choice::Imprimir:
        return QStringLiteral("Imprimir");
    case ReceiptPrinterSetup::Choice::Daruma:
        return QStringLiteral("Daruma");
    case ReceiptPrinterSetup::Choice::CodePage:
        break;
    }
    return {};
}

QList<ReceiptPrinterSetup::Option> yesNo() {
    return {{QStringLiteral("S"), QStringLiteral("Sim")},
            {QStringLiteral("N"), QStringLiteral("Não")}};
}

QString codePageCaption(const QString& page) {
    if (page == QLatin1String("ISO-8859-1"))
        return QStringLiteral("ISO-8859-1 (Latin-1)");
    if (page == QLatin1String("IBM850"))
        return QStringLiteral("IBM850 (DOS Latin-1)");
    if (page == QLatin1String("windows-1252"))
        return QStringLiteral("windows-1252 (Windows Latin-1)");
    // A page without a caption of its own is shown under its plain name, so a newly offered page
    // still appears in the list.
    return page;
}

} // namespace

ReceiptPrinterSetup::ReceiptPrinterSetup(Database& db, Settings& settings)
    : m_settings(settings)
    , m_row(std::make_unique<Cursor>(db)) {
    m_row->open(QStringLiteral("tbPortaImpressora"));
}

// Defined here, where Cursor is a complete type, as the unique_ptr member requires.
ReceiptPrinterSetup::~ReceiptPrinterSetup() = default;

QString ReceiptPrinterSetup::caption(Choice choice) {
    switch (choice) {
    case Choice::Porta:
        return QStringLiteral("Habilitar Impressora Não Fiscal ?");
    case Choice::Imprimir:
        return QStringLiteral("Imprimir Cupom Não fiscal  Automatico ao fechar a venda?");
    case Choice::Daruma:
        return QStringLiteral("Modelo de Sua Impressora é: ");
    case Choice::CodePage:
        return QStringLiteral("Página de Código da Impressora: ");
    }
    return {};
}

// The value of each option is what gets stored, and the caption is only for display. In the model
// list "N" means another make, not "no" as in the yes/no lists.
QList<ReceiptPrinterSetup::Option> ReceiptPrinterSetup::options(Choice choice) {
    switch (choice) {
    case Choice::Porta:
    case Choice::Imprimir:
        return yesNo();
    case Choice::Daruma:
        return {{QStringLiteral("D"), QStringLiteral("Daruma DR700 ou 600")},
                {QStringLiteral("B"), QStringLiteral("Bematech")},
                {QStringLiteral("E"), QStringLiteral("Epson-TM20")},
                {QStringLiteral("N"), QStringLiteral("Outras")}};
    case Choice::CodePage:
        break;
    }
    QList<Option> pages;
    for (const QString& page : PrinterCodePage::offered())
        pages << Option{page, codePageCaption(page)};
    return pages;
}

QString ReceiptPrinterSetup::value(Choice choice) const {
    // A pending choice wins; otherwise the page comes from the settings, already resolved to one
    // the system can encode to.
    if (choice == Choice::CodePage)
        return m_pendingCodePage.value_or(ReceiptPrinterSettings::codePage(m_settings));
    return m_row->value(fieldOf(choice)).toString();
}

void ReceiptPrinterSetup::choose(Choice choice, const QString& value) {
    if (choice == Choice::CodePage) {
        m_pendingCodePage = value;
        return;
    }
    const Cursor::State state = m_row->state();
    // Only the first change starts the edit; later ones go into the row already being edited or
    // inserted.
    if (state != Cursor::State::Edit && state != Cursor::State::Insert)
        m_row->edit();
    m_row->setValue(fieldOf(choice), value);
}

// A code page counts as a change once chosen, even if it equals the saved one, because only its
// presence is tested.
bool ReceiptPrinterSetup::canSave() const {
    const Cursor::State state = m_row->state();
    return state == Cursor::State::Edit || state == Cursor::State::Insert ||
           m_pendingCodePage.has_value();
}

// Each half is written only if it has something pending, so changing just the code page leaves the
// row alone. Clearing the pending page afterwards makes canSave() false for it and lets value()
// read the setting again.
void ReceiptPrinterSetup::save() {
    const Cursor::State state = m_row->state();
    if (state == Cursor::State::Edit || state == Cursor::State::Insert)
        m_row->post();
    if (m_pendingCodePage) {
        m_settings.setValue(Settings::PrinterCodePage, *m_pendingCodePage);
        m_settings.sync();
        m_pendingCodePage.reset();
    }
}

QString ReceiptPrinterSetup::codePageNotice() const {
    const QString model = value(Choice::Daruma);
    const QString page = value(Choice::CodePage);
    // An empty prologue means the model has no command for this page. Models that do not select
    // pages at all get no notice, since an empty prologue says nothing about them.
    if (!ReceiptPrinterModel::selectsCodePage(model) ||
        !ReceiptPrinterModel::prologue(model, page).isEmpty())
        return {};
    // Falls back to the stored code when the model is not among the options.
    QString modelCaption = model;
    for (const Option& option : options(Choice::Daruma))
        if (option.value == model)
            modelCaption = option.caption;
    // Collects the offered pages that this model can select, to be suggested in the message; two
    // of them are joined as "A ou B".
    QStringList selectable;
    for (const QString& other : PrinterCodePage::offered())
        if (!ReceiptPrinterModel::prologue(model, other).isEmpty())
            selectable << other;
    return QStringLiteral("A impressora %1 não tem a página de código %2: os acentos só sairão "
                          "certos se ela já estiver configurada nessa página. Prefira %3.")
        .arg(modelCaption, page, selectable.join(QStringLiteral(" ou ")));
}

// Uses the pending model and page, so a combination can be tried on paper before it is saved.
ReceiptDocument ReceiptPrinterSetup::testPrint(const QDateTime& now) const {
    return ReceiptTestPrint::document(now, value(Choice::Daruma), value(Choice::CodePage));
}
