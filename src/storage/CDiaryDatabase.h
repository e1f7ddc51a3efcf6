#pragma once

// The storage object of one diary: every file name derived from the index path, one record
// buffer and a current position and count per table, and every read and write of the diary.
// No file stays open between calls; objects are cheap and meant to live for one sequence of
// operations. Problems are told to a StorageReporter; calls return success or failure.

#include "storage/AddressRecord.h"
#include "storage/DiaryConfig.h"
#include "storage/EntryRecord.h"
#include "storage/GraphConfig.h"
#include "storage/IngredientRecord.h"
#include "storage/MedicationRecord.h"
#include "storage/PlannerRecord.h"
#include "storage/RecipeRecord.h"
#include "storage/ReminderRecord.h"
#include "storage/ScratchPadTable.h"
#include "storage/StorageReporter.h"
#include "storage/TempIngredientRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quilla::storage {
class FileSystem;
struct TableKind;
class OpenFile;
class WindowedReader;
struct PairPaths;
} // namespace quilla::storage

struct DiaryOptions
{
    // Read-only access creates, changes and removes nothing: missing files read as empty,
    // missing configuration reads as the defaults, and every write fails.
    bool readOnly = false;
    StorageReporter* reporter = nullptr;               // nullptr: StorageReporter::Default()
    quilla::storage::FileSystem* fileSystem = nullptr; // nullptr: the real file system
    // Called after every change of a diary file that succeeded, once per file changed, with
    // that file's companion letter ('d' texts, 'r' reminders, 'p' planner, 'a' contacts, 'k'
    // recipes, 'n' ingredients, 'x' recipe ingredients, 'm' medication, 'c' configuration, 'g'
    // graph settings, 't' scratch pad table, 'v' voice) or 'i' for the index file. Appends,
    // writes in place, deletions, purges, sorts, compaction, password changes, voice clips,
    // defaults written on a first read and the finishing of a switch cut short all count; a
    // failed or refused call, and a rewrite that found nothing to change, call nothing. Lets
    // whoever remembers a record position learn that the table's positions may have moved.
    std::function<void(char letter)> onChanged{};
};

struct CompactionResult
{
    std::int32_t entries = 0;
    std::uint64_t sizeBefore = 0;
    std::uint64_t sizeAfter = 0;
};

class CDiaryDatabase
{
public:
    static constexpr int kPadFiles = 5;

    CDiaryDatabase(std::int32_t startIndex, std::string indexPath, std::uint16_t extOffset,
                   DiaryOptions options = {});
    ~CDiaryDatabase();
    CDiaryDatabase(const CDiaryDatabase&) = delete;
    CDiaryDatabase& operator=(const CDiaryDatabase&) = delete;

    // ---- File names --------------------------------------------------------------------
    const std::string& IndexPath() const { return index_path_; }
    std::string IndexShortName() const;
    // The folder beside the index file that holds the companion files.
    const std::string& DiaryFolder() const { return base_path_; }
    // Companion file by its letter: 'd' texts, 'c' configuration, 'r' reminders, 'p' planner,
    // 'a' contacts, 'k' recipes, 'n' ingredients, 'x' recipe ingredients, 'v' voice, 'm'
    // medication, 'g' graph settings, 't' scratch pad table, '0'..'4' scratch pad texts.
    std::string CompanionPath(char letter) const;
    std::string CompanionShortName(char letter) const;
    // Written beside the text file while a password change or a compaction replaces the text
    // file and the index; found there only when such a change was cut short.
    std::string JournalPath() const;
    // True while the journal is there: the first operation of a read-write object finishes or
    // takes back the change; read-only objects read the texts that belong to the index.
    bool SwitchInterrupted() const;
    // The text file that belongs to the index: for a read-only object while an interrupted
    // switch would be taken back, the old text file's second name; otherwise the 'd' file.
    std::string EntryTextPath() const;
    // False when the index path has no extension: every operation then fails.
    bool IsUsable() const { return !unusable_; }

    // ---- Entries -----------------------------------------------------------------------
    std::int32_t current_index = 0;
    std::int32_t entry_count = 0;
    std::uint64_t index_length = 0; // last measured length of the index file
    std::uint64_t text_length = 0;  // last measured length of the text file

    EntryRecord entry;
    // The main text (0) and the five diary-type texts (1..5), as stored: Windows-1252 bytes,
    // protected or clear depending on how they were read. Use EntryText/SetEntryText for UTF-8.
    std::array<std::string, EntryRecord::kTextCount> entry_text;

    std::string EntryText(int i) const;
    void SetEntryText(int i, std::string_view utf8);
    // Empties the record buffer and the six texts.
    void ClearEntry();

    bool AddEntry();
    bool ReadEntry(bool unprotect);
    bool FirstEntry(bool unprotect);
    bool NextEntry(bool unprotect);
    bool ReadEntryRecord();
    bool NextEntryRecord();
    bool WriteEntryRecord(std::int32_t i);
    bool DeleteEntry(std::int32_t i);
    bool SortEntries();
    bool EntryCount();
    std::uint64_t EntryFileSize();
    std::uint64_t TextFileSize();

    // Reads every entry in index order with one opening of the files, filling the buffers as
    // ReadEntry does before each call of `visit`; `visit` returns false to stop early.
    // Returns false when an entry could not be read (reported as NextEntry does).
    bool ForEachEntry(bool unprotect, const std::function<bool()>& visit);

    // ---- Password ----------------------------------------------------------------------
    // Gives every entry `newPassword` and protects its texts with the new key. The diary is
    // unchanged when any entry cannot be read or any file cannot be written, and when a text
    // does not read back sound with its entry's own password (EntryTextCheck): re-protected,
    // its damage would become permanent.
    bool ChangePassword(std::string_view newPasswordUtf8);
    // True when the clear password in the record buffer equals `typedUtf8` byte for byte.
    // A typed character outside Windows-1252 never matches.
    bool PasswordMatches(std::string_view typedUtf8) const;
    // True when every character of the password has a byte of its own in a diary.
    static bool PasswordStorable(std::string_view utf8);
    // Reset questions of the record buffer (read with FirstEntry(true)): allowed only when at
    // least one question and answer pair is set and every such pair matches its typed answer.
    bool RecoveryAnswersMatch(const std::array<std::string, 3>& typedAnswersUtf8) const;

    // ---- Compaction --------------------------------------------------------------------
    // Rewrites the text file with only the texts of the current entries. `progress` is called
    // after each entry with (done, total). Nothing changes unless every entry could be read.
    bool CompactTextFile(CompactionResult& result,
                         const std::function<void(std::int32_t, std::int32_t)>& progress = {});

    // ---- Reminders ---------------------------------------------------------------------
    std::int32_t reminder_index = 0;
    std::int32_t reminder_count = 0;
    ReminderRecord reminder;       // read and add buffer
    ReminderRecord reminder_write; // WriteReminder takes its record from here
    bool ReminderCount();
    bool AddReminder();
    bool ReadReminder();
    bool NextReminder();
    bool WriteReminder(std::int32_t i);
    bool MarkReminderDeleted(std::int32_t i);
    bool PurgeReminders();
    bool SortReminderTable();
    std::uint64_t ReminderFileSize();
    // Every record of the table in file order, read with one opening (sets reminder_count).
    bool LoadReminders(std::vector<ReminderRecord>& records);

    // ---- Planner -----------------------------------------------------------------------
    std::int32_t planner_index = 0;
    std::int32_t planner_count = 0;
    PlannerRecord planned;
    PlannerRecord planned_write;
    bool PlannerCount();
    bool AddPlanned();
    bool ReadPlanned();
    bool NextPlanned();
    bool WritePlanned(std::int32_t i);
    bool MarkPlannedDeleted(std::int32_t i);
    bool PurgePlanned();
    std::uint64_t PlannerFileSize();
    // Every record of the table in file order, read with one opening (sets planner_count).
    bool LoadPlanned(std::vector<PlannerRecord>& records);

    // ---- Contacts ----------------------------------------------------------------------
    std::int32_t address_index = 0;
    std::int32_t address_count = 0;
    AddressRecord address;
    AddressRecord address_write;
    bool AddressCount();
    bool AddAddress();
    bool ReadAddress();
    bool NextAddress();
    bool WriteAddress(std::int32_t i);
    bool MarkAddressDeleted(std::int32_t i);
    bool PurgeAddresses();
    bool SortAddresses();
    std::uint64_t AddressFileSize();

    // ---- Recipes -----------------------------------------------------------------------
    std::int32_t cooking_index = 0;
    std::int32_t cooking_count = 0;
    RecipeRecord recipe;
    bool RecipeCount();
    bool AddRecipe();
    bool ReadRecipe();
    bool NextRecipe();
    bool DeleteRecipe(std::int32_t i);
    bool SortRecipes();
    std::uint64_t RecipeFileSize();

    // ---- Ingredients -------------------------------------------------------------------
    std::int32_t ingredients_index = 0;
    std::int32_t ingredients_count = 0;
    IngredientRecord ingredient;
    bool IngredientCount();
    bool AddIngredient();
    bool ReadIngredient();
    bool NextIngredient();
    bool DeleteIngredient(std::int32_t i);
    bool SortIngredients();
    std::uint64_t IngredientFileSize();

    // ---- Ingredients of the recipe being edited ----------------------------------------
    std::int32_t ingredients_temp_index = 0;
    std::int32_t ingredients_temp_count = 0;
    TempIngredientRecord temp_ingredient;
    bool TempIngredientCount();
    bool AddTempIngredient();
    bool ReadTempIngredient();
    bool NextTempIngredient();
    bool DeleteTempIngredient(std::int32_t i);

    // ---- Medication --------------------------------------------------------------------
    std::int32_t medication_index = 0;
    std::int32_t medication_count = 0;
    MedicationRecord medication;
    bool MedicationCount();
    bool AddMedication();
    bool ReadMedication();
    bool NextMedication();
    bool DeleteMedication(std::int32_t i);
    bool SortMedication();
    std::uint64_t MedicationFileSize();

    // ---- Configuration, graph settings, scratch pads -----------------------------------
    DiaryConfig config;
    GraphConfig graph_config;
    ScratchPadTable scratch_pads;
    bool ReadConfig();
    bool WriteConfig();
    std::uint64_t ConfigFileSize();
    bool ReadGraphConfig();
    bool WriteGraphConfig();
    bool ReadScratchPads();
    bool WriteScratchPads();
    // The file of scratch pad slot i, empty when it has none. Slots 0 to 4 whose stored path
    // lost characters in the table (other scripts, cut at 259 bytes) name the diary's own pad
    // files; other slots with such a path name no file.
    std::string ScratchPadPath(int i) const;
    // Length of the text file of scratch pad slot i (created empty when missing); 0 when the
    // slot has no pad or the file cannot be opened (then reported).
    std::uint64_t ScratchPadTextSize(int i);

    // ---- Voice clips -------------------------------------------------------------------
    // The recording the next AddEntry stores when the record's voice flag is set.
    void SetVoiceSource(std::string path) { voice_source_ = std::move(path); }
    const std::string& VoiceSource() const { return voice_source_; }
    // Set before AddEntry when an edited entry keeps the clip its record already points at.
    bool keep_voice = false;
    bool StoreVoiceClip();
    // Writes the clip of the record in the buffer to a new private temporary WAVE file;
    // the caller removes it (ExtractedVoicePath) when done with it.
    bool ExtractVoiceClip();
    const std::string& ExtractedVoicePath() const { return extracted_voice_; }
    std::uint64_t VoiceFileSize();

    // The folder for temporary voice files (default: $TMPDIR or /tmp).
    static std::string TemporaryFolder();

    // A diary written in every day for a century holds some 40 000 entries (16 MB of index);
    // a table, a text or a voice clip beyond this size is damage or not a diary's file, and is
    // refused rather than read into memory.
    static constexpr std::uint64_t kMaxTableBytes = std::uint64_t{256} << 20;
    static std::string TooLargeMessage(std::uint64_t size);

    // Message shown when a record carries another format version.
    static std::string WrongVersionMessage();

    bool IsReadOnly() const { return options_.readOnly; }
    StorageReporter& Reporter() const { return *reporter_; }

private:
    using TableKind = quilla::storage::TableKind;
    using OpenFile = quilla::storage::OpenFile;
    using WindowedReader = quilla::storage::WindowedReader;

    std::string PathOf(const TableKind& kind) const;
    // The file operations; a read-write object's first call recovers an interrupted switch.
    quilla::storage::FileSystem& Files() const;
    quilla::storage::PairPaths Pair() const;

    void ReportFileError(const std::string& path, const std::string& reason) const;
    // Tells options_.onChanged that the file of `letter` ('i' for the index) changed.
    void Changed(char letter) const;
    void Changed(const TableKind& kind) const;
    void ReportNotice(const std::string& text) const;
    void ReportWarning(const std::string& text) const;

    // Shared mechanics of the fixed-record tables.
    bool OpenTable(const TableKind& kind, OpenFile& file, std::int32_t& count);
    bool OpenEntryFiles(OpenFile& index, OpenFile& text);
    bool CountTable(const TableKind& kind, std::int32_t& count);
    bool ReadTable(const TableKind& kind, std::int32_t pos, std::uint8_t* buffer,
                   std::int32_t& count);
    bool NextTable(const TableKind& kind, std::int32_t& pos, std::int32_t& count,
                   std::uint8_t* buffer);
    bool AppendTable(const TableKind& kind, const std::uint8_t* buffer, std::int32_t& count);
    bool WriteTable(const TableKind& kind, std::int32_t pos, const std::uint8_t* buffer,
                    std::int32_t& count);
    // Loads every whole record of the table into `records`.
    bool LoadTable(const TableKind& kind, std::vector<std::uint8_t>& records, std::int32_t& count);
    // Replaces the table with `records` (whole records); an empty result removes the file.
    bool ReplaceTable(const TableKind& kind, const std::uint8_t* records, std::size_t n,
                      std::int32_t& count);
    bool DeleteFromTable(const TableKind& kind, std::int32_t i, std::int32_t& count,
                         std::int32_t& pos);
    bool SortTableByName(const TableKind& kind, std::size_t nameOffset, std::size_t nameSize,
                         std::int32_t& count);
    bool RemoveTableFile(const TableKind& kind, std::int32_t& count);
    // Rewrites the table with the records `keep` accepts (it may change a record in place).
    bool RewriteTable(const TableKind& kind, std::int32_t& count, std::int32_t& pos,
                      const std::function<bool(std::int32_t, std::uint8_t*)>& keep);

    // Entries.
    bool ReadEntryAt(WindowedReader& index, WindowedReader& text, std::int32_t pos, bool unprotect,
                     EntryRecord& record, std::array<std::string, EntryRecord::kTextCount>& texts);
    bool NextEntryWith(bool unprotect, bool recordOnly);
    bool EntryTextsReadable(const EntryRecord& record, std::uint64_t textLength) const;
    // Writes a new text file with the texts of every entry, in index order, and the index
    // pointing into it; `rewrite` may change a record and its stored texts on the way, or
    // refuse the whole rewrite by returning the reason (shown as it is; empty to go on).
    // `refusal` ends the message shown when an entry cannot be read.
    using TextRewrite = std::function<std::string(
        std::int32_t position, EntryRecord&, std::array<std::string, EntryRecord::kTextCount>&)>;
    bool RewriteTextFile(const char* refusal, const TextRewrite& rewrite, CompactionResult& result,
                         const std::function<void(std::int32_t, std::int32_t)>& progress);

    // Voice: appends the clip of the voice source and points the buffer at it, leaving the
    // recording in place; TakeBackVoiceClip cuts the voice file back to its former length.
    bool AppendVoiceClip(std::uint64_t& voiceSizeBefore);
    void TakeBackVoiceClip(std::uint64_t voiceSizeBefore);

    // Single-record files.
    template <typename Record, typename Defaults>
    bool ReadSingle(char letter, Record& record, Defaults applyDefaults);
    template <typename Record> bool WriteSingle(char letter, const Record& record);

    std::uint64_t FileSizeOf(const std::string& path) const;
    std::array<std::string, kPadFiles> PadPaths() const;

    DiaryOptions options_;
    StorageReporter* reporter_;
    quilla::storage::FileSystem* fs_;
    std::string index_path_;
    std::string base_path_; // index path without its extension: the companion folder
    std::string name_;      // the diary's name: last component of base_path_
    std::string voice_source_;
    std::string extracted_voice_;
    bool unusable_ = false;
    mutable bool recovered_ = false;

    friend class quilla::storage::OpenFile;
};
