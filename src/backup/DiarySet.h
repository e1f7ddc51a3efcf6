#pragma once

// The files that make up one diary on disk, named the way a copy of it is laid out: the index
// file "N.qli" beside the folder "N" that holds every companion file. Every kind of file counts,
// the graph settings, the scratch pad table and the recipe's ingredient list included, so that a
// copy brings back everything the diary holds.

#include <cstdint>
#include <string>
#include <vector>

namespace quilla::backup {

struct DiaryFile
{
    std::string path;     // where the file is now
    std::string relative; // its place in a copy: "N.qli" or "N/N.qld"
    std::string shortName;
};

class DiarySet
{
public:
    // Fails (with the reason) when the path does not name an index file ("Travel.qli").
    static bool Describe(const std::string& indexPath, DiarySet& out, std::string& error);

    const std::string& IndexPath() const { return indexPath_; }
    const std::string& Name() const { return name_; }
    // The folder that holds the index file and the companion folder.
    const std::string& Parent() const { return parent_; }
    const std::string& CompanionFolder() const { return companionFolder_; }
    std::uint16_t ExtensionOffset() const { return extOffset_; }
    // Every file a diary can have, whether or not it exists; the index file first.
    const std::vector<DiaryFile>& Files() const { return files_; }
    // The journal a cut-short password change or compaction leaves beside the text file.
    const std::string& JournalPath() const { return journal_; }

    // True when `name` is one of the short names of the diary's own files.
    bool IsDiaryFileName(const std::string& shortName) const;

    // The letters of the companion files, in the order they are copied.
    static constexpr const char* kLetters = "dcrpaknxvmgt01234";

private:
    std::string indexPath_;
    std::string name_;
    std::string parent_;
    std::string companionFolder_;
    std::string journal_;
    std::uint16_t extOffset_ = 0;
    std::vector<DiaryFile> files_;
};

// "folder/name" without doubling a slash.
std::string JoinPath(const std::string& folder, const std::string& name);
// True when both paths exist and name the same file or folder (links and "." included).
bool SameFile(const std::string& a, const std::string& b);

} // namespace quilla::backup
