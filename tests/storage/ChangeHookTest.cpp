// Every change of a diary file tells the object's owner which file changed, once per file; reads,
// refused or failed changes and rewrites that found nothing to change tell nothing.

#include "DiaryFixture.h"
#include "FailingFileSystem.h"
#include "WavFixtures.h"

#include <functional>

namespace {

// One parameter of ChangeHookTest. Its name is used both for failure messages and as the test's
// name.
struct HookCase
{
    const char* name;
    // Builds the diary's starting state through an object without the hook.
    std::function<void(CDiaryDatabase&, const std::string& folder)> prepare;
    // The operation under test, through an object with the hook; returns its result.
    std::function<bool(CDiaryDatabase&, const std::string& folder)> run;
    // Each letter is one onChanged call. For example, "di" means two calls, 'd' and then 'i'. An
    // empty string means no call.
    std::string letters; // expected calls, in order
    // The result run must give. It is false only for the cases that address a record past the
    // table's end.
    bool succeeds = true;
};

// gtest prints the case through this function instead of dumping its bytes.
void PrintTo(const HookCase& c, std::ostream* os)
{
    *os << c.name;
}

// The preparation for cases that start from an empty diary.
void Nothing(CDiaryDatabase&, const std::string&)
{
}

// An entry with an empty text gives only "i", as the AddEntryWithoutTexts case shows. An entry
// with a text gives "di".
bool AddEntryAt(CDiaryDatabase& db, std::int64_t date, const std::string& text)
{
    db.ClearEntry();
    db.entry.SetPassword("pw");
    db.entry.SetDateTime(date);
    db.SetEntryText(0, text);
    return db.AddEntry();
}

// Date 200 is added before date 100, so sorting and deleting have real work to do.
void TwoEntriesOutOfOrder(CDiaryDatabase& db, const std::string&)
{
    ASSERT_TRUE(AddEntryAt(db, 200, "later"));
    ASSERT_TRUE(AddEntryAt(db, 100, "earlier"));
}

void OneEntry(CDiaryDatabase& db, const std::string&)
{
    ASSERT_TRUE(AddEntryAt(db, 100, "only"));
}

// Writes a WAV file built by the voice fixtures into the folder and returns its path for
// SetVoiceSource.
std::string Recording(const std::string& folder)
{
    const std::string path = folder + "/rec.wav";
    voicetest::WriteBytes(
        path, voicetest::RiffWave({voicetest::FormatChunk(1, 11025, 8),
                                   voicetest::DataChunk(voicetest::SineU8(11025, 440, 0.2, 0.5))}));
    return path;
}

void Reminders(CDiaryDatabase& db, const std::string&)
{
    // Yearly before daily: out of the table's order.
    for (std::uint8_t interval : {0, 3}) {
        db.reminder.Clear();
        db.reminder.SetInterval(interval);
        ASSERT_TRUE(db.AddReminder());
    }
}

// "beta" goes in before "alpha" in every named table, so sorting changes their order. Planned
// items get no name and are added twice.
void TwoNamed(CDiaryDatabase& db, const std::string&)
{
    for (const char* name : {"beta", "alpha"}) {
        db.address.Clear();
        db.address.SetName(name);
        ASSERT_TRUE(db.AddAddress());
        db.recipe.Clear();
        db.recipe.SetName(name);
        ASSERT_TRUE(db.AddRecipe());
        db.ingredient.Clear();
        db.ingredient.SetName(name);
        ASSERT_TRUE(db.AddIngredient());
        db.temp_ingredient.Clear();
        db.temp_ingredient.SetName(name);
        ASSERT_TRUE(db.AddTempIngredient());
        db.medication.Clear();
        db.medication.SetName(name);
        ASSERT_TRUE(db.AddMedication());
        db.planned.Clear();
        ASSERT_TRUE(db.AddPlanned());
    }
}

// These reads write their defaults into a fresh diary, as DefaultsWrittenByAFirstRead shows with
// "cgt". Preparing with them leaves the hooked object nothing to write on reading.
void FullSingles(CDiaryDatabase& db, const std::string&)
{
    ASSERT_TRUE(db.ReadConfig());
    ASSERT_TRUE(db.ReadGraphConfig());
    ASSERT_TRUE(db.ReadScratchPads());
}

// A text and index switch cut short after the index was replaced.
void InterruptedSwitch(CDiaryDatabase& db, const std::string&)
{
    // The entry is added first. The journal written after it makes the next opened object find the
    // switch unfinished. In the FinishingAnInterruptedSwitch case, that object's EntryCount call
    // completes the switch and tells "di".
    OneEntry(db, {});
    WriteBytes(db.JournalPath(), "quilla text and index switch 1\ntext .QLD111111.tmp\n"
                                 "index .QLT111111.tmp\nbackup -\nend\n");
}

const HookCase kCases[] = {
    {"AddEntry", Nothing, [](auto& db, auto&) { return AddEntryAt(db, 1, "text"); }, "di"},
    {"AddEntryWithoutTexts", Nothing, [](auto& db, auto&) { return AddEntryAt(db, 1, ""); }, "i"},
    {"AddEntryWithVoice", Nothing,
     [](auto& db, auto& folder) {
         // A voice entry tells "vdi": the clip first, then the same two letters as a plain entry.
         db.ClearEntry();
         db.SetEntryText(0, "spoken");
         db.entry.SetHasVoice(true);
         db.SetVoiceSource(Recording(folder));
         return db.AddEntry();
     },
     "vdi"},
    {"StoreVoiceClip", Nothing,
     [](auto& db, auto& folder) {
         db.SetVoiceSource(Recording(folder));
         return db.StoreVoiceClip();
     },
     "v"},
    {"WriteEntryRecord", OneEntry,
     [](auto& db, auto&) { return db.FirstEntry(false) && db.WriteEntryRecord(0); }, "i"},
    {"DeleteEntry", TwoEntriesOutOfOrder, [](auto& db, auto&) { return db.DeleteEntry(1); }, "i"},
    {"DeleteOnlyEntry", OneEntry, [](auto& db, auto&) { return db.DeleteEntry(0); }, "id"},
    {"SortEntries", TwoEntriesOutOfOrder, [](auto& db, auto&) { return db.SortEntries(); }, "i"},
    {"CompactTextFile", TwoEntriesOutOfOrder,
     [](auto& db, auto&) {
         // Compacting a diary of two entries rewrites the text and the index, which tells "di".
         CompactionResult r;
         return db.CompactTextFile(r);
     },
     "di"},
    {"ChangePassword", OneEntry, [](auto& db, auto&) { return db.ChangePassword("new"); }, "di"},
    {"FinishingAnInterruptedSwitch", InterruptedSwitch,
     [](auto& db, auto&) { return db.EntryCount(); }, "di"},

    {"AddReminder", Nothing, [](auto& db, auto&) { return db.AddReminder(); }, "r"},
    {"WriteReminder", Reminders, [](auto& db, auto&) { return db.WriteReminder(1); }, "r"},
    {"MarkReminderDeleted", Reminders, [](auto& db, auto&) { return db.MarkReminderDeleted(0); },
     "r"},
    {"PurgeReminders", Reminders,
     [](auto& db, auto&) { return db.MarkReminderDeleted(0) && db.PurgeReminders(); }, "rr"},
    {"SortReminderTable", Reminders, [](auto& db, auto&) { return db.SortReminderTable(); }, "r"},
    {"AddPlanned", Nothing, [](auto& db, auto&) { return db.AddPlanned(); }, "p"},
    {"WritePlanned", TwoNamed, [](auto& db, auto&) { return db.WritePlanned(0); }, "p"},
    {"MarkPlannedDeleted", TwoNamed, [](auto& db, auto&) { return db.MarkPlannedDeleted(1); }, "p"},
    {"AddAddress", Nothing, [](auto& db, auto&) { return db.AddAddress(); }, "a"},
    {"WriteAddress", TwoNamed, [](auto& db, auto&) { return db.WriteAddress(0); }, "a"},
    {"SortAddresses", TwoNamed, [](auto& db, auto&) { return db.SortAddresses(); }, "a"},
    {"MarkOnlyAddressDeleted", Nothing,
     [](auto& db, auto&) { return db.AddAddress() && db.MarkAddressDeleted(0); }, "aa"},
    {"SortRecipes", TwoNamed, [](auto& db, auto&) { return db.SortRecipes(); }, "k"},
    {"DeleteRecipe", TwoNamed, [](auto& db, auto&) { return db.DeleteRecipe(0); }, "k"},
    {"SortIngredients", TwoNamed, [](auto& db, auto&) { return db.SortIngredients(); }, "n"},
    {"DeleteTempIngredient", TwoNamed, [](auto& db, auto&) { return db.DeleteTempIngredient(1); },
     "x"},
    {"AddMedication", Nothing, [](auto& db, auto&) { return db.AddMedication(); }, "m"},
    {"SortMedication", TwoNamed, [](auto& db, auto&) { return db.SortMedication(); }, "m"},
    {"WriteConfig", FullSingles, [](auto& db, auto&) { return db.WriteConfig(); }, "c"},
    {"WriteGraphConfig", FullSingles, [](auto& db, auto&) { return db.WriteGraphConfig(); }, "g"},
    {"WriteScratchPads", FullSingles, [](auto& db, auto&) { return db.WriteScratchPads(); }, "t"},
    {"DefaultsWrittenByAFirstRead", Nothing,
     [](auto& db, auto&) {
         // Each of the three reads writes its defaults on a fresh diary, and each tells one letter
         // in call order.
         return db.ReadConfig() && db.ReadGraphConfig() && db.ReadScratchPads();
     },
     "cgt"},

    // Nothing changed: nothing told.
    {"Reads", TwoEntriesOutOfOrder,
     [](auto& db, auto&) {
         // The counts serve as results. Nonzero counts become true, so the case succeeds while
         // telling nothing.
         return db.ForEachEntry(true, [] { return true; }) && db.FirstEntry(true) &&
                db.NextEntryRecord() && db.ReminderCount();
     },
     ""},
    {"SortingSortedEntries", OneEntry,
     [](auto& db, auto&) { return AddEntryAt(db, 500, "last") && db.SortEntries(); }, "di"},
    {"PurgeWithNothingMarked", Reminders, [](auto& db, auto&) { return db.PurgeReminders(); }, ""},
    {"SortingSortedNames", TwoNamed,
     [](auto& db, auto&) { return db.SortAddresses() && db.SortAddresses(); }, "a"},
    {"ReadingCompleteSingles", FullSingles,
     [](auto& db, auto&) {
         // After FullSingles has written the defaults, reading again writes nothing.
         return db.ReadConfig() && db.ReadGraphConfig() && db.ReadScratchPads();
     },
     ""},
    {"DeletingBeyondTheTable", TwoNamed, [](auto& db, auto&) { return db.DeleteRecipe(5); }, "",
     false},
    {"WritingBeyondTheTable", TwoNamed, [](auto& db, auto&) { return db.WriteAddress(5); }, "",
     false},
};

} // namespace

// Each hooked object appends the letters it reports to told, so one string keeps their order
// across all calls.
class ChangeHookTest : public DiaryTest, public ::testing::WithParamInterface<HookCase>
{
protected:
    std::unique_ptr<CDiaryDatabase> Hooked(bool readOnly = false,
                                           quilla::storage::FileSystem* fs = nullptr)
    {
        DiaryOptions options;
        options.readOnly = readOnly;
        options.fileSystem = fs;
        // The lambda captures this. A hooked database must therefore not outlive the fixture.
        options.onChanged = [this](char letter) { told += letter; };
        return Open(options);
    }
    std::string told;
};

TEST_P(ChangeHookTest, TellsEveryChangedFileOnce)
{
    const HookCase& c = GetParam();
    {
        // Preparation runs through an unhooked object in its own scope, so it is closed before the
        // hooked one opens. Only run's calls can then reach told.
        auto setup = Open();
        c.prepare(*setup, folder);
    }
    // Clears what the fixture's reporter recorded during preparation.
    reporter.Clear();
    auto db = Hooked();
    EXPECT_EQ(c.run(*db, folder), c.succeeds);
    EXPECT_EQ(told, c.letters);
}

// The case's name becomes the test's name suffix, for example Operations/ChangeHookTest.AddEntry.
INSTANTIATE_TEST_SUITE_P(Operations, ChangeHookTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HookCase>& info) {
                             return std::string(info.param.name);
                         });

// A refused or failed change tells nothing, whichever step failed.
TEST_F(ChangeHookTest, RefusedAndFailedChangesTellNothing)
{
    // Each Open() result is a temporary that is closed at the end of its statement, before the
    // snapshot is taken.
    TwoEntriesOutOfOrder(*Open(), folder);
    Reminders(*Open(), folder);
    // The snapshot taken here is compared at the end, showing that every refused or failed
    // operation left the files as they were.
    const auto before = Snapshot(folder);

    // A read-only object refuses each of these four changes.
    auto readOnly = Hooked(true);
    EXPECT_FALSE(readOnly->AddReminder());
    EXPECT_FALSE(readOnly->SortEntries());
    EXPECT_FALSE(readOnly->WriteConfig());
    EXPECT_FALSE(readOnly->DeleteEntry(0));
    EXPECT_EQ(told, "");

    FailingFileSystem failing;
    // FailAt is set again before each operation, so that each of the three operations meets a
    // failure at the same step number. Steps 1 to 3 are tried in turn.
    for (int step = 1; step <= 3; ++step) {
        failing.FailAt(step);
        auto db = Hooked(false, &failing);
        EXPECT_FALSE(AddEntryAt(*db, 300, "lost")) << "step " << step;
        failing.FailAt(step);
        EXPECT_FALSE(db->SortReminderTable()) << "step " << step;
        failing.FailAt(step);
        CompactionResult result;
        EXPECT_FALSE(db->CompactTextFile(result)) << "step " << step;
        EXPECT_EQ(told, "") << "step " << step;
    }
    // The files match the snapshot, so no failure left a partial change behind.
    EXPECT_EQ(Snapshot(folder), before);
}
