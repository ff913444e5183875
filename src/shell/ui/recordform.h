#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class Cursor;
class Messages;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The editing logic of a record window, one mechanism for all of them: boxes bound to the
// fields of a cursor's current row; the row shown again whenever the cursor moves, is written
// or has a field set by the program; an edit started by what the operator types, and only by
// that; the navigator's buttons following the position and the editing buttons the state.
//
// What the operator types reaches the row as it is typed, so no way of leaving a box loses it.
// A number or a date is handed over once it reads as one; commit() refuses, with a message, a
// box left holding something that is not a value of its field.
class RecordForm : public QObject {
    Q_OBJECT

public:
    enum class Step { First, Prior, Next, Last };
    // How a typed value reaches the row; by default an edit is started on the cursor.
    using Writer = std::function<void(const QString& field, const QVariant& value)>;
    using Mover = std::function<void(Step)>;

    RecordForm(Cursor& cursor, Messages& messages, QObject* parent = nullptr);
    ~RecordForm() override;

    void setWriter(Writer writer);
    // Moves the navigator's buttons run; by default the cursor's own.
    void setMover(Mover mover);

    // Binding. Text boxes take their field's width; upper case keeps what is typed in capitals.
    QLineEdit* bindText(QLineEdit* box, const QString& field, bool upperCase = false);
    QComboBox* bindText(QComboBox* box, const QString& field, bool upperCase = false);
    QPlainTextEdit* bindMemo(QPlainTextEdit* box, const QString& field);
    // A number shown through mask (the field's display format when empty) and typed with the
    // Brazilian separators.
    QLineEdit* bindNumber(QLineEdit* box, const QString& field, const QString& mask = {});
    // A date in a "99/99/9999" box.
    QLineEdit* bindDate(QLineEdit* box, const QString& field);

    // The four moves: first and prior are disabled on the first row, next and last on the
    // last one, all four without rows. While a row is being edited they stay as they were
    // unless movesWhileEditing is false.
    void setNavigator(QAbstractButton* first, QAbstractButton* prior, QAbstractButton* next,
                      QAbstractButton* last, bool movesWhileEditing = true);
    // Enabled while the row is being inserted or edited ("Gravar", "Cancelar").
    void setEditButtons(const QList<QAbstractButton*>& buttons);
    // Enabled while it is not ("Novo").
    void setBrowseButtons(const QList<QAbstractButton*>& buttons);

    // Hands every box to the row; false, after the message and with the focus in the box, when
    // a box holds a number or a date that is not one.
    bool commit();
    // Whether the focus may leave a box by Enter: false, after the message, for a bound number
    // or date box holding something that is not one.
    bool mayLeave(QWidget* box);
    void showRow();
    void updateButtons();
    bool isShowing() const { return m_showing; }

Q_SIGNALS:
    // The operator changed a box (its value, when it reads as one, is in the row).
    void edited(const QString& field);
    void rowShown();
    void buttonsUpdated();

private:
    enum class Kind { Text, Combo, Memo, Number, Date };
    struct Binding {
        Kind kind;
        QString field;
        QPointer<QWidget> box;
        QString mask;
    };

    Binding* bindingOf(const QWidget* box);
    void typed(Binding& binding, const QString& text);
    QString shownText(const Binding& binding) const;
    void show(Binding& binding);
    void showField(const QString& field);
    // The value a box's text stands for; false when it stands for none.
    bool valueOf(const Binding& binding, const QString& text, QVariant& value) const;
    QString textOf(const Binding& binding) const;
    QString refusal(const Binding& binding, const QString& text) const;
    void write(const QString& field, const QVariant& value);
    bool run(const std::function<void()>& command);

    Cursor& m_cursor;
    Messages& m_messages;
    Writer m_writer;
    Mover m_mover;
    QList<Binding> m_bindings;
    QList<QPointer<QAbstractButton>> m_navigator;
    bool m_movesWhileEditing = true;
    QList<QPointer<QAbstractButton>> m_editButtons;
    QList<QPointer<QAbstractButton>> m_browseButtons;
    bool m_showing = false;
    QString m_writing;
};
