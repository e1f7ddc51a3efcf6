#pragma once

// The number fields of the nutrition pages: a single-precision value shown with at most six
// significant digits, and what a typed text holds.

#include <QString>

class NumberText
{
public:
    enum class Kind {
        Number,     // a whole number text: value set
        Empty,      // nothing typed (blanks only)
        Unfinished, // could still become a number ("-", ".", "1e")
        NotANumber, // can never become one (a letter)
    };
    static Kind Read(const QString& text, float& value);
    static QString Show(float value);

    // The prompt of a refused text.
    static QString Prompt() { return QStringLiteral("Please enter a number."); }
};
