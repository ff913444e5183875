#pragma once

#include <QList>
#include <QString>

#include "common/messages.h"

// The test double of Messages: answers prompts from a script and records every prompt. A prompt
// the script did not expect (or whose text differs from the expected one) fails the running
// test and is answered with Cancel/No, so the code under test takes its refusal path.
class RecordingMessages final : public Messages {
public:
    struct Shown {
        enum class Kind { Box, Input, OpenFile, SaveFile, Printer } kind = Kind::Box;
        Prompt prompt;
    };

    // The next message box must show this text; it is answered with `answer`.
    RecordingMessages& expect(const QString& text, Button answer = Button::Ok);
    // The same, also checking title and icon.
    RecordingMessages& expect(const QString& text, const QString& title, Icon icon,
                              Button answer = Button::Ok);
    // The next input box is answered with `answer` (nullopt = cancelled).
    RecordingMessages& expectInput(const QString& label, std::optional<QString> answer);
    // The next open or save dialog returns this path (empty = cancelled).
    RecordingMessages& expectFile(const QString& path);
    // The next print dialog chooses this printer (nullopt = cancelled).
    RecordingMessages& expectPrinter(std::optional<QString> printer);

    Button ask(const Prompt& prompt) override;
    std::optional<QString> input(const QString& title, const QString& label, const QString& initial,
                                 Echo echo) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggestedPath,
                         const QString& filter) override;
    bool choosePrinter(QString& printerName) override;

    const QList<Shown>& shown() const { return m_shown; }
    // Texts of the message boxes shown, in order.
    QStringList texts() const;
    // True when every scripted prompt was used.
    bool done() const { return m_script.isEmpty(); }
    QString pending() const;

private:
    struct Expected {
        Shown::Kind kind = Shown::Kind::Box;
        QString text;
        QString title;
        Icon icon = Icon::None;
        bool checkTitleAndIcon = false;
        Button answer = Button::Ok;
        std::optional<QString> reply;
    };
    bool take(Shown::Kind kind, const Prompt& prompt, Expected& out);

    QList<Expected> m_script;
    QList<Shown> m_shown;
};
