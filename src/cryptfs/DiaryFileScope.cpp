#include "cryptfs/DiaryFileScope.h"

#include "cryptfs/BlockJournal.h"
#include "files/FileSystem.h"

namespace quilla::cryptfs {

namespace {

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
    return name.size() == 14 && StartsWith(name, ".QL") && EndsWith(name, ".tmp");
}

} // namespace

bool IsKeyTempName(const std::string& name)
{
    return name.size() == 16 && StartsWith(name, kKeySuffix) && EndsWith(name, ".tmp");
}

DiaryFileScope::DiaryFileScope(std::string indexPath) : index_(std::move(indexPath))
{
    indexDir_ = storage::DirectoryOf(index_);
    const auto slash = index_.find_last_of('/');
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = index_.find_last_of('.');
    folder_ = dot == std::string::npos || dot < nameStart ? index_ + ".d" : index_.substr(0, dot);
    name_ = NameOf(folder_);
}

std::string DiaryFileScope::KeyFilePath() const
{
    return folder_ + "/" + name_ + kKeySuffix;
}

bool DiaryFileScope::IsLayerName(const std::string& dir, const std::string& name) const
{
    if (dir != folder_ && dir != indexDir_) {
        return false;
    }
    if (IsJournalName(name)) {
        return true;
    }
    return dir == folder_ && (name == name_ + kKeySuffix || IsKeyTempName(name));
}

bool DiaryFileScope::Encrypts(const std::string& path) const
{
    if (path == index_) {
        return true;
    }
    const std::string dir = storage::DirectoryOf(path);
    const std::string name = NameOf(path);
    if (IsLayerName(dir, name)) {
        return false;
    }
    return dir == folder_ || (dir == indexDir_ && IsEngineTempName(name));
}

bool DiaryFileScope::EncryptsNew(const std::string& dir, const std::string& prefix,
                                 const std::string& suffix) const
{
    if (dir == folder_) {
        return !StartsWith(prefix, kKeySuffix);
    }
    return dir == indexDir_ && StartsWith(prefix, ".QL") && prefix.size() == 4 && suffix == ".tmp";
}

} // namespace quilla::cryptfs
