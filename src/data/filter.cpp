#include "data/filter.h"

#include "data/database.h"
#include "data/databaseerror.h"
#include "data/emptyvalue.h"
#include "data/schema.h"
#include "data/textcollation.h"

namespace {

QString placeholder(const QString& prefix, qsizetype number, QLatin1String suffix = {}) {
    return QLatin1Char(':') + prefix + QString::number(number) + suffix;
}

SqlCondition constant(bool holds) {
    return SqlCondition{holds ? QStringLiteral("1") : QStringLiteral("0"), {}};
}

// Stored texts are cut to their field's width, so a longer text is in none of them.
bool longerThanField(const FieldDef& field, const QString& text) {
    return field.width > 0 && text.size() > field.width;
}

// Above this length the ASCII pre-test of a case-insensitive search is left out: SQLite refuses
// LIKE patterns of more than 50,000 bytes, and the exact test alone is enough.
constexpr qsizetype LikeRunLimit = 1000;

// The longest stretch of the text that LIKE compares as it is: ASCII characters other than NUL
// (LIKE reads its pattern only up to a NUL).
QStringView longestLikeRun(QStringView text) {
    QStringView best;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i].unicode() < 0x80 && text[i].unicode() != 0)
            continue;
        if (i - start > best.size())
            best = text.mid(start, i - start);
        start = i + 1;
    }
    return best;
}

// A LIKE pattern matching texts that contain text, with '\' escaping the wildcards.
QString containsPattern(QStringView text) {
    QString out;
    out.reserve(text.size() * 2 + 2);
    out += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('%');
    return out;
}

SqlCondition containsCondition(const FieldDef& field, const QString& column, const QString& text,
                               Qt::CaseSensitivity cs, const QString& name) {
    if (!field.isText())
        throw DatabaseError(
            QStringLiteral("O campo %1 não é texto: não admite busca no meio.").arg(field.name));
    if (text.isEmpty())
        return constant(true);
    if (longerThanField(field, text))
        return constant(false);
    // instr() compares the whole text, NUL characters included, with no pattern language.
    SqlCondition c;
    if (cs == Qt::CaseSensitive) {
        c.sql = QStringLiteral("instr(%1, %2) > 0").arg(column, name);
        c.params = {{name, text}};
        return c;
    }
    // LIKE ignores the case of ASCII letters at native speed, while folding every stored text
    // costs a conversion per row: the text's ASCII part is tested first, and the folded test is
    // added only when the ASCII part is not the whole text.
    const QStringView run = longestLikeRun(text);
    QStringList parts;
    if (!run.isEmpty() && run.size() <= LikeRunLimit) {
        const QString likeName = name + QLatin1String("a");
        parts << QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(column, likeName);
        c.params.append({likeName, containsPattern(run)});
    }
    if (run.size() != text.size() || parts.isEmpty()) {
        parts << QStringLiteral("instr(casefold(%1), %2) > 0").arg(column, name);
        c.params.append({name, text.toCaseFolded()});
    }
    c.sql = parts.join(QStringLiteral(" AND "));
    return c;
}

SqlCondition prefixCondition(const FieldDef& field, const QString& column, const QString& prefix,
                             Qt::CaseSensitivity cs, const QString& name) {
    if (!field.isText())
        throw DatabaseError(QStringLiteral("O campo %1 não é texto: não admite busca pelo início.")
                                .arg(field.name));
    if (prefix.isEmpty())
        return constant(true);
    if (longerThanField(field, prefix))
        return constant(false);
    SqlCondition c;
    const QString text = cs == Qt::CaseInsensitive ? prefix.toCaseFolded() : prefix;
    const QString length = name + QLatin1String("n");
    c.params = {{name, text}, {length, qsizetype(text.toUcs4().size())}};
    if (cs == Qt::CaseInsensitive) {
        c.sql = QStringLiteral("substr(casefold(%1), 1, %2) = %3").arg(column, length, name);
        return c;
    }
    // Every text beginning with the prefix lies, in the index order of texts, at or after the
    // prefix and before the prefix followed by U+FFFF: the range lets an index find the rows and
    // substr() keeps the test exact. substr() comes first: where no index serves the range, the
    // cheap test rejects most rows before the collation is called.
    const QString ordered = TextCollation::column(column);
    const QString upperName = name + QLatin1String("u");
    c.sql = QStringLiteral("substr(%4, 1, %5) = %2 AND %1 >= %2 AND %1 < %3")
                .arg(ordered, name, upperName, column, length);
    c.params.append({upperName, QString(text + QChar(0xFFFF))});
    return c;
}

// Comparison of a field with a value under the rule that an empty field is lower than any value.
// Where another condition of the filter already excludes the empty field (the lower end of a
// range), "lower than" needs no test for it, which lets the database use an index on the field.
QString comparisonSql(Filter::Op op, const QString& column, bool emptyValue, const QString& name,
                      bool emptyExcluded) {
    using Op = Filter::Op;
    if (emptyValue) {
        switch (op) {
        case Op::Equal:
        case Op::LessOrEqual:
            return column + QStringLiteral(" IS NULL");
        case Op::NotEqual:
        case Op::Greater:
            return column + QStringLiteral(" IS NOT NULL");
        case Op::Less:
            return QStringLiteral("0");
        case Op::GreaterOrEqual:
            return QStringLiteral("1");
        default:
            break;
        }
    }
    if (emptyExcluded) {
        switch (op) {
        case Op::NotEqual:
            return QStringLiteral("%1 <> %2").arg(column, name);
        case Op::Less:
            return QStringLiteral("%1 < %2").arg(column, name);
        case Op::LessOrEqual:
            return QStringLiteral("%1 <= %2").arg(column, name);
        default:
            break;
        }
    }
    switch (op) {
    case Op::Equal:
        return QStringLiteral("%1 = %2").arg(column, name);
    case Op::NotEqual:
        return QStringLiteral("(%1 IS NULL OR %1 <> %2)").arg(column, name);
    // An index would be walked twice for the empty rows and the ones below, reading each row it
    // names: most of a table, as for "unpaid" or "overdue". A scan costs less, and "+" asks for
    // one.
    case Op::Less:
        return QStringLiteral("(+%1 IS NULL OR +%1 < %2)").arg(column, name);
    case Op::LessOrEqual:
        return QStringLiteral("(+%1 IS NULL OR +%1 <= %2)").arg(column, name);
    case Op::Greater:
        return QStringLiteral("%1 > %2").arg(column, name);
    case Op::GreaterOrEqual:
        return QStringLiteral("%1 >= %2").arg(column, name);
    default:
        return {};
    }
}

} // namespace

Filter& Filter::add(const QString& field, Op op, const QVariant& value, Qt::CaseSensitivity cs) {
    m_conditions.append(Condition{field, op, value, cs});
    return *this;
}

Filter& Filter::equal(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return add(field, Op::Equal, value, cs);
}

Filter& Filter::notEqual(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return add(field, Op::NotEqual, value, cs);
}

Filter& Filter::less(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return add(field, Op::Less, value, cs);
}

Filter& Filter::lessOrEqual(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return add(field, Op::LessOrEqual, value, cs);
}

Filter& Filter::greater(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return add(field, Op::Greater, value, cs);
}

Filter& Filter::greaterOrEqual(const QString& field, const QVariant& value,
                               Qt::CaseSensitivity cs) {
    return add(field, Op::GreaterOrEqual, value, cs);
}

Filter& Filter::startsWith(const QString& field, const QString& prefix, Qt::CaseSensitivity cs) {
    return add(field, Op::StartsWith, prefix, cs);
}

Filter& Filter::contains(const QString& field, const QString& text, Qt::CaseSensitivity cs) {
    return add(field, Op::Contains, text, cs);
}

Filter& Filter::matches(const QString& field, const QString& pattern, Qt::CaseSensitivity cs) {
    if (pattern.endsWith(QLatin1Char('*')))
        return startsWith(field, pattern.chopped(1), cs);
    return equal(field, pattern, cs);
}

Filter& Filter::isNull(const QString& field) {
    return add(field, Op::IsNull);
}

Filter& Filter::notNull(const QString& field) {
    return add(field, Op::NotNull);
}

QStringList Filter::fields() const {
    QStringList names;
    for (const Condition& c : m_conditions)
        if (!names.contains(c.field))
            names << c.field;
    return names;
}

const FieldDef* Filter::field(const TableDef& table, const QString& name) {
    if (const FieldDef* exact = table.field(name))
        return exact;
    const FieldDef* found = nullptr;
    for (const FieldDef& candidate : table.fields) {
        if (candidate.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (found)
            return nullptr;
        found = &candidate;
    }
    return found;
}

QVariant Filter::comparable(const FieldDef& field, const QVariant& value) {
    if (isEmptyValue(value))
        return {};
    FieldDef unlimited = field;
    unlimited.width = 0;
    return Database::toStorage(unlimited, value);
}

SqlCondition Filter::compile(const TableDef& table, const QString& prefix) const {
    // The fields another condition holds to a value, which an empty field never has.
    QList<const FieldDef*> valued;
    for (const Condition& condition : m_conditions) {
        const FieldDef* field = Filter::field(table, condition.field);
        const bool empty = isEmptyValue(condition.value) ||
                           (condition.op == Op::StartsWith && condition.value.toString().isEmpty());
        const bool excludesEmpty =
            condition.op == Op::NotNull ||
            (!empty && (condition.op == Op::Equal || condition.op == Op::Greater ||
                        condition.op == Op::GreaterOrEqual || condition.op == Op::StartsWith)) ||
            (empty && condition.op == Op::Greater);
        if (field && excludesEmpty)
            valued << field;
    }
    SqlCondition result;
    for (qsizetype i = 0; i < m_conditions.size(); ++i) {
        const Condition& condition = m_conditions.at(i);
        const FieldDef* field = Filter::field(table, condition.field);
        if (!field)
            throw DatabaseError(
                QStringLiteral("Campo desconhecido: %1.%2").arg(table.name, condition.field));
        const QString column = quoteIdentifier(field->name);
        const QString name = placeholder(prefix, i);
        const bool folded = condition.caseSensitivity == Qt::CaseInsensitive && field->isText();
        SqlCondition c;
        switch (condition.op) {
        case Op::IsNull:
            c.sql = column + QStringLiteral(" IS NULL");
            break;
        case Op::NotNull:
            c.sql = column + QStringLiteral(" IS NOT NULL");
            break;
        case Op::StartsWith:
            c = prefixCondition(*field, column, condition.value.toString(),
                                folded ? Qt::CaseInsensitive : Qt::CaseSensitive, name);
            break;
        case Op::Contains:
            c = containsCondition(*field, column, condition.value.toString(),
                                  folded ? Qt::CaseInsensitive : Qt::CaseSensitive, name);
            break;
        default: {
            QVariant value = comparable(*field, condition.value);
            if (condition.op == Op::Equal && field->isText() && !value.isNull() &&
                longerThanField(*field, value.toString())) {
                c = constant(false);
                break;
            }
            if (folded && !value.isNull())
                value = value.toString().toCaseFolded();
            const QString compared = folded ? QStringLiteral("casefold(%1)").arg(column) : column;
            c.sql =
                comparisonSql(condition.op, compared, value.isNull(), name, valued.contains(field));
            if (!value.isNull())
                c.params.append({name, value});
            break;
        }
        }
        result.andWith(c);
    }
    return result;
}
