/*
 * Answers from the disk at each call and caches nothing, so a picture file removed or put back
 * since the last call changes the kind returned.
 */
#include "products/core/productpicture.h"

#include <QDir>
#include <QFileInfo>

ProductPicture ProductPicture::of(const QString& stored, const QString& programFolder) {
    const QDir folder(programFolder);
    const QString path = stored.trimmed();
    if (path.isEmpty()) {
        const QString own = folder.filePath(QLatin1String(NoPictureFile));
        return {QFileInfo(own).isFile() ? Kind::File : Kind::NoPicture, own};
    }
    const QString file = folder.filePath(path);
    if (QFileInfo(file).isFile())
        return {Kind::File, file};
    return {Kind::Keep, {}};
}
