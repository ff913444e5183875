/*
 * Holds the fixed descriptions of the three name lists. Each is built on the first call and
 * returned by reference to the same object for the rest of the program.
 */
#include "products/core/productlistkind.h"

const ProductListKind& ProductListKind::categories() {
    // Values follow the order of the struct's fields; all are QString, so swapped ones would still
    // compile.
    static const ProductListKind kind{
        QStringLiteral("TFormCategoria"), QStringLiteral("Cadastro Categorias"),
        QStringLiteral("Categoria"),      QStringLiteral("tbCategoria"),
        QStringLiteral("Categoria"),
    };
    return kind;
}

const ProductListKind& ProductListKind::brands() {
    static const ProductListKind kind{
        QStringLiteral("TFormMarcas"), QStringLiteral("Cadastro Marcas"), QStringLiteral("Marcas"),
        QStringLiteral("tbMarcas"),    QStringLiteral("Marca"),
    };
    return kind;
}

const ProductListKind& ProductListKind::units() {
    static const ProductListKind kind{
        QStringLiteral("TFormMedidas"), QStringLiteral("Cadastro Medidas"),
        QStringLiteral("Medidas"),      QStringLiteral("tbMedidas"),
        QStringLiteral("UnMedida"),
    };
    return kind;
}
