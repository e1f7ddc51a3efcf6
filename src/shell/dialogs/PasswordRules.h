#pragma once

// What a password, a reset question or an answer may hold. The diary stores them in fixed
// fields of Windows-1252 characters (at most 29 each); a character outside that code page
// would be stored as "?", so a password typed with one could later match a different one.
// The windows refuse such characters instead.

#include <QString>

class PasswordRules
{
public:
    static constexpr int kMinChars = 3;
    static constexpr int kMaxChars = 29;

    static bool LongEnough(const QString& text) { return text.size() >= kMinChars; }
    // Every character of the text can be stored in the diary as it is.
    static bool FitsDiary(const QString& text);
    // The characters of the text that cannot be stored, each once, in their order.
    static QString UnstorableCharacters(const QString& text);

    // "You must enter at least 3 characters!"
    static QString TooShortMessage();
    // Names the characters of `text` that cannot be stored; `what` is "password",
    // "question", "answer"...
    static QString UnstorableMessage(const QString& what, const QString& text);
};
