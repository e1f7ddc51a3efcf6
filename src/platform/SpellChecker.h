#pragma once

// Spelling over Hunspell with the en_US dictionary: checking words and whole texts,
// suggestions, words added or ignored for the session, and the options the diary text page
// keeps in the settings. A missing dictionary leaves the checker not ready: it then finds no
// mistakes and says why in ErrorText().

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Hunspell;

namespace quilla::platform {

struct SpellingOptions
{
    bool caseSensitive = true;     // off: "paris" passes because "Paris" does
    bool catchDoubledWords = true; // "the the"
    bool ignoreAllCapsWords = false;
    bool ignoreCapitalizedWords = false;
    bool ignoreDomainNames = true; // "example.com", "ann@example.com", "http://x.org/a"
    bool ignoreMixedCaseWords = true;
    bool ignoreWordsWithDigits = true;
    // Suggestions within two slips of the typed word ("recieve" -> "receive") and those
    // spelled further away ("becuase" -> "barbecue").
    bool typographicalSuggestions = true;
    bool phoneticSuggestions = false;
    // Obvious slips fixed as the user types: "THe" -> "The", "teh" -> "the".
    bool autoCorrect = true;

    // The settings of the same names ("CaseSensitive", "CatchDoubledWords", ...).
    static SpellingOptions FromSettings();
    void WriteSettings() const;
};

struct SpellingIssue
{
    enum class Kind { Misspelled, Doubled };
    qsizetype start = 0; // in UTF-16 units of the checked text
    qsizetype length = 0;
    Kind kind = Kind::Misspelled;
};

class SpellChecker
{
public:
    static QString DefaultAffixPath(); // /usr/share/hunspell/en_US.aff
    static QString DefaultDictionaryPath();

    SpellChecker();
    SpellChecker(const QString& affixPath, const QString& dictionaryPath);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool IsReady() const;
    QString ErrorText() const;

    void SetOptions(const SpellingOptions& options);
    const SpellingOptions& Options() const;

    // One word, with the options applied (an ignored kind of word is correct).
    bool IsCorrect(const QString& word) const;
    // Hunspell's suggestions, kept or dropped by the two suggestion options.
    QStringList Suggestions(const QString& word) const;
    // The fix for a misspelled word that can be made without asking: two capitals at the start
    // of an otherwise lower-case word, or two neighbouring letters swapped when that is the
    // best suggestion. Empty when the word is correct, auto-correction is off or no fix is sure.
    QString AutoCorrection(const QString& word) const;
    // Letters inserted, removed, changed or swapped with a neighbour to turn one into the other.
    static int EditDistance(const QString& a, const QString& b);
    // For the rest of the session: accepted as correct / not reported.
    void AddWord(const QString& word);
    void IgnoreWord(const QString& word);

    // Every misspelled word and, when asked for, every doubled word, in text order.
    std::vector<SpellingIssue> CheckText(const QString& text) const;
    // Whether `word` repeats `previous` (letters compared without regard to case).
    static bool IsDoubled(const QString& previous, const QString& word);

private:
    bool Spell(const QString& word) const;
    bool IsIgnoredKind(const QString& word) const;
    std::string Encode(const QString& word) const;
    QString Decode(const std::string& word) const;

    std::unique_ptr<Hunspell> hunspell_;
    bool utf8_ = true;
    QString error_;
    SpellingOptions options_;
    QSet<QString> ignored_;
};

} // namespace quilla::platform
