/*
 * Spell checking built on Hunspell. The constructor checks both dictionary files and notes whether
 * the dictionary is UTF-8, which Encode and Decode follow for every word passed across. Without a
 * dictionary the checker is not ready, and each check passes. IsCorrect applies the session's
 * ignored words and the ignored kinds of word before asking Hunspell, then tries case variants.
 * CheckText cuts text into tokens, trims them, skips addresses, splits them at separators and
 * reports misspelled and doubled words. Suggestions and AutoCorrection filter Hunspell's
 * suggestions by edit distance and shape.
 */
#include "platform/SpellChecker.h"

#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <algorithm>
#include <hunspell/hunspell.hxx>

namespace quilla::platform {
namespace {

// Characters that may join the parts of one token: "don't", "well-known", "example.com",
// "ann@example.com", "http://x.org/a_b".
bool IsJoiner(QChar c)
{
    // U+2019, the right single quotation mark, is the typographic apostrophe, so "don’t" joins as
    // "don't" does.
    return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-') ||
           c == QLatin1Char('.') || c == QLatin1Char('@') || c == QLatin1Char('_') ||
           c == QLatin1Char('/') || c == QLatin1Char(':');
}

bool IsWordChar(QChar c)
{
    // Combining marks count, so a letter followed by its accent mark stays within one word.
    return c.isLetterOrNumber() || c.isMark();
}

bool IsTokenChar(QChar c)
{
    return IsWordChar(c) || IsJoiner(c);
}

// A joiner that splits a token into words when it is not a domain name or address.
bool SplitsWords(QChar c)
{
    // Apostrophes and hyphens are joiners that are absent here, so "don't" and "well-known" reach
    // the dictionary whole.
    return c == QLatin1Char('.') || c == QLatin1Char('@') || c == QLatin1Char('_') ||
           c == QLatin1Char('/') || c == QLatin1Char(':');
}

bool IsDomainName(const QString& token)
{
    // Any "://" or "@" counts as an address, whatever else the token holds.
    if (token.contains(QStringLiteral("://")) || token.contains(QLatin1Char('@'))) {
        return true;
    }
    const qsizetype dot = token.lastIndexOf(QLatin1Char('.'));
    // The last dot needs text on both sides.
    if (dot <= 0 || dot + 1 >= token.size()) {
        return false;
    }
    // "example.com", "www.x.org": the last part is a top-level name of two letters or more.
    const QString top = token.mid(dot + 1);
    // "example.com" passes. "v1.2" fails on the digit, and "x.y" fails on the one-letter last
    // part.
    for (const QChar c : top) {
        if (!c.isLetter()) {
            return false;
        }
    }
    return top.size() >= 2;
}

bool OnlySpaces(const QString& text, qsizetype from, qsizetype to)
{
    // Compares the gap between two words. "the the" and "the\nthe" pass; "the, the" fails on the
    // comma. An empty gap gives false.
    for (qsizetype i = from; i < to; ++i) {
        if (!text[i].isSpace()) {
            return false;
        }
    }
    return from < to;
}

// A suggestion this many slips away or fewer is typographical; further ones sound alike.
constexpr int kNearSlips = 2;

} // namespace

SpellingOptions SpellingOptions::FromSettings()
{
    SpellingOptions options;
    // Any non-zero stored value counts as on. WriteSettings stores 1 or 0, so values round-trip.
    options.caseSensitive = SettingsStore::ReadSettingInt(QStringLiteral("CaseSensitive")) != 0;
    options.catchDoubledWords =
        SettingsStore::ReadSettingInt(QStringLiteral("CatchDoubledWords")) != 0;
    options.ignoreAllCapsWords =
        SettingsStore::ReadSettingInt(QStringLiteral("IgnoreAllCapsWords")) != 0;
    options.ignoreCapitalizedWords =
        SettingsStore::ReadSettingInt(QStringLiteral("IgnoreCapitalizedWords")) != 0;
    options.ignoreDomainNames =
        SettingsStore::ReadSettingInt(QStringLiteral("IgnoreDomainNames")) != 0;
    options.ignoreMixedCaseWords =
        SettingsStore::ReadSettingInt(QStringLiteral("IgnoreMixedCaseWords")) != 0;
    options.ignoreWordsWithDigits =
        SettingsStore::ReadSettingInt(QStringLiteral("IgnoreWordsWithDigits")) != 0;
    options.typographicalSuggestions =
        SettingsStore::ReadSettingInt(QStringLiteral("TypographicalSuggestions")) != 0;
    options.phoneticSuggestions =
        SettingsStore::ReadSettingInt(QStringLiteral("PhoneticSuggestions")) != 0;
    options.autoCorrect = SettingsStore::ReadSettingInt(QStringLiteral("AutoCorrect")) != 0;
    return options;
}

void SpellingOptions::WriteSettings() const
{
    SettingsStore::WriteSettingInt(QStringLiteral("CaseSensitive"), caseSensitive ? 1 : 0);
    SettingsStore::WriteSettingInt(QStringLiteral("CatchDoubledWords"), catchDoubledWords ? 1 : 0);
    SettingsStore::WriteSettingInt(QStringLiteral("IgnoreAllCapsWords"),
                                   ignoreAllCapsWords ? 1 : 0);
    SettingsStore::WriteSettingInt(QStringLiteral("IgnoreCapitalizedWords"),
                                   ignoreCapitalizedWords ? 1 : 0);
    SettingsStore::WriteSettingInt(QStringLiteral("IgnoreDomainNames"), ignoreDomainNames ? 1 : 0);
    SettingsStore::WriteSettingInt(QStringLiteral("IgnoreMixedCaseWords"),
                                   ignoreMixedCaseWords ? 1 : 0);
    SettingsStore::WriteSettingInt(QStringLiteral("IgnoreWordsWithDigits"),
                                   ignoreWordsWithDigits ? 1 : 0);
    SettingsStore::WriteSettingInt(QStringLiteral("TypographicalSuggestions"),
                                   typographicalSuggestions ? 1 : 0);
    SettingsStore::WriteSettingInt(QStringLiteral("PhoneticSuggestions"),
                                   phoneticSuggestions ? 1 : 0);
    SettingsStore::WriteSettingInt(QStringLiteral("AutoCorrect"), autoCorrect ? 1 : 0);
}

QString SpellChecker::DefaultAffixPath()
{
    return QStringLiteral("/usr/share/hunspell/en_US.aff");
}

QString SpellChecker::DefaultDictionaryPath()
{
    return QStringLiteral("/usr/share/hunspell/en_US.dic");
}

// Delegates, so the default paths go through the same file checks.
SpellChecker::SpellChecker() : SpellChecker(DefaultAffixPath(), DefaultDictionaryPath())
{
}

SpellChecker::SpellChecker(const QString& affixPath, const QString& dictionaryPath)
{
    // Checks both files before Hunspell is built. The first failing path is named in error_, and
    // hunspell_ stays null, which makes IsReady false. error_ stays empty when the checker is
    // ready.
    for (const QString& path : {affixPath, dictionaryPath}) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            error_ = QStringLiteral("The spelling dictionary %1 is missing or unreadable; "
                                    "spelling is not checked.")
                         .arg(path);
            return;
        }
    }
    hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(affixPath).constData(),
                                           QFile::encodeName(dictionaryPath).constData());
    // Any encoding other than UTF-8, compared without regard to case, is treated as Latin-1 by
    // Encode and Decode.
    utf8_ = QString::fromStdString(hunspell_->get_dict_encoding())
                .compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::IsReady() const
{
    return hunspell_ != nullptr;
}

QString SpellChecker::ErrorText() const
{
    return error_;
}

void SpellChecker::SetOptions(const SpellingOptions& options)
{
    options_ = options;
}

const SpellingOptions& SpellChecker::Options() const
{
    return options_;
}

bool SpellChecker::IsCorrect(const QString& word) const
{
    // An unready checker, an empty word and an ignored kind all count as correct, so CheckText
    // reports nothing for them.
    if (!IsReady() || word.isEmpty() || IsIgnoredKind(word)) {
        return true;
    }
    if (Spell(word)) {
        return true;
    }
    // With case sensitivity off, "PARIS" is also tried as "paris" and "Paris".
    if (!options_.caseSensitive) {
        const QString lower = word.toLower();
        const QString capitalised = lower.left(1).toUpper() + lower.mid(1);
        return Spell(lower) || Spell(capitalised);
    }
    return false;
}

QStringList SpellChecker::Suggestions(const QString& word) const
{
    QStringList result;
    if (!IsReady() || word.isEmpty()) {
        return result;
    }
    const QString typed = word.toLower();
    // Splits suggestions by the edit distance of the lower-cased forms. "recieve" to "receive" is
    // 1, so it is near and is kept only with typographical suggestions on. Farther ones need
    // phonetic suggestions on. With both off the list is empty.
    for (const std::string& encoded : hunspell_->suggest(Encode(word))) {
        const QString suggestion = Decode(encoded);
        const bool near = EditDistance(typed, suggestion.toLower()) <= kNearSlips;
        if (near ? options_.typographicalSuggestions : options_.phoneticSuggestions) {
            result << suggestion;
        }
    }
    return result;
}

QString SpellChecker::AutoCorrection(const QString& word) const
{
    // Ignored words are never corrected. A word with any non-letter, such as a digit or an
    // apostrophe, gets no automatic fix.
    if (!options_.autoCorrect || !IsReady() || word.isEmpty() || ignored_.contains(word)) {
        return {};
    }
    for (const QChar c : word) {
        if (!c.isLetter()) {
            return {};
        }
    }
    // "THe", "MOnday": the second capital is a slip of the shift key. Checked before the
    // options, which would let such a word pass as mixed case.
    if (word.size() >= 3 && word[0].isUpper() && word[1].isUpper() &&
        word.mid(2) == word.mid(2).toLower() && !Spell(word)) {
        // "MOnday" becomes "Monday": the first capital is kept and the rest is lowered. The result
        // is empty when that is not a word either.
        const QString fixed = word.left(1) + word.mid(1).toLower();
        return Spell(fixed) ? fixed : QString();
    }
    // Goes through the options, so a word of an ignored kind is left alone.
    if (IsCorrect(word)) {
        return {};
    }
    const std::vector<std::string> suggestions = hunspell_->suggest(Encode(word));
    if (suggestions.empty()) {
        return {};
    }
    // Only Hunspell's first suggestion is considered, and only when it has the same length as the
    // word.
    const QString best = Decode(suggestions.front());
    if (best.size() != word.size()) {
        return {};
    }
    // first is the first position that differs. For "teh" and "the", first is 1; "e" matches
    // best[2], "h" matches best[1] and nothing follows, so "the" is returned.
    qsizetype first = 0;
    while (first < word.size() && word[first] == best[first]) {
        ++first;
    }
    // Exactly two neighbours swapped, the rest as typed.
    if (first + 1 >= word.size() || word[first] != best[first + 1] ||
        word[first + 1] != best[first] || word.mid(first + 2) != best.mid(first + 2)) {
        return {};
    }
    return best;
}

int SpellChecker::EditDistance(const QString& a, const QString& b)
{
    // Optimal string alignment: three rows are enough.
    const qsizetype n = b.size();
    std::vector<int> before(static_cast<std::size_t>(n + 1));
    std::vector<int> previous(static_cast<std::size_t>(n + 1));
    std::vector<int> current(static_cast<std::size_t>(n + 1));
    for (qsizetype j = 0; j <= n; ++j) {
        previous[static_cast<std::size_t>(j)] = static_cast<int>(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= n; ++j) {
            const auto u = static_cast<std::size_t>(j);
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({previous[u] + 1, current[u - 1] + 1, previous[u - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                best = std::min(best, before[u - 2] + 1);
            }
            current[u] = best;
        }
        // Rotates the rows. previous becomes row i and before becomes row i-1. current reuses old
        // storage, which the next pass overwrites entirely.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    // When a is empty the loop never runs, and the result is n, one insertion per letter of b.
    return previous[static_cast<std::size_t>(n)];
}

void SpellChecker::AddWord(const QString& word)
{
    if (IsReady() && !word.isEmpty()) {
        // Goes into this Hunspell instance only. When the checker is not ready the word is
        // dropped.
        hunspell_->add(Encode(word));
    }
}

void SpellChecker::IgnoreWord(const QString& word)
{
    if (!word.isEmpty()) {
        // Matched exactly and case-sensitively by IsIgnoredKind and AutoCorrection.
        ignored_.insert(word);
    }
}

std::vector<SpellingIssue> SpellChecker::CheckText(const QString& text) const
{
    std::vector<SpellingIssue> issues;
    if (!IsReady()) {
        return issues;
    }
    QString previous;
    qsizetype previousEnd = -1;
    // previousEnd of -1 means no word that a doubled word could pair with. A word can be both
    // doubled and misspelled; the doubled issue comes first.
    const auto takeWord = [&](qsizetype start, qsizetype end) {
        const QString word = text.mid(start, end - start);
        if (options_.catchDoubledWords && previousEnd >= 0 &&
            OnlySpaces(text, previousEnd, start) && IsDoubled(previous, word)) {
            issues.push_back({start, end - start, SpellingIssue::Kind::Doubled});
        }
        if (!IsCorrect(word)) {
            issues.push_back({start, end - start, SpellingIssue::Kind::Misspelled});
        }
        previous = word;
        previousEnd = end;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        // Skips characters that cannot be part of a token.
        if (!IsTokenChar(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && IsTokenChar(text[end])) {
            ++end;
        }
        const qsizetype next = end;
        qsizetype start = i;
        // Trims joiners at both ends: "'hello'" gives "hello", and "--" trims to nothing.
        while (start < end && !IsWordChar(text[start])) {
            ++start;
        }
        while (end > start && !IsWordChar(text[end - 1])) {
            --end;
        }
        i = next;
        if (start == end) {
            previousEnd = -1; // a lone dash or quote separates words
            continue;
        }
        const QString token = text.mid(start, end - start);
        if (options_.ignoreDomainNames && IsDomainName(token)) {
            // Addresses are skipped whole and, like a lone dash, break the doubled-word chain.
            previousEnd = -1;
            continue;
        }
        // Split at the joiners that do not belong inside a word.
        qsizetype wordStart = start;
        // k == end acts as a last separator. "foo_bar" is checked as "foo" and "bar". Resetting
        // previousEnd at each separator keeps "the_the" from counting as doubled. With the domain
        // option off, "example.com" splits into "example" and "com".
        for (qsizetype k = start; k <= end; ++k) {
            if (k == end || SplitsWords(text[k])) {
                if (k > wordStart) {
                    takeWord(wordStart, k);
                }
                if (k < end) {
                    previousEnd = -1;
                }
                wordStart = k + 1;
            }
        }
    }
    return issues;
}

bool SpellChecker::IsDoubled(const QString& previous, const QString& word)
{
    // Requires a letter, so "2 2" is not doubled. The comparison ignores case, so "The the" is.
    bool hasLetter = false;
    for (const QChar c : word) {
        hasLetter = hasLetter || c.isLetter();
    }
    return hasLetter && previous.compare(word, Qt::CaseInsensitive) == 0;
}

bool SpellChecker::Spell(const QString& word) const
{
    // Assumes a loaded dictionary; the public callers check IsReady first.
    return hunspell_->spell(Encode(word));
}

bool SpellChecker::IsIgnoredKind(const QString& word) const
{
    // Counts letters by case in one pass. upperAfterFirst marks a capital after the first letter.
    if (ignored_.contains(word)) {
        return true;
    }
    int letters = 0;
    int upper = 0;
    int lower = 0;
    bool digits = false;
    bool upperAfterFirst = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        digits = digits || c.isDigit();
        if (c.isLetter()) {
            ++letters;
            if (c.isUpper()) {
                ++upper;
                upperAfterFirst = upperAfterFirst || letters > 1;
            } else if (c.isLower()) {
                ++lower;
            }
        }
    }
    const bool firstUpper = !word.isEmpty() && word[0].isUpper();
    // The kinds are tried in order: digits ("abc123"); all capitals with two letters or more
    // ("NASA"); a later capital plus lower case ("camelCase", "THe"); then one leading capital
    // ("Monday").
    if (digits && options_.ignoreWordsWithDigits) {
        return true;
    }
    if (letters >= 2 && lower == 0 && options_.ignoreAllCapsWords) {
        return true;
    }
    if (upperAfterFirst && lower > 0 && options_.ignoreMixedCaseWords) {
        return true;
    }
    return firstUpper && upper == 1 && options_.ignoreCapitalizedWords;
}

std::string SpellChecker::Encode(const QString& word) const
{
    // A non-UTF-8 dictionary is given Latin-1 bytes, and Decode reads its answers back the same
    // way.
    return utf8_ ? word.toStdString() : word.toLatin1().toStdString();
}

QString SpellChecker::Decode(const std::string& word) const
{
    return utf8_ ? QString::fromStdString(word)
                 : QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
}

} // namespace quilla::platform
