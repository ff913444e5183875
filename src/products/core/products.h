#pragma once

#include <QString>
#include <QVariant>

#include "data/cursor.h"
#include "products/core/productpicture.h"
#include "products/core/stockbalance.h"

#include <optional>

class Database;
class Messages;

// The rules of the product record page over a cursor on `tbProdutos`: which buttons follow which
// editing state, the defaults of a new product, the save checks, the sale price from cost and
// margin, the code lock, the stock fields, find by code, the search and the delete with its entry
// check. Every look at a product through the navigator or the search stores its stock balance
// afresh, so the stored `Estoque` of the products browsed stays current.
class Products {
public:
    static const QString DuplicateCodeMessage;
    static const QString RequiredFieldsMessage;
    static const QString NoChangeMessage;
    static const QString HasEntriesMessage;
    static const QString DeleteQuestion;
    static const QString DeleteTitle;
    static const QString DeletedMessage;
    static const QString FindTitle;
    static const QString FindPrompt;
    static const QString NotFoundMessage;
    static const QString StockFieldNotice;
    static const QString CodeCopiedMessage;
    static const QString NoPictureFile;
    static const QString PictureFilter;

    // The conversion error of a text that is not a number.
    static QString notANumberMessage(const QString& text);
    // A product code as typed: up to 13 digits read as a whole number (exact in a double); nullopt
    // for anything else. Surrounding blanks are ignored.
    static std::optional<double> parseCode(const QString& typed);

    // The buttons of the page; each editing state sets some and leaves the others as they were.
    struct Buttons {
        bool addNew = true;    // "Incluir &Novo"
        bool save = false;     // first "&Salvar"
        bool alterar = false;  // `Alterar`, the second "&Salvar": visible and enabled together
        bool cancel = false;   // "&Cancelar"
        bool navigator = true; // first, prior, next, last
        bool search = true;    // "&Localizar"
        bool report = true;    // "&Relatorio"
        bool barcode = false;  // "Gerar Codigo Barra" visible
    };

    enum class SearchBy { Description, Code };

    using Picture = ProductPicture;

    Products(Database& db, Messages& messages);

    // Opens the table in code order on the last product; a current row without a code starts a
    // new product at once.
    void open();
    void close();
    Cursor& cursor() { return m_cursor; }
    const Cursor& cursor() const { return m_cursor; }

    const Buttons& buttons() const { return m_buttons; }
    bool isEditing() const;
    bool isInserting() const;
    // The code field is read-only: the product had a code when last re-evaluated.
    bool codeLocked() const { return m_codeLocked; }
    // "Copiar Codigo" is shown exactly while the code is locked.
    bool copyCodeVisible() const { return m_codeLocked; }
    // The stock figures and "Permitir Venda sem Estoque" are shown unless the product is a service.
    bool stockFieldsVisible() const;
    bool isService() const;
    bool permiteVenda() const;
    // The code shown zero-padded to 13 digits; empty for none.
    QString codeText() const;

    // "Incluir &Novo" (`NovoProduto`).
    bool novoProduto();
    // A field as typed, starting the edit of a browsed product.
    void setField(const QString& field, const QVariant& value);
    // The code box; refused with the conversion error when not a number, and while locked.
    bool setCode(const QString& typed);
    // A numeric box ("12,50"; blank for none); refused with the conversion error.
    bool setNumber(const QString& field, const QString& typed);
    // "Definir como Serviço" ticked stores "N", cleared "S".
    void setService(bool service);
    // "Permitir Venda sem Estoque": "Sim" stores "S", "Não" "N".
    void setPermiteVenda(bool allowed);
    // `CalculoVenda`: Valor = cost + cost × margin ÷ 100 from the boxes' texts, unrounded. A text
    // that is not a number shows the conversion error and leaves the price as it was.
    std::optional<double> calculoVenda(const QString& costText, const QString& marginText);

    // First "&Salvar": the new product's checks, then the post.
    bool save();
    // `Alterar`: posts a product being edited; nothing to post is refused with a message.
    bool saveChanges();
    // "&Cancelar".
    void cancel();
    // "&Excluir": refused while the product has stock entries; asks first.
    bool remove();

    // `AtualizaEstoque`: stores the balance of the product shown and reads the row again. While
    // the product is being inserted or edited the balance goes into the pending row instead, so
    // that no unchecked product is written. Returns the balance; nullopt without a code.
    std::optional<double> atualizaEstoque();
    // The read-only stock field received the focus: the notice, then the refresh.
    void stockFieldEntered();
    // The navigator, each move followed by the refresh.
    void first();
    void prior();
    void next();
    void last();
    // `Localizar`: drops unsaved changes, asks for a code and moves to exactly that product.
    bool localizar();
    bool findByCode(const QString& typed);
    // The search box: orders by description or code and moves to the first key at or after text,
    // then refreshes the balance.
    void search(const QString& text, SearchBy by);
    // A row picked in the search grid (1-based), then the refresh.
    void searchRowChosen(int recNo);

    // After "Atualizar Estoque": only the monitored products, on the first of them, until the
    // reports panel is closed.
    void showMonitoredOnly();
    // "Sair " of the reports panel: every product again, and the refresh of the one shown.
    void closeReports();

    // The picture for the current product: its own file, "sem_img.jpg" of the program folder when
    // it has none (NoPicture when that is missing too), Keep when its file is gone.
    Picture picture(const QString& programFolder) const;
    // A click on the picture: the file dialog; the chosen path goes into `FotoProduto`.
    bool choosePicture();

    // The code lock and the stock fields are evaluated again (after save, cancel, move, search).
    void reevaluate();

private:
    bool hasRow() const;
    void followState(Cursor::State state);
    bool codeExistsElsewhere(double code) const;
    bool hasEntries(double code) const;
    void afterMove();

    Database& m_db;
    Messages& m_messages;
    Cursor m_cursor;
    StockBalance m_balance;
    Buttons m_buttons;
    bool m_codeLocked = false;
    Cursor::State m_lastState = Cursor::State::Inactive;
};
