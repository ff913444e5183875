/*
 * Builds two groups of check boxes from static tables and keeps them in step with a
 * PermissionFlags object. A click writes its own flag at once, showing the panel reads them all
 * again, and save() writes all the boxes, stores them and sends the values out with
 * applyRequested. The map m_boxes, keyed by flag field, links the boxes to their flags in both
 * directions.
 */
#include "shell/ui/permissionpanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "shell/core/permissionflags.h"
#include "shell/ui/databaseerrorbox.h"

namespace {

// The field is both the key given to PermissionFlags and the end of the check box's object name:
// "01" makes "Flag01".
struct FlagBox {
    const char* field;
    const char* caption;
};

const FlagBox Visible[] = {
    {"01", "Botão Relatórios"},        {"02", "Botão Fornecedores"}, {"03", "Menu Administrativo"},
    {"04", "Menu Controle de Acesso"}, {"05", "Menu Configurações"}, {"06", "Menu Empresa"},
    {"07", "Menu Produtos"},           {"18", "Menu Contas"},
};

// Neither table has an entry "13", so save() passes no value for that key.
const FlagBox Allowed[] = {
    {"08", "Cadastrar / Alterar Funcionários"},
    {"09", "Cadastrar / Alterar Fornecedores"},
    {"10", "Cadastro de Categorias"},
    {"11", "Alterar Senha de Acesso"},
    {"12", "Vender"},
    {"14", "Cadastro de Cargo / Função"},
    {"15", "Menu Ferramentas Sistema"},
    {"16", "Menu Backup"},
    {"17", "Ordem de Serviço"},
};

} // namespace

PermissionPanel::PermissionPanel(PermissionFlags& flags, Messages& messages, QWidget* parent)
    : QFrame(parent)
    , m_flags(flags)
    , m_messages(messages)
    , m_save(new QPushButton(QStringLiteral("Salvar / Testar"), this))
    , m_exit(new QPushButton(QStringLiteral("Sair"), this)) {
    setObjectName(QStringLiteral("Pan_premissao"));
    setFrameShape(QFrame::StyledPanel);
    m_save->setObjectName(QStringLiteral("BtSalvarTestar"));
    m_exit->setObjectName(QStringLiteral("BtSair"));

    auto* title = new QLabel(QStringLiteral("Permissões dos Usuários Secundários"), this);
    title->setObjectName(QStringLiteral("LbTitulo"));
    QFont bold = title->font();
    bold.setBold(true);
    // The title is a fifth larger than the font it starts with: 10 points become 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    // The tables differ in length, eight entries and nine, so the parameter is generic; taken by
    // reference, each array keeps its size for the loop.
    const auto group = [this](const QString& caption, const QString& name, const auto& boxes) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(name);
        auto* column = new QVBoxLayout(box);
        for (const FlagBox& entry : boxes) {
            const QString field = QString::fromLatin1(entry.field);
            auto* check = new QCheckBox(QString::fromUtf8(entry.caption), box);
            check->setObjectName(QStringLiteral("Flag") + field);
            column->addWidget(check);
            m_boxes.insert(field, check);
            // clicked fires for the user's action but not for setChecked(), so showFlags() can
            // refresh the boxes without writing flags back. The field is captured by value because
            // the loop variable is gone by then.
            connect(check, &QCheckBox::clicked, this, [this, field](bool on) {
                runShowingDatabaseErrors(m_messages, [&] { m_flags.set(field, on); });
            });
        }
        column->addStretch();
        return box;
    };
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        group(QStringLiteral("Vizualizar : "), QStringLiteral("GrupoVizualizar"), Visible));
    groups->addWidget(group(QStringLiteral("Cadastro Permitir:"),
                            QStringLiteral("GrupoCadastroPermitir"), Allowed));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &PermissionPanel::save);
    connect(m_exit, &QPushButton::clicked, this, &PermissionPanel::leave);
}

// A database fault part way leaves the remaining boxes as they were. The save button is set
// outside the guarded block, so it follows canChange() even then.
void PermissionPanel::showFlags() {
    const bool changeable = m_flags.canChange();
    runShowingDatabaseErrors(m_messages, [&] {
        for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
            it.value()->setChecked(m_flags.isSet(it.key()));
            it.value()->setEnabled(changeable);
        }
    });
    m_save->setEnabled(changeable);
}

// Reading the flags at each showing replaces whatever the boxes displayed before.
void PermissionPanel::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    showFlags();
}

void PermissionPanel::save() {
    if (!m_flags.canChange())
        return;
    // The values are copied out inside the guarded block, after the save. If any step fails, the
    // function returns and applyRequested is not sent.
    QVariantMap saved;
    // What the boxes show is stored, also for flags never saved (shown ticked, as they count).
    if (!runShowingDatabaseErrors(m_messages, [&] {
            for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
                m_flags.set(it.key(), it.value()->isChecked());
            m_flags.save();
            saved = m_flags.values();
        }))
        return;
    Q_EMIT applyRequested(saved);
}

// The panel is already hidden when closeRequested reaches its listeners, and nothing is saved on
// this path.
void PermissionPanel::leave() {
    hide();
    Q_EMIT closeRequested();
}
