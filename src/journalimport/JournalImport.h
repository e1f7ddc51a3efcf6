#pragma once

// One import of a journal from another program into a diary, in the steps a window shows:
// Prepare reads the whole source and the diary and gives the preview (how many entries, their
// dates, the first few, what will not come over, what is there already); Run adds them with
// progress and Cancel, on a copy of the diary switched in whole. Nothing is written before Run,
// and a failed, cancelled or killed Run leaves the diary as it was.

#include "journalimport/DiaryAppender.h"
#include "journalimport/EntryComposer.h"
#include "journalimport/SourceReader.h"

#include <map>
#include <string>
#include <vector>

namespace quilla::journalimport {

struct ImportPreview
{
    static constexpr int kSamples = 5;

    struct Sample
    {
        std::int64_t when = 0;
        std::string description;
    };

    int entries = 0;        // entries read from the source
    int alreadyInDiary = 0; // of those, entries the diary holds already (same date and text)
    std::int64_t first = 0; // earliest and latest moment, when there are entries
    std::int64_t last = 0;
    std::vector<Sample> samples;        // the first few, in date order
    std::map<std::string, int> lost;    // what will not come over, by the entries it concerns
    std::vector<SourceProblem> refused; // items of the source left out
    int descriptionsShortened = 0;      // descriptions that lost characters the field cannot hold
    bool diaryExists = false;           // false: the diary will be made
};

struct ImportOutcome
{
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Failed;
    int added = 0;
    int skipped = 0; // already in the diary
    int refused = 0; // items of the source left out
    std::string error;
};

class JournalImport
{
public:
    enum class Prepared { Ready, SourceDamaged, WrongPassword, Refused };

    JournalImport(SourceFormat format, std::string source, std::string diaryIndex);

    Prepared Prepare(const std::string& passwordUtf8, ImportPreview& preview, std::string& error);
    // After Prepare returned Ready. `progress` (done, total) returns false to cancel.
    ImportOutcome Run(const DiaryAppender::Progress& progress = {});

    const std::vector<ComposedEntry>& Entries() const { return entries_; }

private:
    SourceFormat format_;
    std::string source_;
    std::string password_;
    DiaryAppender diary_;
    std::vector<ComposedEntry> entries_;
    int refused_ = 0;
    bool ready_ = false;
};

} // namespace quilla::journalimport
