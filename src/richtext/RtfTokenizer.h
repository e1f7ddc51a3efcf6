#pragma once

// Splits rich text into groups, control words, control symbols, escaped bytes and text runs.
// It never allocates: names and texts are views into the input.

#include <QStringView>

namespace quilla::richtext {

class RtfTokenizer
{
public:
    enum class Kind { End, GroupOpen, GroupClose, Word, Symbol, Byte, Text };

    struct Token
    {
        Kind kind = Kind::End;
        QStringView text;  // the name of a Word, the characters of a Text
        int parameter = 0; // a Word's parameter, the value of a Byte
        bool hasParameter = false;
        char16_t symbol = 0; // the character of a Symbol
    };

    explicit RtfTokenizer(QStringView input) : input_(input) {}

    Token next();

    // Skips raw characters, as after \bin; stops at the end of the input.
    void skip(qint64 count);
    // Takes raw characters, as after \bin; fewer when the input ends first.
    QStringView take(qint64 count);

    // Where the next token starts.
    qsizetype position() const { return pos_; }

    bool atEnd() const { return pos_ >= input_.size(); }

private:
    Token readControl();

    QStringView input_;
    qsizetype pos_ = 0;
};

} // namespace quilla::richtext
