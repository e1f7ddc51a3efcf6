// The entries: records, their texts and their voice clips.

#include "quillactl/DiaryChecker.h"

#include "quillactl/ConsistentRead.h"
#include "quillactl/WaveProbe.h"
#include "richtext/CodePage.h"
#include "richtext/TextCheck.h"
#include "storage/EntryTextCheck.h"
#include "storage/PairSwitch.h"
#include "storage/TextProtection.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>
#include <time.h>

namespace quilla::ctl {

namespace {

// One byte of an entry record and its allowed range, inclusive at both ends. isSigned picks
// whether the byte is read as int8 or uint8.
struct ValueRange
{
    const char* name;
    std::size_t offset;
    int low;
    int high;
    bool isSigned;
};

// Builds the list that CheckEntryValues tests: the fixed fields, then one range per body region,
// then one per rating. Spins and combos are three consecutive bytes from their field's offset.
std::vector<ValueRange> EntryValueRanges()
{
    std::vector<ValueRange> ranges = {
        {"mood", EntryRecord::kMood.offset, -3, 3, true},
        {"scale5", EntryRecord::kScale5.offset, -2, 2, true},
        {"scale3", EntryRecord::kScale3.offset, -2, 0, true},
        {"scale4", EntryRecord::kScale4.offset, -3, 0, true},
        {"checkMark1", EntryRecord::kCheckMark1.offset, 0, 1, false},
        {"checkMark2", EntryRecord::kCheckMark2.offset, 0, 1, false},
        {"weather", EntryRecord::kWeather.offset, 0, 4, true},
        {"spin1", EntryRecord::kSpins.offset, -3, 3, true},
        {"spin2", EntryRecord::kSpins.offset + 1, -3, 3, true},
        {"spin3", EntryRecord::kSpins.offset + 2, -3, 3, true},
        {"combo1", EntryRecord::kCombos.offset, 0, DiaryConfig::kChoiceMaxNames - 1, true},
        {"combo2", EntryRecord::kCombos.offset + 1, 0, DiaryConfig::kChoiceMaxNames - 1, true},
        {"combo3", EntryRecord::kCombos.offset + 2, 0, DiaryConfig::kChoiceMaxNames - 1, true},
        {"voice flag", EntryRecord::kVoiceFlag.offset, 0, 1, false},
    };
    // Kept static because ValueRange holds only a const char*, so the names must outlive this
    // call; the range list built from them is itself kept in a static in CheckEntryValues.
    static const std::array<std::string, EntryRecord::kBodyRegions> kRegionNames = [] {
        std::array<std::string, EntryRecord::kBodyRegions> names;
        for (int i = 0; i < EntryRecord::kBodyRegions; ++i) {
            names[static_cast<std::size_t>(i)] = "body region " + std::to_string(i + 1);
        }
        return names;
    }();
    for (int i = 0; i < EntryRecord::kBodyRegions; ++i) {
        ranges.push_back({kRegionNames[static_cast<std::size_t>(i)].c_str(),
                          EntryRecord::kBodyMap.offset + static_cast<std::size_t>(i), 0, 6, false});
    }
    for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
        // Every rating allows -1 to 9 and takes its name from the record's own name table.
        ranges.push_back({EntryRecord::kRatingNames[static_cast<std::size_t>(i)].data(),
                          EntryRecord::RatingOffset(i), -1, 9, true});
    }
    return ranges;
}

// Texts are scanned in slices, so that a damaged length cannot make the check hold a whole
// file in memory.
constexpr std::size_t kScanChunk = 1 << 20;

std::string TextName(int i)
{
    return quilla::storage::EntryTextName(i);
}

// The key of the record's own password, as the program reads the entry's texts with it. The
// clear password lives only in this function.
std::uint8_t OwnKey(const EntryRecord& record)
{
    // ScrambleRecord is applied to a copy so that the caller's record stays as stored; on the copy
    // it yields the password from which TextKey derives the one-byte key.
    EntryRecord clear = record;
    quilla::storage::ScrambleRecord(clear);
    const std::uint8_t key = quilla::storage::TextKey(clear.PasswordBytes());
    // The copy is overwritten so that the clear password does not outlive the call.
    clear = EntryRecord();
    return key;
}

} // namespace

// Resets the problems and counts, so one checker can run more than once. The order of the calls
// sets the order of the problems: the interrupted change, the entries, the other tables, the
// single files, then the leftovers.
std::vector<Problem> DiaryChecker::Run()
{
    problems_.clear();
    summary_ = {};
    CheckInterruptedChange();
    CheckEntries();
    CheckTables();
    CheckSingleFiles();
    CheckLeftovers();
    return problems_;
}

// An empty place means the problem concerns the file as a whole, and a missing offset means no
// single byte is meant.
void DiaryChecker::Add(std::string place, const DiaryFileKind& kind,
                       std::optional<std::uint64_t> offset, std::string text)
{
    problems_.push_back({std::move(place), ShortPathOf(db_, kind), offset, std::move(text)});
}

bool DiaryChecker::OpenFile(const DiaryFileKind& kind, RawFile& file)
{
    std::string error;
    if (!file.Open(PathOf(db_, kind), error)) {
        Add({}, kind, std::nullopt, "cannot be read: " + error);
        return false;
    }
    return true;
}

// Each failure adds its own problem, so callers only need to skip the file when this returns
// false.
bool DiaryChecker::ReadFile(const DiaryFileKind& kind, RawFile& file, std::string& bytes)
{
    std::string error;
    if (!OpenFile(kind, file)) {
        return false;
    }
    if (!file.ReadAll(bytes, error)) {
        Add({}, kind, std::nullopt, "cannot be read: " + error);
        return false;
    }
    return true;
}

// For example, a 1000-byte file of 300-byte records gives 3 whole records and a problem at offset
// 900 about a partial record of 100 bytes.
std::size_t DiaryChecker::WholeRecords(const DiaryFileKind& kind, std::uint64_t size)
{
    const std::uint64_t whole = size / kind.recordSize;
    const std::uint64_t rest = size % kind.recordSize;
    if (rest != 0) {
        Add({}, kind, whole * kind.recordSize,
            "ends with a partial record of " + std::to_string(rest) + " bytes (records are " +
                std::to_string(kind.recordSize) + " bytes long)");
    }
    return static_cast<std::size_t>(whole);
}

// The index is read whole, while the text and voice files are only opened and then read at the
// spans each record names. If either file cannot be opened, OpenFile reports it once and that
// file's checks are skipped for every entry.
void DiaryChecker::CheckEntries()
{
    const DiaryFileKind& indexKind = KindOf('\0');
    RawFile index;
    RawFile text;
    RawFile voice;
    std::string records;
    if (!ReadFile(indexKind, index, records)) {
        return;
    }
    const bool textOpen = OpenFile(KindOf('d'), text);
    const bool voiceOpen = OpenFile(KindOf('v'), voice);
    const std::size_t count = WholeRecords(indexKind, records.size());
    // The count includes records whose version is wrong, since every whole record is counted.
    summary_.entries = static_cast<std::int32_t>(count);

    EntryRecord record;
    for (std::size_t n = 0; n < count; ++n) {
        // Record n starts at n times the record size, but places count from 1: index 2 is reported
        // as "entry 3" at 2 * kSize.
        const std::uint64_t at = n * EntryRecord::kSize;
        std::copy_n(records.data() + at, EntryRecord::kSize, record.bytes.begin());
        const std::string place = "entry " + std::to_string(n + 1);
        // With an unknown version the layout of the other fields is unknown, so none of them is
        // tested.
        if (record.Version() != EntryRecord::kFormatVersion) {
            Add(place, indexKind, at + EntryRecord::kVersion.offset,
                "version byte is " + std::to_string(record.Version()) + ", expected " +
                    std::to_string(EntryRecord::kFormatVersion) +
                    " (the rest of the record is not looked at)");
            continue;
        }
        CheckEntryValues(place, record, at);
        if (textOpen) {
            CheckEntryTexts(place, record, at, text);
        }
        // The voice file is looked at only for records that say they hold a clip.
        if (voiceOpen && record.HasVoice()) {
            CheckVoiceClip(place, record, at, voice);
        }
    }
}

// The reported file is the diary folder's last name plus the journal's name with its slash: folder
// /x/Mine and journal /y/j.jnl give "Mine/j.jnl".
void DiaryChecker::CheckInterruptedChange()
{
    if (!db_.SwitchInterrupted()) {
        return;
    }
    const std::string& journal = db_.JournalPath();
    const std::string folder = db_.DiaryFolder();
    const std::string folderName = folder.substr(folder.find_last_of('/') + 1);
    problems_.push_back({{},
                         folderName + journal.substr(journal.find_last_of('/')),
                         std::nullopt,
                         ConsistentRead::InterruptedSwitchMessage(db_)});
}

// Two folders are searched. In the diary's own folder, any leftover name counts, as does the
// ".old" copy. In the index file's folder, only leftover names ending in .tmp count. An empty path
// is read as the current directory.
void DiaryChecker::CheckLeftovers()
{
    namespace fs = std::filesystem;
    // A temporary file younger than this may belong to a change that is running right now.
    constexpr long kSettledSeconds = 60;
    // The clock is read once, so every file is compared with the same moment.
    struct timespec now
    {
    };
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::string legacyCopy = db_.CompanionShortName('d') + ".old";
    const fs::path folder = db_.DiaryFolder();
    const fs::path indexFolder = fs::path(db_.IndexPath()).parent_path();
    const std::string folderName = folder.filename().string();
    for (const bool own : {true, false}) {
        std::error_code ec;
        const fs::path& where = own ? folder : indexFolder;
        // This overload reports an opening error through ec and yields an empty listing, so a
        // folder that cannot be listed adds no problem.
        for (const fs::directory_entry& e :
             fs::directory_iterator(where.empty() ? fs::path(".") : where, ec)) {
            const std::string name = e.path().filename().string();
            const bool copy = own && name == legacyCopy;
            if (!copy &&
                !(quilla::storage::IsLeftoverName(name) && (own || name.ends_with(".tmp")))) {
                continue;
            }
            struct stat st
            {
            };
            // Leftovers changed less than 60 seconds ago, or that cannot be stat'ed, are passed
            // over as possibly in use; the ".old" copy is reported whatever its age. A file
            // changed 30 s ago gives 30 < 60 and is skipped.
            if (!copy && (::stat(e.path().c_str(), &st) != 0 ||
                          now.tv_sec - st.st_mtim.tv_sec < kSettledSeconds)) {
                continue;
            }
            std::string text;
            if (copy) {
                text = "a copy of the entry texts kept by an interrupted change; it may hold the "
                       "texts that "
                       "belong to the index, so keep it until every entry reads correctly";
            } else if (own) {
                text = "left behind by an interrupted change; Quilla removes it when it next opens "
                       "the diary";
            } else {
                text = "a temporary file left behind by an interrupted change of a diary in this "
                       "folder; "
                       "it is not part of any diary and can be deleted";
            }
            // Files from the diary's own folder are shown as folder/name, and files from the
            // index's folder by name alone.
            problems_.push_back({{}, own ? folderName + "/" + name : name, std::nullopt, text});
        }
    }
}

void DiaryChecker::CheckEntryValues(const std::string& place, const EntryRecord& record,
                                    std::uint64_t at)
{
    const DiaryFileKind& indexKind = KindOf('\0');
    // Only the lengths, which are stored in the clear: the password itself stays untouched.
    if (record.PasswordLength() > static_cast<std::uint32_t>(EntryRecord::kMaxPasswordChars)) {
        Add(place, indexKind, at + EntryRecord::kPasswordLength.offset,
            "password length is " + std::to_string(record.PasswordLength()) + ", more than " +
                std::to_string(EntryRecord::kMaxPasswordChars));
    }
    // Question and answer lengths may reach one less than the stored text size; with a text size
    // of 64, a length of 64 or more is reported at the start of that question.
    const std::size_t textLimit = RecoveryQuestion::kTextSize - 1;
    for (int q = 0; q < EntryRecord::kQuestionCount; ++q) {
        const std::size_t base =
            EntryRecord::kQuestions.offset + RecoveryQuestion::kSize * static_cast<std::size_t>(q);
        if (record.QuestionLength(q) > textLimit || record.AnswerLength(q) > textLimit) {
            Add(place, indexKind, at + base,
                "reset question " + std::to_string(q + 1) + " has a length beyond " +
                    std::to_string(textLimit) + " characters");
        }
    }

    // Built on the first call and shared by every later one.
    static const std::vector<ValueRange> kRanges = EntryValueRanges();
    for (const ValueRange& r : kRanges) {
        // The byte is read with the field's sign and then widened. Byte 0xFE is -2 for mood, which
        // passes, but 254 for a check mark, which falls outside 0 to 1.
        const int value =
            r.isSigned ? record.GetAt<std::int8_t>(r.offset) : record.GetAt<std::uint8_t>(r.offset);
        if (value < r.low || value > r.high) {
            Add(place, indexKind, at + r.offset,
                std::string(r.name) + " is " + std::to_string(value) + ", outside " +
                    std::to_string(r.low) + " to " + std::to_string(r.high));
        }
    }
    const std::pair<const char*, EntryRecord::FieldI32> humidities[] = {
        {"outdoor humidity", EntryRecord::kOutdoorHumidity},
        {"indoor humidity", EntryRecord::kIndoorHumidity}};
    for (const auto& [name, field] : humidities) {
        const std::int32_t value = record.Get(field);
        if (value < 0 || value > 100) {
            Add(place, indexKind, at + field.offset,
                std::string(name) + " is " + std::to_string(value) + ", outside 0 to 100");
        }
    }
    const std::pair<const char*, EntryRecord::FieldF> numbers[] = {
        {"float1", EntryRecord::kFloat1},
        {"float2", EntryRecord::kFloat2},
        {"body temperature", EntryRecord::kBodyTemperature},
        {"outdoor temperature", EntryRecord::kOutdoorTemperature},
        {"indoor temperature", EntryRecord::kIndoorTemperature}};
    for (const auto& [name, field] : numbers) {
        // isfinite rejects NaN and both infinities, and an infinite value is also reported as "not
        // a number".
        if (!std::isfinite(record.Get(field))) {
            Add(place, indexKind, at + field.offset, std::string(name) + " is not a number");
        }
    }
}

// For each non-empty text there are three steps. The span must lie inside the text file, then its
// bytes are scanned for zeros, and only a span read in full without zeros goes on to
// CheckTextReads.
void DiaryChecker::CheckEntryTexts(const std::string& place, const EntryRecord& record,
                                   std::uint64_t at, const RawFile& text)
{
    const DiaryFileKind& indexKind = KindOf('\0');
    const DiaryFileKind& textKind = KindOf('d');
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        const std::uint64_t offset = record.TextOffset(i);
        const std::uint64_t length = record.TextLength(i);
        // A zero length is an empty text, whose offset is not looked at.
        if (length == 0) {
            continue;
        }
        // Each text has an 8-byte span in kTextSpans, so problems with text i's span point at
        // kTextSpans.offset + 8 * i within the record.
        const std::uint64_t fieldAt =
            at + EntryRecord::kTextSpans.offset + 8 * static_cast<std::size_t>(i);
        // offset is tested against the size before length is compared with the remainder, so
        // offset + length is never formed and cannot wrap. Size 100, offset 90 and length 20 give
        // 20 > 10, which is reported.
        if (offset > text.Size() || length > text.Size() - offset) {
            Add(place, indexKind, fieldAt,
                TextName(i) + " (" + std::to_string(length) + " bytes at offset " +
                    std::to_string(offset) + " of " + ShortPathOf(db_, textKind) +
                    ") lies beyond the end of that file (" + std::to_string(text.Size()) +
                    " bytes)");
            continue;
        }
        // Stored texts never hold a zero byte, protected or not: zeros mean lost bytes.
        std::uint64_t zeros = 0;
        std::optional<std::uint64_t> firstZero;
        std::string error;
        std::string chunk;
        // At most kScanChunk bytes (1 MiB) are read per step, and the loop advances by what was
        // actually read. An empty read ends the loop with a problem instead of stepping by zero.
        for (std::uint64_t done = 0; done < length; done += chunk.size()) {
            const auto n =
                static_cast<std::size_t>(std::min<std::uint64_t>(kScanChunk, length - done));
            if (!text.ReadAt(offset + done, n, chunk, error) || chunk.empty()) {
                Add(place, textKind, offset + done,
                    TextName(i) +
                        " cannot be read: " + (error.empty() ? "the file is shorter" : error));
                break;
            }
            const std::size_t first = chunk.find('\0');
            if (first != std::string::npos) {
                // value_or keeps the first zero found across all chunks, and later chunks only add
                // to the count.
                firstZero = firstZero.value_or(offset + done + first);
                zeros += static_cast<std::uint64_t>(std::count(chunk.begin(), chunk.end(), '\0'));
            }
        }
        // A text with zeros is reported once, at its first zero, and is not read back.
        if (zeros > 0) {
            Add(place, textKind, *firstZero,
                TextName(i) + " holds " + std::to_string(zeros) + " zero bytes (damaged text)");
            continue;
        }
        CheckTextReads(place, i, record, offset, length, text);
    }
}

void DiaryChecker::CheckTextReads(const std::string& place, int i, const EntryRecord& record,
                                  std::uint64_t offset, std::uint64_t length, const RawFile& text)
{
    const DiaryFileKind& textKind = KindOf('d');
    // This read takes the text in one piece, unlike the sliced scan, so an over-long length is
    // refused before any memory is used for it.
    if (length > CDiaryDatabase::kMaxTableBytes) {
        Add(place, textKind, offset,
            TextName(i) + " is " + std::to_string(length) +
                " bytes long, more than any entry's text can be; it was not read");
        return;
    }
    // Read back with its entry's own password and through the rich-text reader, as the
    // program shows it; nothing of it is printed.
    std::string bytes;
    std::string error;
    if (!text.ReadAt(offset, static_cast<std::size_t>(length), bytes, error) ||
        bytes.size() != length) {
        return; // told by the scan above
    }
    // The text is unprotected in place with OwnKey's key, decoded as Windows-1252 and checked. The
    // damage's place is added to the text's file offset.
    quilla::storage::UnprotectText(OwnKey(record), bytes);
    const std::optional<richtext::TextDamage> damage = richtext::TextCheck::Find(
        richtext::CodePage::fromWindows1252Bytes(QByteArrayView(bytes.data(), bytes.size())));
    // The clear text is zeroed before any problem is added.
    std::fill(bytes.begin(), bytes.end(), '\0');
    if (damage) {
        Add(place, textKind, offset + static_cast<std::uint64_t>(damage->at),
            TextName(i) + " " + damage->what.toStdString());
    }
}

void DiaryChecker::CheckVoiceClip(const std::string& place, const EntryRecord& record,
                                  std::uint64_t at, const RawFile& voice)
{
    const DiaryFileKind& indexKind = KindOf('\0');
    const DiaryFileKind& voiceKind = KindOf('v');
    // Counted before any test, so voiceClips is the number of entries that claim a clip, whether
    // or not it reads.
    ++summary_.voiceClips;
    const std::uint64_t offset = record.VoiceOffset();
    const std::uint64_t length = record.VoiceLength();
    if (offset > voice.Size() || length > voice.Size() - offset) {
        Add(place, indexKind, at + EntryRecord::kVoiceOffset.offset,
            "voice clip (" + std::to_string(length) + " bytes at offset " + std::to_string(offset) +
                " of " + ShortPathOf(db_, voiceKind) + ") lies beyond the end of that file (" +
                std::to_string(voice.Size()) + " bytes)");
        return;
    }
    std::string error;
    // WaveProbe reads through this lambda at offsets from the clip's start, and each piece is
    // unmasked as it arrives. A read error is kept in error and appended to the problem.
    const auto readUnmasked = [&](std::uint64_t at, std::size_t n, std::string& out) {
        if (!voice.ReadAt(offset + at, n, out, error)) {
            return false;
        }
        quilla::storage::MaskVoiceBytes(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
        return true;
    };
    // An empty answer means the clip passed.
    const std::string wrong = WaveProbe::Check(length, readUnmasked);
    if (!wrong.empty()) {
        Add(place, voiceKind, offset,
            "voice clip " + wrong + (error.empty() ? std::string() : ": " + error));
    }
}

} // namespace quilla::ctl
