// Prints what encryption costs the diary: reading every entry of 10,000 and 100,000 entries
// (about 1 KB of text each) encrypted beside plain, adding an entry, opening (the key
// derivation) and a password change, each beside its goal. Best of several runs.
//
// Usage: bench_cryptfs [largest entry count]

#include "cryptfs/EncryptedDiary.h"
#include "storage/CDiaryDatabase.h"
#include "storage/TextProtection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using quilla::cryptfs::EncryptedDiary;
using quilla::cryptfs::KdfCost;
using quilla::storage::FileSystem;

namespace {

// Sends storage reports to stderr, so they stay out of the timing table on stdout.
class QuietReporter : public StorageReporter
{
public:
    void Report(const StorageReport& r) override
    {
        std::fprintf(stderr, "report: %s %s\n", r.path.c_str(), r.text.c_str());
    }
};

// One shared reporter, whose address goes into the options of every database Open creates.
QuietReporter g_reporter;
// Used to create, open and change the password. The change sets the same password again, so the
// diary still opens afterwards.
constexpr const char* kPassword = "benchmark password";

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Keeps the fastest of the runs. The 1e9 start is replaced by the first run, and with zero runs
// 1e9 is returned.
template <typename F> double Best(int runs, F&& run)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, Seconds(start));
    }
    return best;
}

void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_cryptfs: %s\n", what.c_str());
    std::exit(1);
}

// The index and text bytes that AddEntry would have written.
void BuildDiary(int entries, std::string& index, std::string& text)
{
    // The text key and every record's password both come from "benchmark", so the database opens
    // with that password and reads the protected texts.
    const std::uint8_t key = quilla::storage::TextKey("benchmark");
    std::string body;
    for (int i = 0; i < 20; ++i) {
        body += "Today I walked along the river and wrote a few lines. ";
    }
    // Twenty 54-character sentences make 1,080 characters, cut here to 1,000.
    body.resize(1000);
    index.clear();
    text.clear();
    for (int i = 0; i < entries; ++i) {
        EntryRecord r;
        r.SetPassword("benchmark");
        r.Set(EntryRecord::kVersion, std::uint8_t{1});
        // Entries are one day (86,400 seconds) apart, so the index is already in date order.
        r.SetDateTime(1'600'000'000LL + 86'400LL * i);
        r.SetDescription("Entry " + std::to_string(i));
        std::string t = "{\\rtf1 " + std::to_string(i) + " " + body + "}";
        quilla::storage::ProtectText(key, t);
        r.SetTextOffset(0, static_cast<std::uint32_t>(text.size()));
        r.SetTextLength(0, static_cast<std::uint32_t>(t.size()));
        text += t;
        // Texts 1 to 5 start at the current end of the text file, so each of them is empty.
        for (int k = 1; k < 6; ++k) {
            r.SetTextOffset(k, static_cast<std::uint32_t>(text.size()));
        }
        quilla::storage::ScrambleRecord(r);
        index.append(reinterpret_cast<const char*>(r.data()), EntryRecord::kSize);
    }
}

// Writes `bytes` as `target` through `files`: a new file beside it, renamed over it.
void Place(FileSystem& files, const std::string& target, const std::string& bytes)
{
    // Creates a uniquely named file in the target's folder through `files` and writes the bytes in
    // 1 MiB pieces at their offsets. It then syncs, closes and renames the file over the target.
    // Any failure ends the program.
    std::string path;
    std::string error;
    const int fd =
        files.CreateUnique(quilla::storage::DirectoryOf(target), ".QLB", ".tmp", path, error);
    bool ok = fd >= 0;
    for (std::size_t at = 0; ok && at < bytes.size(); at += 1 << 20) {
        const std::size_t n = std::min<std::size_t>(1 << 20, bytes.size() - at);
        ok = files.WriteAt(fd, at, bytes.data() + at, n, error);
    }
    // The sync comes before the rename, so the file that takes the target's name already has its
    // data on disk.
    if (!ok || !files.Sync(fd, error) || !files.Close(fd, error) ||
        !files.Rename(path, target, error)) {
        Fail("cannot write " + target + ": " + error);
    }
}

// The third argument is index.size() - 3, the offset of the last three characters. For
// ".../Bench.qli" that is where "qli" begins. A null `files` opens the plain diary.
CDiaryDatabase Open(const std::string& index, FileSystem* files)
{
    return CDiaryDatabase(0, index, static_cast<std::uint16_t>(index.size() - 3),
                          {false, &g_reporter, files});
}

// Reads every entry with its texts and adds up the sizes of the first texts. The callback returns
// true to keep going, and a false result from ForEachEntry ends the program. Callers keep only the
// timing.
double ReadAll(const std::string& index, FileSystem* files)
{
    std::size_t seen = 0;
    CDiaryDatabase db = Open(index, files);
    if (!db.ForEachEntry(true, [&] {
            seen += db.entry_text[0].size();
            return true;
        })) {
        Fail("an entry could not be read");
    }
    return static_cast<double>(seen);
}

// AddEntry alone and with the sort that follows it, in ms, best of `runs`.
std::pair<double, double> AddEntry(const std::string& index, FileSystem* files, int runs)
{
    // Each run opens the diary afresh and adds a real entry, so the diary grows by one entry per
    // run. The add time and the add-plus-sort time are each the minimum on its own, so the two may
    // come from different runs.
    double add = 1e9;
    double total = 1e9;
    for (int i = 0; i < runs; ++i) {
        CDiaryDatabase db = Open(index, files);
        db.ClearEntry();
        db.entry.SetPassword("benchmark");
        db.entry.SetDateTime(1'900'000'000LL + i);
        db.SetEntryText(0, std::string(1000, 'x'));
        const auto start = Clock::now();
        if (!db.AddEntry()) {
            Fail("AddEntry failed");
        }
        add = std::min(add, Seconds(start));
        if (!db.SortEntries()) {
            Fail("SortEntries failed");
        }
        total = std::min(total, Seconds(start));
    }
    return {add * 1000, total * 1000};
}

// The description is left-aligned in 52 columns so the times line up.
void Row(const char* what, double ms, const std::string& goal)
{
    std::printf("  %-52s %9.2f ms   %s\n", what, ms, goal.c_str());
}

// Builds the plain diary with ordinary file writes and the encrypted one through the diary's own
// file system. Then it times opening, reading, adding and, for the last size only, password
// changes.
void Run(int entries, bool last)
{
    const fs::path dir = fs::temp_directory_path() / ("quilla-bench-crypt-" + std::to_string(entries));
    fs::remove_all(dir);
    fs::create_directories(dir / "plain" / "Bench");
    fs::create_directories(dir / "crypt");
    const std::string plainIndex = (dir / "plain" / "Bench.qli").string();
    const std::string cryptIndex = (dir / "crypt" / "Bench.qli").string();
    std::string index;
    std::string text;
    BuildDiary(entries, index, text);
    std::ofstream(plainIndex, std::ios::binary).write(index.data(), static_cast<std::streamsize>(index.size()));
    std::ofstream((dir / "plain" / "Bench" / "Bench.qld").string(), std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    std::unique_ptr<EncryptedDiary> diary;
    std::string message;
    if (EncryptedDiary::Create(cryptIndex, kPassword, {{"Q?"}, {"a"}}, diary, message) !=
        EncryptedDiary::Outcome::Done) {
        Fail(message);
    }
    Place(diary->Files(), cryptIndex, index);
    Place(diary->Files(), (dir / "crypt" / "Bench" / "Bench.qld").string(), text);
    // Closes the diary, so every timed Open below starts from nothing.
    diary.reset();

    std::printf("%d entries: index %.1f MB, texts %.1f MB\n", entries, index.size() / 1e6,
                text.size() / 1e6);
    // Frees the built bytes before any timing.
    index.clear();
    text.clear();

    const int runs = entries > 10'000 ? 3 : 5;
    // Each Open replaces the held diary. The last one stays open for the reads and the password
    // change.
    const double open = Best(3, [&] {
        if (EncryptedDiary::Open(cryptIndex, kPassword, diary, message) !=
            EncryptedDiary::Outcome::Done) {
            Fail(message);
        }
    });
    // An untimed read of each diary first, so both timed runs start warm.
    ReadAll(plainIndex, nullptr); // both warm in the page cache
    ReadAll(cryptIndex, &diary->Files());
    const double plain = Best(runs, [&] { ReadAll(plainIndex, nullptr); });
    const double crypt = Best(runs, [&] { ReadAll(cryptIndex, &diary->Files()); });
    char ratio[64];
    // The encrypted read time divided by the plain one. For example, 0.30 s against 0.25 s gives
    // 1.20x.
    std::snprintf(ratio, sizeof ratio, "%.2fx the plain figure (goal <= 1.5x)", crypt / plain);
    Row("read every entry with its texts, plain", plain * 1000, "");
    Row("read every entry with its texts, encrypted", crypt * 1000, ratio);

    // Adding entries is measured only at sizes up to 10,000.
    if (entries <= 10'000) {
        const auto [plainAdd, plainTotal] = AddEntry(plainIndex, nullptr, 5);
        const auto [cryptAdd, cryptTotal] = AddEntry(cryptIndex, &diary->Files(), 5);
        Row("add an entry (AddEntry), plain", plainAdd, "");
        Row("add an entry (AddEntry), encrypted", cryptAdd, "");
        Row("add an entry with its sort, plain", plainTotal, "");
        Row("add an entry with its sort, encrypted", cryptTotal, "");
    }

    if (last) {
        Row("open: unlock the key with the password", open * 1000, "(goal <= 500 ms)");
        // The new password costs one key derivation, as opening does; the rest is the key
        // file's rewrite, the same at any size of diary.
        const double change = Best(3, [&] {
            if (!diary->ChangePassword(kPassword, message)) {
                Fail(message);
            }
        });
        // A second open at the fastest key cost, so timing its password change shows mostly the
        // key file's rewrite and rename.
        EncryptedDiary::Options cheap;
        cheap.cost = KdfCost::Fastest();
        std::unique_ptr<EncryptedDiary> quick;
        if (EncryptedDiary::Open(cryptIndex, kPassword, quick, message, cheap) !=
            EncryptedDiary::Outcome::Done) {
            Fail(message);
        }
        const double rewrite = Best(5, [&] {
            if (!quick->ChangePassword(kPassword, message)) {
                Fail(message);
            }
        });
        char goal[96];
        std::snprintf(goal, sizeof goal, "(goal < 50 ms at %d entries)", entries);
        Row("password change: key file rewritten and renamed", rewrite * 1000, goal);
        Row("password change with its key derivation", change * 1000, "(one derivation, as opening)");
        // These figures are KdfCost::Default's, which is not necessarily the cost the diary was
        // created with.
        const KdfCost cost = KdfCost::Default();
        std::printf("  key derivation: Argon2id, %u passes over %llu MiB\n", cost.opslimit,
                    static_cast<unsigned long long>(cost.memlimit >> 20));
    }
    std::printf("\n");
    diary.reset();
    // Setting QUILLA_BENCH_KEEP to any value keeps the folder for inspection.
    if (std::getenv("QUILLA_BENCH_KEEP") == nullptr) {
        fs::remove_all(dir);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A value that is not a number parses as 0, which leaves no sizes and prints nothing.
    const int largest = argc > 1 ? std::atoi(argv[1]) : 100'000;
    std::vector<int> sizes;
    for (int n : {10'000, 100'000}) {
        if (n <= largest) {
            sizes.push_back(n);
        }
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Only the largest size gets last = true. For example, 50,000 runs only the 10,000 size,
        // and that run also prints the open and password rows.
        Run(sizes[i], i + 1 == sizes.size());
    }
    return 0;
}
