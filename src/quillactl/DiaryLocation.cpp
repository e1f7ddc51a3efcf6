#include "quillactl/DiaryLocation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::ctl {

bool DiaryLocation::Resolve(const std::string& indexPath, DiaryLocation& out, std::string& error)
{
    const std::size_t slash = indexPath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = indexPath.find_last_of('.');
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
        const int fd = ::open(indexPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        ::close(fd);
        out.indexExists_ = true;
        return true;
    }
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
