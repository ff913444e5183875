#pragma once

#include <QDialog>

#include "service_orders/core/footermessages.h"

#include <array>
#include <memory>

class QPlainTextEdit;
class QPushButton;
struct AppContext;

// "Mensagems OS": the footer texts of the A4 service order (page 0) and of the A4 delivery
// receipt (page 1), each with its "Salvar". Closing it saves what was typed and not saved.
class TForm_Msg : public QDialog {
    Q_OBJECT

public:
    TForm_Msg(AppContext& context, FooterMessages::Page page, QWidget* parent = nullptr);
    ~TForm_Msg() override;

protected:
    void reject() override;

private:
    QWidget* makePage(FooterMessages::Page page);
    void typed(FooterMessages::Page page);
    void save(FooterMessages::Page page);
    void showButtons();

    AppContext& m_context;
    std::unique_ptr<FooterMessages> m_messages;
    std::array<QPlainTextEdit*, 2> m_editors{};
    std::array<QPushButton*, 2> m_saves{};
};
