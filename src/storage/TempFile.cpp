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

namespace {

// A copy for file systems without hard links (memory sticks formatted FAT).
bool CopyFile(FileSystem& fs, const std::string& from, const std::string& to, std::string& error)
{
    const int in = fs.Open(from, FileSystem::OpenMode::ReadOnly, error);
    if (in < 0) {
        return false;
    }
    TempFile out(fs, to, "QLO");
    bool ok = out.Create(error);
    std::string buffer(1 << 20, '\0');
    std::uint64_t offset = 0;
    while (ok) {
        std::size_t got = 0;
        ok = fs.ReadAt(in, offset, buffer.data(), buffer.size(), got, error);
        if (!ok || got == 0) {
            break;
        }
        ok = out.Append(buffer.data(), got, error);
        offset += got;
    }
    std::string ignored;
    fs.Close(in, ignored);
    return ok && out.Finish(error) && out.Commit(error);
}

} // namespace

bool CommitPair(FileSystem& fs, TempFile& first, TempFile& second, std::string& failedPath,
                std::string& error)
{
    // Keep a second name for the old first file, so it can be put back.
    const std::string keep = first.Target() + ".old";
    std::string ignored;
    fs.Remove(keep, ignored);
    const bool hadFirst = fs.Exists(first.Target());
    if (hadFirst && !fs.Link(first.Target(), keep, error) &&
        !CopyFile(fs, first.Target(), keep, error)) {
        failedPath = first.Target();
        return false;
    }
    if (!first.Commit(error)) {
        failedPath = first.Target();
        fs.Remove(keep, ignored);
        return false;
    }
    if (!second.Commit(error)) {
        failedPath = second.Target();
        if (hadFirst) {
            fs.Rename(keep, first.Target(), ignored);
        } else {
            fs.Remove(first.Target(), ignored);
        }
        return false;
    }
    fs.Remove(keep, ignored);
    return true;
}

} // namespace quilla::storage
