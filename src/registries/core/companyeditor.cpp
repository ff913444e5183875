/*
 * Puts the company screen's actions onto one cursor. Field changes and the chosen logo go through
 * setField(), which asks for edit before it writes, and save() posts the row. Questions, errors
 * and the file dialog go through Messages, so no widget is handled here. open() has to come before
 * any edit.
 */
#include "registries/core/companyeditor.h"

#include <QFile>
#include <QImage>

#include "common/messages.h"
#include "registries/core/stateabbreviations.h"

const QString CompanyEditor::DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
const QString CompanyEditor::DeleteTitle = QStringLiteral("Exclusão");
const QString CompanyEditor::PictureDialogTitle = QStringLiteral("Carregar Logo");
const QString CompanyEditor::PictureFilter =
    QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif);;Todos os arquivos (*)");
const QString CompanyEditor::UnreadablePicture =
    QStringLiteral("O arquivo %1 não é uma imagem que possa ser carregada.");

const QStringList& CompanyEditor::states() {
    return stateAbbreviations();
}

CompanyEditor::CompanyEditor(Database& db, Messages& messages)
    : m_messages(messages)
    , m_cursor(db) {}

void CompanyEditor::open() {
    m_cursor.open(QStringLiteral("empresa"));
}

void CompanyEditor::close() {
    m_cursor.close();
}

bool CompanyEditor::isEditing() const {
    return m_cursor.state() == Cursor::State::Insert || m_cursor.state() == Cursor::State::Edit;
}

bool CompanyEditor::canDelete() const {
    return m_cursor.isOpen() && !m_cursor.isEmpty();
}

void CompanyEditor::setField(const QString& field, const QVariant& value) {
    m_cursor.edit();
    m_cursor.setValue(field, value);
}

void CompanyEditor::save() {
    m_cursor.edit();
    m_cursor.post();
}

bool CompanyEditor::remove() {
    // Checked before the question, so a closed or empty table is refused without asking.
    if (!canDelete())
        return false;
    if (!m_messages.confirm(DeleteQuestion, DeleteTitle))
        return false;
    return m_cursor.remove();
}

bool CompanyEditor::changeLogo(const QString& folder) {
    const QString path = m_messages.openFileName(PictureDialogTitle, folder, PictureFilter);
    if (path.isEmpty())
        return false;
    QFile file(path);
    QByteArray picture;
    // A file that cannot be opened leaves picture empty and ends in the same error as one that
    // does not decode.
    if (file.open(QIODevice::ReadOnly))
        picture = file.readAll();
    if (picture.isEmpty() || QImage::fromData(picture).isNull()) {
        m_messages.error(UnreadablePicture.arg(path), QStringLiteral("Erro"));
        return false;
    }
    // The file's own bytes are stored; the decoded image served only as a test.
    setField(QStringLiteral("Logo"), picture);
    return true;
}
