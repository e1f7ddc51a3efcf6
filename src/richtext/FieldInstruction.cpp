/*
 * Parses a field instruction into words and quoted strings, then picks the address and the \l
 * location out of a HYPERLINK field; hyperlink() builds the instruction the other way. The
 * escaping in hyperlink() matches the unescaping in splitArguments(), so
 * hyperlinkTarget(hyperlink(t)) reads back t, up to what VisibleText::singleLine() changes.
 */
#include "richtext/FieldInstruction.h"

#include "richtext/VisibleText.h"

#include <vector>

namespace quilla::richtext {

namespace {

// One word or quoted string of an instruction; a quoted one is never taken as the field name or as
// a switch.
struct Argument
{
    QString text;
    bool quoted = false;
};

// Splits a field instruction into words and quoted strings; inside quotes a backslash escapes
// the next character, as field codes write "C:\\folder" and \".
std::vector<Argument> splitArguments(QStringView instruction)
{
    std::vector<Argument> arguments;
    qsizetype i = 0;
    const qsizetype size = instruction.size();
    while (i < size) {
        while (i < size && instruction[i].isSpace()) {
            ++i;
        }
        if (i >= size) {
            break;
        }
        Argument argument;
        if (instruction[i] == u'"') {
            argument.quoted = true;
            ++i;
            while (i < size && instruction[i] != u'"') {
                // A backslash as the last character has nothing to escape and is kept as itself.
                if (instruction[i] == u'\\' && i + 1 < size) {
                    ++i;
                }
                argument.text.append(instruction[i]);
                ++i;
            }
            // An unclosed quote runs to the end of the instruction; i then passes size and the
            // outer loop ends.
            ++i; // the closing quote
        } else {
            while (i < size && !instruction[i].isSpace()) {
                argument.text.append(instruction[i]);
                ++i;
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

} // namespace

QString FieldInstruction::hyperlinkTarget(QStringView instruction)
{
    const std::vector<Argument> arguments = splitArguments(instruction);
    // "HYPERLINK" in quotes is not the field name, so such a field has no target.
    if (arguments.empty() || arguments.front().quoted ||
        arguments.front().text.compare(u"HYPERLINK", Qt::CaseInsensitive) != 0) {
        return {};
    }
    QString address;
    QString location;
    bool haveAddress = false;
    // Only the first argument that is not a switch is the address; later ones are ignored. A
    // quoted "\l" is an argument, not a switch.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const Argument& argument = arguments[i];
        if (!argument.quoted && argument.text.startsWith(u'\\')) {
            // \l, \o and \t take a value; \m, \n and \h stand alone.
            const QString name = argument.text.mid(1).toLower();
            // A value switch at the very end has no value and is skipped. Example: HYPERLINK
            // "page.html" \l "top" gives page.html#top.
            if ((name == u"l" || name == u"o" || name == u"t") && i + 1 < arguments.size()) {
                ++i;
                if (name == u"l") {
                    location = arguments[i].text;
                }
            }
            continue;
        }
        if (!haveAddress) {
            address = argument.text;
            haveAddress = true;
        }
    }
    // Without a location there is no '#'; with a location but no address the target is just
    // "#top".
    if (!location.isEmpty()) {
        address += u'#' + location;
    }
    return VisibleText::singleLine(address);
}

QString FieldInstruction::hyperlink(QStringView target)
{
    // Example: the target a"b\c becomes HYPERLINK "a\"b\\c".
    QString out = QStringLiteral("HYPERLINK \"");
    for (const QChar c : target) {
        if (c == u'\\' || c == u'"') {
            out.append(u'\\');
        }
        out.append(c);
    }
    out.append(u'"');
    return out;
}

} // namespace quilla::richtext
