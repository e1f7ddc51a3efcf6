/*
 * Turns a UTF-16 rich-text string into tokens, one per call to next(), keeping nothing but a
 * position into the input, so every token's text is a view into the caller's string, which must
 * outlive it. next() handles braces, bare line ends and runs of text itself and hands any
 * backslash to readControl(), which reads control words with optional signed parameters, \'hh
 * bytes and control symbols. take() and skip() let the caller consume raw characters after \bin by
 * moving the same position forward.
 */
#include "richtext/RtfTokenizer.h"

#include <limits>

namespace quilla::richtext {

namespace {

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(char16_t c)
{
    if (isDigit(c)) {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Builds a token of the given kind with every other field left at its default.
RtfTokenizer::Token make(RtfTokenizer::Kind kind)
{
    RtfTokenizer::Token token;
    token.kind = kind;
    return token;
}

} // namespace

RtfTokenizer::Token RtfTokenizer::next()
{
    const char16_t* data = input_.utf16();
    const qsizetype size = input_.size();
    while (pos_ < size) {
        const char16_t c = data[pos_];
        switch (c) {
        case u'{':
            ++pos_;
            return make(Kind::GroupOpen);
        case u'}':
            ++pos_;
            return make(Kind::GroupClose);
        case u'\\':
            return readControl();
        case u'\r':
        case u'\n':
            // Because line ends are dropped here and also end a text run, no Text token ever holds
            // a CR or LF.
            ++pos_; // line ends only lay the source out
            continue;
        default: {
            const qsizetype start = pos_;
            while (pos_ < size) {
                const char16_t d = data[pos_];
                if (d == u'\\' || d == u'{' || d == u'}' || d == u'\r' || d == u'\n') {
                    break;
                }
                ++pos_;
            }
            Token token = make(Kind::Text);
            token.text = input_.sliced(start, pos_ - start);
            return token;
        }
        }
    }
    // At the end a default token, of kind End, is returned, and every later call returns End
    // again.
    return Token{};
}

RtfTokenizer::Token RtfTokenizer::readControl()
{
    const char16_t* data = input_.utf16();
    const qsizetype size = input_.size();
    ++pos_; // the backslash
    if (pos_ >= size) {
        return Token{}; // a lone backslash at the very end
    }
    const char16_t c = data[pos_];
    if (isAsciiLetter(c)) {
        const qsizetype start = pos_;
        while (pos_ < size && isAsciiLetter(data[pos_])) {
            ++pos_;
        }
        Token token = make(Kind::Word);
        token.text = input_.sliced(start, pos_ - start);
        bool negative = false;
        // A minus counts only when a digit follows it, so "\li-x" gives the word "li" with no
        // parameter and leaves "-x" to be read as text.
        if (pos_ + 1 < size && data[pos_] == u'-' && isDigit(data[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < size && isDigit(data[pos_])) {
            // Saturate rather than overflow: a parameter is a 16-bit value in sound documents.
            qint64 value = 0;
            while (pos_ < size && isDigit(data[pos_])) {
                // Digits past the limit are still consumed, so the whole number is eaten:
                // "\fs99999999999" gives 2147483647, and a negative one gives -2147483647.
                if (value <= std::numeric_limits<int>::max()) {
                    value = value * 10 + (data[pos_] - u'0');
                }
                ++pos_;
            }
            if (value > std::numeric_limits<int>::max()) {
                value = std::numeric_limits<int>::max();
            }
            token.parameter = static_cast<int>(negative ? -value : value);
            token.hasParameter = true;
        }
        // Only one space is taken; a second space is text.
        if (pos_ < size && data[pos_] == u' ') {
            ++pos_; // the delimiter belongs to the control word
        }
        return token;
    }
    ++pos_;
    if (c == u'\'') {
        // A broken escape has already consumed the backslash and the quote, so "\'g1" gives the
        // symbol '\'' and then the text "g1".
        const int high = pos_ < size ? hexValue(data[pos_]) : -1;
        const int low = pos_ + 1 < size ? hexValue(data[pos_ + 1]) : -1;
        if (high < 0 || low < 0) {
            Token broken = make(Kind::Symbol); // a broken escape stands for nothing
            broken.symbol = u'\'';
            return broken;
        }
        pos_ += 2;
        Token token = make(Kind::Byte);
        token.parameter = high * 16 + low;
        return token;
    }
    // Only the first line-end character is consumed, so a backslash before CR LF leaves the LF for
    // next() to drop.
    if (c == u'\r' || c == u'\n') {
        // A backslash before a line end means \par.
        Token token = make(Kind::Word);
        token.text = u"par";
        return token;
    }
    // Any other character, such as '~', '\\' or '{', becomes a symbol.
    Token token = make(Kind::Symbol);
    token.symbol = c;
    return token;
}

void RtfTokenizer::skip(qint64 count)
{
    take(count);
}

QStringView RtfTokenizer::take(qint64 count)
{
    // A count of zero or less returns an empty view and leaves the position where it was.
    if (count <= 0) {
        return {};
    }
    const qint64 left = input_.size() - pos_;
    const auto taken = static_cast<qsizetype>(count < left ? count : left);
    const QStringView raw = input_.sliced(pos_, taken);
    pos_ += taken;
    return raw;
}

} // namespace quilla::richtext
