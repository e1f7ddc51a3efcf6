/*
 * Tests how a diary database derives its index folder and companion file names from the index
 * path, and how the companion table files behave: creation and permissions, read-only access,
 * counting, appending, stepping, deleting and sorting records, and what is reported when a file
 * cannot be used. Most tests open a database through the DiaryTest fixture's Open(), change files
 * on disk directly with WriteBytes or filesystem calls, then check the database's counters and the
 * reports collected by the fixture's reporter. Databases built with a first option of true are
 * expected to create nothing on disk.
 */
#include "DiaryFixture.h"
#include "storage/ReminderRecord.h"

#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The offset passed with the path is where the extension starts: in "/docs/Travel.qli" the 13
// characters "/docs/Travel." come first, so 13 points at "qli". Companion files are named "ql"
// plus a letter, lowercase even when the index extension is uppercase.
TEST(FileSet, DerivesEveryNameFromTheIndexPath)
{
    struct Case
    {
        std::string path;
        // Position of the extension within the path; the third case passes one that does not fit
        // its path.
        std::uint16_t offset;
        std::string folder;
        std::string textFile;
        std::string shortText;
    };
    const Case cases[] = {
        {"/docs/Travel.qli", 13, "/docs/Travel", "/docs/Travel/Travel.qld", "Travel.qld"},
        {"/docs/TRAVEL.QLI", 13, "/docs/TRAVEL", "/docs/TRAVEL/TRAVEL.qld", "TRAVEL.qld"},
        // A stale offset (from another path) falls back to the file name's extension.
        {"/home/ann/My Diary.qli", 5, "/home/ann/My Diary", "/home/ann/My Diary/My Diary.qld",
         "My Diary.qld"},
        // A dot in a folder name is not an extension.
        {"/home/a.b/Notes.qli", 0, "/home/a.b/Notes", "/home/a.b/Notes/Notes.qld", "Notes.qld"},
    };
    for (const Case& c : cases) {
        // Options of {true} alone give no reporter, so only the names are checked here.
        CDiaryDatabase db(0, c.path, c.offset, DiaryOptions{true});
        EXPECT_EQ(db.DiaryFolder(), c.folder) << c.path;
        EXPECT_EQ(db.CompanionPath('d'), c.textFile) << c.path;
        EXPECT_EQ(db.CompanionShortName('d'), c.shortText) << c.path;
        EXPECT_EQ(db.IndexPath(), c.path);
    }
    // A letter that is not one of the table letters used elsewhere, here '4', follows the same
    // "ql" plus letter pattern.
    CDiaryDatabase db(0, "/docs/Travel.qli", 13, DiaryOptions{true});
    EXPECT_EQ(db.CompanionPath('4'), "/docs/Travel/Travel.ql4");
    EXPECT_EQ(db.IndexShortName(), "Travel.qli");
}

// Adds nothing; it gives these tests DiaryTest's setup under their own suite name.
class FileSetTest : public DiaryTest
{
};

// Opening makes the companion folder with mode 0700 but writes no file into the fixture's folder.
TEST_F(FileSetTest, ConstructionMakesAPrivateFolderAndNoFile)
{
    auto db = Open();
    EXPECT_TRUE(FileExists(diaryDir));
    EXPECT_EQ(FileMode(diaryDir), 0700u);
    EXPECT_TRUE(Snapshot(folder).empty());

    // Counting a table whose file does not exist yet succeeds with a count of 0 and creates the
    // file with mode 0600.
    EXPECT_TRUE(db->ReminderCount());
    EXPECT_EQ(db->reminder_count, 0);
    EXPECT_TRUE(FileExists(db->CompanionPath('r')));
    EXPECT_EQ(FileMode(db->CompanionPath('r')), 0600u);
    EXPECT_EQ(db->current_index, 0);
}

TEST_F(FileSetTest, ReadOnlyAccessCreatesNothing)
{
    // indexPath.size() - 3 is the start of a three-letter extension, the same rule as in the name
    // cases above.
    CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3),
                      DiaryOptions{true, &reporter});
    EXPECT_TRUE(db.ReminderCount());
    EXPECT_EQ(db.reminder_count, 0);
    EXPECT_FALSE(db.FirstEntry(true));
    EXPECT_TRUE(db.ReadConfig());
    // The config still reads with no files present, giving "Finance" as the first diary type name.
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
    // One whole 68-byte reminder followed by 4 stray bytes: 72 / 68 leaves a count of 1.
    WriteBytes(db->CompanionPath('r'),
               std::string(reinterpret_cast<const char*>(r.data()), 68) + "torn");
    EXPECT_TRUE(db->ReminderCount());
    EXPECT_EQ(db->reminder_count, 1);

    db->reminder.SetDescription("second");
    // The new record is written at 1 × 68, over the torn bytes, so the file ends at 2 × 68 = 136
    // bytes.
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
    // Stepping past the last record fails and leaves the index at the count, 2; stepping again
    // fails the same way, and neither is reported.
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
    // With one record the only valid index is 0, so index 1 is refused and the file stays.
    EXPECT_FALSE(db->DeleteMedication(1)); // out of range: nothing happens
    EXPECT_TRUE(FileExists(db->CompanionPath('m')));
    ASSERT_TRUE(db->DeleteMedication(0));
    // Deleting the last record removes the whole file; counting afterwards finds no file and gives
    // 0 without failing.
    EXPECT_FALSE(FileExists(db->CompanionPath('m')));
    EXPECT_EQ(db->medication_count, 0);
    EXPECT_TRUE(db->MedicationCount());
    EXPECT_EQ(db->medication_count, 0);
}

TEST_F(FileSetTest, SortingOneRecordLeavesTheFileUntouched)
{
    auto db = Open();
    db->ingredient.SetName("zucchini");
    // Byte 30 is set directly so that any rewrite of the record would show in the file comparison
    // below.
    db->ingredient.bytes[30] = 0x5A; // a reserved byte keeps whatever it holds
    ASSERT_TRUE(db->AddIngredient());
    const std::string before = ReadBytes(db->CompanionPath('n'));
    ASSERT_TRUE(db->SortIngredients());
    EXPECT_EQ(ReadBytes(db->CompanionPath('n')), before);
}

TEST_F(FileSetTest, AnUnopenableFileIsReportedWithItsNameAndReason)
{
    auto db = Open();
    // A directory where the planner file belongs makes counting fail with exactly one FileError
    // naming that path.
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
    // A named pipe where the address file belongs; the test finishes only if opening it does not
    // wait for a writer.
    ASSERT_EQ(::mkfifo(db->CompanionPath('a').c_str(), 0600), 0);
    CDiaryDatabase readOnly(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3),
                            {true, &reporter});
    EXPECT_FALSE(readOnly.ReminderCount());
    EXPECT_FALSE(readOnly.AddressCount());
    EXPECT_FALSE(db->AddressCount());
    // One FileError for each of the three refused counts, from the read-only and the writable
    // database alike.
    EXPECT_EQ(reporter.Count(StorageReportKind::FileError), 3);
}

// Without an extension the companion folder would be made at the index path itself.
TEST_F(FileSetTest, AnIndexPathWithoutExtensionIsRefused)
{
    const std::string bare = folder + "/Travel";
    // Offset 0 and a path without a dot give no extension to replace.
    CDiaryDatabase db(0, bare, 0, {false, &reporter, nullptr});
    EXPECT_FALSE(db.IsUsable());
    ASSERT_EQ(reporter.Count(StorageReportKind::FileError), 1);
    EXPECT_NE(reporter.reports[0].text.find("extension"), std::string::npos);
    // After the refusal every later call fails and nothing is created, neither at the bare path
    // nor in its folder.
    db.ClearEntry();
    db.SetEntryText(0, "text");
    EXPECT_FALSE(db.AddEntry());
    EXPECT_FALSE(db.EntryCount());
    EXPECT_FALSE(db.ReadConfig());
    EXPECT_FALSE(FileExists(bare));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(FileSetTest, APositionalWriteBeyondTheTableIsReported)
{
    auto db = Open();
    db->reminder.Clear();
    ASSERT_TRUE(db->AddReminder());
    ASSERT_TRUE(db->EntryCount());
    reporter.Clear();
    const auto before = Snapshot(folder);
    // With one reminder only position 0 exists; 1 and 5 lie past the end and -1 before the start.
    for (const std::int32_t at : {1, 5, -1}) {
        EXPECT_FALSE(db->WriteReminder(at)) << at;
    }
    db->ClearEntry();
    EXPECT_FALSE(db->WriteEntryRecord(0)); // no entries at all
    // Three refused reminder writes plus the refused entry write make 4 reports, and no file
    // changed.
    EXPECT_EQ(reporter.Count(StorageReportKind::FileError), 4);
    EXPECT_EQ(Snapshot(folder), before);
    // A valid position still works after the refusals.
    EXPECT_TRUE(db->WriteReminder(0));
}

// Tables of sizes no diary can have (damage, or a wrong file) are refused with a message
// instead of being read into memory; tried under a small address-space limit in a child.
TEST_F(FileSetTest, HugeTablesAreRefusedUnderAMemoryLimit)
{
    // One entry whose text "kept" sits at the start of the text file, before the index is grown.
    AddEntry(10, "pw", "kept");
    auto db = Open();
    db->reminder.Clear();
    ASSERT_TRUE(db->AddReminder());
    // Sparse files: 2 GB of reminders, 1.5 GB of index, a config file of 2 GB.
    std::filesystem::resize_file(db->CompanionPath('r'), std::uint64_t{2} << 30);
    std::filesystem::resize_file(indexPath, std::uint64_t{1536} << 20);
    // Reading the config first creates its file so it can be grown.
    ASSERT_TRUE(db->ReadConfig());
    std::filesystem::resize_file(db->CompanionPath('c'), std::uint64_t{2} << 30);

    // The address-space limit is set only in the child, so the test process keeps its memory; the
    // result comes back as the child's exit code.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 512 MiB is below the size of each grown file, so reading any of them whole would exceed
        // the limit.
        const rlimit limit{std::uint64_t{512} << 20, std::uint64_t{512} << 20};
        ::setrlimit(RLIMIT_AS, &limit);
        RecordingReporter seen;
        CDiaryDatabase huge(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3),
                            {false, &seen, nullptr});
        int refused = 0;
        // Each of the six whole-table operations adds 1 when it is refused.
        refused += huge.SortReminderTable() ? 0 : 1;
        refused += huge.PurgeReminders() ? 0 : 1;
        refused += huge.DeleteEntry(3) ? 0 : 1;
        refused += huge.SortEntries() ? 0 : 1;
        CompactionResult result;
        refused += huge.CompactTextFile(result) ? 0 : 1;
        huge.config.SetDiaryTypeName(0, "x");
        refused += huge.WriteConfig() ? 0 : 1;
        // Every refusal said so, with the size.
        const bool told = seen.Count(StorageReportKind::FileError) >= 6 &&
                          seen.reports[0].text.find("bytes long") != std::string::npos;
        // Reading one entry needs no more than that entry.
        huge.current_index = 0;
        const bool read = huge.ReadEntry(true) && huge.EntryText(0) == "kept";
        ::_exit(refused == 6 && told && read ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An uncaught allocation failure would end the child through std::terminate, which shows here
    // as a signal rather than an exit code.
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
