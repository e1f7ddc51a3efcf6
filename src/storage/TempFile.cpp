/*
 * Writes a replacement beside its target through four calls that must come in this order: Create,
 * Append any number of times, Finish, then Commit. Until Commit succeeds, the destructor closes
 * the descriptor and removes the temporary file, ignoring its own errors. ReplaceFileContents
 * chains the four calls and relies on that destructor for cleanup.
 */
#include "storage/TempFile.h"

namespace quilla::storage {

TempFile::TempFile(FileSystem& fs, std::string target, std::string prefix)
    : fs_(fs), target_(std::move(target)), prefix_(std::move(prefix))
{
}

TempFile::~TempFile()
{
    if (!committed_) {
        Discard();
    }
}

void TempFile::Discard()
{
    std::string ignored;
    if (fd_ >= 0) {
        fs_.Close(fd_, ignored);
        fd_ = -1;
    }
    if (!path_.empty()) {
        fs_.Remove(path_, ignored);
        path_.clear();
    }
}

bool TempFile::Create(std::string& error)
{
    // The file is created in the target's own directory, under a name made of a dot, the prefix
    // and ".tmp", so Commit's rename stays within that directory.
    fd_ = fs_.CreateUnique(DirectoryOf(target_), "." + prefix_, ".tmp", path_, error);
    if (fd_ < 0) {
        path_.clear();
        return false;
    }
    // The replacement keeps the permissions of the file it replaces; new files stay private.
    std::uint32_t mode = 0600;
    fs_.Mode(target_, mode);
    if (!fs_.SetMode(fd_, mode, error)) {
        Discard();
        return false;
    }
    return true;
}

bool TempFile::Append(const void* data, std::size_t n, std::string& error)
{
    if (n == 0) {
        return true;
    }
    // Each write goes at offset length_, which grows only on success, so successive Appends lie
    // back to back.
    if (!fs_.WriteAt(fd_, length_, data, n, error)) {
        return false;
    }
    length_ += n;
    return true;
}

bool TempFile::Finish(std::string& error)
{
    if (!fs_.Sync(fd_, error)) {
        return false;
    }
    const int fd = fd_;
    // fd_ is cleared before Close, so the destructor never closes this descriptor again, even if
    // Close fails.
    fd_ = -1;
    return fs_.Close(fd, error);
}

bool TempFile::Commit(std::string& error)
{
    if (!fs_.Rename(path_, target_, error)) {
        return false;
    }
    committed_ = true;
    path_.clear();
    std::string ignored;
    // The rename is done; a directory that cannot be synced only weakens durability.
    fs_.SyncDirectory(DirectoryOf(target_), ignored);
    return true;
}

bool ReplaceFileContents(FileSystem& fs, const std::string& target, const std::string& prefix,
                         const void* bytes, std::size_t n, std::string& error)
{
    TempFile temp(fs, target, prefix);
    return temp.Create(error) && temp.Append(bytes, n, error) && temp.Finish(error) &&
           temp.Commit(error);
}

} // namespace quilla::storage
