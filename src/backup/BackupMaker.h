#pragma once

// Copies a diary, every file of it, into a folder the way it lies on disk ("N.qli" beside the
// folder "N"), so that the copy opens as a diary. The copy is written whole into a staging
// folder, each file flushed and its size checked, with a digest of what was read kept in
// the copy's manifest for later checks; only then does it take the place of an older copy there
// (DiaryPlacement). A failure leaves the older copy whole and names the file that failed.

#include "backup/BackupManifest.h"
#include "backup/DiarySet.h"
#include "storage/FileSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace quilla::backup {

class BackupMaker
{
public:
    // Called before each file is copied, with its short name and the count done so far.
    using Progress = std::function<void(const std::string& shortName, int done, int total)>;

    // `readFs` reads the diary (quillactl passes a snapshot of one state); `writeFs` writes
    // the copy (tests pass one that fails or stops).
    BackupMaker(quilla::storage::FileSystem& readFs, quilla::storage::FileSystem& writeFs);

    void SetProgress(Progress progress) { progress_ = std::move(progress); }
    // Files (by their place in a copy, "N/N.qlv") that Stage leaves out.
    void SetLeaveOut(std::vector<std::string> relatives) { leaveOut_ = std::move(relatives); }

    // What the backup found wrong with the diary (files that fail the diary's own checks): the
    // copy holds them as they are, and a restore names them again. Empty after a sound backup.
    const std::vector<std::string>& Warnings() const { return warnings_; }

    // Backs the diary up into `folder`. On failure `failedFile` names the file concerned.
    bool BackupToFolder(const DiarySet& diary, const std::string& folder, BackupManifest& manifest,
                        std::string& failedFile, std::string& error);

    // Copies the diary's existing files into `staging` ("T.qli" and "T/...", T being
    // `targetName`, or the diary's own name when empty), with the manifest last when
    // `withManifest`. The staging folder and "staging/T" must exist. With `finalFolder` (where
    // the copy will lie once switched in), the copy's scratch pads are pointed at its own pad
    // files there, so that the copy opened as a diary never edits the original's.
    bool Stage(const DiarySet& diary, const std::string& staging, bool withManifest,
               BackupManifest& manifest, std::string& failedFile, std::string& error,
               const std::string& targetName = {}, const std::string& finalFolder = {});

    // Points the scratch pad slots of the diary at `stagedIndex` that name the pad files of a
    // diary called `sourceName` ("/.../Travel/Travel.ql0") at the pad files in `home`
    // ("home/N.ql0", N being `name`). False (with the reason) when the table cannot be read or
    // written.
    static bool RepointPads(const std::string& stagedIndex, const std::string& sourceName,
                            const std::string& home, const std::string& name,
                            quilla::storage::FileSystem& fs, std::string& error);

    // False (with the reason) when a copy into `folder` would write over the diary itself.
    static bool FolderAllowed(const DiarySet& diary, const std::string& folder, std::string& why);

    // Text for a failure: "Could not copy Travel.qld: No space left on device".
    static std::string FailureText(const std::string& failedFile, const std::string& error);

private:
    bool CopyFile(const DiaryFile& file, const std::string& target, ManifestFile& copied,
                  std::string& error);
    bool WriteManifest(const std::string& target, const BackupManifest& manifest,
                       std::string& error);

    quilla::storage::FileSystem& read_;
    quilla::storage::FileSystem& write_;
    Progress progress_;
    std::vector<std::string> leaveOut_;
    std::vector<std::string> warnings_;
};

// Reads a whole file through a file system, up to `limit` bytes.
bool ReadWholeFile(quilla::storage::FileSystem& fs, const std::string& path, std::string& bytes,
                   std::string& error, std::uint64_t limit = std::uint64_t{1} << 20);

} // namespace quilla::backup
