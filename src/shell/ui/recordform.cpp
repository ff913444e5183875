/*
 * Keeps a window's boxes and the current row of a Cursor in step, both ways. Typing goes through
 * typed() or chosen() to write() and the writer; cursor signals come back through showField() and
 * showRow() to show(). Two guards stop the echo: m_showing marks text set by the program, and
 * m_writing names the field being written, so the box under the operator's hands is not
 * reformatted. Text boxes should be bound with the cursor open, as masks and widths are read at
 * that moment. leave() runs commit() first, then drops or saves the row.
 */
#include "shell/ui/recordform.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/dates.h"
#include "common/editmask.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/cursor.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/lettercasevalidator.h"

namespace {

const QString DateMask = QStringLiteral("99/99/9999;_");

// A masked box keeps its separators, so an empty date reads "//" and not "". Nothing remains of
// "__/__/____" after the stripping, while "1_/__/____" leaves "1" and counts as typed.
bool blankDate(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    return digits.isEmpty();
}

// An exclusive button cannot be unchecked on its own: its exclusiveness is lifted meanwhile.
void uncheck(QAbstractButton* button) {
    if (!button->isChecked())
        return;
    if (QButtonGroup* group = button->group()) {
        const bool exclusive = group->exclusive();
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(exclusive);
    } else {
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
    }
}

} // namespace

RecordForm::RecordForm(Cursor& cursor, Messages& messages, QObject* parent)
    : QObject(parent)
    , m_cursor(&cursor)
    , m_messages(messages) {
    m_writer = [this](const QString& field, const QVariant& value) {
        if (m_cursor->edit())
            m_cursor->setValue(field, value);
    };
    setMover([this] { m_cursor->first(); }, [this] { m_cursor->prior(); },
             [this] { m_cursor->next(); }, [this] { m_cursor->last(); });
    m_refusal = [this](const QString&, const QString& text) {
        m_messages.warn(QStringLiteral("'%1' não é um número válido").arg(text.trimmed()));
    };
    m_saver = [this] { return m_cursor->post(); };
    m_dropper = [this] { m_cursor->cancel(); };
    m_isNewRow = [this] { return m_cursor->state() == Cursor::State::Insert; };
    // A row shown, started, written or left is untouched until the operator types into it.
    for (auto signal : {&Cursor::afterScroll, &Cursor::afterPost, &Cursor::afterCancel,
                        &Cursor::afterDelete, &Cursor::afterInsert}) {
        // Connected ahead of showRow() because Qt calls slots in the order of connection: whoever
        // hears rowShown() already finds isEdited() false.
        connect(&cursor, signal, this, [this] { m_edited = false; });
        connect(&cursor, signal, this, &RecordForm::showRow);
    }
    connect(&cursor, &Cursor::afterEdit, this, [this] { m_edited = false; });
    connect(&cursor, &Cursor::fieldChanged, this, &RecordForm::showField);
    connect(&cursor, &Cursor::stateChanged, this, &RecordForm::updateButtons);
    // The rows were read again (another window wrote them, the order or the filter changed).
    connect(&cursor, &Cursor::viewChanged, this, [this] {
        // A closed cursor leaves the boxes as they stand and has just the buttons looked at again.
        // The edited flag is not touched by a new reading.
        if (isOpen())
            showRow();
        else
            updateButtons();
    });
}

RecordForm::~RecordForm() {
    // The cursor may outlive the boxes.
    if (m_cursor)
        disconnect(m_cursor, nullptr, this, nullptr);
}

// A window's own writer has to start the edit itself, since the default's call to edit() goes with
// the default. commit() writes through it too.
void RecordForm::setWriter(Writer writer) {
    m_writer = std::move(writer);
}

void RecordForm::setMover(Mover mover) {
    m_mover = std::move(mover);
}

void RecordForm::setMover(Move first, Move prior, Move next, Move last) {
    m_mover = [first, prior, next, last](Step step) {
        switch (step) {
        case Step::First:
            first();
            break;
        case Step::Prior:
            prior();
            break;
        case Step::Next:
            next();
            break;
        case Step::Last:
            last();
            break;
        }
    };
}

void RecordForm::setRefusal(Refusal refusal) {
    m_refusal = std::move(refusal);
}

// An empty drop keeps the dropper already set, so a window can replace the save alone.
void RecordForm::setLeaving(Saver save, Dropper drop) {
    m_saver = std::move(save);
    if (drop)
        m_dropper = std::move(drop);
}

void RecordForm::setNewRowRule(Rule isNew) {
    m_isNewRow = std::move(isNew);
}

// Writes, the navigator's moves, saves and drops pass through here, which leaves their database
// errors to runShowingDatabaseErrors().
bool RecordForm::run(const std::function<void()>& command) {
    return runShowingDatabaseErrors(m_messages, command);
}

// Also false once the cursor has been destroyed, as m_cursor is a QPointer; the methods that read
// the row lean on this test first.
bool RecordForm::isOpen() const {
    return m_cursor && m_cursor->isOpen();
}

bool RecordForm::isEditing() const {
    return isOpen() &&
           (m_cursor->state() == Cursor::State::Insert || m_cursor->state() == Cursor::State::Edit);
}

// ---- binding ---------------------------------------------------------------------------------

RecordForm::Binding& RecordForm::bind(Binding binding) {
    // The reference returned holds until the next append, which may move the list. The signal
    // handlers therefore look their binding up by its box instead of keeping its address.
    m_bindings.append(std::move(binding));
    return m_bindings.last();
}

QLineEdit* RecordForm::bindText(QLineEdit* box, const QString& field, bool upperCase) {
    QString editMask;
    // With the cursor closed neither mask nor width is known: the box gets no limit and the
    // binding keeps an empty mask, so its text is later stored as typed.
    if (isOpen()) {
        const FieldDef& def = m_cursor->fieldDef(field);
        editMask = def.editMask;
        // An input mask fixes the length by itself, so the width counts just for a field without
        // one.
        if (!editMask.isEmpty())
            box->setInputMask(EditMask(editMask).inputMask());
        else if (def.width > 0)
            box->setMaxLength(def.width);
    }
    if (upperCase)
        box->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, box));
    bind({Kind::Text, field, box, editMask, {}, {}, {}, {}});
    // textEdited is silent on setText(), so text put in by show() does not come back as typing.
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    return box;
}

QComboBox* RecordForm::bindText(QComboBox* box, const QString& field, bool upperCase) {
    box->setEditable(true);
    // Otherwise Enter would add the typed text to the drop-down list.
    box->setInsertPolicy(QComboBox::NoInsert);
    if (isOpen() && m_cursor->fieldDef(field).width > 0)
        box->lineEdit()->setMaxLength(m_cursor->fieldDef(field).width);
    if (upperCase)
        box->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, box));
    bind({Kind::Combo, field, box, {}, {}, {}, {}, {}});
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    // A pick from the list does not emit the line edit's textEdited, so it needs a route of its
    // own.
    connect(box, &QComboBox::textActivated, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    return box;
}

QPlainTextEdit* RecordForm::bindMemo(QPlainTextEdit* box, const QString& field) {
    bind({Kind::Memo, field, box, {}, {}, {}, {}, {}});
    // A QPlainTextEdit has no textEdited signal, and textChanged fires on setPlainText() too;
    // m_showing tells the program's text from the operator's.
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] {
        if (m_showing)
            return;
        if (Binding* b = bindingOf(box))
            typed(*b, box->toPlainText());
    });
    return box;
}

QLineEdit* RecordForm::bindNumber(QLineEdit* box, const QString& field, const QString& mask,
                                  Parser parse) {
    box->setAlignment(Qt::AlignRight);
    bind({Kind::Number, field, box, mask, std::move(parse), {}, {}, {}});
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    // A number typed ("1234,5") shows in its mask once the box is left.
    connect(box, &QLineEdit::editingFinished, this, [this, box] {
        Binding* b = bindingOf(box);
        QVariant value;
        // Text that is no number stays as typed, for commit() or mayLeave() to refuse. With no
        // row, show() would wipe the box, since shownText() is then empty.
        if (b && valueOf(*b, box->text(), value) && isOpen() && !m_cursor->isEmpty())
            show(*b);
    });
    return box;
}

QLineEdit* RecordForm::bindDate(QLineEdit* box, const QString& field) {
    box->setInputMask(DateMask);
    bind({Kind::Date, field, box, {}, {}, {}, {}, {}});
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        if (Binding* b = bindingOf(box))
            typed(*b, text);
    });
    return box;
}

QComboBox* RecordForm::bindChoice(QComboBox* box, const QString& field, const QStringList& items) {
    box->setEditable(false);
    box->clear();
    box->addItems(items);
    // Filling an empty combo box selects its first entry, which would pass for a stored value; -1
    // shows nothing until a row is shown.
    box->setCurrentIndex(-1);
    bind({Kind::Choice, field, box, {}, {}, items, {}, {}});
    connect(box, &QComboBox::activated, this, [this, box, field](int index) {
        const QString text = box->itemText(index);
        // An empty entry in the list stands for null.
        chosen(field, text.isEmpty() ? QVariant() : QVariant(text));
    });
    return box;
}

QAbstractButton* RecordForm::bindCheck(QAbstractButton* box, const QString& field,
                                       const QVariant& on, const QVariant& off) {
    box->setCheckable(true);
    // Just the on value is kept for showing. With on "S" and off "N", the box is checked for "S"
    // and unchecked for "N", null or anything else.
    bind({Kind::Check, field, box, {}, {}, {}, {{box, on}}, {}});
    // clicked is not emitted by setChecked(), so showing a row stores nothing.
    connect(box, &QAbstractButton::clicked, this,
            [this, field, on, off](bool checked) { chosen(field, checked ? on : off); });
    return box;
}

void RecordForm::bindOptions(const QList<std::pair<QAbstractButton*, QVariant>>& options,
                             const QString& field, QAbstractButton* otherwise) {
    if (options.isEmpty())
        return;
    // The first button serves as the binding's box, which show() tests to learn whether the group
    // still exists. The otherwise button gets no click handler here unless it is among the options
    // as well.
    Binding binding{Kind::Options, field, options.first().first, {}, {}, {}, {}, otherwise};
    for (const auto& [button, value] : options) {
        binding.options.append({button, value});
        connect(button, &QAbstractButton::clicked, this,
                [this, field, value = value] { chosen(field, value); });
    }
    bind(std::move(binding));
}

QLineEdit* RecordForm::bindShown(QLineEdit* box, const QString& field) {
    box->setReadOnly(true);
    bind({Kind::Shown, field, box, {}, {}, {}, {}, {}});
    return box;
}

// A box bound twice yields its first binding, and of a group of options just the first button is
// found.
RecordForm::Binding* RecordForm::bindingOf(const QWidget* box) {
    for (Binding& binding : m_bindings)
        if (binding.box == box)
            return &binding;
    return nullptr;
}

// ---- what the operator types -----------------------------------------------------------------

bool RecordForm::valueOf(const Binding& binding, const QString& text, QVariant& value) const {
    // True with a null value means the box was emptied, and the null goes to the row. False means
    // the text stands for no value, and typed() then leaves the row as it was.
    switch (binding.kind) {
    case Kind::Text:
        if (!binding.mask.isEmpty()) {
            const QString stored = EditMask(binding.mask).storedValue(text);
            value = stored.isEmpty() ? QVariant() : QVariant(stored);
            return true;
        }
        [[fallthrough]];
    case Kind::Combo:
    case Kind::Memo:
        value = text.isEmpty() ? QVariant() : QVariant(text);
        return true;
    case Kind::Number: {
        if (text.trimmed().isEmpty()) {
            value = QVariant();
            return true;
        }
        const std::optional<double> number =
            binding.parse ? binding.parse(text) : MoneyParse::parse(text);
        if (!number)
            return false;
        value = *number;
        return true;
    }
    case Kind::Date: {
        // Tested before the parsing so that an emptied box clears the field, while a half-typed
        // date falls through to the refusal below.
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
    // Choices and buttons store through chosen(), and a shown box is not typed into, so no text is
    // read for them.
    case Kind::Choice:
    case Kind::Check:
    case Kind::Options:
    case Kind::Shown:
        break;
    }
    return false;
}

void RecordForm::refuse(const Binding& binding, const QString& text) {
    // The wording for a date is fixed here; numbers go to the refusal the window may have set.
    if (binding.kind == Kind::Date)
        m_messages.warn(QStringLiteral("'%1' não é uma data válida").arg(text.trimmed()));
    else
        m_refusal(binding.field, text);
}

void RecordForm::typed(Binding& binding, const QString& text) {
    if (m_showing || !isOpen())
        return;
    QVariant value;
    // Copied because write() sets off slots that could bind further boxes and move the list under
    // the reference.
    const QString field = binding.field;
    // Half a number or a date reaches the row once it reads as one.
    if (valueOf(binding, text, value)) {
        write(field, value);
        // Set after the write, not before: the write may start an edit or a new row, and the
        // afterEdit and afterInsert handlers clear the flag.
        m_edited = true;
    }
    Q_EMIT edited(field);
}

void RecordForm::chosen(const QString& field, const QVariant& value) {
    if (m_showing || !isOpen())
        return;
    write(field, value);
    m_edited = true;
    Q_EMIT edited(field);
}

void RecordForm::write(const QString& field, const QVariant& value) {
    // Writes can nest: a slot on one field's change may write another. Putting the former name
    // back, and not an empty one, keeps the outer field's box guarded until its own write ends.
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
    if (!isOpen())
        return true;
    for (Binding& binding : m_bindings) {
        // The other kinds need no second pass: typed() accepts their text at every change, and
        // chosen() stores at the click.
        if (!binding.box || (binding.kind != Kind::Number && binding.kind != Kind::Date))
            continue;
        const QString text = textOf(binding);
        QVariant value;
        // Stops at the first wrong box; the boxes ahead of it may have reached the row already.
        if (!valueOf(binding, text, value)) {
            refuse(binding, text);
            binding.box->setFocus();
            return false;
        }
        // Without a row the stored value counts as null, so a blank box is equal to it and starts
        // no row, while a typed number is written.
        const QVariant stored = m_cursor->isEmpty() ? QVariant() : m_cursor->value(binding.field);
        // A value equal to the stored one is not written, as the write would start an edit.
        // "12,50" against a stored 12.5 is equal. Null and 0 are not, so clearing a box that holds
        // 0 is written. Dates compare by day, without a time.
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

// Looks at the text and writes nothing. Boxes without a binding, and kinds other than numbers and
// dates, may be left freely.
bool RecordForm::mayLeave(QWidget* box) {
    Binding* binding = bindingOf(box);
    if (!binding || (binding->kind != Kind::Number && binding->kind != Kind::Date))
        return true;
    const QString text = textOf(*binding);
    QVariant value;
    if (valueOf(*binding, text, value))
        return true;
    refuse(*binding, text);
    // The wrong text is ready to be typed over.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    return false;
}

// ---- leaving ---------------------------------------------------------------------------------

bool RecordForm::leave() {
    if (!isOpen())
        return true;
    // Comes before the test for editing because a value handed over here can itself start the edit
    // that then has to be saved.
    if (!commit())
        return false;
    if (!isEditing())
        return true;
    // Both conditions count: a new row with something typed goes to the save, and so does an
    // existing row in edit that nobody changed.
    if (!m_edited && m_isNewRow()) {
        run(m_dropper);
        return true;
    }
    // Stays false if an error cuts the saver short, which keeps the window open.
    bool saved = false;
    run([&] { saved = m_saver(); });
    // A saver that returns true but leaves the row in edit or insert does not let the window close
    // either.
    return saved && !isEditing();
}

// ---- showing ---------------------------------------------------------------------------------

QString RecordForm::shownText(const Binding& binding) const {
    if (!isOpen() || m_cursor->isEmpty())
        return {};
    const QVariant value = m_cursor->value(binding.field);
    switch (binding.kind) {
    case Kind::Number:
        if (value.isNull())
            return {};
        return binding.mask.isEmpty() ? m_cursor->displayText(binding.field)
                                      : NumberFormat::format(value.toDouble(), binding.mask);
    case Kind::Date:
        return Dates::toText(value.toDate());
    case Kind::Shown:
        return m_cursor->displayText(binding.field);
    case Kind::Text:
        if (!binding.mask.isEmpty())
            return EditMask(binding.mask).boxText(value.toString());
        return value.toString();
    default:
        return value.toString();
    }
}

void RecordForm::show(Binding& binding) {
    if (!binding.box)
        return;
    // The former value is put back at the end, so a show() inside another does not lift the outer
    // one's guard.
    const bool wasShowing = m_showing;
    m_showing = true;
    const QString text = shownText(binding);
    switch (binding.kind) {
    case Kind::Choice: {
        auto* combo = static_cast<QComboBox*>(binding.box.data());
        // Works on a copy, so a stray value stays for its own row alone: with items A and B, a row
        // holding X offers A, B, X, and the next one holding A offers A, B again.
        QStringList items = binding.items;
        if (!text.isEmpty() && !items.contains(text))
            items << text;
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        // An empty value missing from the list gives index -1, so nothing is selected.
        combo->setCurrentIndex(combo->findText(text));
        break;
    }
    case Kind::Check:
    case Kind::Options: {
        // Starts from the fallback, which therefore also stands for null, for an empty table and
        // for a closed cursor.
        QAbstractButton* match = binding.otherwise;
        for (const auto& [button, value] : std::as_const(binding.options))
            if (button && !text.isEmpty() && value.toString() == text)
                match = button;
        // With no match and no fallback all the options end up unchecked, which an exclusive group
        // would refuse without uncheck(). A fallback outside the options is not visited by this
        // loop.
        for (const auto& option : std::as_const(binding.options))
            if (option.first && option.first != match)
                uncheck(option.first);
        if (match)
            match->setChecked(true);
        break;
    }
    default:
        if (auto* line = qobject_cast<QLineEdit*>(binding.box.data())) {
            // setText() sends the caret to the end, so a box that already holds the text is left
            // alone.
            if (line->text() != text || (binding.kind == Kind::Date && text.isEmpty()))
                line->setText(text);
        } else if (auto* combo = qobject_cast<QComboBox*>(binding.box.data())) {
            if (combo->currentText() != text)
                combo->setEditText(text);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(binding.box.data())) {
            if (memo->toPlainText() != text)
                memo->setPlainText(text);
        }
        break;
    }
    m_showing = wasShowing;
}

void RecordForm::showField(const QString& field) {
    // Field names match whatever their case. The field being written is passed over: putting a
    // half-typed number through its mask at each key would change the text under the caret.
    for (Binding& binding : m_bindings)
        if (binding.field.compare(field, Qt::CaseInsensitive) == 0 && binding.field != m_writing)
            show(binding);
}

void RecordForm::showRow() {
    // The row a box's own edit starts (the first row of an empty table) keeps what is typed.
    if (!m_writing.isEmpty()) {
        // The state may have changed with the new row, so the buttons still follow; rowShown() is
        // not emitted.
        updateButtons();
        return;
    }
    for (Binding& binding : m_bindings)
        show(binding);
    updateButtons();
    Q_EMIT rowShown();
}

// ---- buttons ---------------------------------------------------------------------------------

bool RecordForm::canMove(Step step, Moves moves) const {
    const bool editing = isEditing();
    // This mode does not look at the position: all four stay on at either end and in an empty
    // table.
    if (moves == Moves::WhileBrowsing)
        return isOpen() && !editing;
    const bool rows = isOpen() && m_cursor->recordCount() > 0;
    if (!rows || (moves == Moves::ByPositionWhileBrowsing && editing))
        return false;
    // Positions count from 1. On row 1 of 3 the back pair is off and the forward pair on; on row 3
    // it is the reverse; with a single row all four are off.
    if (step == Step::First || step == Step::Prior)
        return m_cursor->recNo() > 1;
    return m_cursor->recNo() < m_cursor->recordCount();
}

void RecordForm::setNavigator(QAbstractButton* first, QAbstractButton* prior, QAbstractButton* next,
                              QAbstractButton* last, Moves moves) {
    const std::pair<QAbstractButton*, Step> navigator[] = {
        {first, Step::First}, {prior, Step::Prior}, {next, Step::Next}, {last, Step::Last}};
    for (const auto& [button, step] : navigator) {
        if (!button)
            continue;
        // The mover is looked up at the click, so setMover() also works after setNavigator().
        connect(button, &QAbstractButton::clicked, this,
                [this, step = step] { run([&] { m_mover(step); }); });
        setButtonRule(button, [this, step = step, moves] { return canMove(step, moves); });
    }
}

void RecordForm::addRules(const QList<QAbstractButton*>& buttons, const Rule& rule) {
    for (QAbstractButton* button : buttons)
        setButtonRule(button, rule);
}

void RecordForm::setEditButtons(const QList<QAbstractButton*>& buttons) {
    addRules(buttons, [this] { return isEditing(); });
}

void RecordForm::setBrowseButtons(const QList<QAbstractButton*>& buttons) {
    addRules(buttons, [this] { return isOpen() && !isEditing(); });
}

void RecordForm::setRowButtons(const QList<QAbstractButton*>& buttons) {
    addRules(buttons, [this] { return isOpen() && !isEditing() && !m_cursor->isEmpty(); });
}

void RecordForm::setButtonRule(QAbstractButton* button, Rule enabled) {
    // A button has one rule at a time, so the last call wins when a button is passed to several of
    // the setters.
    for (ButtonRule& rule : m_rules)
        if (rule.button == button) {
            rule.enabled = std::move(enabled);
            updateButtons();
            return;
        }
    m_rules.append({button, std::move(enabled)});
    // Applied at once, so the button is right before the first row is shown; buttonsUpdated() goes
    // out on each such call too.
    updateButtons();
}

void RecordForm::updateButtons() {
    // Buttons destroyed meanwhile, or passed as null, are skipped. A rule should just look: one
    // that calls updateButtons() would recurse without end.
    for (const ButtonRule& rule : std::as_const(m_rules))
        if (rule.button)
            rule.button->setEnabled(rule.enabled());
    // Sent after the rules have run, so a slot can still overrule a button until the next update.
    Q_EMIT buttonsUpdated();
}
