#pragma once

#include <QDialog>

#include <memory>

class Database;
class DiscountSettings;
class QLineEdit;
class QPushButton;

// "Configurações": the discount limit of sales and service orders.
class TConfigs : public QDialog {
    Q_OBJECT

public:
    explicit TConfigs(Database& db, QWidget* parent = nullptr);
    ~TConfigs() override;

protected:
    bool event(QEvent* event) override;

private:
    std::unique_ptr<DiscountSettings> m_settings;
    QLineEdit* m_limit;
    QPushButton* m_save;
};
