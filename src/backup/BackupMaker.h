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

    // Backs the diary up into `folder`. On failure `failedFile` names the file concerned.
    bool BackupToFolder(const DiarySet& diary, const std::string& folder, BackupManifest& manifest,
                        std::string& failedFile, std::string& error);

    // Copies the diary's existing files into `staging` ("T.qli" and "T/...", T being
    // `targetName`, or the diary's own name when empty), with the manifest last when
    // `withManifest`. The staging folder and "staging/T" must exist.
    bool Stage(const DiarySet& diary, const std::string& staging, bool withManifest,
               BackupManifest& manifest, std::string& failedFile, std::string& error,
               const std::string& targetName = {});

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
};

// Reads a whole file through a file system, up to `limit` bytes.
bool ReadWholeFile(quilla::storage::FileSystem& fs, const std::string& path, std::string& bytes,
                   std::string& error, std::uint64_t limit = std::uint64_t{1} << 20);

} // namespace quilla::backup
