#pragma once

#include <QHashFunctions>
#include <QString>

// A text face of a layout: family, size in points, weight and slant.
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

inline size_t qHash(const ReportFont& font, size_t hashSeed = 0) {
    return qHashMulti(hashSeed, font.family, font.size, font.bold, font.italic);
}
