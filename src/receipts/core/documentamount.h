#pragma once

#include <QString>

// The amount typed into a receipt or a promissory note, read as the document will state it: the
// value rounded to centavos (half away from zero), its figure with thousands separators and its
// words, both of that rounded value, so the figure and the words never disagree.
class DocumentAmount {
public:
    enum class Outcome {
        Accepted,   // figure and words
        Empty,      // nothing typed, or an amount of no centavos at all
        NotANumber, // nothing can be read from the text
        OutOfRange, // below zero or above what the words can say; the figure, no words
    };

    static constexpr const char* EmptyMessage = "Valor Não pode ser nulo!";

    // Reads "1555,23", "1.555,23", "R$ 1555,23" and the like.
    static DocumentAmount read(const QString& typed);

    Outcome outcome() const { return m_outcome; }
    bool accepted() const { return m_outcome == Outcome::Accepted; }
    double value() const { return m_value; }
    // "1.555,23"; empty unless a number was read.
    const QString& figure() const { return m_figure; }
    // "Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte e Três Centavos."; empty unless
    // accepted.
    const QString& words() const { return m_words; }
    // What the operator is told when the amount is not accepted; empty when it is.
    QString message() const;

private:
    Outcome m_outcome = Outcome::Empty;
    QString m_typed;
    double m_value = 0;
    QString m_figure;
    QString m_words;
};
