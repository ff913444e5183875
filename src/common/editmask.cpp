#include "common/editmask.h"

#include <QList>
#include <QStringView>

#include <vector>

namespace {

// Characters with a meaning in a Qt input mask; as literals they need a backslash there.
constexpr QStringView QtMaskSpecials = u"AaNnXx90DdHhBb#><![]{}\\;";

struct Element {
    enum Kind { Literal, Input, Case };
    Kind kind;
    QChar ch; // the literal, or the stored design's mask character
};

// The pattern's positions, read with the stored design's rules: '\' quotes the next character,
// '!' (blanks kept in front) has no counterpart in the box and is dropped, '_' stands for a space.
std::vector<Element> elements(QStringView pattern) {
    static constexpr QStringView InputChars = u"LlAaCc09#";
    std::vector<Element> out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size())
            out.push_back({Element::Literal, pattern[++i]});
        else if (c == u'!')
            continue;
        else if (c == u'>' || c == u'<')
            out.push_back({Element::Case, c});
        else if (c == u'_')
            out.push_back({Element::Literal, QLatin1Char(' ')});
        else if (InputChars.contains(c))
            out.push_back({Element::Input, c});
        else
            out.push_back({Element::Literal, c});
    }
    return out;
}

// The stored design's '0' is a required digit and '9' an optional one; Qt has them the other
// way round, and letters, alphanumerics and "any character" have other letters there.
QChar qtInputChar(QChar c) {
    switch (c.unicode()) {
    case u'L':
        return QLatin1Char('A');
    case u'l':
        return QLatin1Char('a');
    case u'A':
        return QLatin1Char('N');
    case u'a':
        return QLatin1Char('n');
    case u'C':
        return QLatin1Char('X');
    case u'c':
        return QLatin1Char('x');
    case u'0':
        return QLatin1Char('9');
    case u'9':
        return QLatin1Char('0');
    default:
        return c; // '#': digit or sign, optional, in both
    }
}

QString literalChars(QStringView pattern) {
    QString out;
    for (const Element& e : elements(pattern))
        if (e.kind == Element::Literal && !out.contains(e.ch))
            out += e.ch;
    return out;
}

// Sections are split at ';' not quoted by '\'.
QList<QStringView> splitSections(QStringView mask) {
    QList<QStringView> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\') {
            ++i;
        } else if (mask[i] == u';') {
            sections.append(mask.mid(start, i - start));
            start = i + 1;
        }
    }
    sections.append(mask.mid(start));
    return sections;
}

} // namespace

EditMask::EditMask(const QString& mask)
    : m_mask(mask) {
    const QList<QStringView> sections = splitSections(m_mask);
    m_pattern = sections[0].toString();
    if (sections.size() > 1)
        m_saveLiterals = sections[1] != u"0";
    if (sections.size() > 2 && !sections[2].isEmpty())
        m_blank = sections[2][0];
}

QString EditMask::inputMask() const {
    if (m_pattern.isEmpty())
        return {};
    QString out;
    const std::vector<Element> parts = elements(m_pattern);
    for (size_t i = 0; i < parts.size(); ++i) {
        const Element& e = parts[i];
        switch (e.kind) {
        case Element::Literal:
            if (QtMaskSpecials.contains(e.ch))
                out += QLatin1Char('\\');
            out += e.ch;
            break;
        case Element::Input:
            out += qtInputChar(e.ch);
            break;
        case Element::Case:
            // "<>" switches case conversion off, which Qt writes '!'.
            if (e.ch == u'<' && i + 1 < parts.size() && parts[i + 1].kind == Element::Case &&
                parts[i + 1].ch == u'>') {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += e.ch;
            }
            break;
        }
    }
    return out + QLatin1Char(';') + m_blank;
}

QString EditMask::storedValue(const QString& boxText) const {
    if (m_pattern.isEmpty())
        return boxText;
    const QString literals = literalChars(m_pattern);
    QString out;
    bool typed = false;
    for (const QChar c : boxText) {
        if (c == m_blank)
            continue;
        const bool literal = literals.contains(c);
        typed = typed || !literal;
        if (!literal || m_saveLiterals)
            out += c;
    }
    return typed ? out : QString();
}

QString EditMask::boxText(const QString& stored) const {
    if (m_pattern.isEmpty() || m_saveLiterals)
        return stored;
    QString out;
    qsizetype next = 0;
    for (const Element& e : elements(m_pattern)) {
        if (next >= stored.size())
            break;
        if (e.kind == Element::Literal)
            out += e.ch;
        else if (e.kind == Element::Input)
            out += stored[next++];
    }
    return out;
}
