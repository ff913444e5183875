/*
 * Decides from balance, quantity and two product flags whether an item may be added, and gives the
 * text for a refusal. The order of the tests matters, as the first that applies settles the
 * verdict.
 */
#include "service_orders/core/itemavailability.h"

#include <cmath>

ItemAvailability::Verdict ItemAvailability::check(double balance, double quantity,
                                                  const QString& monitorStock,
                                                  const QString& allowsSale) {
    if (quantity != std::trunc(quantity))
        return Verdict::Add;
    // With a balance of 2.5, 2 is accepted and 3 refused. A balance of 0.5 falls through to the
    // flags, like zero or a negative one.
    if (balance >= 1)
        return quantity > balance ? Verdict::MoreThanStock : Verdict::Add;
    if (monitorStock == QLatin1String("N") || allowsSale == QLatin1String("S"))
        return Verdict::Add;
    return Verdict::NoStock;
}

QString ItemAvailability::message(Verdict verdict) {
    switch (verdict) {
    case Verdict::Add:
        return {};
    case Verdict::MoreThanStock:
        return QStringLiteral("Quantidade que deseja vender Maior que estoque atual Corrija!");
    case Verdict::NoStock:
        return QStringLiteral("Produto Sem Estoque!E o mesmo não permite venda nesta condição!");
    }
    return {};
}
