#pragma once

// The spelling options as check boxes: which kinds of words are left unchecked, case and
// doubled words, auto-correction and which suggestions are offered. OK applies them to the
// checker and keeps them in the settings; Cancel changes nothing.

#include "controls/CCustomDialog.h"

class SpellingSupport;

class SpellingOptionsDialog : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 967,
        kAllCaps = 2921,
        kCapitalized = 2922,
        kMixedCase = 2923,
        kWithDigits = 2924,
        kDomainNames = 2925,
        kCaseSensitive = 2926,
        kDoubledWords = 2927,
        kAutoCorrect = 2928,
        kTypographical = 2929,
        kPhonetic = 2930,
    };

    explicit SpellingOptionsDialog(SpellingSupport& spelling, QWidget* parent = nullptr);

protected:
    void OnOK() override;

private:
    SpellingSupport& m_spelling;
};
