// Damaged files are read as far as they make sense, reported, and never written.

#include "DiaryFixture.h"

#include <random>

class CorruptDiaryTest : public DiaryTest
{
protected:
    // Seeding the generator with the round number makes every round repeatable, so a failing round
    // can be replayed with the same bytes.
    void Fill(const std::string& path, std::size_t n, unsigned round)
    {
        std::mt19937 rng(round);
        std::string bytes(n, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(rng());
        }
        WriteBytes(path, bytes);
    }
};

TEST_F(CorruptDiaryTest, GarbageInEveryFileNeverCrashesAndReadsWriteNothing)
{
    for (unsigned round = 1; round <= 20; ++round) {
        {
            auto db = Open();
            // Three 420-byte index records plus a ragged tail of round bytes, so the record count
            // never comes out whole.
            Fill(indexPath, 420 * 3 + round, round);
            // Each companion file gets its own seed and a size of round * 97 % 5000 bytes. For
            // example, round 20 gives 1940 bytes.
            for (char letter : {'d', 'c', 'r', 'p', 'a', 'k', 'n', 'x', 'v', 'm', 'g', 't'}) {
                Fill(db->CompanionPath(letter), round * 97 % 5000, round + static_cast<unsigned>(letter));
            }
        }
        const auto before = Snapshot(folder);
        // The first option is true, which is the read-only setting the crash-recovery reader also
        // uses. Every read below must therefore leave the folder byte for byte as the snapshot
        // recorded it.
        CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3), {true, &reporter});
        db.ForEachEntry(true, [] { return true; });
        for (bool ok = db.FirstEntry(true); ok; ok = db.NextEntry(true)) {
        }
        db.ReminderCount();
        // The reminder and recipe loops start from index 0. Their results are ignored, because
        // only the absence of crashes and writes is checked.
        db.reminder_index = 0;
        for (bool ok = db.ReadReminder(); ok; ok = db.NextReminder()) {
            db.reminder.Description();
        }
        db.cooking_index = 0;
        for (bool ok = db.ReadRecipe(); ok; ok = db.NextRecipe()) {
            for (int i = 0; i < db.recipe.UsableIngredientCount(); ++i) {
                db.recipe.Ingredient(i).Name();
            }
        }
        db.ReadConfig();
        db.ReadGraphConfig();
        db.ReadScratchPads();
        for (int i = 0; i < 9; ++i) {
            db.ScratchPadTextSize(i);
        }
        EXPECT_EQ(Snapshot(folder), before) << "round " << round;
    }
}

TEST_F(CorruptDiaryTest, EntryWithTextBeyondTheFileIsRefusedWithoutHarm)
{
    AddEntry(1, "pw", "hello");
    std::string index = ReadBytes(indexPath);
    index[364] = '\xFF'; // main text length 0xFFFFFF05: far more than the file holds
    index[365] = '\xFF';
    index[366] = '\xFF';
    WriteBytes(indexPath, index);
    auto db = Open();
    // The record reads correctly, but its main text lies beyond the end of the text file, so the
    // full read is refused.
    EXPECT_FALSE(db->FirstEntry(true));
    EXPECT_TRUE(db->ReadEntryRecord()); // the record itself is fine
    db->entry.SetHasVoice(true);
    // A voice clip placed beyond any file must also be refused, without leaving an extracted file
    // behind.
    db->entry.SetVoice(0xFFFFFF00, 0x1000);
    EXPECT_FALSE(db->ExtractVoiceClip());
    EXPECT_TRUE(db->ExtractedVoicePath().empty());
    // Both refusals together yield exactly one FileError report.
    EXPECT_EQ(reporter.Count(StorageReportKind::FileError), 1);
}
