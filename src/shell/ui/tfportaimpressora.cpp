/*
 * Builds a dialog of radio groups over one ReceiptPrinterSetup, which holds the chosen values
 * while the widgets only mirror them. A click hands the option's value to the setup, and
 * showValues() then redraws the groups, the code page notice and the "Salvar" button from it.
 * Saving goes through the setup and redraws in the same way. The test coupon is also composed by
 * the setup, stamped with the context's clock, and goes out through ReceiptPrinting.
 */
#include "shell/ui/tfportaimpressora.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/ui/windowtitle.h"
#include "shell/core/appcontext.h"
#include "shell/ui/receiptprinting.h"

using Choice = ReceiptPrinterSetup::Choice;

TFPortaImpressora::TFPortaImpressora(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_setup(std::make_unique<ReceiptPrinterSetup>(context.db, context.settings)) {
    setObjectName(QStringLiteral("FPortaImpressora"));
    setWindowTitle(QStringLiteral("Porta da Impressora"));
    keepTitleWhole(this);

    auto* layout = new QVBoxLayout(this);
    auto* switches = new QHBoxLayout;
    switches->addWidget(makeGroup(Choice::Porta, QStringLiteral("RgPorta")));
    switches->addWidget(makeGroup(Choice::Imprimir, QStringLiteral("RgImprimir")));
    layout->addLayout(switches);
    auto* printer = new QHBoxLayout;
    printer->addWidget(makeGroup(Choice::Daruma, QStringLiteral("RgDaruma")));
    printer->addWidget(makeGroup(Choice::CodePage, QStringLiteral("RgPaginaCodigo")));
    layout->addLayout(printer);

    // Made after the choices, so the keyboard reaches them last.
    m_save = new QPushButton(QStringLiteral("Salvar"), this);
    m_test = new QPushButton(QStringLiteral("Testar Agora!"), this);
    m_exit = new QPushButton(QStringLiteral("Sair"), this);
    m_save->setObjectName(QStringLiteral("BtSalvar"));
    m_test->setObjectName(QStringLiteral("BtTestar"));
    m_exit->setObjectName(QStringLiteral("BtSair"));
    m_codePageNotice = new QLabel(this);
    m_codePageNotice->setObjectName(QStringLiteral("LbAvisoPaginaCodigo"));
    m_codePageNotice->setWordWrap(true);
    m_codePageNotice->setStyleSheet(QStringLiteral("color: #b00000;"));
    layout->addWidget(m_codePageNotice);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {m_save, m_test, m_exit}) {
        // Push buttons in a QDialog are auto-default, so without this Enter pressed in a radio
        // group would click one of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // The redraw after saving asks canSave() again, so the button follows the state that the save
    // left behind.
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_setup->save();
        showValues();
    });
    connect(m_test, &QPushButton::clicked, this, &TFPortaImpressora::testPrint);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // Has to come last: it fills the groups and also touches m_save and m_codePageNotice, which
    // must exist by then.
    showValues();
}

TFPortaImpressora::~TFPortaImpressora() = default;

QWidget* TFPortaImpressora::makeGroup(Choice choice, const QString& objectName) {
    auto* box = new QGroupBox(ReceiptPrinterSetup::caption(choice), this);
    box->setObjectName(objectName);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    const QList<ReceiptPrinterSetup::Option> options = ReceiptPrinterSetup::options(choice);
    for (qsizetype i = 0; i < options.size(); ++i) {
        auto* option = new QRadioButton(options[i].caption, box);
        option->setObjectName(objectName + QLatin1Char('_') + options[i].value);
        // The button's id is the option's index, so id 1 stands for options[1] both in the click
        // handler and in showValues().
        group->addButton(option, int(i));
        column->addWidget(option);
    }
    column->addStretch();
    // idClicked comes from clicks and not from setChecked(), so showValues() can check buttons
    // without calling choose() again. The lambda keeps its own copy of the options.
    connect(group, &QButtonGroup::idClicked, this, [this, choice, options](int id) {
        m_setup->choose(choice, options[id].value);
        showValues();
    });
    m_groups[choice] = group;
    return box;
}

void TFPortaImpressora::showValues() {
    for (const auto& [choice, group] : m_groups) {
        const QString value = m_setup->value(choice);
        const QList<ReceiptPrinterSetup::Option> options = ReceiptPrinterSetup::options(choice);
        // With nothing chosen yet no option shows as checked.
        group->setExclusive(false);
        // An exclusive group won't let its checked button be unchecked, so exclusivity is off
        // during this loop; otherwise an old choice would stay lit when the value matches no
        // option.
        for (qsizetype i = 0; i < options.size(); ++i)
            group->button(int(i))->setChecked(options[i].value == value);
        group->setExclusive(true);
    }
    const QString notice = m_setup->codePageNotice();
    m_codePageNotice->setText(notice);
    m_codePageNotice->setVisible(!notice.isEmpty());
    m_save->setEnabled(m_setup->canSave());
}

void TFPortaImpressora::testPrint() {
    ReceiptPrinting(m_context, this)
        .print(m_setup->testPrint(m_context.clock.now()),
               QString::fromLatin1(ReceiptPrinting::CouponTitle));
}
