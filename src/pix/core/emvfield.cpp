/*
 * Writes one id-length-value object with text() and reads a run of them with split(), which is
 * called again on a value that is itself a template; find() then looks a value up in the list.
 */
#include "pix/core/emvfield.h"

namespace {

bool twoDigits(QStringView text) {
    return text.size() == 2 && text.at(0).isDigit() && text.at(1).isDigit() &&
           text.at(0).unicode() < 0x80 && text.at(1).unicode() < 0x80;
}

} // namespace

QString EmvField::text() const {
    // The length has two digits, so a value must not exceed 99 characters for split() to read it
    // back.
    return id + QStringLiteral("%1").arg(value.size(), 2, 10, QLatin1Char('0')) + value;
}

std::optional<QList<EmvField>> EmvField::split(const QString& text) {
    QList<EmvField> fields;
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.size() - at < 4)
            return std::nullopt;
        const QStringView id = QStringView(text).mid(at, 2);
        const QStringView length = QStringView(text).mid(at + 2, 2);
        if (!twoDigits(id) || !twoDigits(length))
            return std::nullopt;
        const int size = length.toInt();
        if (at + 4 + size > text.size())
            return std::nullopt;
        fields.append({id.toString(), text.mid(at + 4, size)});
        at += 4 + size;
    }
    return fields;
}

// A value that is present but null comes back empty and non-null, so null means absent;
// PixPayload::parse() recognises a missing amount by that.
QString EmvField::find(const QList<EmvField>& fields, const QString& id) {
    for (const EmvField& field : fields)
        if (field.id == id)
            return field.value.isNull() ? QStringLiteral("") : field.value;
    return {};
}
