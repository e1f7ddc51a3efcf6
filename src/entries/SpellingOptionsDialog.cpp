/*
 * Shows the checker's spelling options as check boxes and writes them back on OK. One table pairs
 * each box's control id with a pointer to the matching bool member of SpellingOptions. The
 * constructor and OnOK loop over the same pairs, in opposite directions, so a new option needs
 * just one new row.
 */
#include "entries/SpellingOptionsDialog.h"

#include "entries/SpellingSupport.h"
#include "platform/SpellChecker.h"

using quilla::platform::SpellingOptions;

namespace {

struct OptionBox
{
    int id;
    bool SpellingOptions::*option;
};

constexpr OptionBox kBoxes[] = {
    {SpellingOptionsDialog::kAllCaps, &SpellingOptions::ignoreAllCapsWords},
    {SpellingOptionsDialog::kCapitalized, &SpellingOptions::ignoreCapitalizedWords},
    {SpellingOptionsDialog::kMixedCase, &SpellingOptions::ignoreMixedCaseWords},
    {SpellingOptionsDialog::kWithDigits, &SpellingOptions::ignoreWordsWithDigits},
    {SpellingOptionsDialog::kDomainNames, &SpellingOptions::ignoreDomainNames},
    {SpellingOptionsDialog::kCaseSensitive, &SpellingOptions::caseSensitive},
    {SpellingOptionsDialog::kDoubledWords, &SpellingOptions::catchDoubledWords},
    {SpellingOptionsDialog::kAutoCorrect, &SpellingOptions::autoCorrect},
    {SpellingOptionsDialog::kTypographical, &SpellingOptions::typographicalSuggestions},
    {SpellingOptionsDialog::kPhonetic, &SpellingOptions::phoneticSuggestions},
};

} // namespace

SpellingOptionsDialog::SpellingOptionsDialog(SpellingSupport& spelling, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent, true), m_spelling(spelling)
{
    setWindowTitle(QStringLiteral("Spelling Options"));
    const SpellingOptions& options = m_spelling.Checker().Options();
    for (const OptionBox& box : kBoxes) {
        SetChecked(box.id, options.*box.option);
    }
}

void SpellingOptionsDialog::OnOK()
{
    // Starting from the current options keeps any field the table does not cover.
    SpellingOptions options = m_spelling.Checker().Options();
    for (const OptionBox& box : kBoxes) {
        options.*box.option = IsChecked(box.id);
    }
    m_spelling.Checker().SetOptions(options);
    // The options are saved to the settings and the marks are redrawn, so the new rules show in
    // the text at once.
    m_spelling.SaveOptions();
    m_spelling.Rehighlight();
    CCustomDialog::OnOK();
}
