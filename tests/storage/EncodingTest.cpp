#include "Cp1252.h"
#include "EntryRecord.h"
#include "ReminderRecord.h"

#include <gtest/gtest.h>

using namespace quilla::storage;

TEST(Cp1252, ConvertsBothWaysForCharactersTheCodePageHolds)
{
    struct Case
    {
        std::string utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"caf\xC3\xA9", "caf\xE9"},                 // é
        {"\xE2\x82\xAC 5", "\x80 5"},               // euro sign
        {"\xC5\x93uvre \xE2\x80\x9Cq\xE2\x80\x9D", "\x9Cuvre \x93q\x94"}, // œ, curly quotes
        {"\xC3\xBF\xC5\xB8", "\xFF\x9F"},           // ÿ Ÿ
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252FromUtf8(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Utf8FromCp1252(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, EveryStoredByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252(all)), all);
}

TEST(Cp1252, UnencodableAndMalformedInputBecomesQuestionMarks)
{
    EXPECT_EQ(Cp1252FromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"), "??");   // two CJK characters
    EXPECT_EQ(Cp1252FromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b");     // emoji outside the BMP
    EXPECT_EQ(Cp1252FromUtf8("a\xC3"), "a?");                      // truncated sequence
    EXPECT_EQ(Cp1252FromUtf8("\xC0\x80x"), "??x");                 // overlong zero
    EXPECT_EQ(Cp1252FromUtf8(std::string("a\0b", 3)), "ab");       // zero characters dropped
}

TEST(Cp1252, CaseInsensitiveComparisonFoldsAccentedLetters)
{
    EXPECT_EQ(CompareNoCaseCp1252("Alpha", "alpha"), 0);
    EXPECT_LT(CompareNoCaseCp1252("alpha", "Beta"), 0);
    EXPECT_EQ(CompareNoCaseCp1252("\xC9t\xE9", "\xE9T\xC9"), 0); // Été / éTÉ
    EXPECT_LT(CompareNoCaseCp1252("Ann", "Anna"), 0);
    EXPECT_LT(CompareNoCaseCp1252("_x", "ax"), 0); // compared in lower case, as the C library does
}

TEST(TextFields, NeverCutACharacterAndStopAtTheFieldLimit)
{
    EntryRecord r;
    // 29 characters of é: 58 bytes of UTF-8, 29 bytes stored.
    std::string many;
    for (int i = 0; i < 40; ++i) {
        many += "\xC3\xA9";
    }
    r.SetDescription(many);
    EXPECT_EQ(r.RawText(EntryRecord::kDescription).size(), 29u);
    EXPECT_EQ(r.Description().size(), 58u);
    EXPECT_EQ(r.bytes[EntryRecord::kDescription.offset + 29], 0);

    ReminderRecord rem;
    const std::string fifty(50, 'x');
    rem.SetDescription(fifty + "overflow");
    EXPECT_EQ(rem.Description(), fifty); // a full field carries no terminator
}
