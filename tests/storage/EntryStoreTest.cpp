/*
 * Checks how entries are kept in an index of 420-byte records and a separate text file that holds
 * each entry's six texts. Entries must read back as they were added, with protected texts and a
 * scrambled password in the stored form. The index is sorted by date, keeping insertion order for
 * equal dates. Deleting and editing must behave as expected, and records of another format version
 * are refused with reports. Record-only reads and writes must leave the texts alone, new files are
 * readable by the user only, and ForEachEntry stops on request or at an unreadable entry.
 */
#include "DiaryFixture.h"

#include "TextProtection.h"

class EntryStoreTest : public DiaryTest
{
};

TEST_F(EntryStoreTest, AddedEntryReadsBackWithItsSixTexts)
{
    // The main text, five extra texts, and then the description.
    AddEntry(1000, "secret", "Main text \xC3\xA9t\xC3\xA9", {"one", "", "three", "", "five"}, "Holiday");
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_EQ(db->entry_count, 1);
    EXPECT_EQ(db->entry.Password(), "secret");
    EXPECT_EQ(db->entry.PasswordLength(), 6u);
    EXPECT_EQ(db->entry.Description(), "Holiday");
    EXPECT_EQ(db->entry.DateTime(), 1000);
    EXPECT_EQ(db->entry.Version(), 1);
    EXPECT_EQ(db->EntryText(0), "Main text \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(db->EntryText(1), "one");
    EXPECT_EQ(db->EntryText(2), "");
    EXPECT_EQ(db->EntryText(5), "five");
    // Stored form: texts protected, password scrambled.
    ASSERT_TRUE(db->FirstEntry(false));
    EXPECT_NE(db->entry_text[0], "Main text \xE9t\xE9");
    EXPECT_NE(db->entry.PasswordBytes(), "secret");
}

TEST_F(EntryStoreTest, EmptyExtraTextsStoreZeroLengthsAtTheFileEnd)
{
    auto db = Open();
    db->ClearEntry();
    db->entry.SetPassword("pw");
    db->SetEntryText(0, "abc");
    ASSERT_TRUE(db->AddEntry());
    for (int i = 1; i <= 5; ++i) {
        // The empty extras point at the end of the file, after "abc", at offset 3. They add no
        // bytes, so the file stays at 3.
        EXPECT_EQ(db->entry.TextOffset(i), 3u);
        EXPECT_EQ(db->entry.TextLength(i), 0u);
    }
    EXPECT_EQ(db->TextFileSize(), 3u);
}

// The two date-100 entries must keep the order they were added in, so the sort is stable.
TEST_F(EntryStoreTest, SortKeepsDateOrderAndInsertionOrderForEqualDates)
{
    AddEntry(300, "pw", "c");
    AddEntry(100, "pw", "a1");
    AddEntry(200, "pw", "b");
    AddEntry(100, "pw", "a2");
    std::vector<std::string> order;
    auto db = Open();
    ASSERT_TRUE(db->ForEachEntry(true, [&] {
        order.push_back(db->EntryText(0));
        return true;
    }));
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b", "c"}));

    // The spec-style iteration gives the same.
    std::vector<std::string> again;
    for (bool ok = db->FirstEntry(true); ok; ok = db->NextEntry(true)) {
        again.push_back(db->EntryText(0));
    }
    EXPECT_EQ(again, order);
    // Once iteration runs off the end, current_index equals the entry count.
    EXPECT_EQ(db->current_index, 4);
}

// Only the index and the 'd' text file go with the last entry. The 'v' file stays.
TEST_F(EntryStoreTest, DeletingTheOnlyEntryRemovesIndexAndTextButNotVoice)
{
    AddEntry(1, "pw", "only");
    auto db = Open();
    WriteBytes(db->CompanionPath('v'), "clip");
    ASSERT_TRUE(db->DeleteEntry(0));
    EXPECT_EQ(db->entry_count, 0);
    EXPECT_FALSE(FileExists(indexPath));
    EXPECT_FALSE(FileExists(db->CompanionPath('d')));
    EXPECT_TRUE(FileExists(db->CompanionPath('v')));
    EXPECT_FALSE(db->FirstEntry(true));
    EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(EntryStoreTest, DeletingOneOfSeveralKeepsTheOthersInOrder)
{
    for (int i = 0; i < 4; ++i) {
        AddEntry(i, "pw", "t" + std::to_string(i));
    }
    auto db = Open();
    db->current_index = 2;
    ASSERT_TRUE(db->DeleteEntry(1));
    EXPECT_EQ(db->entry_count, 3);
    EXPECT_EQ(db->current_index, 3);
    std::vector<std::string> texts;
    ASSERT_TRUE(db->ForEachEntry(true, [&] {
        texts.push_back(db->EntryText(0));
        return true;
    }));
    EXPECT_EQ(texts, (std::vector<std::string>{"t0", "t2", "t3"}));
    // Only indices 0 to 2 remain, so 3 is out of range, and so is -1.
    EXPECT_FALSE(db->DeleteEntry(3));
    EXPECT_FALSE(db->DeleteEntry(-1));
}

TEST_F(EntryStoreTest, EditingLeavesOldTextsAsDeadBytes)
{
    // "first version" takes 13 bytes, which stay in the file as dead bytes after the edit.
    AddEntry(5, "pw", "first version");
    auto db = Open();
    const auto before = db->TextFileSize();
    ASSERT_TRUE(db->FirstEntry(true));
    db->SetEntryText(0, "second");
    ASSERT_TRUE(db->AddEntry());
    ASSERT_TRUE(db->DeleteEntry(0));
    ASSERT_TRUE(db->SortEntries());
    // Only "second" (6 bytes) is appended. Nothing is removed until a compaction.
    EXPECT_EQ(db->TextFileSize(), before + 6);
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_EQ(db->EntryText(0), "second");
    EXPECT_EQ(db->entry_count, 1);
}

TEST_F(EntryStoreTest, AnotherFormatVersionIsRefusedOnEveryRead)
{
    AddEntry(1, "pw", "a");
    AddEntry(2, "pw", "b");
    std::string index = ReadBytes(indexPath);
    // Marks the second record with another version.
    index[420 + 34] = 2;
    WriteBytes(indexPath, index);
    auto db = Open();
    // The first record still reads. Both the sequential read and the direct read of index 1 are
    // refused, which gives two Warning reports and one Notice between them.
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_FALSE(db->NextEntry(true));
    db->current_index = 1;
    EXPECT_FALSE(db->ReadEntryRecord());
    EXPECT_EQ(reporter.Count(StorageReportKind::Warning), 2);
    EXPECT_EQ(reporter.Count(StorageReportKind::Notice), 1);
    EXPECT_EQ(reporter.reports[0].text, CDiaryDatabase::WrongVersionMessage());
    EXPECT_EQ(reporter.reports[0].text.rfind("Wrong diary version! Please use the converter or contact ", 0), 0u);
    EXPECT_EQ(reporter.reports[1].text, "next: current_index");
}

TEST_F(EntryStoreTest, FirstEntryOnAnEmptyDiaryFailsQuietly)
{
    auto db = Open();
    EXPECT_FALSE(db->FirstEntry(true));
    EXPECT_FALSE(db->NextEntry(true));
    EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(EntryStoreTest, RecordOnlyReadsLeaveTheTextsAndUnscrambleThePassword)
{
    AddEntry(1, "pw1", "text");
    auto db = Open();
    // This text must survive, because a record-only read does not touch entry_text.
    db->SetEntryText(0, "kept");
    ASSERT_TRUE(db->ReadEntryRecord());
    EXPECT_EQ(db->entry.Password(), "pw1");
    EXPECT_EQ(db->EntryText(0), "kept");
}

TEST_F(EntryStoreTest, WriteEntryRecordStoresTheBufferUnchanged)
{
    AddEntry(1, "pw", "x");
    auto db = Open();
    // The record is loaded in stored form, so writing it back unchanged keeps the scrambled
    // password valid, and "pw" still reads back afterwards.
    ASSERT_TRUE(db->FirstEntry(false));
    db->entry.SetDescription("renamed");
    ASSERT_TRUE(db->WriteEntryRecord(0));
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_EQ(db->entry.Description(), "renamed");
    EXPECT_EQ(db->entry.Password(), "pw");
    EXPECT_FALSE(db->WriteEntryRecord(1)); // never writes past the end
    // The refused write at index 1 left the index at one 420-byte record.
    EXPECT_EQ(db->EntryFileSize(), 420u);
}

TEST_F(EntryStoreTest, NewDiaryFilesAreReadableByTheUserOnly)
{
    AddEntry(1, "pw", "x");
    EXPECT_EQ(FileMode(indexPath), 0600u);
    EXPECT_EQ(FileMode(diaryDir + "/Travel.qld"), 0600u);
    // An earlier date forces the sort to rewrite the index, and the mode must carry over.
    AddEntry(0, "pw", "y"); // the sort rewrites the index and keeps its mode
    EXPECT_EQ(FileMode(indexPath), 0600u);
}

TEST_F(EntryStoreTest, ForEachEntryStopsWhenAskedAndAtAnUnreadableEntry)
{
    for (int i = 0; i < 3; ++i) {
        AddEntry(i, "pw", "t");
    }
    auto db = Open();
    int seen = 0;
    // Returning false from the callback stops the walk, yet ForEachEntry still reports success.
    ASSERT_TRUE(db->ForEachEntry(false, [&] { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);

    std::string index = ReadBytes(indexPath);
    // The third record's main text offset now points past the text file.
    index[2 * 420 + 360] = '\x7F'; // main text offset far beyond the text file
    WriteBytes(indexPath, index);
    seen = 0;
    // This time the walk fails at the third entry after two callbacks, and current_index is left
    // on the entry that failed.
    EXPECT_FALSE(db->ForEachEntry(true, [&] { return ++seen, true; }));
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(db->current_index, 2);
    EXPECT_EQ(reporter.Texts(), (std::vector<std::string>{"next: current_index"}));
}
