#pragma once

// Where a diary lies: its index file and the folder of companion files beside it. Finding
// out touches nothing; the storage objects it opens are read-only.

#include "storage/CDiaryDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quilla::ctl {

class DiaryLocation
{
public:
    // Fails (with a reason) when the path names no diary: neither the index file nor the
    // companion folder exists, or the index is not a readable file. A diary whose last entry
    // was deleted has no index file, only its folder: that is an empty diary, not a missing one.
    static bool Resolve(const std::string& indexPath, DiaryLocation& out, std::string& error);

    const std::string& IndexPath() const { return indexPath_; }
    std::uint16_t ExtensionOffset() const { return extOffset_; }
    // The diary's name: the index file's name without its extension.
    const std::string& Name() const { return name_; }
    bool IndexExists() const { return indexExists_; }

    // A read-only storage object for this diary; it creates and changes nothing.
    // `fs` (nullptr: the real file system) is for reading one state of a diary being written.
    std::unique_ptr<CDiaryDatabase> Open(StorageReporter& reporter,
                                         quilla::storage::FileSystem* fs = nullptr) const;

private:
    std::string indexPath_;
    std::uint16_t extOffset_ = 0;
    std::string name_;
    bool indexExists_ = false;
};

} // namespace quilla::ctl
