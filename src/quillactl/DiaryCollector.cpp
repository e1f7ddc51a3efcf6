/*
 * Fills a DiaryModel for export with CDiaryDatabase's own readers: the settings, then the entries,
 * then the seven record tables, noting in model.problems each part it could not read or left out.
 * Alongside, RawFile looks at each file's size, so oversized tables are refused and partial last
 * records noted. Entries keep no password or reset questions, and their texts are read back with
 * each entry's key and checked for damage. Collect does not call CollectVoice; that function
 * decodes each clip into a PCM wave once WaveProbe accepts it.
 */
#include "quillactl/DiaryCollector.h"

#include "quillactl/DiaryFileKinds.h"
#include "quillactl/Problem.h"
#include "quillactl/RawFile.h"
#include "quillactl/VoiceClipDecoder.h"
#include "quillactl/WaveProbe.h"
#include "richtext/TextCheck.h"
#include "storage/EntryTextCheck.h"
#include "storage/TextProtection.h"

#include <algorithm>
#include <cstring>

namespace quilla::ctl {

namespace {

std::string TooLarge(const std::string& label, std::uint64_t size)
{
    return "the " + label + " file is " + std::to_string(size) +
           " bytes long, more than any diary's can be; it was not read";
}

} // namespace

void DiaryCollector::WipeSecrets(EntryRecord& record)
{
    // The password length and the password are zeroed as one run starting at the length field, so
    // the password is taken to follow the length directly.
    std::memset(record.data() + EntryRecord::kPasswordLength.offset, 0,
                EntryRecord::kPasswordLength.size + EntryRecord::kPassword.size);
    std::memset(record.data() + EntryRecord::kQuestions.offset, 0, EntryRecord::kQuestions.size);
}

DiaryModel DiaryCollector::Collect(const std::string& diaryName)
{
    DiaryModel model;
    model.name = diaryName;
    CollectSettings(model);
    CollectEntries(model);
    // Each table is passed as members of CDiaryDatabase: its count method and field, its position
    // field, its read and next methods, and its record buffer. CollectTable walks the table
    // through them.
    CollectTable(model, 'r', &CDiaryDatabase::ReminderCount, &CDiaryDatabase::reminder_count,
                 &CDiaryDatabase::reminder_index, &CDiaryDatabase::ReadReminder,
                 &CDiaryDatabase::NextReminder, &CDiaryDatabase::reminder, model.reminders);
    CollectTable(model, 'p', &CDiaryDatabase::PlannerCount, &CDiaryDatabase::planner_count,
                 &CDiaryDatabase::planner_index, &CDiaryDatabase::ReadPlanned,
                 &CDiaryDatabase::NextPlanned, &CDiaryDatabase::planned, model.plannedItems);
    CollectTable(model, 'a', &CDiaryDatabase::AddressCount, &CDiaryDatabase::address_count,
                 &CDiaryDatabase::address_index, &CDiaryDatabase::ReadAddress,
                 &CDiaryDatabase::NextAddress, &CDiaryDatabase::address, model.contacts);
    CollectTable(model, 'm', &CDiaryDatabase::MedicationCount, &CDiaryDatabase::medication_count,
                 &CDiaryDatabase::medication_index, &CDiaryDatabase::ReadMedication,
                 &CDiaryDatabase::NextMedication, &CDiaryDatabase::medication, model.medications);
    CollectTable(model, 'n', &CDiaryDatabase::IngredientCount, &CDiaryDatabase::ingredients_count,
                 &CDiaryDatabase::ingredients_index, &CDiaryDatabase::ReadIngredient,
                 &CDiaryDatabase::NextIngredient, &CDiaryDatabase::ingredient, model.ingredients);
    CollectTable(model, 'k', &CDiaryDatabase::RecipeCount, &CDiaryDatabase::cooking_count,
                 &CDiaryDatabase::cooking_index, &CDiaryDatabase::ReadRecipe,
                 &CDiaryDatabase::NextRecipe, &CDiaryDatabase::recipe, model.recipes);
    CollectTable(model, 'x', &CDiaryDatabase::TempIngredientCount,
                 &CDiaryDatabase::ingredients_temp_count, &CDiaryDatabase::ingredients_temp_index,
                 &CDiaryDatabase::ReadTempIngredient, &CDiaryDatabase::NextTempIngredient,
                 &CDiaryDatabase::temp_ingredient, model.editedRecipeIngredients);
    return model;
}

void DiaryCollector::CollectVoice(DiaryModel& model)
{
    const DiaryFileKind& kind = KindOf('v');
    RawFile voice;
    std::string openError;
    // The voice file is opened once. If it cannot be opened or is missing, every entry with a clip
    // gets the same problem.
    const bool opened = voice.Open(PathOf(db_, kind), openError) && voice.Exists();
    for (DiaryModel::Entry& entry : model.entries) {
        const EntryRecord& r = entry.record;
        if (!r.HasVoice()) {
            continue;
        }
        const std::uint64_t offset = r.VoiceOffset();
        const std::uint64_t length = r.VoiceLength();
        std::string clip;
        std::string error;
        if (!opened) {
            error = "the voice file " + ShortPathOf(db_, kind) + " could not be read" +
                    (openError.empty() ? "" : ": " + openError);
        } else if (offset > voice.Size() || length > voice.Size() - offset) {
            error = "the clip lies beyond the end of " + ShortPathOf(db_, kind);
        } else if (!voice.ReadAt(offset, static_cast<std::size_t>(length), clip, error)) {
            error = "the clip could not be read: " + error;
        } else {
            quilla::storage::MaskVoiceBytes(reinterpret_cast<std::uint8_t*>(clip.data()),
                                            clip.size());
            // A clip that WaveProbe rejects is not decoded. Any error drops what was decoded and
            // is noted both on the entry and in model.problems.
            error = WaveProbe::Check(clip);
            if (error.empty()) {
                VoiceClipDecoder::ToPcmWave(clip, entry.voiceWav, error);
            }
        }
        if (!error.empty()) {
            entry.voiceWav.clear();
            entry.voiceProblem = error;
            model.problems.push_back("entry " + std::to_string(entry.number) +
                                     ": its voice clip was not exported: " + error);
        }
    }
}

void DiaryCollector::NotePartialRecord(DiaryModel& model, char letter)
{
    const DiaryFileKind& kind = KindOf(letter);
    RawFile file;
    std::string error;
    // A 1000-byte file of 300-byte records notes that its last 100 bytes were left out. A file
    // that does not open notes nothing here.
    if (file.Open(PathOf(db_, kind), error) && file.Size() % kind.recordSize != 0) {
        model.problems.push_back(ShortPathOf(db_, kind) + ": the last " +
                                 std::to_string(file.Size() % kind.recordSize) +
                                 " bytes are a partial record and were left out");
    }
}

void DiaryCollector::CollectEntries(DiaryModel& model)
{
    RawFile index;
    std::string error;
    // EntryCount must succeed for entry_count below to be used.
    if (!index.Open(db_.IndexPath(), error) || !db_.EntryCount()) {
        model.problems.push_back("the entries could not be read");
        return;
    }
    // An oversized index is refused before any entry is read, and the whole entry list stays
    // empty.
    if (index.Size() > CDiaryDatabase::kMaxTableBytes) {
        model.problems.push_back(TooLarge("entries", index.Size()));
        return;
    }
    NotePartialRecord(model, '\0');
    const std::int32_t count = db_.entry_count;
    for (std::int32_t pos = 0; pos < count; ++pos) {
        DiaryModel::Entry entry;
        entry.number = pos + 1;
        // Each entry is read by first setting current_index. It is set again before ReadEntry, so
        // the texts come from the same position whatever ReadEntryRecord left there.
        db_.current_index = pos;
        if (!db_.ReadEntryRecord()) {
            model.problems.push_back("entry " + std::to_string(pos + 1) +
                                     " could not be read and was left out");
            continue;
        }
        entry.record = db_.entry;
        // Only the model's copy is wiped. db_.entry still holds the password, from which ReadTexts
        // derives the key.
        WipeSecrets(entry.record);
        db_.current_index = pos;
        if (db_.ReadEntry(false)) {
            ReadTexts(entry);
            for (const std::string& damage : entry.damage) {
                model.problems.push_back(damage);
            }
        } else {
            model.problems.push_back("entry " + std::to_string(pos + 1) +
                                     ": its texts could not be read and were left out");
        }
        // An entry whose texts failed is kept, with its record only.
        model.entries.push_back(std::move(entry));
    }
    // The buffer held the clear password: do not leave it lying around.
    db_.ClearEntry();
}

void DiaryCollector::ReadTexts(DiaryModel::Entry& entry)
{
    // Read back with the entry's own password, as ReadEntry(true) would, but looked at as
    // stored first: unprotecting turns a lost (zero) byte into an ordinary character.
    EntryRecord clear = db_.entry;
    // Applied to a copy of db_.entry, which gives the password from which TextKey derives the
    // entry's key. The copy is overwritten right after.
    quilla::storage::ScrambleRecord(clear);
    const std::uint8_t key = quilla::storage::TextKey(clear.PasswordBytes());
    clear = EntryRecord();
    const std::string file = ShortPathOf(db_, KindOf('d'));
    const std::string place = "entry " + std::to_string(entry.number);
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        std::string& stored = db_.entry_text[static_cast<std::size_t>(i)];
        std::optional<std::pair<std::string, std::uint64_t>> damage;
        // A zero byte is looked for in the stored form, and FindTextDamage then supplies the
        // message and the offset. When stored damage is found, the rich-text check below is
        // skipped.
        if (const std::size_t zero = stored.find('\0'); zero != std::string::npos) {
            const auto found = quilla::storage::FindTextDamage(stored);
            damage = {found->what, found->at};
        }
        // The text is unprotected in place in db_.entry_text before EntryText(i) is taken.
        quilla::storage::UnprotectText(key, stored);
        entry.texts[static_cast<std::size_t>(i)] = db_.EntryText(i);
        if (!damage) {
            if (const auto found = richtext::TextCheck::Find(
                    QString::fromStdString(entry.texts[static_cast<std::size_t>(i)]))) {
                damage = {found->what.toStdString(), static_cast<std::uint64_t>(found->at)};
            }
        }
        if (damage) {
            // The offset is the text's file offset plus the place of the damage within it: a text
            // at 5000 with damage at 12 gives 5012.
            entry.damage.push_back(Problem{place, file, entry.record.TextOffset(i) + damage->second,
                                           quilla::storage::EntryTextName(i) + " " + damage->first}
                                       .Describe());
        }
    }
    entry.textsRead = true;
}

void DiaryCollector::CollectSettings(DiaryModel& model)
{
    struct Single
    {
        char letter;
        bool (CDiaryDatabase::*read)();
    };
    for (const Single s :
         {Single{'c', &CDiaryDatabase::ReadConfig}, Single{'g', &CDiaryDatabase::ReadGraphConfig},
          Single{'t', &CDiaryDatabase::ReadScratchPads}}) {
        const DiaryFileKind& kind = KindOf(s.letter);
        RawFile file;
        std::string error;
        // Opening and reading are both done and both results kept, since the file may open while
        // the reader fails, or the reverse.
        const bool opened = file.Open(PathOf(db_, kind), error);
        const bool read = (db_.*s.read)();
        if (!read || !opened) {
            model.problems.push_back(std::string("the ") + kind.label +
                                     " could not be read; the defaults are shown instead");
        } else if (file.Exists() && file.Size() != kind.recordSize) {
            model.problems.push_back(
                std::string("the ") + kind.label + " file is " + std::to_string(file.Size()) +
                " bytes long instead of " + std::to_string(kind.recordSize) +
                (file.Size() < kind.recordSize
                     ? "; the defaults are shown instead"
                     : "; its first " + std::to_string(kind.recordSize) + " bytes are shown"));
        }
        // Defaults are applied here only for the settings and the graph. A failed scratch-pad read
        // keeps whatever db_.scratch_pads holds.
        if (!read) {
            if (s.letter == 'c') {
                db_.config.ApplyDefaults();
            } else if (s.letter == 'g') {
                db_.graph_config.ApplyDefaults();
            }
        }
    }
    model.config = db_.config;
    model.graph = db_.graph_config;
    model.scratchPads = db_.scratch_pads;
}

// count fills the counted field, and position is set to 0. read then loads the first record into
// buffer, and next loads each following one, until either returns false. Each record is copied
// into out as it is read.
template <typename Record>
void DiaryCollector::CollectTable(DiaryModel& model, char letter, bool (CDiaryDatabase::*count)(),
                                  std::int32_t CDiaryDatabase::*counted,
                                  std::int32_t CDiaryDatabase::*position,
                                  bool (CDiaryDatabase::*read)(), bool (CDiaryDatabase::*next)(),
                                  Record CDiaryDatabase::*buffer, std::vector<Record>& out)
{
    const DiaryFileKind& kind = KindOf(letter);
    RawFile file;
    std::string error;
    // Looked at first: the storage would take a folder in place of a file for an empty one.
    if (!file.Open(PathOf(db_, kind), error) || !(db_.*count)()) {
        model.problems.push_back(std::string("the ") + kind.label + " could not be read" +
                                 (error.empty() ? "" : ": " + error));
        return;
    }
    // An oversized file is refused before any record is read, so out stays empty.
    if (file.Size() > CDiaryDatabase::kMaxTableBytes) {
        model.problems.push_back(TooLarge(kind.label, file.Size()));
        return;
    }
    NotePartialRecord(model, letter);
    const std::int32_t total = db_.*counted;
    db_.*position = 0;
    for (bool ok = (db_.*read)(); ok; ok = (db_.*next)()) {
        out.push_back(db_.*buffer);
    }
    // Fewer records than counted are noted, for example "only 7 of 9 reminders could be read".
    if (static_cast<std::int32_t>(out.size()) < total) {
        model.problems.push_back("only " + std::to_string(out.size()) + " of " +
                                 std::to_string(total) + " " + kind.label + " could be read");
    }
}

} // namespace quilla::ctl
