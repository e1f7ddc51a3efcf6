#pragma once

// Which paths belong to one encrypted diary, so that the encrypting layer encrypts those and
// passes every other path (recordings and clips in the temporary folder, scratch pads the user
// keeps elsewhere) through unchanged. A diary's files are its index file, everything in its
// folder except the key file and the layer's own journals, and the engine's temporary files
// beside the index (".QLI123456.tmp"), which become the index when renamed. Paths are compared
// however they are spelled ("a/./b", "a//b", relative, through a link), so that no spelling
// lets a file of the diary through unencrypted.

#include <string>

namespace quilla::cryptfs {

class DiaryFileScope
{
public:
    explicit DiaryFileScope(std::string indexPath);

    const std::string& IndexPath() const { return index_; }
    // The companion folder: the index path without its extension.
    const std::string& Folder() const { return folder_; }
    // "<folder>/<name>.qlkey": the wrapped master key.
    std::string KeyFilePath() const;

    bool Encrypts(const std::string& path) const;
    // For a file about to be made by FileSystem::CreateUnique(dir, prefix, suffix).
    bool EncryptsNew(const std::string& dir, const std::string& prefix,
                     const std::string& suffix) const;
    // Names in the diary's folders that only this layer uses (journals, the key file and its
    // temporary copies): left out of listings, so that the engine sees a plain diary's folder.
    bool IsLayerName(const std::string& dir, const std::string& name) const;

private:
    bool NormalIsLayerName(const std::string& normalDir, const std::string& name) const;

    std::string index_;
    std::string folder_;
    std::string name_;
    // The same places spelled one way (absolute, links resolved), for comparisons.
    std::string normalIndex_;
    std::string normalIndexDir_;
    std::string normalFolder_;
};

// True for the names of the key file's temporary copies: ".qlkey123456.tmp".
bool IsKeyTempName(const std::string& name);

} // namespace quilla::cryptfs
