// info: counts, file sizes and the dead bytes of the text file.

#include "CtlFixture.h"
#include "quillactl/TextUsage.h"

#include <gmock/gmock.h>

using quilla::ctl::TextUsage;

class InfoTest : public CtlTest
{
protected:
    // The line of `text` that starts with `start`.
    static std::string LineOf(const std::string& text, const std::string& start)
    {
        const std::size_t at = text.find("\n" + start);
        if (at == std::string::npos) {
            return {};
        }
        return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    }
};

TEST_F(InfoTest, CountsEveryTableAndListsEveryFile)
{
    BuildFullDiary();
    WriteBytes(Companion('r'), ReadBytes(Companion('r')) + "12345");
    const ToolRun run = Run({"info", indexPath});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* line :
         {"Entries: 2\n", "Reminders: 3 (and 5 bytes of a partial record)\n", "Planned items: 2\n",
          "Contacts: 1\n", "Recipes: 1\n", "Ingredients: 1\n", "Recipe ingredients: 1\n",
          "Medication: 1\n", "Text file: no dead bytes\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    EXPECT_THAT(LineOf(run.out, "  Travel.qli "), testing::EndsWith(" 840 bytes"));
    EXPECT_THAT(LineOf(run.out, "  Travel/Travel.qlc "), testing::EndsWith(" 3112 bytes"));
    EXPECT_THAT(LineOf(run.out, "  Travel/Travel.ql0 "), testing::EndsWith(" missing"));
}

TEST_F(InfoTest, EditedAndDeletedEntriesLeaveDeadBytes)
{
    AddEntry(100, "pw", "hello", {"abc"}); // 8 bytes of texts
    AddEntry(200, "pw", "keep");           // 4 bytes
    {
        // Edit the first entry the way the entries list does: add the new version, delete the old.
        auto db = Open();
        ASSERT_TRUE(db->FirstEntry(true));
        db->SetEntryText(0, "hello again");
        ASSERT_TRUE(db->AddEntry());
        ASSERT_TRUE(db->DeleteEntry(0));
        ASSERT_TRUE(db->SortEntries());
    }
    const ToolRun run = Run({"info", indexPath});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Entries: 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Text file: 8 dead bytes"), std::string::npos) << run.out;
}

TEST(TextUsageTest, OverlappingAndOutlyingTextsAreCountedOnce)
{
    TextUsage usage(100);
    usage.Use(10, 20); // 10..30
    usage.Use(20, 20); // 20..40, overlaps
    usage.Use(40, 0);  // nothing
    usage.Use(90, 50); // 90..100, the rest lies beyond the file
    usage.Use(200, 5); // beyond the file
    EXPECT_EQ(usage.UsedBytes(), 40u);
    EXPECT_EQ(usage.DeadBytes(), 60u);
}

// Entries whose texts lie beyond the end of the text file have lost them: that is what info
// says, never "no dead bytes".
TEST_F(InfoTest, TextsBeyondTheEndOfTheTextFileAreMissing)
{
    AddEntry(100, "pw", "hello", {"abc"});
    AddEntry(200, "pw", "keep");
    const std::string text = diaryDir + "/Travel.qld";
    WriteBytes(text, ReadBytes(text).substr(0, 6));
    const ToolRun run = Run({"info", indexPath});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("Text file: texts are missing (2 texts point beyond the end of the text "
                           "file at 6 bytes)"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("no dead bytes"), std::string::npos) << run.out;
}
