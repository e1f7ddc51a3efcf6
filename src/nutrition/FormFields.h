#pragma once

// The fields of the nutrition pages: number edits that refuse what can never be a number
// with the usual prompt, and several-line edits held to their field's length.

#include <QString>
#include <functional>

class CCustomDialog;
class QPlainTextEdit;

class FormFields
{
public:
    // Calls `changed` whenever the edit holds a number or nothing; a typed text that can never
    // be a number is refused with the number prompt and the edit gets its last text back.
    static void WatchNumber(CCustomDialog& page, int id, std::function<void()> changed);
    // The edit's number; an edit without a number is refused with the prompt (the edit gets
    // the focus) and gives false.
    static bool TakeNumber(CCustomDialog& page, int id, float& value);
    // The number, or 0 when the edit holds none (for sums worked out while typing).
    static float NumberOr0(const CCustomDialog& page, int id);
    static void PutNumber(CCustomDialog& page, int id, float value);

    // Keeps a several-line edit to at most `limit` characters, as the stored field does.
    static void Limit(QPlainTextEdit* edit, int limit);
    // Text of a one-line or several-line edit.
    static QString Text(const CCustomDialog& page, int id);
    static void SetText(CCustomDialog& page, int id, const QString& text);
};
