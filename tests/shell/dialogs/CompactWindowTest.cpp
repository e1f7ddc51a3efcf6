/*
 * Tests CQuillaDlgCompact, the window that rewrites a diary's text file so that only the texts of
 * current entries remain. The cases cover the static line formatters, a full compaction over
 * entries whose older texts were left behind by edits, an empty diary, an index that points past
 * the text file, and the suspension of the main shortcuts while the window exists. Each test works
 * on the diary that DialogTest selects in SetUp.
 */
#include "DialogTest.h"
#include "shell/dialogs/CQuillaDlgCompact.h"
#include "storage/Cp1252.h"

#include <QProgressBar>

namespace {

using Compact = CQuillaDlgCompact;

class CompactWindowTest : public DialogTest
{
protected:
    // Three entries, each edited twice: their old texts stay behind in the text file.
    void AddEditedEntries()
    {
        AddThreeEntries();
        for (int round = 0; round < 2; ++round) {
            auto db = Open();
            ASSERT_TRUE(db->FirstEntry(true));
            db->SetEntryText(0, "Edited text, round " + std::to_string(round));
            ASSERT_TRUE(db->AddEntry());
            ASSERT_TRUE(db->DeleteEntry(0));
            ASSERT_TRUE(db->SortEntries());
        }
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        auto db = Open();
        // Collects six text slots per entry in file order, so the comparison covers every stored
        // text, not only the main one.
        db->ForEachEntry(true, [&] {
            for (int i = 0; i < 6; ++i) {
                texts.push_back(db->EntryText(i));
            }
            return true;
        });
        return texts;
    }
};

} // namespace

TEST_F(CompactWindowTest, Lines_FollowTheirFormats)
{
    EXPECT_EQ(Compact::EntriesLine(12), QStringLiteral(" Number of entries: 12"));
    // Kilobytes are whole 1024-byte units rounded down, so 2500 bytes gives 2KB.
    EXPECT_EQ(Compact::SizeLine(2500), QStringLiteral(" File size: 2KB (2500 bytes)"));
    EXPECT_EQ(Compact::SizeLine(0), QStringLiteral(" File size: 0KB (0 bytes)"));
    struct Case
    {
        std::uint64_t before;
        std::uint64_t after;
        const char* line;
    };
    // The percentage is 100 minus the whole-number share that remains: 333 of 1000 is 33.3, taken
    // as 33, giving 67.0; 1 of 3 also gives 67.0; before = 0 gives 0.0 instead of a division by
    // zero.
    for (const Case& c :
         {Case{1000, 333, " Saved: 0KB (667 bytes) (67.0%)"},
          // 33.7 taken as 33, so 67.0, not 66.3
          Case{1000, 337, " Saved: 0KB (663 bytes) (67.0%)"},
          Case{5000, 5000, " Saved: 0KB (0 bytes) (0.0%)"},
          Case{204800, 102400, " Saved: 100KB (102400 bytes) (50.0%)"},
          Case{3, 1, " Saved: 0KB (2 bytes) (67.0%)"}, Case{0, 0, " Saved: 0KB (0 bytes) (0.0%)"},
          Case{100, 0, " Saved: 0KB (100 bytes) (100.0%)"}}) {
        EXPECT_EQ(Compact::SavedLine(c.before, c.after), QLatin1String(c.line)) << c.line;
    }
}

TEST_F(CompactWindowTest, Start_DropsDeadTextsAndShowsTheSizes)
{
    AddEditedEntries();
    const std::vector<std::string> before = Texts();
    const std::uint64_t sizeBefore = Open()->TextFileSize();
    std::uint64_t live = 0; // the texts of the current entries, as the file stores them
    for (const std::string& t : before) {
        // Counts bytes after conversion to CP1252, since the é in café takes two bytes in UTF-8
        // but one as stored.
        live += quilla::storage::Cp1252FromUtf8(t).size();
    }

    Compact compact(session);
    compact.show();
    EXPECT_EQ(compact.windowTitle(), QStringLiteral("Compact Entries Database"));
    EXPECT_EQ(compact.ItemText(Compact::kEntriesText), QStringLiteral(" Number of entries: 3"));
    EXPECT_EQ(compact.ItemText(Compact::kSizeBefore), Compact::SizeLine(sizeBefore));
    EXPECT_TRUE(compact.Item(Compact::kStart)->isEnabled());

    compact.Command(Compact::kStart);

    const std::uint64_t sizeAfter = Open()->TextFileSize();
    EXPECT_LT(sizeAfter, sizeBefore);
    // The compacted file holds exactly the bytes of the live texts and nothing more.
    EXPECT_EQ(sizeAfter, live);
    EXPECT_EQ(compact.ItemText(Compact::kSizeAfter), Compact::SizeLine(sizeAfter));
    EXPECT_EQ(compact.ItemText(Compact::kSavedText), Compact::SavedLine(sizeBefore, sizeAfter));
    // Progress counts entries, so three entries end at 3.
    EXPECT_EQ(compact.Control<QProgressBar>(Compact::kProgress)->value(), 3);
    EXPECT_FALSE(compact.Item(Compact::kStart)->isEnabled());
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Texts(), before);
}

TEST_F(CompactWindowTest, DiaryWithoutEntries_CannotBeStarted)
{
    Compact compact(session);
    EXPECT_EQ(compact.ItemText(Compact::kEntriesText), QStringLiteral(" Number of entries: 0"));
    EXPECT_FALSE(compact.Item(Compact::kStart)->isEnabled());
    EXPECT_EQ(compact.Control<QProgressBar>(Compact::kProgress)->maximum(), 0);
}

TEST_F(CompactWindowTest, UnreadableEntry_ChangesNothingAndSaysWhy)
{
    AddEditedEntries();
    // Corrupts the text pointer of entry index 1, the second entry, which the message calls entry
    // 2, so reading it fails partway through the run.
    PointTextPastTheEnd(indexPath, 1);
    const auto files = Snapshot(folder);
    Compact compact(session);
    compact.show();
    compact.Command(Compact::kStart);
    // No file may change, and Start stays enabled so the user can try again.
    EXPECT_EQ(Snapshot(folder), files);
    ASSERT_GE(Messages().size(), 2);
    EXPECT_TRUE(Messages().front().contains(QStringLiteral("entry 2")))
        << Messages().front().toStdString();
    EXPECT_TRUE(Messages().back().contains(QStringLiteral("not compacted")));
    EXPECT_TRUE(compact.Item(Compact::kStart)->isEnabled());
    EXPECT_EQ(compact.ItemText(Compact::kSizeAfter), QStringLiteral("New file size"));
}

TEST_F(CompactWindowTest, WindowSuspendsTheShortcutsWhileItExists)
{
    {
        Compact compact(session);
        // Creating the window alone turns the main shortcuts off; leaving the scope turns them
        // back on.
        EXPECT_FALSE(app::MainShortcutsEnabled);
    }
    EXPECT_TRUE(app::MainShortcutsEnabled);
}
