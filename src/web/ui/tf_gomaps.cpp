/*
 * Builds the map window, with the address fields and search buttons above a web view, and runs its
 * two searches. buscar() and buscarCep() pass the field contents to AddressMap, and showSearch()
 * acts on the answer, which can hold a refusal to tell the user, an address to load, or both.
 * AddressMap is a member, so it lasts as long as the window and can bring back the last map after
 * a refused search.
 */
#include "web/ui/tf_gomaps.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/editmask.h"
#include "common/messages.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/lettercasevalidator.h"
#include "web/ui/browserview.h"

namespace {

QLineEdit* upperCaseBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The validator is a child of the box and is deleted with it.
    box->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, box));
    return box;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // An auto-default button would be pressed by Enter in the fields; here Enter goes to
    // enterMovesFocus() first.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TF_GoMaps::TF_GoMaps(const Settings& settings, Messages& messages, UrlOpener& urls, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint)
    , m_messages(messages)
    , m_map(settings) {
    setObjectName(QStringLiteral("TF_GoMaps"));
    setWindowTitle(QStringLiteral("Localizar Endereço"));

    m_city = upperCaseBox("EdCidade", this);
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("CbEstado"));
    m_state->setEditable(true);
    // Otherwise Enter in the edit line would add the typed text to the list of states.
    m_state->setInsertPolicy(QComboBox::NoInsert);
    m_state->addItems(AddressMap::states());
    m_state->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_state));
    // Set after addItems(), which makes the first state current when it fills an empty box.
    m_state->setEditText(QString::fromLatin1(AddressMap::StatePrompt));
    m_street = upperCaseBox("EdRua", this);
    m_postalCode = new QLineEdit(this);
    m_postalCode->setObjectName(QStringLiteral("MkCep"));
    // EditMask translates the mask "00000\-999;1;_" into Qt's form, "99999-000;_".
    m_postalCode->setInputMask(EditMask(QString::fromLatin1(PostalCodeMask)).inputMask());
    // The mask is nine characters long, so a width of fourteen digits leaves room for the frame.
    m_postalCode->setMaximumWidth(m_postalCode->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                                  14);

    QPushButton* search = button("BtBuscar", QStringLiteral("Buscar (Ver Mapa)"), this);
    QPushButton* searchPostalCode = button("BtBuscarCep", QStringLiteral("Buscar por CEP"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(caption(QStringLiteral("Cidade"), m_city, this), 0, 0);
    fields->addWidget(caption(QStringLiteral("Estado"), m_state, this), 0, 1);
    fields->addWidget(caption(QStringLiteral("Rua  (Quadra, Av, Setor... )"), m_street, this), 0,
                      2);
    // Column 3 has no caption, because the search button stands there in the row below.
    fields->addWidget(caption(QStringLiteral("CEP"), m_postalCode, this), 0, 4);
    fields->addWidget(m_city, 1, 0);
    fields->addWidget(m_state, 1, 1);
    fields->addWidget(m_street, 1, 2);
    fields->addWidget(search, 1, 3);
    fields->addWidget(m_postalCode, 1, 4);
    fields->addWidget(searchPostalCode, 1, 5);
    // Spare width goes to city and street in the ratio 2 to 3; the other columns keep their size.
    fields->setColumnStretch(0, 2);
    fields->setColumnStretch(2, 3);

    m_view = new BrowserView(urls, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_view, 1);
    resize(980, 680);

    // Each call continues from the widget where the one before ended, so the calls must stay in
    // this sequence.
    setTabOrder(m_city, m_state);
    setTabOrder(m_state, m_street);
    setTabOrder(m_street, search);
    setTabOrder(search, m_postalCode);
    setTabOrder(m_postalCode, searchPostalCode);

    connect(search, &QPushButton::clicked, this, &TF_GoMaps::buscar);
    connect(searchPostalCode, &QPushButton::clicked, this, &TF_GoMaps::buscarCep);
    m_city->setFocus();
}

void TF_GoMaps::buscar() {
    showSearch(m_map.search(m_city->text(), m_state->currentText(), m_street->text()));
}

void TF_GoMaps::buscarCep() {
    const QChar unfilled = EditMask(QString::fromLatin1(PostalCodeMask)).blank();
    // displayText() keeps the blanks that text() would drop: with five digits typed it gives
    // "74000-___", and the blank character tells AddressMap which places are unfilled.
    showSearch(m_map.searchPostalCode(m_postalCode->displayText(), unfilled));
}

// The two checks are independent, since a refusal can come with the last map's address. Without an
// address the view stays as it is.
void TF_GoMaps::showSearch(const AddressMap::Search& search) {
    if (!search.refusal.isEmpty())
        m_messages.inform(search.refusal);
    if (!search.address.isEmpty())
        m_view->load(search.address);
}

// A key that enterMovesFocus() has handled must not reach QDialog as well, which has its own use
// for Enter.
void TF_GoMaps::keyPressEvent(QKeyEvent* event) {
    if (enterMovesFocus(this, event))
        return;
    QDialog::keyPressEvent(event);
}
