/*
 * Plays a script of expected prompts against the prompts that the code under test really shows.
 * The expect functions append entries, and each dialog function passes its prompt to take(), which
 * records it and compares it with the first entry. A match uses up the entry and supplies the
 * answer; a mismatch fails the test and the dialog function returns a refusal. Order therefore
 * matters: entries are never searched, only taken from the front.
 */
#include "support/recordingmessages.h"

#include <QTest>

// Title and icon stay unchecked. Like the other expect functions it returns the object, so calls
// can be chained in the order of the prompts.
RecordingMessages& RecordingMessages::expect(const QString& text, Button answer) {
    Expected e;
    e.text = text;
    e.answer = answer;
    m_script << e;
    return *this;
}

RecordingMessages& RecordingMessages::expect(const QString& text, const QString& title, Icon icon,
                                             Button answer) {
    Expected e;
    e.text = text;
    e.title = title;
    e.icon = icon;
    e.checkTitleAndIcon = true;
    e.answer = answer;
    m_script << e;
    return *this;
}

RecordingMessages& RecordingMessages::expectInput(const QString& label,
                                                  std::optional<QString> answer) {
    Expected e;
    e.kind = Shown::Kind::Input;
    e.text = label;
    e.reply = std::move(answer);
    m_script << e;
    return *this;
}

// No text is set, because take() does not compare texts for file dialogs.
RecordingMessages& RecordingMessages::expectFile(const QString& path) {
    Expected e;
    e.kind = Shown::Kind::SaveFile; // matches an open dialog as well
    e.reply = path;
    m_script << e;
    return *this;
}

RecordingMessages& RecordingMessages::expectPrinter(std::optional<QString> printer) {
    Expected e;
    e.kind = Shown::Kind::Printer;
    // Must equal the text that choosePrinter() passes, or take() reports a mismatch.
    e.text = QStringLiteral("print dialog");
    e.reply = std::move(printer);
    m_script << e;
    return *this;
}

static QString describe(const Messages::Prompt& prompt) {
    return QStringLiteral("[%1] %2").arg(prompt.title, prompt.text);
}

// The prompt is recorded first, so shown() includes unexpected ones too. On false, out is
// untouched and the script keeps its entry, which then still appears in pending().
bool RecordingMessages::take(Shown::Kind kind, const Prompt& prompt, Expected& out) {
    m_shown << Shown{kind, prompt};
    const bool fileDialog = kind == Shown::Kind::OpenFile || kind == Shown::Kind::SaveFile;
    if (m_script.isEmpty()) {
        // qFail() marks the test as failed but does not leave the function, so the caller still
        // needs a usable answer.
        QTest::qFail(qPrintable(QStringLiteral("unexpected prompt: ") + describe(prompt)), __FILE__,
                     __LINE__);
        return false;
    }
    const Expected& next = m_script.first();
    // Open and save dialogs both match a SaveFile entry, the only file kind that expectFile()
    // writes.
    const bool sameKind = fileDialog ? next.kind == Shown::Kind::SaveFile : next.kind == kind;
    bool matches = sameKind && (fileDialog || next.text == prompt.text);
    if (matches && next.checkTitleAndIcon)
        matches = next.title == prompt.title && next.icon == prompt.icon;
    if (!matches) {
        QTest::qFail(qPrintable(QStringLiteral("prompt %1 while expecting [%2] %3")
                                    .arg(describe(prompt), next.title, next.text)),
                     __FILE__, __LINE__);
        return false;
    }
    out = m_script.takeFirst();
    return true;
}

Messages::Button RecordingMessages::ask(const Prompt& prompt) {
    Expected e;
    if (!take(Shown::Kind::Box, prompt, e))
        return prompt.buttons.testFlag(Button::Cancel) ? Button::Cancel : Button::No;
    return e.answer;
}

std::optional<QString> RecordingMessages::input(const QString& title, const QString& label,
                                                const QString& initial, Echo) {
    Expected e;
    // The label takes the place of the text, which is what expectInput() is compared with.
    if (!take(Shown::Kind::Input, {title, label, Icon::None, Button::Ok, Button::None}, e))
        return std::nullopt;
    Q_UNUSED(initial)
    return e.reply;
}

QString RecordingMessages::openFileName(const QString& title, const QString& folder,
                                        const QString& filter) {
    Expected e;
    if (!take(Shown::Kind::OpenFile, {title, folder + QLatin1Char(' ') + filter}, e))
        return {};
    return e.reply.value_or(QString());
}

QString RecordingMessages::saveFileName(const QString& title, const QString& suggestedPath,
                                        const QString& filter) {
    Expected e;
    if (!take(Shown::Kind::SaveFile, {title, suggestedPath + QLatin1Char(' ') + filter}, e))
        return {};
    return e.reply.value_or(QString());
}

// On a refusal or a scripted cancel, printerName keeps its value.
bool RecordingMessages::choosePrinter(QString& printerName) {
    Expected e;
    if (!take(Shown::Kind::Printer, {QStringLiteral("Imprimir"), QStringLiteral("print dialog")},
              e) ||
        !e.reply)
        return false;
    printerName = *e.reply;
    return true;
}

QStringList RecordingMessages::texts() const {
    QStringList list;
    for (const Shown& s : m_shown)
        if (s.kind == Shown::Kind::Box)
            list << s.prompt.text;
    return list;
}

QString RecordingMessages::pending() const {
    QStringList list;
    for (const Expected& e : m_script)
        list << e.text;
    return list.join(QStringLiteral(" | "));
}
