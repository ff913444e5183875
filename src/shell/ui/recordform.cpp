#include "shell/ui/recordform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/dates.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/cursor.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/lettercasevalidator.h"

namespace {

const QString DateMask = QStringLiteral("99/99/9999;_");

bool blankDate(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    return digits.isEmpty();
}

} // namespace

RecordForm::RecordForm(Cursor& cursor, Messages& messages, QObject* parent)
    : QObject(parent)
    , m_cursor(cursor)
    , m_messages(messages) {
    m_writer = [this](const QString& field, const QVariant& value) {
        if (m_cursor.edit())
            m_cursor.setValue(field, value);
    };
    m_mover = [this](Step step) {
        switch (step) {
        case Step::First:
            m_cursor.first();
            break;
        case Step::Prior:
            m_cursor.prior();
            break;
        case Step::Next:
            m_cursor.next();
            break;
        case Step::Last:
            m_cursor.last();
            break;
        }
    };
    for (auto signal : {&Cursor::afterScroll, &Cursor::afterPost, &Cursor::afterCancel,
                        &Cursor::afterDelete, &Cursor::afterInsert})
        connect(&m_cursor, signal, this, &RecordForm::showRow);
    connect(&m_cursor, &Cursor::fieldChanged, this, &RecordForm::showField);
    connect(&m_cursor, &Cursor::stateChanged, this, &RecordForm::updateButtons);
    connect(&m_cursor, &Cursor::viewChanged, this, &RecordForm::updateButtons);
}

RecordForm::~RecordForm() {
    // The cursor may outlive the boxes.
    disconnect(&m_cursor, nullptr, this, nullptr);
}

void RecordForm::setWriter(Writer writer) {
    m_writer = std::move(writer);
}

void RecordForm::setMover(Mover mover) {
    m_mover = std::move(mover);
}

bool RecordForm::run(const std::function<void()>& command) {
    return runShowingDatabaseErrors(m_messages, command);
}

QLineEdit* RecordForm::bindText(QLineEdit* box, const QString& field, bool upperCase) {
    if (m_cursor.isOpen() && m_cursor.fieldDef(field).width > 0)
        box->setMaxLength(m_cursor.fieldDef(field).width);
    if (upperCase)
        box->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, box));
    m_bindings.append({Kind::Text, field, box, {}});
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    return box;
}

QComboBox* RecordForm::bindText(QComboBox* box, const QString& field, bool upperCase) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (m_cursor.isOpen() && m_cursor.fieldDef(field).width > 0)
        box->lineEdit()->setMaxLength(m_cursor.fieldDef(field).width);
    if (upperCase)
        box->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, box));
    m_bindings.append({Kind::Combo, field, box, {}});
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    connect(box, &QComboBox::textActivated, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    return box;
}

QPlainTextEdit* RecordForm::bindMemo(QPlainTextEdit* box, const QString& field) {
    m_bindings.append({Kind::Memo, field, box, {}});
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] {
        if (m_showing)
            return;
        if (Binding* b = bindingOf(box))
            typed(*b, box->toPlainText());
    });
    return box;
}

QLineEdit* RecordForm::bindNumber(QLineEdit* box, const QString& field, const QString& mask) {
    box->setAlignment(Qt::AlignRight);
    m_bindings.append({Kind::Number, field, box, mask});
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    // A number typed ("1234,5") shows in its mask once the box is left.
    connect(box, &QLineEdit::editingFinished, this, [this, box] {
        Binding* b = bindingOf(box);
        QVariant value;
        if (b && valueOf(*b, box->text(), value) && !m_cursor.isEmpty())
            show(*b);
    });
    return box;
}

QLineEdit* RecordForm::bindDate(QLineEdit* box, const QString& field) {
    box->setInputMask(DateMask);
    m_bindings.append({Kind::Date, field, box, {}});
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    return box;
}

RecordForm::Binding* RecordForm::bindingOf(const QWidget* box) {
    for (Binding& binding : m_bindings)
        if (binding.box == box)
            return &binding;
    return nullptr;
}

bool RecordForm::valueOf(const Binding& binding, const QString& text, QVariant& value) const {
    switch (binding.kind) {
    case Kind::Text:
    case Kind::Combo:
    case Kind::Memo:
        value = text.isEmpty() ? QVariant() : QVariant(text);
        return true;
    case Kind::Number: {
        if (text.trimmed().isEmpty()) {
            value = QVariant();
            return true;
        }
        const std::optional<double> number = MoneyParse::parse(text);
        if (!number)
            return false;
        value = *number;
        return true;
    }
    case Kind::Date: {
        if (blankDate(text)) {
            value = QVariant();
            return true;
        }
        const std::optional<QDate> date = Dates::fromText(text);
        if (!date)
            return false;
        value = *date;
        return true;
    }
    }
    return false;
}

QString RecordForm::refusal(const Binding& binding, const QString& text) const {
    if (binding.kind == Kind::Date)
        return QStringLiteral("'%1' não é uma data válida").arg(text.trimmed());
    return QStringLiteral("'%1' não é um número válido").arg(text.trimmed());
}

void RecordForm::typed(Binding& binding, const QString& text) {
    if (m_showing)
        return;
    QVariant value;
    if (!valueOf(binding, text, value)) {
        // Half a number or a date: it reaches the row once it reads as one.
        Q_EMIT edited(binding.field);
        return;
    }
    write(binding.field, value);
    Q_EMIT edited(binding.field);
}

void RecordForm::write(const QString& field, const QVariant& value) {
    const QString previous = m_writing;
    m_writing = field;
    run([&] { m_writer(field, value); });
    m_writing = previous;
}

QString RecordForm::textOf(const Binding& binding) const {
    if (const auto* line = qobject_cast<const QLineEdit*>(binding.box.data()))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(binding.box.data()))
        return combo->currentText();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(binding.box.data()))
        return memo->toPlainText();
    return {};
}

bool RecordForm::commit() {
    if (!m_cursor.isOpen())
        return true;
    for (Binding& binding : m_bindings) {
        if (!binding.box || (binding.kind != Kind::Number && binding.kind != Kind::Date))
            continue;
        const QString text = textOf(binding);
        QVariant value;
        if (!valueOf(binding, text, value)) {
            m_messages.warn(refusal(binding, text));
            binding.box->setFocus();
            return false;
        }
        const QVariant stored = m_cursor.isEmpty() ? QVariant() : m_cursor.value(binding.field);
        const bool same =
            binding.kind == Kind::Date
                ? stored.toDate() == value.toDate() && stored.isNull() == value.isNull()
                : stored.isNull() == value.isNull() &&
                      (value.isNull() || stored.toDouble() == value.toDouble());
        if (!same)
            write(binding.field, value);
    }
    return true;
}

bool RecordForm::mayLeave(QWidget* box) {
    Binding* binding = bindingOf(box);
    if (!binding || (binding->kind != Kind::Number && binding->kind != Kind::Date))
        return true;
    const QString text = textOf(*binding);
    QVariant value;
    if (valueOf(*binding, text, value))
        return true;
    m_messages.warn(refusal(*binding, text));
    return false;
}

QString RecordForm::shownText(const Binding& binding) const {
    if (!m_cursor.isOpen() || m_cursor.isEmpty())
        return {};
    const QVariant value = m_cursor.value(binding.field);
    switch (binding.kind) {
    case Kind::Number:
        if (value.isNull())
            return {};
        return binding.mask.isEmpty() ? m_cursor.displayText(binding.field)
                                      : NumberFormat::format(value.toDouble(), binding.mask);
    case Kind::Date:
        return Dates::toText(value.toDate());
    default:
        return value.toString();
    }
}

void RecordForm::show(Binding& binding) {
    if (!binding.box)
        return;
    const bool wasShowing = m_showing;
    m_showing = true;
    const QString text = shownText(binding);
    if (auto* line = qobject_cast<QLineEdit*>(binding.box.data())) {
        if (line->text() != text || (binding.kind == Kind::Date && text.isEmpty()))
            line->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(binding.box.data())) {
        if (combo->currentText() != text)
            combo->setEditText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(binding.box.data())) {
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    }
    m_showing = wasShowing;
}

void RecordForm::showField(const QString& field) {
    for (Binding& binding : m_bindings)
        if (binding.field.compare(field, Qt::CaseInsensitive) == 0 && binding.field != m_writing)
            show(binding);
}

void RecordForm::showRow() {
    // The row a box's own edit starts (the first row of an empty table) keeps what is typed.
    if (!m_writing.isEmpty()) {
        updateButtons();
        return;
    }
    for (Binding& binding : m_bindings)
        show(binding);
    updateButtons();
    Q_EMIT rowShown();
}

void RecordForm::setNavigator(QAbstractButton* first, QAbstractButton* prior, QAbstractButton* next,
                              QAbstractButton* last, bool movesWhileEditing) {
    m_navigator = {first, prior, next, last};
    m_movesWhileEditing = movesWhileEditing;
    const Step steps[] = {Step::First, Step::Prior, Step::Next, Step::Last};
    for (int i = 0; i < 4; ++i)
        if (m_navigator.at(i))
            connect(m_navigator.at(i), &QAbstractButton::clicked, this,
                    [this, step = steps[i]] { run([&] { m_mover(step); }); });
    updateButtons();
}

void RecordForm::setEditButtons(const QList<QAbstractButton*>& buttons) {
    m_editButtons.clear();
    for (QAbstractButton* button : buttons)
        m_editButtons << button;
    updateButtons();
}

void RecordForm::setBrowseButtons(const QList<QAbstractButton*>& buttons) {
    m_browseButtons.clear();
    for (QAbstractButton* button : buttons)
        m_browseButtons << button;
    updateButtons();
}

void RecordForm::updateButtons() {
    const bool open = m_cursor.isOpen();
    const bool editing = open && (m_cursor.state() == Cursor::State::Insert ||
                                  m_cursor.state() == Cursor::State::Edit);
    const bool rows = open && m_cursor.recordCount() > 0;
    const bool moves = rows && (m_movesWhileEditing || !editing);
    const bool back = moves && m_cursor.recNo() > 1;
    const bool forward = moves && m_cursor.recNo() < m_cursor.recordCount();
    const bool enabled[] = {back, back, forward, forward};
    for (qsizetype i = 0; i < m_navigator.size(); ++i)
        if (m_navigator.at(i))
            m_navigator.at(i)->setEnabled(enabled[i]);
    for (const QPointer<QAbstractButton>& button : std::as_const(m_editButtons))
        if (button)
            button->setEnabled(editing);
    for (const QPointer<QAbstractButton>& button : std::as_const(m_browseButtons))
        if (button)
            button->setEnabled(open && !editing);
    Q_EMIT buttonsUpdated();
}
