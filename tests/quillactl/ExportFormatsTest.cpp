// The readable exports: entries in date order with their parameters by their configured names
// and their texts converted from rich text.

#include "CtlFixture.h"

#include <QJsonArray>

// Both entries get mood 2 and scale 3 set to -1; the tests check that they show up by their
// configured names ("Sunny mood", "Energy") and that Integer1, disabled here, stays out.
class ExportFormatsTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
        db->config.SetCaption(DiaryConfig::Fatigue, "Energy");
        db->config.SetValueName(DiaryConfig::Mood, 5, "Sunny mood");
        db->config.SetDiaryTypeName(0, "Money");
        db->config.SetEnabled(DiaryConfig::Integer1, false);
        ASSERT_TRUE(db->WriteConfig());
        // Added out of date order and not sorted: the export puts them in order itself.
        AddUnsorted(*db, 2000, "Second <day>", "{\\rtf1\\ansi {\\b bold} and {\\i slanted}\\par "
                                               "{\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}"
                                               "{\\fldrslt site}}\\par}",
                    "{\\rtf1 spent 5\\par}");
        AddUnsorted(*db, 1000, "First day", "plain first text", "");
    }
    // Text 0 is the main text and text 1 the one shown under the "Money" diary type; an empty
    // money text is passed for the first day.
    void AddUnsorted(CDiaryDatabase& db, std::int64_t date, const std::string& description,
                     const std::string& main, const std::string& money)
    {
        db.ClearEntry();
        db.entry.SetPassword(kPassword);
        db.entry.SetDateTime(date);
        db.entry.SetDescription(description);
        db.entry.Set(EntryRecord::kMood, std::int8_t{2});
        db.entry.Set(EntryRecord::kScale3, std::int8_t{-1});
        db.SetEntryText(0, main);
        db.SetEntryText(1, money);
        ASSERT_TRUE(db.AddEntry());
    }
    std::string Export(const std::string& format)
    {
        // The export goes to standard output, which is returned for searching.
        ToolRun run = Run({"export", indexPath, "--format", format}, kPassword);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }
};

TEST_F(ExportFormatsTest, MarkdownShowsEntriesInDateOrderWithNamedParametersAndFormatting)
{
    const std::string md = Export("markdown");
    const auto first = md.find("First day");
    // Markdown escapes the angle brackets with backslashes.
    const auto second = md.find("Second \\<day\\>");
    ASSERT_NE(first, std::string::npos) << md;
    ASSERT_NE(second, std::string::npos) << md;
    EXPECT_LT(first, second);
    EXPECT_NE(md.find("- **Mood:** Sunny mood"), std::string::npos) << md;
    EXPECT_NE(md.find("- **Energy:** Tired"), std::string::npos) << md;
    EXPECT_EQ(md.find("Weight"), std::string::npos) << md; // disabled parameters stay out
    // No temperature was ever entered: left out rather than shown as a measurement of 0.
    EXPECT_EQ(md.find("Temperature"), std::string::npos) << md;
    EXPECT_NE(md.find("**bold**"), std::string::npos) << md;
    // The hyperlink field's result text "site" becomes the link text and its instruction gives the
    // target.
    EXPECT_NE(md.find("[site](https://example.org)"), std::string::npos) << md;
    EXPECT_NE(md.find("### Money"), std::string::npos) << md;
    EXPECT_EQ(md.find("\\rtf"), std::string::npos) << md;
}

TEST_F(ExportFormatsTest, HtmlIsACompleteEscapedDocument)
{
    const std::string html = Export("html");
    // rfind at position 0 only matches at the start, so the document must begin with the doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("Second &lt;day&gt;"), std::string::npos) << html;
    EXPECT_EQ(html.find("<day>"), std::string::npos) << html;
    EXPECT_NE(html.find("<strong>bold</strong>"), std::string::npos) << html;
    EXPECT_NE(html.find("href=\"https://example.org\""), std::string::npos) << html;
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

TEST_F(ExportFormatsTest, TextIsWhatTheReaderSees)
{
    const std::string text = Export("text");
    // In plain text bold and italic lose their marks, each \par becomes a line break and the link
    // keeps only its visible text.
    EXPECT_NE(text.find("bold and slanted\nsite"), std::string::npos) << text;
    EXPECT_NE(text.find("[Money]\nspent 5"), std::string::npos) << text;
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
}

TEST_F(ExportFormatsTest, JsonCarriesPlainTextBesideTheStoredText)
{
    const QJsonArray entries = ExportJson()["entries"].toArray();
    ASSERT_EQ(entries.size(), 2);
    // JSON keeps both the stored rich text and a plainText made from it.
    const QJsonObject e = entries[0].toObject(); // index order: the later entry was added first
    EXPECT_TRUE(e["text"].toString().startsWith("{\\rtf1"));
    EXPECT_EQ(e["plainText"].toString(), "bold and slanted\nsite");
    EXPECT_EQ(e["diaryTypePlainTexts"].toObject()["Money"].toString(), "spent 5");
}

TEST_F(ExportFormatsTest, UnknownFormatIsAUsageError)
{
    // Exit code 2 is a usage error: an unknown format, or --format given to info.
    EXPECT_EQ(Run({"export", indexPath, "--format", "pdf"}, kPassword).exitCode, 2);
    EXPECT_EQ(Run({"info", indexPath, "--format", "html"}).exitCode, 2);
}
