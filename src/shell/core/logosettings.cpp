/*
 * Keeps the logo path in a cursor that stays open on the `logo` table and uses the cursor's own
 * state to tell whether a change is unsaved. Typing and the picture dialog both go through
 * store(), which leaves the row in edit; saveAndClose() and restoreDefault() post it, and
 * closePanel() refuses to hide the panel until that is done.
 */
#include "shell/core/logosettings.h"

#include <QDir>
#include <QFileInfo>

#include "common/messages.h"
#include "data/cursor.h"

namespace {

const QString PathField = QStringLiteral("LogoCaminho");

} // namespace

LogoSettings::LogoSettings(Database& db)
    : m_logo(std::make_unique<Cursor>(db)) {
    m_logo->open(QStringLiteral("logo"));
}

// Defined here because the header only declares Cursor, and unique_ptr needs the complete type to
// delete it.
LogoSettings::~LogoSettings() = default;

QString LogoSettings::path() const {
    return m_logo->value(PathField).toString();
}

bool LogoSettings::isEditing() const {
    const Cursor::State state = m_logo->state();
    // Insert counts too: it is the state of a row that is new and not yet posted.
    return state == Cursor::State::Edit || state == Cursor::State::Insert;
}

void LogoSettings::setPath(const QString& path) {
    store(path);
}

std::optional<QString> LogoSettings::changePicture(Messages& messages, const QString& folder) {
    const QString file = messages.openFileName(QString::fromUtf8(PictureDialogTitle), folder,
                                               QString::fromUtf8(PictureFilter));
    if (file.isEmpty())
        return std::nullopt;
    // The stored form is absolute and uses the platform's separators: on Windows
    // "C:/fotos/logo.png" is kept as "C:\fotos\logo.png".
    const QString full = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    store(full);
    return full;
}

LogoSettings::Outcome LogoSettings::saveAndClose() {
    if (!isEditing())
        return {false, QString::fromUtf8(NotEditingMessage)};
    m_logo->post();
    return {true, {}};
}

LogoSettings::Outcome LogoSettings::restoreDefault() {
    // An empty path stands for the built-in picture. It is posted at once, so this also ends an
    // edit that was pending.
    store(QString());
    m_logo->post();
    return {true, QString::fromUtf8(RestartMessage)};
}

LogoSettings::Outcome LogoSettings::closePanel() {
    if (isEditing())
        return {false, QString::fromUtf8(SaveFirstMessage)};
    return {true, {}};
}

void LogoSettings::store(const QString& path) {
    m_logo->edit();
    m_logo->setValue(PathField, path);
}
