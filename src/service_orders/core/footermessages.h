#pragma once

#include <QString>

#include <array>
#include <memory>

class Cursor;
class Database;

// The two footer texts of the service order printouts, kept in the one row of `tb_mensagems`:
// `Mensagem1` ends the A4 order, `Mensagem2` the A4 delivery receipt. The editor keeps what is
// typed on both pages; any edit makes both pages savable, and saving one page writes the row as
// it stands (making it when the table is empty) and leaves only the other page savable.
class FooterMessages {
public:
    enum class Page { Order = 0, Delivery = 1 };

    struct Texts {
        QString order;    // `Mensagem1`
        QString delivery; // `Mensagem2`
    };
    // The stored texts, empty when there is no row.
    static Texts read(Database& db);

    explicit FooterMessages(Database& db);
    ~FooterMessages();
    FooterMessages(const FooterMessages&) = delete;
    FooterMessages& operator=(const FooterMessages&) = delete;

    QString text(Page page) const;
    // The page's text as typed.
    void setText(Page page, const QString& text);
    bool canSave(Page page) const;
    // "Salvar" of the page.
    void save(Page page);
    // Closing the editor: the row is written when something was typed since it was last written.
    void saveTyped();

private:
    static size_t index(Page page) { return static_cast<size_t>(page); }
    void write();

    std::unique_ptr<Cursor> m_row;
    std::array<QString, 2> m_texts;
    std::array<bool, 2> m_savable{false, false};
    bool m_typed = false;
};
