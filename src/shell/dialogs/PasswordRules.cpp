/*
 * Decides which characters a password, question or answer may hold by passing each code point
 * through the 1252 code page and back, and builds the messages that name the refused characters.
 */
#include "shell/dialogs/PasswordRules.h"

#include "storage/Cp1252.h"

#include <QList>
#include <string>

namespace {

bool CodePointFits(char32_t c)
{
    const QString one = QString::fromUcs4(&c, 1);
    const std::string utf8 = one.toStdString();
    // A code point fits only if the round trip returns the same UTF-8. "A" comes back unchanged,
    // but a character the code page replaces with "?" comes back as "?", so the comparison fails.
    return quilla::storage::Utf8FromCp1252(quilla::storage::Cp1252FromUtf8(utf8)) == utf8;
}

} // namespace

QString PasswordRules::UnstorableCharacters(const QString& text)
{
    QString found;
    // Working on UCS-4 code points means a character outside the basic plane is judged as one code
    // point, not as two surrogate halves.
    for (const uint code : text.toUcs4()) {
        const auto c = static_cast<char32_t>(code);
        const QString one = QString::fromUcs4(&c, 1);
        // The contains check lists each refused character only once, in the order it first
        // appears.
        if (!CodePointFits(c) && !found.contains(one)) {
            found += one;
        }
    }
    return found;
}

bool PasswordRules::FitsDiary(const QString& text)
{
    return UnstorableCharacters(text).isEmpty();
}

QString PasswordRules::TooShortMessage()
{
    return QStringLiteral("You must enter at least 3 characters!");
}

QString PasswordRules::UnstorableMessage(const QString& what, const QString& text)
{
    QString shown;
    for (const uint code : UnstorableCharacters(text).toUcs4()) {
        const auto c = static_cast<char32_t>(code);
        // Control characters would be invisible in the message: name them by number.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            shown += QStringLiteral(" U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
        } else {
            shown += QLatin1Char(' ') + QString::fromUcs4(&c, 1);
        }
    }
    // Every item in shown begins with a space, so the list starts right after the colon.
    return QStringLiteral("The %1 contains characters that a diary cannot store:%2\n\nPlease use "
                          "only the letters, digits and signs of Western European languages.")
        .arg(what, shown);
}
