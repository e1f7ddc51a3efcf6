/*
 * Checks that compacting a diary's text file keeps only the texts its entries still use. Every
 * entry must read back with the same six texts, progress must be reported once per entry, a diary
 * without entries must be left alone, and one unreadable entry must stop the work before any file
 * changes. AllTexts takes a before/after fingerprint of the diary: one string per entry, made of
 * its six texts each followed by "|".
 */
#include "DiaryFixture.h"

class CompactionTest : public DiaryTest
{
protected:
    std::vector<std::string> AllTexts()
    {
        std::vector<std::string> out;
        auto db = Open();
        db->ForEachEntry(true, [&] {
            std::string all;
            for (int i = 0; i < 6; ++i) {
                all += db->EntryText(i) + "|";
            }
            out.push_back(all);
            return true;
        });
        return out;
    }
};

TEST_F(CompactionTest, EditedDiaryShrinksToItsLiveTexts)
{
    AddEntry(1, "pw", "aaaa", {"bb", "", "", "", "c"});
    AddEntry(2, "pw", "dddd");
    // Each pass edits the date-1 entry: it adds a record carrying the changed main text, deletes
    // the old record and re-sorts the index. The superseded texts stay behind in the text file as
    // dead bytes, which gives the compaction something to remove.
    for (int edit = 0; edit < 3; ++edit) {
        auto db = Open();
        ASSERT_TRUE(db->FirstEntry(true));
        db->SetEntryText(0, "edit " + std::to_string(edit));
        ASSERT_TRUE(db->AddEntry());
        ASSERT_TRUE(db->DeleteEntry(0));
        ASSERT_TRUE(db->SortEntries());
    }
    const auto before = AllTexts();
    auto db = Open();
    CompactionResult result;
    std::vector<int> steps;
    ASSERT_TRUE(db->CompactTextFile(result, [&](int done, int total) {
        EXPECT_EQ(total, 2);
        steps.push_back(done);
    }));
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(result.entries, 2);
    // The live texts after three edits are "edit 2" (6), "bb" (2) and "c" (1) for date 1, and
    // "dddd" (4) for date 2, so 13 bytes.
    EXPECT_EQ(result.sizeAfter, 6u + 2 + 1 + 4);
    EXPECT_GT(result.sizeBefore, result.sizeAfter);
    EXPECT_EQ(db->TextFileSize(), result.sizeAfter);
    EXPECT_EQ(AllTexts(), before);

    // The file is already compact, so a second pass finds no dead bytes to drop and the size stays
    // the same.
    CompactionResult second;
    ASSERT_TRUE(db->CompactTextFile(second));
    EXPECT_EQ(second.sizeBefore, second.sizeAfter);
    EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(CompactionTest, EmptyTextsKeepLengthZeroAtTheRunningEnd)
{
    AddEntry(1, "pw", "", {"", "xy"});
    auto db = Open();
    CompactionResult result;
    ASSERT_TRUE(db->CompactTextFile(result));
    // False reads the stored form, which exposes offsets and lengths. Empty texts take the running
    // end as their offset: texts 0 and 1 sit at 0, "xy" starts at 0 with length 2, and texts 3 to
    // 5 sit at 2.
    ASSERT_TRUE(db->FirstEntry(false));
    EXPECT_EQ(db->entry.TextLength(0), 0u);
    EXPECT_EQ(db->entry.TextOffset(0), 0u);
    EXPECT_EQ(db->entry.TextOffset(2), 0u);
    EXPECT_EQ(db->entry.TextLength(2), 2u);
    EXPECT_EQ(db->entry.TextOffset(3), 2u);
}

TEST_F(CompactionTest, DiaryWithoutEntriesIsLeftAlone)
{
    auto db = Open();
    CompactionResult result;
    ASSERT_TRUE(db->CompactTextFile(result));
    EXPECT_EQ(result.entries, 0);
}

TEST_F(CompactionTest, AnUnreadableEntryStopsCompactionBeforeAnythingChanges)
{
    AddEntry(1, "pw", "one");
    AddEntry(2, "pw", "two");
    AddEntry(3, "pw", "three");
    std::string index = ReadBytes(indexPath);
    index[420 + 34] = 7; // the middle entry has a foreign format version
    WriteBytes(indexPath, index);
    // The snapshot is taken after the index is damaged, so any later difference can only come from
    // the failed compaction.
    const auto before = Snapshot(folder);
    auto db = Open();
    CompactionResult result;
    EXPECT_FALSE(db->CompactTextFile(result));
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_EQ(reporter.Count(StorageReportKind::Warning), 1);
}
