#pragma once

#include <QComboBox>

#include <functional>

// An editable box whose list is filled afresh each time it opens (the customers' names of the
// receivables' "Nome (Credor)"). The text being typed stays.
class PopupComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit PopupComboBox(QWidget* parent = nullptr);

    void setFill(std::function<QStringList()> fill) { m_fill = std::move(fill); }
    // Replaces the entries, keeping the text in the box.
    void setEntries(const QStringList& entries);
    QStringList entries() const;

    void showPopup() override;

private:
    std::function<QStringList()> m_fill;
};
