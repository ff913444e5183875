#pragma once

#include <QFrame>
#include <QHash>
#include <QVariantMap>

class Messages;
class PermissionFlags;
class QCheckBox;
class QPushButton;

// The panel "Pan_premissao" that the main window shows in place of its logo picture: the
// rights of the personalised level. Ticking a box edits the `Checkbox` row; "Salvar / Testar"
// saves it and asks the main window to show the personalised view; "Sair" hides the panel and
// leaves unsaved ticks pending in the row. Unless an administrator is logged in the boxes and
// "Salvar / Testar" are disabled: the flags show read-only.
class PermissionPanel : public QFrame {
    Q_OBJECT

public:
    PermissionPanel(PermissionFlags& flags, Messages& messages, QWidget* parent = nullptr);

    // Shows the row's flags in the boxes, and whether they may be changed (on every showing).
    void showFlags();

Q_SIGNALS:
    // The flags just saved: apply them to the main window whatever the user's level.
    void applyRequested(const QVariantMap& flags);
    // The panel was hidden: show the logo again and apply the user's own level.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();
    void leave();

    PermissionFlags& m_flags;
    Messages& m_messages;
    QHash<QString, QCheckBox*> m_boxes;
    QPushButton* m_save;
    QPushButton* m_exit;
};
