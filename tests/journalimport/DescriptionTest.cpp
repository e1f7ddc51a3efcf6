// The description field holds 29 Windows-1252 characters: longer lines are cut with "…",
// characters it has no byte for lose their accents or are left out, never turned into "?".

#include "journalimport/EntryComposer.h"

#include <gtest/gtest.h>

namespace quilla::journalimport {
namespace {

// One line of source text, the description expected from it, and whether Description should report
// characters as altered.
struct DescriptionCase
{
    const char* line;
    const char* description;
    bool altered;
};

TEST(DescriptionTest, FitsTheFieldWithoutQuestionMarks)
{
    // Cutting a long line with "…" does not count as altering it; only characters that lose
    // accents or are dropped do, as in the Polish and CJK cases. A tab becomes a space without
    // being reported.
    const DescriptionCase cases[] = {
        {"Walk by the river.", "Walk by the river.", false},
        {"Caf\u00e9 \u2014 \u20ac5, \u201cgood\u201d", "Caf\u00e9 \u2014 \u20ac5, \u201cgood\u201d",
         false},
        {"A line that is far too long for the description field",
         "A line that is far too long\u2026", false},
        {"\u0150d\u00f6n \u0141\u00f3d\u017a", "Od\u00f6n \u00f3dz", true},
        {"\u65e5\u672c trip", "trip", true},
        {"\U0001F600 happy", "happy", true},
        {"tab\there", "tab here", false},
    };
    for (const auto& c : cases) {
        bool altered = false;
        const std::string got = EntryComposer::Description(QString::fromUtf8(c.line), altered);
        EXPECT_EQ(got, c.description) << c.line;
        EXPECT_EQ(altered, c.altered) << c.line;
        // "?" is the usual replacement for an unmappable character, so no case may produce it.
        EXPECT_EQ(got.find('?'), std::string::npos);
        // Length is counted in QString units after reading the result back as UTF-8, so "…" and
        // "€" count as one character each.
        EXPECT_LE(QString::fromStdString(got).size(), EntryComposer::kDescriptionChars);
    }
}

TEST(DescriptionTest, TitleLineIsKeptWholeInTheText)
{
    ImportedEntry entry;
    entry.title = QStringLiteral("A first sentence much longer than the field allows.");
    entry.tags << QStringLiteral("a") << QStringLiteral("b");
    // The description is cut to fit the field, while the comparable text keeps the full title and
    // adds the tags on a "Tags:" line joined by ", ".
    const ComposedEntry composed = EntryComposer::Compose(entry);
    EXPECT_EQ(composed.description, "A first sentence much longer\u2026");
    EXPECT_EQ(composed.comparable,
              "A first sentence much longer than the field allows.\nTags: a, b");
}

} // namespace
} // namespace quilla::journalimport
