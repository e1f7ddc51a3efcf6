#pragma once

// Reads every byte of a diary that has a meaning and lists what is wrong, with its place.
// Only raw bytes are read, through read-only descriptors. Entry texts are read back in memory
// with their entry's own password, as the program reads them, and through the rich-text reader;
// no password and no text is ever printed.

#include "quillactl/DiaryFileKinds.h"
#include "quillactl/Problem.h"
#include "quillactl/RawFile.h"
#include "storage/CDiaryDatabase.h"

#include <string>
#include <vector>

namespace quilla::ctl {

class DiaryChecker
{
public:
    struct Summary
    {
        std::int32_t entries = 0;
        std::int32_t records = 0; // records of the other tables
        std::int32_t voiceClips = 0;
    };

    explicit DiaryChecker(const CDiaryDatabase& db) : db_(db) {}

    // Checks everything; the problems come in file order, the entries first.
    std::vector<Problem> Run();
    const Summary& Counted() const { return summary_; }

private:
    // Opens a file of the diary; an unreadable one is a problem of its own.
    bool OpenFile(const DiaryFileKind& kind, RawFile& file);
    bool ReadFile(const DiaryFileKind& kind, RawFile& file, std::string& bytes);
    void Add(std::string place, const DiaryFileKind& kind, std::optional<std::uint64_t> offset,
             std::string text);
    // Whole records of a table; a partial trailing record is a problem.
    std::size_t WholeRecords(const DiaryFileKind& kind, std::uint64_t size);

    // The journal of a cut-short password change or compaction.
    void CheckInterruptedChange();
    // Temporary files and copies that interrupted changes left beside the diary.
    void CheckLeftovers();
    void CheckEntries();
    void CheckEntryValues(const std::string& place, const EntryRecord& record, std::uint64_t at);
    void CheckEntryTexts(const std::string& place, const EntryRecord& record, std::uint64_t at,
                         const RawFile& text);
    // A text whose bytes are all there: does it read back as the program would show it?
    void CheckTextReads(const std::string& place, int i, const EntryRecord& record,
                        std::uint64_t offset, std::uint64_t length, const RawFile& text);
    void CheckVoiceClip(const std::string& place, const EntryRecord& record, std::uint64_t at,
                        const RawFile& voice);

    void CheckTables();
    void CheckReminders(const std::string& bytes);
    void CheckRecipes(const std::string& bytes);
    void CheckSingleFiles();
    void CheckConfig(const DiaryConfig& config);
    void CheckGraph(const GraphConfig& graph);

    const CDiaryDatabase& db_;
    std::vector<Problem> problems_;
    Summary summary_;
};

} // namespace quilla::ctl
