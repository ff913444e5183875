#pragma once

#include <QFlags>
#include <QString>

#include <optional>

// Every message box, confirmation, input box and file dialog goes through this interface, so
// that windows stay testable: production shows Qt dialogs, tests answer from a script.
class Messages {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Button { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct Prompt {
        QString title;
        QString text;
        Icon icon = Icon::None;
        Buttons buttons = Button::Ok;
        Button defaultButton = Button::None;
    };

    enum class Echo { Normal, Password };

    virtual ~Messages() = default;

    // Shows a message box and returns the button pressed (Cancel or No when it was closed).
    virtual Button ask(const Prompt& prompt) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& label,
                                         const QString& initial = {}, Echo echo = Echo::Normal) = 0;
    // File dialogs; an empty string when cancelled.
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& suggestedPath,
                                 const QString& filter) = 0;
    // The system print dialog for a raw receipt job, opening on printerName (empty: the system
    // default). False when cancelled; otherwise printerName holds the printer chosen.
    virtual bool choosePrinter(QString& printerName) = 0;

    void inform(const QString& text, const QString& title = {}, Icon icon = Icon::Information) {
        ask({title, text, icon, Button::Ok, Button::Ok});
    }
    void warn(const QString& text, const QString& title = {}) {
        ask({title, text, Icon::Warning, Button::Ok, Button::Ok});
    }
    void error(const QString& text, const QString& title = {}) {
        ask({title, text, Icon::Error, Button::Ok, Button::Ok});
    }
    // A Yes/No question; true for Yes.
    bool confirm(const QString& text, const QString& title, Icon icon = Icon::Question,
                 Button defaultButton = Button::Yes) {
        return ask({title, text, icon, Buttons(Button::Yes) | Button::No, defaultButton}) ==
               Button::Yes;
    }
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Messages::Buttons)
