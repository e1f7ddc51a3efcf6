// Every operation that changes a diary is run with a failure injected at each of its file
// operations in turn: a failed operation must leave every file exactly as it was and say so.

#include "DiaryFixture.h"
#include "FailingFileSystem.h"

#include <filesystem>
#include <functional>

namespace {

// setup builds the starting files through an ordinary database; run makes the change under test on
// a database using the failing file system and returns its result.
struct Operation
{
    const char* name;
    std::function<void(CDiaryDatabase&)> setup;
    std::function<bool(CDiaryDatabase&)> run;
};

// Lets googletest print an Operation by its name in failure messages.
void PrintTo(const Operation& op, std::ostream* os)
{
    *os << op.name;
}

// Each entry gets text slots 0 and 3, so the text file holds two texts per entry.
void AddEntryTo(CDiaryDatabase& db, std::int64_t date, const std::string& text)
{
    db.ClearEntry();
    db.entry.SetPassword("pw");
    db.entry.SetDateTime(date);
    db.SetEntryText(0, text);
    db.SetEntryText(3, "extra " + text);
    ASSERT_TRUE(db.AddEntry());
}

void ThreeEntries(CDiaryDatabase& db)
{
    // Dates 30, 10, 20 are out of order, so sorting has records to move.
    AddEntryTo(db, 30, "c");
    AddEntryTo(db, 10, "a");
    AddEntryTo(db, 20, "b"); // left unsorted on purpose
}

void ThreeEntriesWithDeadBytes(CDiaryDatabase& db)
{
    ThreeEntries(db);
    // Deleting the first entry leaves its texts as dead bytes for compaction to remove.
    ASSERT_TRUE(db.DeleteEntry(0));
}

void Contacts(CDiaryDatabase& db)
{
    for (const char* n : {"Zed", "Amy", "Bo"}) {
        db.address.Clear();
        db.address.SetName(n);
        ASSERT_TRUE(db.AddAddress());
    }
}

void Reminders(CDiaryDatabase& db)
{
    // Three different interval codes give the records different contents.
    for (std::uint8_t code : {0, 3, 250}) {
        db.reminder.Clear();
        db.reminder.SetInterval(code);
        ASSERT_TRUE(db.AddReminder());
    }
}

void Recipes(CDiaryDatabase& db)
{
    for (const char* n : {"Soup", "Bread"}) {
        db.recipe.Clear();
        db.recipe.SetName(n);
        ASSERT_TRUE(db.AddRecipe());
    }
}

// Files with their contents, by path; links kept for putting a file back are left out.
std::map<std::string, std::string> DiaryFiles(const std::string& folder)
{
    auto files = Snapshot(folder);
    std::erase_if(files, [](const auto& f) { return f.first.ends_with(".old"); });
    return files;
}

} // namespace

class RewriteFailureTest : public DiaryTest, public ::testing::WithParamInterface<Operation>
{
protected:
    // Every run starts from an empty folder with the same setup, so each injected failure meets
    // identical files; the reporter is cleared so setup reports are not counted.
    void Reset()
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        auto db = Open();
        GetParam().setup(*db);
        reporter.Clear();
    }
};

TEST_P(RewriteFailureTest, AFailureAtAnyStepLeavesTheDiaryAsItWas)
{
    const Operation& op = GetParam();
    FailingFileSystem fs;

    Reset();
    const auto before = DiaryFiles(folder);
    // The first run fails nothing, and Seen() then gives the number of file operations; the loop
    // below fails steps 1 through that number.
    fs.FailAt(0);
    {
        // The database lives in its own block so it is destroyed before the files are compared.
        CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3), {false, &reporter, &fs});
        ASSERT_TRUE(op.run(db)) << op.name;
    }
    const int steps = fs.Seen();
    const auto after = DiaryFiles(folder);
    // An operation that changed nothing could pass every check below without proving anything.
    ASSERT_NE(after, before) << op.name << " changed nothing";
    ASSERT_GT(steps, 0);

    // One fresh run per step, failing only that step.
    for (int n = 1; n <= steps; ++n) {
        Reset();
        fs.FailAt(n);
        bool ok = false;
        {
            CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3), {false, &reporter, &fs});
            ok = op.run(db);
        }
        // The injected failure must actually have been reached.
        ASSERT_TRUE(fs.Failed()) << op.name << " step " << n;
        if (ok) {
            // Only steps after the change is complete may fail without failing the operation.
            EXPECT_EQ(DiaryFiles(folder), after) << op.name << " step " << n;
        } else {
            // A failed run must leave every file as before and file at least one FileError.
            EXPECT_EQ(DiaryFiles(folder), before) << op.name << " step " << n;
            EXPECT_GE(reporter.Count(StorageReportKind::FileError), 1) << op.name << " step " << n;
        }
    }
}

// Each operation becomes its own test, named after its name field.
INSTANTIATE_TEST_SUITE_P(
    EveryChange, RewriteFailureTest,
    ::testing::Values(
        Operation{"AddEntry", ThreeEntries, [](CDiaryDatabase& db) {
                      db.ClearEntry();
                      db.entry.SetPassword("pw");
                      db.SetEntryText(0, "new");
                      return db.AddEntry();
                  }},
        Operation{"DeleteEntry", ThreeEntries, [](CDiaryDatabase& db) { return db.DeleteEntry(1); }},
        Operation{"SortEntries", ThreeEntries, [](CDiaryDatabase& db) { return db.SortEntries(); }},
        Operation{"ChangePassword", ThreeEntries, [](CDiaryDatabase& db) { return db.ChangePassword("new"); }},
        Operation{"CompactTextFile", ThreeEntriesWithDeadBytes,
                  [](CDiaryDatabase& db) {
                      CompactionResult r;
                      return db.CompactTextFile(r);
                  }},
        Operation{"MarkReminderDeleted", Reminders, [](CDiaryDatabase& db) { return db.MarkReminderDeleted(0); }},
        Operation{"PurgeReminders", Reminders, [](CDiaryDatabase& db) { return db.PurgeReminders(); }},
        Operation{"SortReminderTable", Reminders, [](CDiaryDatabase& db) { return db.SortReminderTable(); }},
        Operation{"AddReminder", Reminders, [](CDiaryDatabase& db) { return db.AddReminder(); }},
        Operation{"SortAddresses", Contacts, [](CDiaryDatabase& db) { return db.SortAddresses(); }},
        Operation{"DeleteRecipe", Recipes, [](CDiaryDatabase& db) { return db.DeleteRecipe(0); }},
        Operation{"WriteConfig",
                  [](CDiaryDatabase& db) { ASSERT_TRUE(db.ReadConfig()); },
                  [](CDiaryDatabase& db) {
                      // Reading the existing config first means only the first diary type name
                      // differs in what is written.
                      db.ReadConfig();
                      db.config.SetDiaryTypeName(0, "Money");
                      return db.WriteConfig();
                  }}),
    [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });
