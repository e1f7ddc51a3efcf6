/*
 * Runs one restore per call into a scratch tree made once per process, and aborts when the result
 * breaks a restore rule. Instance hands out a single function-local scene whose constructor makes
 * the root with mkdtemp and names "source" and "dest" below it. Reset must run before each input
 * to empty and remake both. RestoreAndCheck compares the root's top-level names before and after
 * the restore, then checks the destination's names against the outcome.
 */
#include "FuzzRestoreSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using namespace quilla::backup;

namespace {

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    // With the error_code form, a folder that cannot be listed gives an empty set instead of
    // throwing.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

[[noreturn]] void Broken(const std::string& what)
{
    std::fprintf(stderr, "restore rule broken: %s\n", what.c_str());
    std::abort();
}

} // namespace

FuzzRestoreScene& FuzzRestoreScene::Instance()
{
    static FuzzRestoreScene scene;
    return scene;
}

FuzzRestoreScene::FuzzRestoreScene()
{
    std::string pattern = (fs::temp_directory_path() / "quilla-fuzz-restore-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern names the made folder afterwards; without
    // it there is no scene to work in.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    root_ = pattern;
    source_ = root_ + "/source";
    dest_ = root_ + "/dest";
}

FuzzRestoreScene::~FuzzRestoreScene()
{
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void FuzzRestoreScene::Reset()
{
    // Both folders go whole, so files and links left by the last input are gone before the next
    // one is written.
    fs::remove_all(source_);
    fs::remove_all(dest_);
    fs::create_directories(source_);
    fs::create_directories(dest_);
}

void FuzzRestoreScene::RestoreAndCheck(const std::string& backup, const std::string& passphrase,
                                       bool ownName, bool partial)
{
    // Only the root's direct entries are compared, so a file written anywhere under source or dest
    // is not caught here.
    const std::set<std::string> rootBefore = Names(root_);
    // An empty name asks for the backup's own name.
    RestoreRequest request{backup, passphrase, dest_, ownName ? std::string() : "Copy"};
    request.partial = partial;
    DiaryCheckResult result;
    std::string failed;
    std::string error;
    const BackupRestore::Outcome o = BackupRestore::Restore(
        request, quilla::storage::FileSystem::Default(), result, failed, error);
    // A new or missing entry beside source and dest means the restore reached outside the
    // destination.
    if (Names(root_) != rootBefore) {
        Broken("something was written beside the destination");
    }
    const std::set<std::string> made = Names(dest_);
    if (o != BackupRestore::Outcome::Ok) {
        if (!made.empty()) {
            Broken("a refused restore left " + *made.begin());
        }
        return;
    }
    // Two names at most, such as an index and a "Copy" folder; a third entry breaks the rule.
    if (made.size() > 2) {
        Broken("a restore left more than the diary's index and folder");
    }
    for (const std::string& n : made) {
        // A leading '.' rejects hidden names as well as "." and "..".
        if (n.find('/') != std::string::npos || n.empty() || n[0] == '.') {
            Broken("a restore left " + n);
        }
        for (const char c : n) {
            if (static_cast<unsigned char>(c) < 0x20) {
                Broken("a restored name holds a control character");
            }
        }
    }
    if (result.entries < 0) {
        Broken("a negative count of restored entries");
    }
}
