/*
 * Works out where a diary lies from the path of its index file, creating and changing nothing.
 * Resolve splits the path into the diary's name, the extension offset and the companion folder,
 * then checks which of the index and the folder exist. An index with no folder beside it is
 * checked for the shape of entry records, so an unrelated file is refused. Open later hands the
 * stored path and offset to a storage object.
 */
#include "quillactl/DiaryLocation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::ctl {

namespace {

// An index file without its companion folder is taken for a diary only when it looks like
// one: whole entry records of this format. Any other file ("notes.txt") is no diary.
bool LooksLikeIndex(int fd, std::uint64_t size)
{
    constexpr std::uint64_t kRecord = 420;
    constexpr off_t kVersionAt = 34;
    // A file of 840 bytes passes as two whole records; an empty file or one of 841 bytes fails
    // before any byte is read.
    if (size == 0 || size % kRecord != 0) {
        return false;
    }
    unsigned char version = 0;
    // pread reads the one byte at the fixed offset without moving the descriptor's position; a
    // short read counts as no diary.
    return ::pread(fd, &version, 1, kVersionAt) == 1 && version == 1;
}

bool IsFolder(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool DiaryLocation::Resolve(const std::string& indexPath, DiaryLocation& out, std::string& error)
{
    const std::size_t slash = indexPath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = indexPath.find_last_of('.');
    // Refused: no dot ("Travel"), a dot only in a folder name ("my.d/Travel"), a leading dot
    // (".qli") or a trailing one ("Travel."). For "/d/Travel.qli", nameStart is 3 and dot is 9, so
    // the offset is 10, the name "Travel" and the folder "/d/Travel".
    if (dot == std::string::npos || dot <= nameStart || dot + 1 >= indexPath.size()) {
        error = "a diary is named by its index file, such as Travel.qli";
        return false;
    }
    if (dot + 1 > std::numeric_limits<std::uint16_t>::max()) {
        error = "the path is too long";
        return false;
    }
    out.indexPath_ = indexPath;
    out.extOffset_ = static_cast<std::uint16_t>(dot + 1);
    out.name_ = indexPath.substr(nameStart, dot - nameStart);

    const std::string folder = indexPath.substr(0, dot);
    struct stat st
    {
    };
    if (::stat(indexPath.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            error = "not a diary index file";
            return false;
        }
        const int fd = ::open(indexPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        const bool looksLikeIndex = LooksLikeIndex(fd, static_cast<std::uint64_t>(st.st_size));
        ::close(fd);
        // Either sign is enough: a folder beside the file, or a file made of whole entry records.
        if (!IsFolder(folder) && !looksLikeIndex) {
            error = "this is not a Quilla diary: the file is not made of entry records and "
                    "there is no diary folder " +
                    folder + " beside it";
            return false;
        }
        out.indexExists_ = true;
        return true;
    }
    // Any failure other than a missing index, such as denied permission, is reported as it is
    // rather than read as an empty diary.
    if (errno != ENOENT) {
        error = std::strerror(errno);
        return false;
    }
    struct stat folderStat
    {
    };
    if (::stat(folder.c_str(), &folderStat) == 0 && S_ISDIR(folderStat.st_mode)) {
        out.indexExists_ = false;
        return true;
    }
    error = "no diary there (neither the index file nor its folder exists)";
    return false;
}

std::unique_ptr<CDiaryDatabase> DiaryLocation::Open(StorageReporter& reporter,
                                                    quilla::storage::FileSystem* fs) const
{
    return std::make_unique<CDiaryDatabase>(0, indexPath_, extOffset_,
                                            DiaryOptions{true, &reporter, fs});
}

} // namespace quilla::ctl
