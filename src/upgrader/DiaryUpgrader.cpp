/*
 * Decides whether a diary needs converting and carries the conversion out. Assess reads the index,
 * the configuration file and the text file's size, then classifies the diary; when it needs
 * converting, Assess fills a Plan with the original and converted bytes of each file. Check only
 * reports that verdict, while Convert hands the Plan to Switch. Switch writes every backup, then
 * every temp file, syncs the folders and renames each temp file over its original; if a step
 * fails, Undo uses the flags each FileSwitch records to move backups back and remove what was
 * written. A file found already converted, with a matching backup, is marked resumed and skipped
 * by Switch, so the next run finishes a run that stopped between the two renames.
 */
#include "upgrader/DiaryUpgrader.h"

#include "upgrader/LegacyLayouts.h"

#include <vector>

namespace upgrader {

namespace {

// Keeps the part after the last slash, or the whole path when there is none: "x/Diary.qli" gives
// "Diary.qli".
std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Ends every message of a run that stops before anything is written.
const char* const kUnchanged = " Nothing was changed.";

} // namespace

DiaryFiles DiaryFiles::For(const std::string& indexPath)
{
    DiaryFiles files;
    files.index = indexPath;
    // The extension's dot must lie after the last slash and must not be the first character of the
    // last part. "x/Diary.qli" gives base "x/Diary", configuration "x/Diary/Diary.qlc" and text
    // "x/Diary/Diary.qld", while "x.d/Diary" and "x/.qli" are refused.
    const std::size_t slash = indexPath.find_last_of('/');
    const std::size_t dot = indexPath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1)) {
        files.problem = "\"" + indexPath + "\" has no extension, so it cannot name a diary index.";
        return files;
    }
    const std::string base = indexPath.substr(0, dot);
    files.config = base + "/" + NameOf(base) + ".qlc";
    files.text = base + "/" + NameOf(base) + ".qld";
    return files;
}

// One file the conversion replaces: what it holds now, what it will hold, and its companions.
struct DiaryUpgrader::FileSwitch
{
    std::string path;
    std::string backup; // path + ".bak": the original, kept
    std::string temp;   // path + ".temp": the converted contents before the switch
    // Switch uses this flag of the configuration file to leave a missing file out entirely; Assess
    // sets the index's flag once it has read it.
    bool present = false;
    std::string source; // the original contents
    std::string target; // the converted contents
    // A run stopped between the switches: this file is converted already and its original
    // lies in the backup, which this run must keep.
    bool resumed = false;
    // Both write flags are set before the write, not after, so Undo also removes a partly written
    // file; Undo clears backupWritten once the backup has been moved back over the path.
    bool backupWritten = false;
    bool tempWritten = false;
    // Set only once the temp file has been renamed over the path; Undo then moves the backup back
    // instead of removing it.
    bool switched = false;

    void Name(const std::string& p)
    {
        path = p;
        backup = p + ".bak";
        temp = p + ".temp";
    }
};

struct DiaryUpgrader::Plan
{
    FileSwitch index;
    FileSwitch config;
};

DiaryUpgrader::DiaryUpgrader(ConversionFiles& files) : files_(files)
{
}

bool DiaryUpgrader::IndexIsCurrent(const std::string& bytes)
{
    // A size that is not a whole number of 420-byte records cannot be a current index. An empty
    // index is not taken as current here, since it reads the same in both formats.
    if (bytes.empty() || bytes.size() % kNewRecordSize != 0) {
        return false;
    }
    // Checks the version byte of each record, at offsets 34, 454, 874 and so on.
    for (std::size_t at = kVersionOffset; at < bytes.size(); at += kNewRecordSize) {
        if (static_cast<std::uint8_t>(bytes[at]) != kCurrentVersion) {
            return false;
        }
    }
    return true;
}

bool DiaryUpgrader::ResumeFromBackup(FileSwitch& file, bool isIndex)
{
    std::string original;
    std::string ignored;
    if (!files_.Read(file.backup, original, ignored)) {
        return false;
    }
    // The backup counts only when it is an original itself (an old index, or a 2860-byte
    // configuration) whose conversion gives exactly the bytes now in the file; otherwise Assess
    // refuses the diary.
    const bool matches =
        isIndex ? !IndexIsCurrent(original) && ConvertIndex(original) == file.source
                : original.size() == kOldConfigSize && ConvertConfig(original) == file.source;
    if (!matches) {
        return false;
    }
    // From here on the original is the source, so OldIndexProblem, the entry count and
    // ConvertIndex in Assess work on the old bytes, and the target they give equals what is
    // already on disk.
    file.source = original;
    // Keeps Switch from writing or renaming this file and keeps Undo from deleting its backup,
    // which holds the only original.
    file.resumed = true;
    return true;
}

DiaryUpgrader::Plan DiaryUpgrader::Assess(const std::string& indexPath, Result& result)
{
    Plan plan;
    // Resets the verdict to Unusable, so every early return below reports an unusable diary.
    result = {};
    const DiaryFiles names = DiaryFiles::For(indexPath);
    if (!names.problem.empty()) {
        result.message = names.problem + kUnchanged;
        return plan;
    }
    plan.index.Name(names.index);
    plan.config.Name(names.config);
    std::string error;
    if (!files_.Read(names.index, plan.index.source, error)) {
        result.message =
            "Cannot read the diary index " + names.index + ": " + error + "." + kUnchanged;
        return plan;
    }
    plan.index.present = true;
    // A missing configuration file is allowed; only the index must exist and be readable.
    plan.config.present = files_.Exists(names.config);
    if (plan.config.present && !files_.Read(names.config, plan.config.source, error)) {
        result.message =
            "Cannot read the configuration file " + names.config + ": " + error + "." + kUnchanged;
        return plan;
    }
    const std::size_t configSize = plan.config.source.size();
    if (plan.config.present && configSize != kOldConfigSize && configSize != kNewConfigSize) {
        result.message = "The configuration file " + names.config + " is " +
                         std::to_string(configSize) + " bytes long; a diary of version 3.0x has " +
                         std::to_string(kOldConfigSize) + " and a converted one " +
                         std::to_string(kNewConfigSize) + "." + kUnchanged;
        return plan;
    }
    const bool configCurrent = plan.config.present && configSize == kNewConfigSize;
    // An empty index reads the same in both formats: with the configuration converted, the
    // diary is done (and is not converted again on every run).
    const bool indexCurrent =
        IndexIsCurrent(plan.index.source) || (plan.index.source.empty() && configCurrent);
    const std::string diary = NameOf(names.index);
    // The diary is done when both files are converted, or when the index is converted and there is
    // no configuration file. A converted index with an old configuration goes on to the resume
    // check.
    if (indexCurrent && (configCurrent || !plan.config.present)) {
        result.verdict = Verdict::AlreadyConverted;
        result.entries = plan.index.source.size() / kNewRecordSize;
        result.message = diary + " is already in the version 3.10 format." + kUnchanged;
        return plan;
    }
    // Exactly one of the two is converted: the trace of a run stopped between its switches, or
    // a file that is not what it seems.
    if (indexCurrent && !ResumeFromBackup(plan.index, true)) {
        result.message = "The index of " + diary +
                         " is already in the version 3.10 format but its configuration file is "
                         "not, and no backup of the original index matches it." +
                         kUnchanged;
        return plan;
    }
    if (configCurrent && !ResumeFromBackup(plan.config, false)) {
        result.message = "The configuration file of " + diary +
                         " already holds the diary type names but the index is of version 3.0x, "
                         "and no backup of the original configuration matches it." +
                         kUnchanged;
        return plan;
    }
    // The text file's size bounds the text offsets that OldIndexProblem checks, so a text file
    // that cannot be sized refuses the diary.
    std::uint64_t textSize = 0;
    if (!files_.Size(names.text, textSize, error)) {
        result.message =
            "Cannot read the text file " + names.text + ": " + error + "." + kUnchanged;
        return plan;
    }
    const std::string problem = OldIndexProblem(plan.index.source, textSize);
    if (!problem.empty()) {
        result.message = diary + " is not a diary of version 3.00 or 3.01: its index " + problem +
                         "." + kUnchanged;
        return plan;
    }
    // Reached with an empty index only when the configuration is old or absent; with no
    // configuration file there would be nothing to write.
    if (plan.index.source.empty() && !plan.config.present) {
        result.message = diary +
                         " has no entries and no configuration file: there is nothing to "
                         "convert." +
                         kUnchanged;
        return plan;
    }
    plan.index.target = ConvertIndex(plan.index.source);
    if (plan.config.present) {
        plan.config.target = ConvertConfig(plan.config.source);
    }
    result.verdict = Verdict::NeedsConverting;
    // Counts old records, so a 760-byte index reports 2 entries; a resumed index counts its
    // original.
    result.entries = plan.index.source.size() / kOldRecordSize;
    return plan;
}

DiaryUpgrader::Result DiaryUpgrader::Check(const std::string& indexPath)
{
    Result result;
    Assess(indexPath, result);
    // Only this verdict gets a message here; Convert leaves the message empty when it succeeds.
    if (result.verdict == Verdict::NeedsConverting) {
        result.message = NameOf(indexPath) + " needs converting (" +
                         std::to_string(result.entries) + " entries).";
    }
    return result;
}

bool DiaryUpgrader::Switch(Plan& plan, std::string& failure)
{
    std::string error;
    // Each failure message names the step, the file and the error that the last call left in
    // `error`.
    const auto fail = [&](const std::string& what, const std::string& path) {
        failure = what + " " + path + ": " + error + ".";
        return false;
    };
    // The index always takes part. The configuration file takes part only when it exists, and it
    // is switched after the index.
    std::vector<FileSwitch*> switches{&plan.index};
    if (plan.config.present) {
        switches.push_back(&plan.config);
    }
    // The originals first, so that whatever follows can be taken back.
    for (FileSwitch* file : switches) {
        if (!file->resumed) {
            file->backupWritten = true;
            if (!files_.Write(file->backup, file->source, file->path, error)) {
                return fail("Cannot keep the original as", file->backup);
            }
        }
    }
    for (FileSwitch* file : switches) {
        if (!file->resumed) {
            file->tempWritten = true;
            if (!files_.Write(file->temp, file->target, file->path, error)) {
                return fail("Cannot write the converted file", file->temp);
            }
        }
    }
    for (FileSwitch* file : switches) {
        if (!files_.SyncDirectory(FolderOf(file->path), error)) {
            return fail("Cannot sync the folder of", file->path);
        }
    }
    for (FileSwitch* file : switches) {
        if (file->resumed) {
            continue;
        }
        if (!files_.Rename(file->temp, file->path, error)) {
            return fail("Cannot replace", file->path);
        }
        file->switched = true;
        // The temp file now carries the file's own name, so Undo must not remove it as a leftover.
        file->tempWritten = false;
        if (!files_.SyncDirectory(FolderOf(file->path), error)) {
            return fail("Cannot sync the folder of", file->path);
        }
    }
    return true;
}

bool DiaryUpgrader::Undo(Plan& plan, std::string& stillToDo)
{
    bool whole = true;
    std::string ignored;
    // Restores in the reverse order of Switch: the configuration first, then the index.
    for (FileSwitch* file : {&plan.config, &plan.index}) {
        if (file->switched) {
            // The backup holds the original: moving it back restores the file in one step.
            if (!files_.Rename(file->backup, file->path, ignored)) {
                whole = false;
                stillToDo += " The original of " + file->path + " is kept as " + file->backup +
                             "; copy it back before using the diary.";
                // A backup that cannot be moved back is left in place, and the restore is reported
                // as incomplete.
                continue;
            }
            file->backupWritten = false;
        }
        // Removal errors are ignored: Undo reports only originals it failed to put back.
        if (file->tempWritten) {
            files_.Remove(file->temp, ignored);
        }
        if (file->backupWritten) {
            files_.Remove(file->backup, ignored);
        }
    }
    files_.SyncDirectory(FolderOf(plan.index.path), ignored);
    if (plan.config.present) {
        files_.SyncDirectory(FolderOf(plan.config.path), ignored);
    }
    return whole;
}

DiaryUpgrader::Result DiaryUpgrader::Convert(const std::string& indexPath)
{
    Result result;
    Plan plan = Assess(indexPath, result);
    if (result.verdict != Verdict::NeedsConverting) {
        return result;
    }
    std::string failure;
    if (Switch(plan, failure)) {
        result.converted = true;
        return result;
    }
    std::string stillToDo;
    // The verdict stays NeedsConverting with converted false, which the command line reads as a
    // failed conversion.
    const bool restored = Undo(plan, stillToDo);
    result.message = "Converting " + NameOf(indexPath) + " failed. " + failure +
                     (restored ? " The diary was left exactly as it was." : stillToDo);
    return result;
}

} // namespace upgrader
