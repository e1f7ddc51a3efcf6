/*
 * Tests the spell checker against its default dictionary. Issues turns each SpellingIssue's start
 * and length back into the word it covers, paired with its kind, so expectations read as plain
 * words, and PrintTo lets gtest show those pairs in failure messages. The checker's behaviour is
 * steered by SpellingOptions passed to SetOptions, and the tests go option by option through which
 * words pass, which suggestions appear and when AutoCorrection changes a word. They also check how
 * the options load from and save to the settings store.
 */
#include "platform/SpellChecker.h"

#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quilla::platform;

namespace {

struct Found
{
    QString word;
    SpellingIssue::Kind kind;
    bool operator==(const Found&) const = default;
};

std::vector<Found> Issues(const SpellChecker& checker, const QString& text)
{
    std::vector<Found> found;
    for (const SpellingIssue& issue : checker.CheckText(text)) {
        // mid() with start and length recovers the flagged text exactly as it appeared, case
        // included.
        found.push_back({text.mid(issue.start, issue.length), issue.kind});
    }
    return found;
}

// gtest finds this overload by argument-dependent lookup next to Found and uses it to print
// vectors of Found when an EXPECT_EQ fails.
void PrintTo(const Found& found, std::ostream* os)
{
    *os << found.word.toStdString()
        << (found.kind == SpellingIssue::Kind::Doubled ? " (doubled)" : " (misspelled)");
}

constexpr auto kMisspelled = SpellingIssue::Kind::Misspelled;
constexpr auto kDoubled = SpellingIssue::Kind::Doubled;

} // namespace

TEST(SpellCheckerTest, Helo_IsWrongAndHelloIsSuggested)
{
    SpellChecker checker;
    // Without a dictionary every later check would pass vacuously (see the missing-dictionary
    // test), so the test stops here and shows the checker's error text.
    ASSERT_TRUE(checker.IsReady()) << checker.ErrorText().toStdString();
    EXPECT_FALSE(checker.IsCorrect(QStringLiteral("helo")));
    EXPECT_TRUE(checker.IsCorrect(QStringLiteral("hello")));
    const QStringList suggestions = checker.Suggestions(QStringLiteral("helo"));
    EXPECT_TRUE(suggestions.contains(QStringLiteral("hello")))
        << suggestions.join(',').toStdString();
    EXPECT_TRUE(suggestions.contains(QStringLiteral("help")));
}

TEST(SpellCheckerTest, AddedAndIgnoredWords_PassForTheSession)
{
    SpellChecker checker;
    ASSERT_TRUE(checker.IsReady());
    EXPECT_FALSE(checker.IsCorrect(QStringLiteral("fibrowalk")));
    // AddWord and IgnoreWord both make a word pass for this checker object; IgnoreWord is checked
    // through CheckText, which must report nothing for the sentence.
    checker.AddWord(QStringLiteral("fibrowalk"));
    EXPECT_TRUE(checker.IsCorrect(QStringLiteral("fibrowalk")));
    checker.IgnoreWord(QStringLiteral("zorblat"));
    EXPECT_TRUE(Issues(checker, QStringLiteral("A zorblat walked.")).empty());
}

TEST(SpellCheckerTest, CheckText_FindsMisspelledAndDoubledWordsInOrder)
{
    SpellChecker checker;
    ASSERT_TRUE(checker.IsReady());
    // Issues come in text order, and doubling matches across case while reporting the second copy,
    // as "The" after "the" shows.
    const std::vector<Found> expected = {
        {QStringLiteral("is"), kDoubled},
        {QStringLiteral("tset"), kMisspelled},
        {QStringLiteral("The"), kDoubled},
    };
    EXPECT_EQ(Issues(checker, QStringLiteral("This is is a tset of the The checker.")), expected);
    // Punctuation between the words, or a different word, is no doubling; apostrophes and
    // hyphens stay inside words.
    EXPECT_TRUE(
        Issues(checker, QStringLiteral("Yes, yes. It's well-known that \"that\" isn't.")).empty());

    // Fresh options with only doubled-word catching turned off.
    SpellingOptions options;
    options.catchDoubledWords = false;
    checker.SetOptions(options);
    EXPECT_TRUE(Issues(checker, QStringLiteral("the the")).empty());
}

TEST(SpellCheckerTest, Options_IgnoreTheKindsOfWordsTheyName)
{
    struct Case
    {
        QString text;
        // A pointer to member picks which boolean option each case flips.
        bool SpellingOptions::*option;
        bool passesWhenOn;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("XQZTW"), &SpellingOptions::ignoreAllCapsWords, true},
        {QStringLiteral("zorb42lat"), &SpellingOptions::ignoreWordsWithDigits, true},
        {QStringLiteral("zorBlat"), &SpellingOptions::ignoreMixedCaseWords, true},
        {QStringLiteral("Zorblat"), &SpellingOptions::ignoreCapitalizedWords, true},
        {QStringLiteral("zorblat.org"), &SpellingOptions::ignoreDomainNames, true},
        {QStringLiteral("ann@zorblat.net"), &SpellingOptions::ignoreDomainNames, true},
        {QStringLiteral("http://zorblat.net/qwzx"), &SpellingOptions::ignoreDomainNames, true},
        {QStringLiteral("paris"), &SpellingOptions::caseSensitive, false},
    };
    SpellChecker checker;
    ASSERT_TRUE(checker.IsReady());
    for (const Case& c : cases) {
        for (const bool on : {true, false}) {
            // Fresh options each run, so the named option is the only thing that differs between
            // the two runs.
            SpellingOptions options;
            options.*c.option = on;
            checker.SetOptions(options);
            // E.g. "XQZTW" must pass with ignoreAllCapsWords on and be flagged with it off.
            EXPECT_EQ(Issues(checker, c.text).empty(), on == c.passesWhenOn)
                << c.text.toStdString() << " with the option " << (on ? "on" : "off");
        }
    }
}

TEST(SpellCheckerTest, MissingDictionary_IsAClearStateNotACrash)
{
    SpellChecker checker(QStringLiteral("/nowhere/en_US.aff"),
                         QStringLiteral("/nowhere/en_US.dic"));
    EXPECT_FALSE(checker.IsReady());
    EXPECT_TRUE(checker.ErrorText().contains(QStringLiteral("/nowhere/en_US.aff")));
    // Without a dictionary the checker accepts every word and offers nothing, so callers need no
    // special case; AddWord must simply not crash.
    EXPECT_TRUE(checker.IsCorrect(QStringLiteral("helo")));
    EXPECT_TRUE(checker.Suggestions(QStringLiteral("helo")).isEmpty());
    EXPECT_TRUE(checker.CheckText(QStringLiteral("helo helo")).empty());
    checker.AddWord(QStringLiteral("x"));
}

TEST(SpellCheckerTest, OptionsFromAFreshProfile_FollowTheSettingsDefaults)
{
    QTemporaryDir dir;
    // An empty temporary profile, so every option comes from the table defaults.
    SettingsStore::SetFilePath(dir.filePath(QStringLiteral("Quilla.ini")));
    SpellingOptions options = SpellingOptions::FromSettings();
    EXPECT_TRUE(options.caseSensitive);
    EXPECT_TRUE(options.catchDoubledWords);
    EXPECT_FALSE(options.ignoreAllCapsWords);
    EXPECT_FALSE(options.ignoreCapitalizedWords);
    EXPECT_TRUE(options.ignoreDomainNames);
    EXPECT_TRUE(options.ignoreMixedCaseWords);
    EXPECT_TRUE(options.ignoreWordsWithDigits);
    EXPECT_TRUE(options.typographicalSuggestions);
    EXPECT_FALSE(options.phoneticSuggestions);
    EXPECT_TRUE(options.autoCorrect);

    options.ignoreAllCapsWords = true;
    options.phoneticSuggestions = true;
    options.caseSensitive = false;
    // Options are saved as 1 or 0 ints, which FromSettings reads back.
    options.WriteSettings();
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("IgnoreAllCapsWords")), 1);
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("CaseSensitive")), 0);
    EXPECT_TRUE(SpellingOptions::FromSettings().ignoreAllCapsWords);
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("PhoneticSuggestions")), 1);
    // Resets the store's path before the temporary directory is removed.
    SettingsStore::SetFilePath(QString());
}

TEST(SpellCheckerTest, EditDistance_CountsSlipsWithSwapsAsOne)
{
    // Swapping two neighbours counts as one slip ("teh" to "the", "recieve" to "receive"), and
    // "fone" to "phone" is one substitution plus one insertion; every pair is checked in both
    // directions.
    const struct
    {
        const char* a;
        const char* b;
        int distance;
    } cases[] = {{"", "", 0},
                 {"the", "the", 0},
                 {"teh", "the", 1},
                 {"recieve", "receive", 1},
                 {"adress", "address", 1},
                 {"fone", "phone", 2},
                 {"", "abc", 3},
                 {"kitten", "sitting", 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(SpellChecker::EditDistance(QString::fromLatin1(c.a), QString::fromLatin1(c.b)),
                  c.distance)
            << c.a << " -> " << c.b;
        EXPECT_EQ(SpellChecker::EditDistance(QString::fromLatin1(c.b), QString::fromLatin1(c.a)),
                  c.distance);
    }
}

TEST(SpellCheckerTest, SuggestionOptions_KeepNearAndFarSuggestionsApart)
{
    SpellChecker checker;
    ASSERT_TRUE(checker.IsReady());
    // Asks for suggestions for the same misspelling on the one checker under each pair of options.
    const auto suggestions = [&](bool typographical, bool phonetic) {
        SpellingOptions options;
        options.typographicalSuggestions = typographical;
        options.phoneticSuggestions = phonetic;
        checker.SetOptions(options);
        return checker.Suggestions(QStringLiteral("becuase"));
    };
    const QStringList both = suggestions(true, true);
    ASSERT_TRUE(both.contains(QStringLiteral("because")));
    ASSERT_TRUE(both.contains(QStringLiteral("barbecue")));
    // Typographical suggestions alone give only the near word, one swap away; phonetic ones alone
    // bring the far word barbecue but not because.
    EXPECT_EQ(suggestions(true, false), QStringList{QStringLiteral("because")});
    EXPECT_FALSE(suggestions(false, true).contains(QStringLiteral("because")));
    EXPECT_TRUE(suggestions(false, true).contains(QStringLiteral("barbecue")));
    // With both kinds off nothing is suggested.
    EXPECT_TRUE(suggestions(false, false).isEmpty());
}

TEST(SpellCheckerTest, AutoCorrection_FixesOnlySureSlips)
{
    // "teh" and "recieve" are one swap from a word, and "THe" and "MOnday" have a stray second
    // capital. Correct words, "helo" (which has several candidates), an all-caps word, an unknown
    // capitalised word and a word with digits are left as typed.
    const struct
    {
        const char* typed;
        const char* fixed; // empty: left as typed
    } cases[] = {
        {"teh", "the"}, {"recieve", "receive"}, {"THe", "The"}, {"MOnday", "Monday"},
        {"the", ""},    {"helo", ""},           {"THE", ""},    {"Quillaa", ""},
        {"zorb42", ""},
    };
    SpellChecker checker;
    ASSERT_TRUE(checker.IsReady());
    for (const auto& c : cases) {
        EXPECT_EQ(checker.AutoCorrection(QString::fromLatin1(c.typed)),
                  QString::fromLatin1(c.fixed))
            << c.typed;
    }
    // With autoCorrect off, even a sure slip is left alone.
    SpellingOptions off;
    off.autoCorrect = false;
    checker.SetOptions(off);
    EXPECT_EQ(checker.AutoCorrection(QStringLiteral("teh")), QString());
}
