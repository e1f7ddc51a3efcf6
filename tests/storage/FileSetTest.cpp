#include "DiaryFixture.h"

#include "storage/ReminderRecord.h"

#include <filesystem>
#include <sys/stat.h>

TEST(FileSet, DerivesEveryNameFromTheIndexPath)
{
    struct Case
    {
        std::string path;
        std::uint16_t offset;
        std::string folder;
        std::string textFile;
        std::string shortText;
    };
    const Case cases[] = {
        {"/docs/Travel.qli", 13, "/docs/Travel", "/docs/Travel/Travel.qld", "Travel.qld"},
        {"/docs/TRAVEL.QLI", 13, "/docs/TRAVEL", "/docs/TRAVEL/TRAVEL.qld", "TRAVEL.qld"},
        // A stale offset (from another path) falls back to the file name's extension.
        {"/home/ann/My Diary.qli", 5, "/home/ann/My Diary", "/home/ann/My Diary/My Diary.qld", "My Diary.qld"},
        // A dot in a folder name is not an extension.
        {"/home/a.b/Notes.qli", 0, "/home/a.b/Notes", "/home/a.b/Notes/Notes.qld", "Notes.qld"},
    };
    for (const Case& c : cases) {
        CDiaryDatabase db(0, c.path, c.offset, DiaryOptions{true});
        EXPECT_EQ(db.DiaryFolder(), c.folder) << c.path;
        EXPECT_EQ(db.CompanionPath('d'), c.textFile) << c.path;
        EXPECT_EQ(db.CompanionShortName('d'), c.shortText) << c.path;
        EXPECT_EQ(db.IndexPath(), c.path);
    }
    CDiaryDatabase db(0, "/docs/Travel.qli", 13, DiaryOptions{true});
    EXPECT_EQ(db.CompanionPath('4'), "/docs/Travel/Travel.ql4");
    EXPECT_EQ(db.IndexShortName(), "Travel.qli");
}

class FileSetTest : public DiaryTest
{
};

TEST_F(FileSetTest, ConstructionMakesAPrivateFolderAndNoFile)
{
    auto db = Open();
    EXPECT_TRUE(FileExists(diaryDir));
    EXPECT_EQ(FileMode(diaryDir), 0700u);
    EXPECT_TRUE(Snapshot(folder).empty());

    EXPECT_TRUE(db->ReminderCount());
    EXPECT_EQ(db->reminder_count, 0);
    EXPECT_TRUE(FileExists(db->CompanionPath('r')));
    EXPECT_EQ(FileMode(db->CompanionPath('r')), 0600u);
    EXPECT_EQ(db->current_index, 0);
}

TEST_F(FileSetTest, ReadOnlyAccessCreatesNothing)
{
    CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3), DiaryOptions{true, &reporter});
    EXPECT_TRUE(db.ReminderCount());
    EXPECT_EQ(db.reminder_count, 0);
    EXPECT_FALSE(db.FirstEntry(true));
    EXPECT_TRUE(db.ReadConfig());
    EXPECT_EQ(db.config.DiaryTypeName(0), "Finance");
    EXPECT_FALSE(db.AddReminder());
    EXPECT_FALSE(FileExists(diaryDir));
    EXPECT_TRUE(Snapshot(folder).empty());
}

TEST_F(FileSetTest, CountIgnoresATrailingPartialRecordAndAddReplacesIt)
{
    auto db = Open();
    ReminderRecord r;
    r.SetDescription("first");
    WriteBytes(db->CompanionPath('r'), std::string(reinterpret_cast<const char*>(r.data()), 68) + "torn");
    EXPECT_TRUE(db->ReminderCount());
    EXPECT_EQ(db->reminder_count, 1);

    db->reminder.SetDescription("second");
    ASSERT_TRUE(db->AddReminder());
    EXPECT_EQ(db->reminder_count, 2);
    EXPECT_EQ(ReadBytes(db->CompanionPath('r')).size(), 136u);
    db->reminder_index = 1;
    ASSERT_TRUE(db->ReadReminder());
    EXPECT_EQ(db->reminder.Description(), "second");
}

TEST_F(FileSetTest, NextStopsQuietlyAtTheEndEvenWhenTheFileShrinks)
{
    auto db = Open();
    for (const char* d : {"a", "b"}) {
        db->reminder.SetDescription(d);
        ASSERT_TRUE(db->AddReminder());
    }
    db->reminder_index = 0;
    ASSERT_TRUE(db->ReadReminder());
    ASSERT_TRUE(db->NextReminder());
    EXPECT_EQ(db->reminder.Description(), "b");
    EXPECT_FALSE(db->NextReminder());
    EXPECT_EQ(db->reminder_index, 2);
    EXPECT_FALSE(db->NextReminder());
    EXPECT_TRUE(reporter.reports.empty());

    // The file shrinks behind the iteration's back: the next record is gone.
    db->reminder_index = 0;
    ASSERT_TRUE(db->ReadReminder());
    const std::string path = db->CompanionPath('r');
    WriteBytes(path, ReadBytes(path).substr(0, 68));
    EXPECT_FALSE(db->NextReminder());
    EXPECT_TRUE(reporter.reports.empty()); // the count shrank with it: the end, not an error
}

TEST_F(FileSetTest, DeletingTheOnlyRecordRemovesTheFileWhateverThePosition)
{
    auto db = Open();
    db->medication.SetName("Aspirin");
    ASSERT_TRUE(db->AddMedication());
    EXPECT_FALSE(db->DeleteMedication(1)); // out of range: nothing happens
    EXPECT_TRUE(FileExists(db->CompanionPath('m')));
    ASSERT_TRUE(db->DeleteMedication(0));
    EXPECT_FALSE(FileExists(db->CompanionPath('m')));
    EXPECT_EQ(db->medication_count, 0);
    EXPECT_TRUE(db->MedicationCount());
    EXPECT_EQ(db->medication_count, 0);
}

TEST_F(FileSetTest, SortingOneRecordLeavesTheFileUntouched)
{
    auto db = Open();
    db->ingredient.SetName("zucchini");
    db->ingredient.bytes[30] = 0x5A; // a reserved byte keeps whatever it holds
    ASSERT_TRUE(db->AddIngredient());
    const std::string before = ReadBytes(db->CompanionPath('n'));
    ASSERT_TRUE(db->SortIngredients());
    EXPECT_EQ(ReadBytes(db->CompanionPath('n')), before);
}

TEST_F(FileSetTest, AnUnopenableFileIsReportedWithItsNameAndReason)
{
    auto db = Open();
    std::filesystem::create_directory(db->CompanionPath('p')); // a folder where the file should be
    EXPECT_FALSE(db->PlannerCount());
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].kind, StorageReportKind::FileError);
    EXPECT_EQ(reporter.reports[0].path, db->CompanionPath('p'));
    EXPECT_FALSE(reporter.reports[0].text.empty());
}

TEST_F(FileSetTest, AFolderOrPipeWhereAFileBelongsIsRefusedWithoutHanging)
{
    auto db = Open();
    std::filesystem::create_directory(db->CompanionPath('r'));
    ASSERT_EQ(::mkfifo(db->CompanionPath('a').c_str(), 0600), 0);
    CDiaryDatabase readOnly(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3), {true, &reporter});
    EXPECT_FALSE(readOnly.ReminderCount());
    EXPECT_FALSE(readOnly.AddressCount());
    EXPECT_FALSE(db->AddressCount());
    EXPECT_EQ(reporter.Count(StorageReportKind::FileError), 3);
}
