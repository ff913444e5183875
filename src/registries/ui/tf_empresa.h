#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct AppContext;
class CompanyEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Empresa": the shop's own data, the first row of `empresa`, with its logo picture. The rules
// are the editor's; the window shows the row and whether "Salvar" is available.
class TF_Empresa : public QDialog {
    Q_OBJECT

public:
    explicit TF_Empresa(AppContext& context, QWidget* parent = nullptr);
    ~TF_Empresa() override;

    void done(int result) override;

private:
    struct Bound {
        QLineEdit* box;
        QString field;
    };

    QLineEdit* textBox(const QString& field);
    QWidget* buildForm();
    void connectEdits();
    void showRow();
    void showLogo();
    void updateButtons();
    void changeLogo();
    void edit(const std::function<void()>& change);
    void run(const std::function<void()>& command);

    AppContext& m_context;
    std::unique_ptr<CompanyEditor> m_editor;
    QList<Bound> m_texts;
    QPushButton* m_save;
    QPushButton* m_delete;
    QPushButton* m_exit;
    QPushButton* m_logoButton;
    QComboBox* m_state;
    QLineEdit* m_postalCode;
    QLabel* m_logo;
    bool m_editing = false;
};
