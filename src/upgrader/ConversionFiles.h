#pragma once

// The file operations of a conversion, behind one seam so that tests can make any changing
// step fail or stop the process dead. Every call returns success or failure and, on failure,
// the reason in words.

#include <cstdint>
#include <string>

namespace upgrader {

class ConversionFiles
{
public:
    // Some 40 000 entries of a century of daily writing take 15 MB of old index: a file beyond
    // this is not a diary's, and is refused rather than read into memory.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

    virtual ~ConversionFiles() = default;

    // The whole file; false when it is missing, cannot be read, is not a regular file (a device
    // or a pipe would never end or never answer) or is larger than kMaxFileBytes.
    virtual bool Read(const std::string& path, std::string& bytes, std::string& error);
    // The size of a regular file: 0 when it is missing; false when it cannot be told or the
    // path names something other than a regular file.
    virtual bool Size(const std::string& path, std::uint64_t& size, std::string& error);
    virtual bool Exists(const std::string& path);
    // Creates or empties `path`, writes all bytes, syncs and closes it. The file takes the
    // permission bits of `modeLike` when that file exists (a replacement keeps them).
    virtual bool Write(const std::string& path, const std::string& bytes,
                       const std::string& modeLike, std::string& error);
    // Replaces `to` with `from` in one step.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error);
    virtual bool Remove(const std::string& path, std::string& error);
    // Makes renames within the folder survive a power cut.
    virtual bool SyncDirectory(const std::string& dir, std::string& error);

    static ConversionFiles& Default();
};

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);

} // namespace upgrader
