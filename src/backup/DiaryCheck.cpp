/*
 * Checks a diary copy read-only and sorts what it finds into general problems and problems tied to
 * one file. CheckDiary sizes every file, opens the copy through the diary engine with a Collector
 * catching its reports, walks each entry reading its voice clip, then checks the configuration's
 * bounds. Walk failures are pinned to the index file, clip failures to the voice file, and bound
 * failures to the configuration file; a leftover journal or an undescribable set is a general
 * problem.
 */
#include "backup/DiaryCheck.h"

#include "backup/DiarySet.h"
#include "storage/CDiaryDatabase.h"
#include "storage/TableKind.h"
#include "storage/TextProtection.h"

#ifndef QUILLA_NO_VOICE_CODEC
#include "storage/voice/WavHeader.h"
#endif

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::backup {

namespace {

// Keeps the engine's reports as "path: text" lines; only the first one reaches the result.
class Collector : public StorageReporter
{
public:
    void Report(const StorageReport& r) override
    {
        said.push_back(r.path.empty() ? r.text : r.path + ": " + r.text);
    }
    std::vector<std::string> said;
};

bool SizeOf(const std::string& path, std::uint64_t& size)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

const DiaryFile* FileOf(const DiarySet& set, char letter)
{
    for (const DiaryFile& f : set.Files()) {
        // The index file, always first, is passed over; the letter is matched against the short
        // name's last character, so short names must not be empty.
        if (&f != &set.Files().front() && f.shortName.back() == letter) {
            return &f;
        }
    }
    return nullptr;
}

// What is wrong with the voice clip of the record in `db`, or empty.
std::string VoiceClipProblem(const CDiaryDatabase& db, int voiceFd, std::uint64_t voiceSize)
{
    const std::uint64_t offset = db.entry.VoiceOffset();
    const std::uint64_t length = db.entry.VoiceLength();
    // Written as a subtraction so offset plus length cannot overflow: with 1000 bytes, offset 900
    // and length 200 fail, since 200 > 100. An unopened voice file fails here too.
    if (voiceFd < 0 || offset > voiceSize || length > voiceSize - offset) {
        return "lies beyond the end of the voice file";
    }
#ifdef QUILLA_NO_VOICE_CODEC
    return {};
#else
    std::vector<std::uint8_t> clip(static_cast<std::size_t>(length));
    std::size_t got = 0;
    // pread may return fewer bytes than asked, so the loop reads on; an end of file or an error
    // before the clip is whole makes it unreadable.
    while (got < clip.size()) {
        const ssize_t n = ::pread(voiceFd, clip.data() + got, clip.size() - got,
                                  static_cast<off_t>(offset + got));
        if (n <= 0) {
            return "cannot be read";
        }
        got += static_cast<std::size_t>(n);
    }
    quilla::storage::MaskVoiceBytes(clip.data(), clip.size());
    quilla::storage::WavHeader header;
    const auto status = quilla::storage::InspectWavBytes(clip, header);
    if (status != quilla::storage::WavHeaderStatus::Ok) {
        return std::string("is not a whole WAVE file (") +
               quilla::storage::WavHeaderStatusText(status) + ")";
    }
    if (header.dataAvailable < header.dataSize) {
        return "is cut short";
    }
    return {};
#endif
}

void CheckConfig(const CDiaryDatabase& db, const DiaryFile& file, DiaryCheckResult& result)
{
    for (int k = 0; k < 3; ++k) {
        const std::int32_t low = db.config.SpinLow(k);
        const std::int32_t high = db.config.SpinHigh(k);
        // Each of the three spin bounds must lie in -3 to 3 with low not above high, so -4 to 2 or
        // 2 to 1 is reported, numbered from 1.
        if (low < -3 || high > 3 || low > high) {
            result.AddDamaged(file.relative, file.shortName + ": the bounds of spin parameter " +
                                                 std::to_string(k + 1) + " are " +
                                                 std::to_string(low) + " to " +
                                                 std::to_string(high));
        }
        if (db.config.ChoiceCount(k) > DiaryConfig::kChoiceMaxNames) {
            result.AddDamaged(file.relative,
                              file.shortName + ": choice parameter " + std::to_string(k + 1) +
                                  " has " + std::to_string(db.config.ChoiceCount(k)) + " names");
        }
    }
}

} // namespace

bool DiaryCheckResult::IsDamaged(const std::string& relative) const
{
    return std::any_of(damaged.begin(), damaged.end(),
                       [&](const FileProblem& p) { return p.relative == relative; });
}

// Goes into both lists, so OnlyDamagedFiles can tell by their sizes whether every problem belongs
// to a file.
void DiaryCheckResult::AddDamaged(const std::string& relative, const std::string& text)
{
    problems.push_back(text);
    damaged.push_back({relative, text});
}

DiaryCheckResult CheckDiary(const std::string& indexPath)
{
    DiaryCheckResult result;
    DiarySet set;
    std::string error;
    // Without a described set nothing else is checked: the result holds one problem, with 0
    // entries and 0 bytes.
    if (!DiarySet::Describe(indexPath, set, error)) {
        result.AddProblem(error);
        return result;
    }
    const DiaryFile& index = set.Files().front();
    for (const DiaryFile& f : set.Files()) {
        std::uint64_t size = 0;
        if (!SizeOf(f.path, size)) {
            continue;
        }
        result.bytes += size;
        if (size > CDiaryDatabase::kMaxTableBytes && f.shortName.back() != 'v' &&
            f.shortName.back() != 'd') {
            result.AddDamaged(f.relative, f.shortName + " has " + std::to_string(size) +
                                              " bytes, more than any diary's file of its kind");
        }
        if (&f == &index) {
            // Counts whole records in the index: if records were 16 bytes, a 1000-byte index would
            // give 62, with the partial record dropped.
            result.entries =
                static_cast<std::int64_t>(size / quilla::storage::kEntryIndexTable.recordSize);
        }
    }
    if (std::uint64_t journal = 0; SizeOf(set.JournalPath(), journal)) {
        // This is a general problem, not a file's, so OnlyDamagedFiles turns false.
        result.AddProblem("a password change or compaction was cut short in this copy");
    }

    Collector collector;
    DiaryOptions options;
    options.readOnly = true;
    options.reporter = &collector;
    CDiaryDatabase db(0, indexPath, set.ExtensionOffset(), options);

    const DiaryFile* voiceFile = FileOf(set, 'v');
    const int voiceFd = voiceFile != nullptr
                            ? ::open(voiceFile->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)
                            : -1;
    std::uint64_t voiceSize = 0;
    if (voiceFd >= 0) {
        SizeOf(voiceFile->path, voiceSize);
    }
    std::int64_t read = 0;
    int badClips = 0;
    std::string firstBadClip;
    if (db.EntryCount() && db.entry_count > 0 &&
        db.EntryFileSize() <= CDiaryDatabase::kMaxTableBytes) {
        const bool whole = db.ForEachEntry(false, [&] {
            ++read;
            if (db.entry.HasVoice()) {
                if (const std::string wrong = VoiceClipProblem(db, voiceFd, voiceSize);
                    !wrong.empty() && badClips++ == 0) {
                    firstBadClip = "the voice clip of entry " + std::to_string(read) + " " + wrong;
                }
            }
            return true;
        });
        // A walk cut short, or fewer records read than entry_count, marks the index damaged, with
        // the engine's first report appended.
        if (!whole || read != db.entry_count) {
            std::string text = "only " + std::to_string(read) + " of " +
                               std::to_string(db.entry_count) +
                               " entries can be read with their texts";
            if (!collector.said.empty()) {
                text += " (" + collector.said.front() + ")";
            }
            result.AddDamaged(index.relative, text);
        }
    }
    if (voiceFd >= 0) {
        ::close(voiceFd);
    }
    if (badClips > 0 && voiceFile != nullptr) {
        result.AddDamaged(
            voiceFile->relative,
            voiceFile->shortName + ": " + firstBadClip +
                (badClips > 1 ? " (and " + std::to_string(badClips - 1) + " more clips are damaged)"
                              : std::string()));
    }
    const DiaryFile* configFile = FileOf(set, 'c');
    std::uint64_t configSize = 0;
    // A configuration that is missing, oversized or refused by ReadConfig adds no problem here.
    if (configFile != nullptr && SizeOf(configFile->path, configSize) &&
        configSize <= CDiaryDatabase::kMaxTableBytes && db.ReadConfig()) {
        CheckConfig(db, *configFile, result);
    }
    // Once entries were walked, the smaller count wins: 100 records by size and 97 read give 97;
    // with none read, the size-derived count stays.
    result.entries = std::min<std::int64_t>(result.entries, read > 0 ? read : result.entries);
    return result;
}

} // namespace quilla::backup
