/*
 * Each FuzzFolder owns a folder made by mkdtemp under the system's temporary folder and removed
 * with its contents when it is destroyed. Targets call Clear before each input, Put to fill the
 * folder, and Snapshot before and after the code under test to compare the two. Filesystem errors
 * go into an error_code, so an entry that vanishes midway does not throw.
 */
#include "FuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

FuzzFolder::FuzzFolder(const std::string& name)
{
    std::string pattern =
        (fs::temp_directory_path() / ("quilla-fuzz-" + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    path_ = pattern;
}

FuzzFolder::~FuzzFolder()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void FuzzFolder::Clear() const
{
    std::error_code ec;
    // Only the top-level entries are listed; remove_all takes each one whole, and the folder
    // itself stays.
    for (const auto& entry : fs::directory_iterator(path_, ec)) {
        fs::remove_all(entry.path(), ec);
    }
}

void FuzzFolder::Put(const std::string& relative, std::string_view bytes) const
{
    const fs::path path = fs::path(path_) / relative;
    std::error_code ec;
    // A failure here is ignored: the ofstream then fails to open and nothing is written.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::map<std::string, std::string> FuzzFolder::Snapshot() const
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Keys are paths relative to the folder, so two snapshots of it compare entry by entry.
        const std::string relative = fs::relative(it->path(), path_, ec).string();
        // The link test comes first because is_regular_file follows links; without it, a link to a
        // file would be read as that file's bytes.
        if (it->is_symlink(ec) || (!it->is_regular_file(ec) && !it->is_directory(ec))) {
            files[relative] = "<other>";
        } else if (it->is_directory(ec)) {
            files[relative] = "<folder>";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            files[relative] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

void FuzzCheck(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}
