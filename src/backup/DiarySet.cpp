/*
 * Derives the paths of one diary's files from its index path. Describe splits the path into
 * parent, name and extension offset, then asks a read-only CDiaryDatabase for the companion
 * folder, journal path and each file's short name. The index file comes first in the list,
 * followed by one entry per letter of kLetters (18 entries in all). JoinPath and SameFile are path
 * helpers used alongside it.
 */
#include "backup/DiarySet.h"

#include "storage/CDiaryDatabase.h"

#include <limits>
#include <sys/stat.h>

namespace quilla::backup {

namespace {

// Discards every storage report, so building the read-only database below shows nothing.
class QuietReporter : public StorageReporter
{
public:
    void Report(const StorageReport&) override {}
};

} // namespace

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // JoinPath("", "a") gives "a", JoinPath("/d/", "a") gives "/d/a", and JoinPath("/d", "a")
    // gives "/d/a".
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa = {};
    struct stat sb = {};
    // The same device and inode number identify one file, whatever path reaches it.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool DiarySet::Describe(const std::string& indexPath, DiarySet& out, std::string& error)
{
    const std::size_t slash = indexPath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = indexPath.find_last_of('.');
    // "Travel.qli" passes (dot at 6, extension offset 7). ".qli" fails because its dot starts the
    // name, and "Travel." fails because nothing follows the dot.
    if (dot == std::string::npos || dot <= nameStart || dot + 1 >= indexPath.size()) {
        error = "a diary is named by its index file, such as Travel.qli";
        return false;
    }
    // The extension offset is stored in 16 bits, so the dot must sit within the first 65535
    // characters.
    if (dot + 1 > std::numeric_limits<std::uint16_t>::max()) {
        error = "the path is too long";
        return false;
    }
    out = DiarySet{};
    out.indexPath_ = indexPath;
    out.extOffset_ = static_cast<std::uint16_t>(dot + 1);
    out.name_ = indexPath.substr(nameStart, dot - nameStart);
    out.parent_ = slash == std::string::npos ? std::string(".") : indexPath.substr(0, slash);
    // For "/Travel.qli" the slash is at 0 and the substring is empty, so the parent becomes the
    // root "/".
    if (out.parent_.empty()) {
        out.parent_ = "/";
    }

    // The storage derives the names; a read-only object creates nothing.
    QuietReporter quiet;
    DiaryOptions options;
    options.readOnly = true;
    options.reporter = &quiet;
    const CDiaryDatabase db(0, indexPath, out.extOffset_, options);
    out.companionFolder_ = db.DiaryFolder();
    out.journal_ = db.JournalPath();
    out.files_.push_back({indexPath, db.IndexShortName(), db.IndexShortName()});
    for (const char* l = kLetters; *l != '\0'; ++l) {
        const std::string shortName = db.CompanionShortName(*l);
        out.files_.push_back({db.CompanionPath(*l), out.name_ + "/" + shortName, shortName});
    }
    return true;
}

bool DiarySet::IsDiaryFileName(const std::string& shortName) const
{
    // A linear search over the index and companion entries.
    for (const DiaryFile& f : files_) {
        if (f.shortName == shortName) {
            return true;
        }
    }
    return false;
}

} // namespace quilla::backup
