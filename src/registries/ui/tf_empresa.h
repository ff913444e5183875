#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct AppContext;
class CompanyEditor;
class PixSettingsEditor;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Empresa": the shop's own data, the first row of `empresa`, with its logo picture and the PIX
// receiving data. The rules are the editors'; the window shows the row and whether "Salvar" is
// available, which saves both once the PIX data passes its checks.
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
    QWidget* buildPixBox();
    void connectPixEdits();
    void showPix();
    void showPixDefaults();
    QString companyText(const QString& field) const;
    void save();
    void connectEdits();
    void showRow();
    void showLogo();
    void updateButtons();
    void changeLogo();
    void edit(const std::function<void()>& change);
    void run(const std::function<void()>& command);

    AppContext& m_context;
    std::unique_ptr<CompanyEditor> m_editor;
    std::unique_ptr<PixSettingsEditor> m_pix;
    QList<Bound> m_texts;
    QPushButton* m_save;
    QPushButton* m_delete;
    QPushButton* m_exit;
    QPushButton* m_logoButton;
    QComboBox* m_state;
    QLineEdit* m_postalCode;
    QLabel* m_logo;
    QLineEdit* m_pixKey;
    QLabel* m_pixKind;
    QLineEdit* m_pixName;
    QLineEdit* m_pixCity;
    QCheckBox* m_pixPrinted;
    bool m_editing = false;
};
