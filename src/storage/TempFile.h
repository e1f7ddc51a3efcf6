#pragma once

// A uniquely named file written beside the file it will replace. Nothing is replaced until the
// new contents are complete and on disk, so a failure at any step leaves the old file as it was.
// An unfinished temporary file is removed when the object goes away.

#include "storage/FileSystem.h"

#include <cstdint>
#include <string>

namespace quilla::storage {

class TempFile
{
public:
    TempFile(FileSystem& fs, std::string target, std::string prefix);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Create(std::string& error);
    bool Append(const void* data, std::size_t n, std::string& error);
    std::uint64_t Length() const { return length_; }
    // Flushes the contents to disk and closes the file.
    bool Finish(std::string& error);
    // Renames the finished file over its target in one step.
    bool Commit(std::string& error);

    const std::string& Path() const { return path_; }
    const std::string& Target() const { return target_; }

private:
    void Discard();

    FileSystem& fs_;
    std::string target_;
    std::string prefix_;
    std::string path_;
    int fd_ = -1;
    std::uint64_t length_ = 0;
    bool committed_ = false;
};

// Replaces `target` with `bytes` through a temporary file beside it. On failure the target is
// untouched and `error` says why.
bool ReplaceFileContents(FileSystem& fs, const std::string& target, const std::string& prefix,
                         const void* bytes, std::size_t n, std::string& error);

} // namespace quilla::storage
