#pragma once

// Converts one diary of versions 3.00 and 3.01 to the current format: its index (380-byte
// records become 420-byte records) and its configuration file (the diary type names are
// appended). Nothing is changed in place: the new files are written beside the old ones,
// synced and switched in by one rename each, and the originals stay as ".bak" files. A diary
// already in the current format is refused untouched; a failure at any step puts back what was
// switched and removes what was written, so the diary is left as it was. A run stopped between
// the two switches (a crash) is finished by the next run, which finds the originals in the
// ".bak" files. An index is taken for one of versions 3.00 and 3.01 only when every record
// looks like one (OldIndexProblem): any other file is refused untouched.

#include "upgrader/ConversionFiles.h"

#include <cstddef>
#include <string>

namespace upgrader {

// The two files the conversion changes, by the diary's naming rule: the index "B.ext" and the
// configuration "B/N.qlc", where N is the last part of B; and the text file "B/N.qld", which
// the old index must point into.
struct DiaryFiles
{
    std::string index;
    std::string config;
    std::string text;
    // Empty when the path cannot name a diary (no extension).
    std::string problem;

    static DiaryFiles For(const std::string& indexPath);
};

class DiaryUpgrader
{
public:
    enum class Verdict {
        NeedsConverting,
        AlreadyConverted,
        Unusable, // missing, unreadable or not a diary of these versions
    };
    struct Result
    {
        Verdict verdict = Verdict::Unusable;
        // Convert: true when the diary is now converted. Check: always false.
        bool converted = false;
        std::size_t entries = 0;
        // What happened, in a sentence or two for the user (empty after a conversion).
        std::string message;
    };

    explicit DiaryUpgrader(ConversionFiles& files = ConversionFiles::Default());

    // Whether the diary needs converting and how many entries it holds; changes nothing.
    Result Check(const std::string& indexPath);
    Result Convert(const std::string& indexPath);

    // An index in the current format: whole 420-byte records, each with version byte 1.
    static bool IndexIsCurrent(const std::string& bytes);

private:
    struct FileSwitch;
    struct Plan;

    Plan Assess(const std::string& indexPath, Result& result);
    bool ResumeFromBackup(FileSwitch& file, bool isIndex);
    bool Switch(Plan& plan, std::string& failure);
    bool Undo(Plan& plan, std::string& stillToDo);

    ConversionFiles& files_;
};

} // namespace upgrader
