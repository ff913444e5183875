#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Cursor;
class Messages;
class QDialog;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class RecordForm;
class TableModel;

// The window of a list of names (the roles, the product categories, brands and units): a
// "Nome:" box whose "Adicionar" (or Enter) adds what is typed, "Editar" showing a box over it
// to rename the current name, "Remover", the list "Cadastradas" and a navigator whose post
// button saves the rename. The list's rules are the window's; the editing is a RecordForm's,
// so leaving the window with a rename typed saves it. Built into the window given, whose
// table is open; the window keeps it until it closes that table.
class NameListForm : public QObject {
    Q_OBJECT

public:
    struct Captions {
        QString groupName;    // the group's object name
        QString groupCaption; // "Função : "
        QString renameName;   // the rename box's object name
        QString field;
        QString heading; // the list's heading
        bool upperCase = false;
        // The buttons in the order they stand: "Remover" before "Editar", or after it.
        bool removeBeforeEdit = false;
        // A navigator that moves and cancels, or only posts.
        bool moves = false;
    };
    struct Rules {
        // Adds what was typed; true when the box is to be cleared.
        std::function<bool(const QString& typed)> add;
        // Puts the current name in edit; false after a refusal.
        std::function<bool()> startRename;
        std::function<void(const QString& name)> rename;
        std::function<bool()> post;
        std::function<void()> cancel;
        std::function<void()> remove;
    };

    NameListForm(QDialog& window, Cursor& cursor, Messages& messages, const Captions& captions,
                 Rules rules);
    ~NameListForm() override;

    // The one rule for leaving a record window: a rename typed is saved.
    bool leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add();
    void startRename();
    void showNameBox();
    bool run(const std::function<void()>& command);

    QDialog& m_window;
    Cursor& m_cursor;
    Messages& m_messages;
    Rules m_rules;
    RecordForm* m_form = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_rename = nullptr;
    QStackedWidget* m_nameStack = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
};
