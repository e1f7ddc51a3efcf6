#pragma once

// Replacing the entry text file and the index together (password change, compaction). Two
// renames cannot happen at once, so a small journal beside the text file names the new files
// and a second name of the old text file before the first rename. Whoever finds the journal
// later (a crash came in between) finishes the switch or takes it back; a reader can tell which
// text file belongs to the index meanwhile. The pair is never seen mixed.

#include "storage/FileSystem.h"

#include <string>

namespace quilla::storage {

class TempFile;

struct PairPaths
{
    std::string text;    // the entry text file
    std::string index;   // the index file
    std::string journal; // beside the text file
};

// What a journal left behind says, with full paths.
struct SwitchJournal
{
    std::string newText;
    std::string newIndex;
    std::string backup; // second name of the old text file; empty when there was none

    std::string Serialize() const;
    // False for anything this program did not write: names are never taken as paths as given.
    static bool Parse(const std::string& bytes, const PairPaths& paths, SwitchJournal& out);
};

enum class SwitchState {
    None,        // no journal: the pair is as it looks
    Unreadable,  // a journal that cannot be read or understood: nothing is touched
    RollBack,    // the index was not replaced yet: the old text file belongs to it
    RollForward, // the index was replaced: the new text file is in place
};

// Reads the journal, if any.
SwitchState InspectSwitch(FileSystem& fs, const PairPaths& paths, SwitchJournal& journal);

// Replaces text and index with the two finished temporary files. On a failure both are as they
// were; `failedPath` names the file the failure concerns.
bool CommitPair(FileSystem& fs, const PairPaths& paths, TempFile& newText, TempFile& newIndex,
                std::string& failedPath, std::string& error);

// Finishes or takes back an interrupted switch; false (with the file concerned) when a step
// failed, the journal then stays for the next try. Without a journal, removes what interrupted
// rewrites left in the diary's folder (temporary files and second names of the text file).
bool RecoverPair(FileSystem& fs, const PairPaths& paths, std::string& failedPath,
                 std::string& error);

// The text file that belongs to the index as things are on disk now, for readers that change
// nothing: the old text file's second name while an interrupted switch would be taken back.
std::string TextFileForReading(FileSystem& fs, const PairPaths& paths);

// Marks a text-and-index rewrite as running in this process. Its progress report may let other
// code run meanwhile (a window repainting, a timer), and a storage object made then must not
// take the rewrite's unfinished temporary files for leftovers.
class PairRewriteScope
{
public:
    PairRewriteScope() { ++running_; }
    ~PairRewriteScope() { --running_; }
    PairRewriteScope(const PairRewriteScope&) = delete;
    PairRewriteScope& operator=(const PairRewriteScope&) = delete;
    static bool Running() { return running_ > 0; }

private:
    static inline int running_ = 0;
};

// True for the names of files that interrupted rewrites leave: ".QLX123456.tmp", ".QLD123456.old".
bool IsLeftoverName(const std::string& name);

} // namespace quilla::storage
