#pragma once

// The spelling check of a whole text: each misspelled or doubled word in turn, with the
// dictionary's suggestions, and the usual answers: Ignore, Ignore All, Change, Change All and
// Add (to the personal dictionary). Changes go straight into the text, as one undo step each.

#include "controls/CCustomDialog.h"
#include "platform/SpellChecker.h"

#include <optional>

class CCustomRichEdit;
class SpellingSupport;

class SpellingDialog : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 966,
        kCaption = 2901,
        kWord = 2902,
        kChangeTo = 2903,
        kSuggestions = 2904,
        kIgnore = 2905,
        kIgnoreAll = 2906,
        kChange = 2907,
        kChangeAll = 2908,
        kAdd = 2909,
        kDictionary = 2910,
        kOptions = 2911,
    };

    SpellingDialog(SpellingSupport& spelling, CCustomRichEdit* text, QWidget* parent = nullptr);

    bool HasMistakes() const { return m_current.has_value(); }
    // The word shown, empty when the check is done.
    QString CurrentWord() const;

    void Ignore();
    void IgnoreAll();
    void Change();
    void ChangeAll();
    void Add();

private:
    // Finds the next mistake from m_from; closes the dialog (accepting) when there is none.
    void Next();
    void Show();

    SpellingSupport& m_spelling;
    CCustomRichEdit* m_text;
    qsizetype m_from = 0;
    std::optional<quilla::platform::SpellingIssue> m_current;
};
