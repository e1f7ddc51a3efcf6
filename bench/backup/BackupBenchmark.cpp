// Backup of a large diary (100,000 entries, 100 MB of texts) against a plain copy of the same
// bytes: the copy alone, and the copy flushed to disk as a backup must be. Then the sealed
// archive (Argon2id at the program's moderate cost, XChaCha20-Poly1305).
//
//     bench_backup [FOLDER] [ENTRIES] [TEXT_MB]

#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "backup/DiarySet.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace quilla::backup;
using quilla::storage::FileSystem;

namespace {

// Runs the work once and returns its wall time in seconds. The steady clock cannot jump backwards,
// so a clock change during a run does not skew the figure.
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Fills the file with pseudo-random bytes, 1 MiB at a time, and draws a fresh chunk for every
// write. A size of 0 still creates an empty file. With 3112 bytes, the single pass writes 3112
// bytes of the first chunk.
void WriteFile(const std::string& path, std::size_t size, std::mt19937& random)
{
    std::ofstream out(path, std::ios::binary);
    std::vector<char> chunk(1 << 20);
    for (std::size_t done = 0; done < size;) {
        for (auto& c : chunk) {
            c = static_cast<char>(random());
        }
        // The last write is cut to what remains. For example, 100 MiB plus 5 bytes ends with a
        // 5-byte write.
        const std::size_t n = std::min(chunk.size(), size - done);
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        done += n;
    }
}

// Pushes the copied file's data to disk before the timer stops, as a backup must.
void SyncFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string root =
        argc > 1 ? argv[1] : (fs::temp_directory_path() / "quilla-bench").string();
    // The index is sized at 420 bytes per entry, the record size the other benchmarks append per
    // entry. The default 100,000 entries gives 42,000,000 bytes.
    const std::size_t entries = argc > 2 ? std::stoul(argv[2]) : 100000;
    const std::size_t textMb = argc > 3 ? std::stoul(argv[3]) : 100;
    // Clears any leftover folder first, because copy_file below refuses to overwrite an existing
    // file.
    fs::remove_all(root);
    fs::create_directories(root + "/Big");
    // The fixed seed makes every run write the same bytes.
    std::mt19937 random(7);
    WriteFile(root + "/Big.qli", entries * 420, random);
    WriteFile(root + "/Big/Big.qld", textMb << 20, random);
    WriteFile(root + "/Big/Big.qlc", 3112, random);
    std::printf("diary: %zu entries, %zu MB of texts\n", entries, textMb);

    DiarySet diary;
    std::string error;
    // Describe fills the diary's file list from its index path. The copies and the backups below
    // all work from that list.
    DiarySet::Describe(root + "/Big.qli", diary, error);

    // Rebuilds the target folder, then copies each listed file that exists to the same relative
    // path, flushing each one when asked. Removing the folder first lets copy_file succeed on a
    // second call.
    auto copy = [&](const std::string& to, bool sync) {
        fs::remove_all(to);
        fs::create_directories(to + "/Big");
        for (const DiaryFile& f : diary.Files()) {
            if (fs::exists(f.path)) {
                fs::copy_file(f.path, to + "/" + f.relative);
                if (sync) {
                    SyncFile(to + "/" + f.relative);
                }
            }
        }
    };
    const double plain = Seconds([&] { copy(root + "/copy", false); });
    const double plainSynced = Seconds([&] { copy(root + "/copy-synced", true); });
    fs::create_directories(root + "/backup");
    BackupManifest manifest;
    std::string failed;
    // Both file-system arguments are the default one, so the backup reads and writes real files.
    BackupMaker maker(FileSystem::Default(), FileSystem::Default());
    bool ok = false;
    const double backup = Seconds(
        [&] { ok = maker.BackupToFolder(diary, root + "/backup", manifest, failed, error); });
    // A second backup over the first: written beside it and switched.
    const double again = Seconds(
        [&] { ok = ok && maker.BackupToFolder(diary, root + "/backup", manifest, failed, error); });
    // Starts at a failing outcome, so only an Ok actually returned by Write passes the check at
    // the end.
    BackupArchive::Outcome sealedOutcome = BackupArchive::Outcome::CannotWrite;
    // The sealed archive uses the same diary list and manifest as the folder backups.
    const double sealed = Seconds([&] {
        sealedOutcome = BackupArchive::Write(diary, root + "/Big.qlsealed", "bench passphrase",
                                             KeyCost::Moderate(), FileSystem::Default(),
                                             FileSystem::Default(), manifest, error);
    });
    std::printf("plain copy (cp, not flushed):   %7.2f s\n", plain);
    std::printf("plain copy, flushed to disk:    %7.2f s\n", plainSynced);
    std::printf(
        "backup (flushed, size checked): %7.2f s  = %.2f x the plain copy, %.2f x flushed\n",
        backup, backup / plain, backup / plainSynced);
    std::printf("backup over an older backup:    %7.2f s  = %.2f x the plain copy\n", again,
                again / plain);
    std::printf("sealed archive (Argon2id moderate): %7.2f s  = %.2f x the plain copy\n", sealed,
                sealed / plain);
    // The whole work folder is removed before the verdict, so nothing is left behind whether the
    // run passed or failed.
    fs::remove_all(root);
    // ok is true only if both folder backups succeeded, because the second backup is skipped once
    // the first has failed.
    if (!ok || sealedOutcome != BackupArchive::Outcome::Ok) {
        std::printf("FAILED: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
