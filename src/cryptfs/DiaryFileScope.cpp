/*
 * Decides which paths the encrypting layer seals: the diary's index file, the files of the diary's
 * folder, and the engine's temporary files beside the index. The layer's own journals, the key
 * file and its temporary files are left out. Folders are compared by one normalized spelling, so
 * differently spelled paths to the same folder match. The constructor derives the folder from the
 * index path and normalizes it and the index once; each query normalizes the path it is given.
 */
#include "cryptfs/DiaryFileScope.h"

#include "cryptfs/BlockJournal.h"
#include "files/FileSystem.h"

#include <filesystem>

namespace quilla::cryptfs {

namespace {

// Also serves as the head of key temporary names, in IsKeyTempName and EncryptsNew.
constexpr const char* kKeySuffix = ".qlkey";

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool StartsWith(const std::string& s, const std::string& head)
{
    return s.compare(0, head.size(), head) == 0;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The engine's temporary files: "." + "QL" + letter + six characters + ".tmp".
bool IsEngineTempName(const std::string& name)
{
    // Only the length and both ends are checked; the middle characters may be anything.
    return name.size() == 14 && StartsWith(name, ".QL") && EndsWith(name, ".tmp");
}

} // namespace

bool IsKeyTempName(const std::string& name)
{
    return name.size() == 16 && StartsWith(name, kKeySuffix) && EndsWith(name, ".tmp");
}

namespace {

// One spelling per folder: absolute, without "." and "..", through symbolic links; a path the
// engine spells another way than the diary was unlocked with is still found to be the diary's.
std::string NormalDir(const std::string& dir)
{
    std::error_code ec;
    // If making the path absolute fails, the path is used as given. If resolving links fails, it
    // is only normalized lexically. Trailing slashes are cut, except on "/" itself.
    std::filesystem::path p = std::filesystem::absolute(dir, ec);
    if (ec) {
        p = dir;
    }
    std::filesystem::path canonical = std::filesystem::weakly_canonical(p, ec);
    std::string out = (ec ? p.lexically_normal() : canonical).string();
    while (out.size() > 1 && out.back() == '/') {
        out.pop_back();
    }
    return out;
}

// A file by its folder's one spelling and its own name (a link is a file of the folder it
// lies in).
std::string NormalFile(const std::string& path)
{
    const std::string dir = NormalDir(storage::DirectoryOf(path));
    // Only the folder is resolved, never the file itself.
    return (dir == "/" ? dir : dir + "/") + NameOf(path);
}

} // namespace

DiaryFileScope::DiaryFileScope(std::string indexPath) : index_(std::move(indexPath))
{
    const auto slash = index_.find_last_of('/');
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = index_.find_last_of('.');
    // Example: "/d/notes.ql" gives folder "/d/notes" and name "notes", while "/d/notes" gives
    // "/d/notes.d". A dot that lies only in a folder, as in "/d.x/notes", comes before nameStart
    // and is ignored.
    folder_ = dot == std::string::npos || dot < nameStart ? index_ + ".d" : index_.substr(0, dot);
    name_ = NameOf(folder_);
    normalIndex_ = NormalFile(index_);
    normalIndexDir_ = storage::DirectoryOf(normalIndex_);
    normalFolder_ = NormalDir(folder_);
}

std::string DiaryFileScope::KeyFilePath() const
{
    return folder_ + "/" + name_ + kKeySuffix;
}

bool DiaryFileScope::IsLayerName(const std::string& dir, const std::string& name) const
{
    return NormalIsLayerName(NormalDir(dir), name);
}

bool DiaryFileScope::NormalIsLayerName(const std::string& normalDir, const std::string& name) const
{
    // Journals count as layer files in both folders; the key file and key temporaries count only
    // in the diary's folder.
    if (normalDir != normalFolder_ && normalDir != normalIndexDir_) {
        return false;
    }
    if (IsJournalName(name)) {
        return true;
    }
    return normalDir == normalFolder_ && (name == name_ + kKeySuffix || IsKeyTempName(name));
}

bool DiaryFileScope::Encrypts(const std::string& path) const
{
    const std::string normal = NormalFile(path);
    // The index is matched first, so it is always encrypted. Then layer files are excluded.
    if (normal == normalIndex_) {
        return true;
    }
    const std::string dir = storage::DirectoryOf(normal);
    const std::string name = NameOf(normal);
    if (NormalIsLayerName(dir, name)) {
        return false;
    }
    return dir == normalFolder_ || (dir == normalIndexDir_ && IsEngineTempName(name));
}

bool DiaryFileScope::EncryptsNew(const std::string& dir, const std::string& prefix,
                                 const std::string& suffix) const
{
    const std::string normal = NormalDir(dir);
    // For CreateUnique the name is not yet known, so prefix and suffix decide. In the diary's
    // folder, everything except names starting with the key suffix is encrypted; beside the index,
    // only the engine's temporary shape is.
    if (normal == normalFolder_) {
        return !StartsWith(prefix, kKeySuffix);
    }
    return normal == normalIndexDir_ && StartsWith(prefix, ".QL") && prefix.size() == 4 &&
           suffix == ".tmp";
}

} // namespace quilla::cryptfs
