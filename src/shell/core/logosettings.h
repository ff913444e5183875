#pragma once

#include <QString>

#include <memory>
#include <optional>

class Cursor;
class Database;
class Messages;

// The logo panel of the main window over the one row of the `logo` table: the path of the
// shop's own picture (`LogoCaminho`), which replaces the built-in one. Each method returns what
// the panel does next; the main window loads the picture.
class LogoSettings {
public:
    static constexpr const char* NotEditingMessage = "Não esta em modo de edição!";
    static constexpr const char* RestartMessage = "Reinicie o programa para validar o comando!";
    static constexpr const char* SaveFirstMessage = "Salve para sair!  clique em salvar e fechar";
    static constexpr const char* PictureDialogTitle = "Alterar Logo Marca";
    static constexpr const char* PictureFilter =
        "Imagens (*.png *.jpg *.jpeg *.bmp *.gif);;Todos os arquivos (*)";

    struct Outcome {
        bool hidePanel = false;
        QString message; // empty: nothing to show
    };

    explicit LogoSettings(Database& db);
    ~LogoSettings();
    LogoSettings(const LogoSettings&) = delete;
    LogoSettings& operator=(const LogoSettings&) = delete;

    // The path as it stands, an unsaved change included.
    QString path() const;
    bool isEditing() const;

    // The path box was typed in: the row goes into edit (an empty table gets its row).
    void setPath(const QString& path);
    // "Alterar Logo Marca": the picture dialog; the chosen file's full path, stored but not yet
    // saved, for the main window to load at once. nullopt when the dialog was cancelled.
    std::optional<QString> changePicture(Messages& messages, const QString& folder);
    // "Salvar e Fechar".
    Outcome saveAndClose();
    // "Deixar Padrão": the built-in picture from the next start on.
    Outcome restoreDefault();
    // "X".
    Outcome closePanel();

private:
    void store(const QString& path);

    std::unique_ptr<Cursor> m_logo;
};
