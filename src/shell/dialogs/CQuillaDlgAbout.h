#pragma once

// The About window: the program's name and version, its notice and authors, the spelling
// checker's credit, the maker's web pages (links opened in the browser) and a word of thanks.
// F1 shows the main help page.

#include "controls/CCustomDialog.h"

class CQuillaDlgAbout : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 349,
        kIcon = 350,
        kNameText = 2950,
        kCreditText = 2951,
        kAddresses = 2952,
        kThanksText = 2953,
        kHelpCommand = 57670,
    };

    explicit CQuillaDlgAbout(QWidget* parent = nullptr);
};
