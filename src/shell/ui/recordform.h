#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class Cursor;
class Messages;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The editing logic of a record window, one mechanism for all of them: boxes bound to the
// fields of a cursor's current row; the row shown again whenever the cursor moves, is written,
// is read again or has a field set by the program; an edit started by what the operator types,
// and only by that; the navigator's buttons following the position and the other buttons the
// state; and one rule for leaving the window with the row still being edited.
//
// What the operator types reaches the row as it is typed, so no way of leaving a box loses it.
// A number or a date is handed over once it reads as one; commit() refuses, with a message, a
// box left holding something that is not a value of its field.
class RecordForm : public QObject {
    Q_OBJECT

public:
    enum class Step { First, Prior, Next, Last };
    // When the navigator's buttons are enabled.
    enum class Moves {
        ByPosition,              // back off on the first row, forward on the last
        ByPositionWhileBrowsing, // the same, and all four off while the row is being edited
        WhileBrowsing,           // all four on while the row is not being edited, wherever it is
    };
    // How a typed value reaches the row; by default an edit is started on the cursor.
    using Writer = std::function<void(const QString& field, const QVariant& value)>;
    using Mover = std::function<void(Step)>;
    using Move = std::function<void()>;
    // Shows why the text of a number or date box is not a value of its field.
    using Refusal = std::function<void(const QString& field, const QString& text)>;
    // Reads a number box's text; nullopt when it is not a number.
    using Parser = std::function<std::optional<double>(const QString& text)>;
    using Rule = std::function<bool()>;
    // The window's save sequence: its checks, messages and post; true when the row was written.
    using Saver = std::function<bool()>;
    // Drops a new row nothing was typed into.
    using Dropper = std::function<void()>;

    RecordForm(Cursor& cursor, Messages& messages, QObject* parent = nullptr);
    ~RecordForm() override;

    void setWriter(Writer writer);
    // Moves the navigator's buttons run; by default the cursor's own.
    void setMover(Mover mover);
    // The same, one command a move (a controller's first(), prior(), next() and last()).
    void setMover(Move first, Move prior, Move next, Move last);
    // By default a warning: "'x' não é um número válido", "'x' não é uma data válida".
    void setRefusal(Refusal refusal);

    // Binding. Text boxes take their field's width and its edit mask; upper case keeps what is
    // typed in capitals.
    QLineEdit* bindText(QLineEdit* box, const QString& field, bool upperCase = false);
    QComboBox* bindText(QComboBox* box, const QString& field, bool upperCase = false);
    QPlainTextEdit* bindMemo(QPlainTextEdit* box, const QString& field);
    // A number shown through mask (the field's display format when empty) and typed with the
    // Brazilian separators, or read by parse.
    QLineEdit* bindNumber(QLineEdit* box, const QString& field, const QString& mask = {},
                          Parser parse = {});
    // A date in a "99/99/9999" box.
    QLineEdit* bindDate(QLineEdit* box, const QString& field);
    // A value chosen from a fixed list; a stored value the list does not offer still shows.
    QComboBox* bindChoice(QComboBox* box, const QString& field, const QStringList& items);
    // Checked while the field holds on; clicking stores on or off.
    QAbstractButton* bindCheck(QAbstractButton* box, const QString& field, const QVariant& on,
                               const QVariant& off);
    // One button per value; a value none of them stands for checks otherwise (none when null).
    void bindOptions(const QList<std::pair<QAbstractButton*, QVariant>>& options,
                     const QString& field, QAbstractButton* otherwise = nullptr);
    // A field the operator reads and does not type (a balance, a date set by the program).
    QLineEdit* bindShown(QLineEdit* box, const QString& field);

    // The four moves (a window without one passes nullptr).
    void setNavigator(QAbstractButton* first, QAbstractButton* prior, QAbstractButton* next,
                      QAbstractButton* last, Moves moves = Moves::ByPosition);
    // Enabled while the row is being inserted or edited ("Gravar", "Cancelar").
    void setEditButtons(const QList<QAbstractButton*>& buttons);
    // Enabled while it is not ("Novo").
    void setBrowseButtons(const QList<QAbstractButton*>& buttons);
    // Enabled while a row is shown and not being edited ("Deletar", "Editar").
    void setRowButtons(const QList<QAbstractButton*>& buttons);
    // A button that follows a rule of the window's own (a right, a state its controller keeps),
    // looked at whenever the others are; it replaces the rule the button had.
    void setButtonRule(QAbstractButton* button, Rule enabled);

    // Hands every box to the row; false, after the message and with the focus in the box, when
    // a box holds a number or a date that is not one.
    bool commit();
    // Whether the focus may leave a box by Enter: false, after the message, for a bound number
    // or date box holding something that is not one.
    bool mayLeave(QWidget* box);
    void showRow();
    void updateButtons();
    bool isShowing() const { return m_showing; }

    // The operator changed the row through a control of the window's own (a picture chosen,
    // a password typed): the row is no longer untouched.
    void markEdited() { m_edited = true; }
    // The row took something the operator typed or chose since it was shown, started or written.
    bool isEdited() const { return m_edited; }
    // What leaving does with a row being edited; by default a post, and a cancel.
    void setLeaving(Saver save, Dropper drop = {});
    // Which row counts as new; by default one being inserted (a window may fill a blank row).
    void setNewRowRule(Rule isNew);
    // Leaving the window (Esc, its close box, its exit button): the boxes are handed over; a new
    // row nothing was typed into is dropped; a row being edited goes through the window's save,
    // whose refusals show their message. False keeps the window open.
    bool leave();

Q_SIGNALS:
    // The operator changed a box (its value, when it reads as one, is in the row).
    void edited(const QString& field);
    void rowShown();
    void buttonsUpdated();

private:
    enum class Kind { Text, Combo, Memo, Number, Date, Choice, Check, Options, Shown };
    struct Binding {
        Kind kind;
        QString field;
        QPointer<QWidget> box;
        QString mask;      // a number's display mask, or a text's edit mask
        Parser parse;      // numbers
        QStringList items; // choices
        QList<std::pair<QPointer<QAbstractButton>, QVariant>> options; // checks and options
        QPointer<QAbstractButton> otherwise;
    };
    struct ButtonRule {
        QPointer<QAbstractButton> button;
        Rule enabled;
    };

    Binding& bind(Binding binding);
    Binding* bindingOf(const QWidget* box);
    void typed(Binding& binding, const QString& text);
    void chosen(const QString& field, const QVariant& value);
    QString shownText(const Binding& binding) const;
    void show(Binding& binding);
    void showField(const QString& field);
    // The value a box's text stands for; false when it stands for none.
    bool valueOf(const Binding& binding, const QString& text, QVariant& value) const;
    QString textOf(const Binding& binding) const;
    void refuse(const Binding& binding, const QString& text);
    void write(const QString& field, const QVariant& value);
    bool run(const std::function<void()>& command);
    bool isOpen() const;
    bool isEditing() const;
    bool canMove(Step step, Moves moves) const;
    void addRules(const QList<QAbstractButton*>& buttons, const Rule& rule);

    QPointer<Cursor> m_cursor;
    Messages& m_messages;
    Writer m_writer;
    Mover m_mover;
    Refusal m_refusal;
    Saver m_saver;
    Dropper m_dropper;
    Rule m_isNewRow;
    QList<Binding> m_bindings;
    QList<ButtonRule> m_rules;
    bool m_showing = false;
    bool m_edited = false;
    QString m_writing;
};
