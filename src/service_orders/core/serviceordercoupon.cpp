/*
 * Builds the text of the two receipt-printer coupons, line by line, in a ReceiptDocument made for
 * the caller's code page. labels() comes first: it settles the captions, which the caller then
 * hands to order() or delivery() together with the loaded order data. Both coupons share the shop
 * lines and the equipment lines, and both close with the ending for the printer model, after which
 * nothing more is added. The only shared state is a few constant strings, and the printed time is
 * the one the caller passes in.
 */
#include "service_orders/core/serviceordercoupon.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "pix/core/pixreceipt.h"
#include "service_orders/core/fieldlabels.h"
#include "service_orders/core/serviceorderreportdata.h"

namespace {

// Both rules span the full 40 columns. The banner lines further down are typed out by hand, so a
// change of paper width has to be made in them as well.
const QString Double = QString(40, QLatin1Char('='));
const QString Single = QString(40, QLatin1Char('-'));
const QString Total = QStringLiteral("#,###,##0.00");
const QString Price = QStringLiteral("######0.00");

// Date and time come from one `now`, so they cannot fall on two sides of midnight. `HH` is the
// 24-hour clock with a leading zero: five past two in the afternoon prints as 14:05:00.
QString moment(const QDateTime& now) {
    return Dates::toText(now.date()) + QStringLiteral(" Hora: ") +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

// The shop's name, address and town lines both coupons start with.
void shopLines(ReceiptDocument& coupon, const CompanyData& shop) {
    coupon.line(shop.name);
    coupon.line(shop.address + QStringLiteral(" - ") + shop.district);
    coupon.line(shop.city + QLatin1Char('-') + shop.state + QStringLiteral(", Fone: ") +
                shop.phone + QLatin1Char('/') + shop.phone2);
}

void equipmentLines(ReceiptDocument& coupon, const ServiceOrderReportData& data,
                    const ServiceOrderCoupon::Labels& labels) {
    // The order row is read by `Equopamento`, while the caption in labels() is looked up by
    // `Equipamento`. These are two separate keys, so changing one spelling to match the other
    // would break a lookup.
    coupon.line(labels.equipment + QLatin1Char(' ') +
                data.order.text(QStringLiteral("Equopamento")));
    coupon.line(labels.serial + QStringLiteral(".: ") +
                data.order.text(QStringLiteral("NumSerie")));
}

} // namespace

ServiceOrderCoupon::Labels ServiceOrderCoupon::labels(const QMap<QString, QString>& shown,
                                                      const ServiceOrderReportData& data) {
    // The screen's caption wins whenever the map holds the field, even with an empty text; the
    // default wording steps in only when the field is absent.
    const auto caption = [&shown](const QString& field) {
        return shown.value(field, FieldLabels::defaultText(field));
    };
    // Filled by position, so the sequence must stay equipment, serial, defect as declared in
    // Labels. The defect has no default wording to fall back on.
    return {caption(QStringLiteral("Equipamento")), caption(QStringLiteral("NSerie")),
            data.storedLabels.value(QStringLiteral("DadosOS"))};
}

ReceiptDocument ServiceOrderCoupon::order(const ServiceOrderReportData& data, const Labels& labels,
                                          const QDateTime& now, const QString& model,
                                          const QString& codePage) {
    const ServiceOrderReportData::Row& order = data.order;
    const CompanyData& shop = data.company;
    ReceiptDocument coupon(codePage);
    coupon.line(Double);
    shopLines(coupon, shop);
    coupon.line(QStringLiteral("CNPJ:") + shop.taxNumber + QStringLiteral(" - IE:") +
                shop.stateRegistration);
    coupon.line(Double);
    coupon.line(QStringLiteral("O.S No......: ") + order.text(QStringLiteral("Codigo")));
    coupon.line(QStringLiteral("Data........: ") + moment(now));
    coupon.line(QStringLiteral("=========== DADOS DO CLIENTE  =========="));
    coupon.line(QStringLiteral("Cliente.....: ") + order.text(QStringLiteral("NomeCliente")));
    coupon.line(QStringLiteral("CPF/CNPJ....: ") + order.text(QStringLiteral("CPFCNPJ")));
    coupon.line(QStringLiteral("FONE(S).....: ") + order.text(QStringLiteral("Fone")) +
                QStringLiteral(" / ") + order.text(QStringLiteral("Celular")));
    coupon.line(Single);
    equipmentLines(coupon, data, labels);
    coupon.line(Single);
    coupon.line(QStringLiteral("QTDE.   PRODUTO    VALOR UN  VALOR TOTAL"));
    coupon.line(Single);
    // Each item takes two lines, the second one indented for the amounts. An order without items
    // prints the column heading followed directly by the closing rule.
    for (const ServiceOrderReportData::Item& item : data.items) {
        coupon.line(QLatin1Char(' ') + NumberFormat::format(item.quantity, QString()) +
                    QStringLiteral("  X  ") + item.description);
        coupon.line(QStringLiteral("                    R$ ") +
                    NumberFormat::format(item.unitPrice, Price) + QStringLiteral("  R$ ") +
                    NumberFormat::format(item.subTotal(), Price));
    }
    coupon.line(Single);
    // The subtotal is asked of the data, but the discount and the total are read from the order
    // row as they stand. The three agree only if the row was totalled after its last item change.
    coupon.line(QStringLiteral("SUB-TOTAL R$.....:         R$ ") +
                NumberFormat::format(data.grossTotal(), Total));
    coupon.line(QStringLiteral("DESCONTO.........:         R$ ") +
                NumberFormat::format(order.number(QStringLiteral("Desconto")), Total));
    coupon.line(QStringLiteral("TOTAL A PAGAR....:         R$ ") +
                NumberFormat::format(order.number(QStringLiteral("VrTotal")), Total));
    coupon.line(Single);
    coupon.line(QStringLiteral("TECNICO.: ") + order.text(QStringLiteral("Tecnico")) +
                QStringLiteral(" Atendente.: ") + order.text(QStringLiteral("Atendente")));
    coupon.line(QStringLiteral("---------------------------------------_"));
    coupon.line(QString());
    coupon.line(QString(40, QLatin1Char('_')));
    coupon.line(QStringLiteral("             ASSINATURA CLIENTE         "));
    coupon.line(QStringLiteral("---------------------------------------_"));
    coupon.line(QStringLiteral("         AGRADECEMOS A PREFERENCIA !    "));
    // An empty optional means there is nothing to charge, and the coupon goes straight to its
    // ending. The charge is requested for the same `VrTotal` that is printed as the amount to pay,
    // so code and paper state one figure.
    if (const std::optional<PixCharge> pix =
            data.pixCharge(order.number(QStringLiteral("VrTotal"))))
        PixReceipt::append(coupon, *pix, model);
    coupon.ending(model);
    return coupon;
}

ReceiptDocument ServiceOrderCoupon::delivery(const ServiceOrderReportData& data,
                                             const Labels& labels, const QDateTime& now,
                                             const QString& model, const QString& codePage) {
    const ServiceOrderReportData::Row& order = data.order;
    ReceiptDocument coupon(codePage);
    coupon.line(QStringLiteral("==========   RECIBO DE ENTREGA   ======="));
    shopLines(coupon, data.company);
    coupon.line(QStringLiteral("=========== Recibo de Entrega =========="));
    coupon.line(QStringLiteral("O.S No....: ") + order.text(QStringLiteral("Codigo")));
    coupon.line(QStringLiteral("TECNICO: ") + order.text(QStringLiteral("Tecnico")) +
                QStringLiteral(" Atendente.: ") + order.text(QStringLiteral("Atendente")));
    coupon.line(QStringLiteral("DATA......: ") + moment(now));
    coupon.line(QStringLiteral("CLIENTE...: ") + order.text(QStringLiteral("NomeCliente")));
    coupon.line(Single);
    equipmentLines(coupon, data, labels);
    coupon.line(QStringLiteral("Previsao Entrega.: ") + order.text(QStringLiteral("DataEntrega")) +
                QStringLiteral(" as ") + order.text(QStringLiteral("HoraEntrega")));
    coupon.line(Single);
    // The caption has a line of its own, so the complaint starts at the first column. Without a
    // stored `DadosOS` text this line holds just the colon.
    coupon.line(labels.defect + QStringLiteral(": "));
    coupon.line(order.text(QStringLiteral("DefeitoReclama")));
    coupon.line(QStringLiteral("OBSERVAÇÕES: "));
    coupon.line(order.text(QStringLiteral("Obs")));
    coupon.line(Single);
    coupon.line(QStringLiteral("        AGRADECEMOS A PREFERENCIA    !  "));
    coupon.ending(model);
    return coupon;
}
