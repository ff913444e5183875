#pragma once

#include <QString>

// What a product's picture box shows for the path stored in `FotoProduto`: the file itself (a
// relative path is read from the program folder), the program's "sem_img.jpg" when the product
// has no picture, or nothing new — the previous picture stays — when the file has gone.
struct ProductPicture {
    static constexpr const char* NoPictureFile = "sem_img.jpg";

    enum class Kind { File, NoPicture, Keep } kind = Kind::Keep;
    QString path; // the file, for Kind::File and, for Kind::NoPicture, where "sem_img.jpg" goes

    static ProductPicture of(const QString& stored, const QString& programFolder);
};
