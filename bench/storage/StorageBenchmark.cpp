// Prints how long the diary engine takes on diaries of 1,000, 10,000 and 100,000 entries of
// about 1 KB of text each, beside a plain read or copy of the same bytes.
//
// Usage: bench_storage [largest entry count]

#include "storage/CDiaryDatabase.h"
#include "storage/TextProtection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using quilla::storage::ProtectText;
using quilla::storage::ScrambleRecord;
using quilla::storage::TextKey;

namespace {

class QuietReporter : public StorageReporter
{
public:
    // Sends each storage report to standard error, so the table on standard output stays readable.
    void Report(const StorageReport& r) override { std::fprintf(stderr, "report: %s %s\n", r.path.c_str(), r.text.c_str()); }
};

QuietReporter g_reporter;

// Returns the seconds elapsed on the steady clock since start, as a fraction.
double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Read(const std::string& path)
{
    // The buffer is sized from the file's size before the read, so the whole file arrives in one
    // read call.
    std::string bytes(fs::file_size(path), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Writes the index and text files directly, as AddEntry would have, without a sync per entry.
void BuildDiary(const std::string& indexPath, const std::string& textPath, int entries)
{
    std::string index;
    std::string text;
    // Each record appended below is 420 bytes, so this reserves the whole index up front: 100,000
    // entries need 42 MB.
    index.reserve(static_cast<std::size_t>(entries) * 420);
    const std::string password = "benchmark";
    // Every entry shares one password, so the one-byte key is derived once and used to protect
    // every text.
    const std::uint8_t key = TextKey(password);
    std::string body;
    for (int i = 0; i < 20; ++i) {
        body += "Today I walked along the river and wrote a few lines. ";
    }
    // The 54-character sentence repeated 20 times gives 1080 characters, and this cuts it to
    // exactly 1000.
    body.resize(1000);
    for (int i = 0; i < entries; ++i) {
        EntryRecord r;
        r.SetPassword(password);
        r.Set(EntryRecord::kVersion, std::uint8_t{1});
        r.SetDateTime(1'600'000'000LL + 86'400LL * i);
        r.SetDescription("Entry " + std::to_string(i));
        std::string t = "{\\rtf1 " + std::to_string(i) + " " + body + "}";
        ProtectText(key, t);
        // Texts are laid end to end: entry i's first text starts where entry i-1's ended, at the
        // current size of the text buffer.
        r.SetTextOffset(0, static_cast<std::uint32_t>(text.size()));
        r.SetTextLength(0, static_cast<std::uint32_t>(t.size()));
        text += t;
        // Slots 1 to 5 get only an offset, at the end of the text written so far. Their lengths
        // are left as the record holds them.
        for (int k = 1; k < 6; ++k) {
            r.SetTextOffset(k, static_cast<std::uint32_t>(text.size()));
        }
        // Scrambled after every field is set, so the bytes appended next are the stored form.
        ScrambleRecord(r);
        index.append(reinterpret_cast<const char*>(r.data()), 420);
    }
    // Each temporary stream is flushed and closed when the statement ends.
    std::ofstream(indexPath, std::ios::binary).write(index.data(), static_cast<std::streamsize>(index.size()));
    std::ofstream(textPath, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A plain copy of a file, synced, as a yardstick for the rewrites (which sync too).
void PlainCopy(const std::string& from, const std::string& to)
{
    const std::string bytes = Read(from);
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
        std::perror("copy");
        std::exit(1);
    }
    ::close(fd);
}

// A yardstick of 0 prints no ratio. Otherwise, for example, 0.030 s beside 0.010 s prints 30.00 ms
// and 3.0x.
void Row(const char* what, double seconds, double yardstick)
{
    if (yardstick > 0) {
        std::printf("  %-44s %9.2f ms   (%.1fx the plain figure)\n", what, seconds * 1000, seconds / yardstick);
    } else {
        std::printf("  %-44s %9.2f ms\n", what, seconds * 1000);
    }
}

void Run(int entries)
{
    const fs::path dir = fs::temp_directory_path() / ("quilla-bench-" + std::to_string(entries));
    // Removed first, so files kept from an earlier run (QUILLA_BENCH_KEEP) cannot change the sizes
    // being measured.
    fs::remove_all(dir);
    fs::create_directories(dir / "Bench");
    const std::string indexPath = (dir / "Bench.qli").string();
    const std::string textPath = (dir / "Bench" / "Bench.qld").string();
    BuildDiary(indexPath, textPath, entries);
    ::sync(); // measure the engine, not the write-back of the freshly built files
    const auto open = [&] {
        // Each call opens a new database over the same files. The extension position here is size
        // - 3, one past the dot of ".qli".
        return CDiaryDatabase(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3), {false, &g_reporter});
    };
    std::printf("%d entries: index %.1f MB, texts %.1f MB\n", entries, fs::file_size(indexPath) / 1e6,
                fs::file_size(textPath) / 1e6);

    // The yardstick reads into buffers that are already allocated and touched, so that it
    // measures reading alone.
    std::string indexBytes(fs::file_size(indexPath), '\1');
    // Filled with '\1' so the pages are already allocated and touched before the timed read.
    std::string textBytes(fs::file_size(textPath), '\1');
    auto start = Clock::now();
    std::ifstream(indexPath, std::ios::binary).read(indexBytes.data(), static_cast<std::streamsize>(indexBytes.size()));
    std::ifstream(textPath, std::ios::binary).read(textBytes.data(), static_cast<std::streamsize>(textBytes.size()));
    const double plainRead = Seconds(start);
    std::size_t plainBytes = indexBytes.size() + textBytes.size();
    Row("plain read of index and text files", plainRead, 0);

    start = Clock::now();
    std::size_t seen = 0;
    {
        CDiaryDatabase db = open();
        db.ForEachEntry(true, [&] {
            // Summing the text sizes gives the callback some work that uses each text it is
            // handed.
            seen += db.entry_text[0].size();
            return true;
        });
    }
    Row("read every entry with its texts", Seconds(start), plainRead);

    // This one-call-per-entry pass is timed only up to 10,000 entries.
    if (entries <= 10'000) {
        start = Clock::now();
        CDiaryDatabase db = open();
        for (bool ok = db.FirstEntry(true); ok; ok = db.NextEntry(true)) {
        }
        Row("same, one entry per call (First/NextEntry)", Seconds(start), plainRead);
    }

    // Both figures are measured from the same start t, so the sort time is total minus add. The
    // function returns the sum of both.
    const auto addOne = [&](std::int64_t date) {
        CDiaryDatabase db = open();
        db.ClearEntry();
        db.entry.SetPassword("benchmark");
        db.entry.SetDateTime(date);
        db.SetEntryText(0, std::string(1000, 'x'));
        const auto t = Clock::now();
        if (!db.AddEntry()) {
            std::exit(1);
        }
        const double add = Seconds(t);
        if (!db.SortEntries()) {
            std::exit(1);
        }
        const double total = Seconds(t);
        std::printf("  %-44s %9.2f ms, SortEntries %.2f ms\n", "  AddEntry", add * 1000, (total - add) * 1000);
        return total;
    };
    // One day past the last built entry, whose date is entries - 1 days after the base. A date of
    // 0 in the next call lies before every entry.
    Row("add one entry, newest date, with its sort", addOne(1'600'000'000LL + 86'400LL * (entries + 1)), 0);
    Row("add one entry, oldest date, with its sort", addOne(0), 0);

    start = Clock::now();
    {
        CDiaryDatabase db = open();
        // Deletes the middle entry: position 5,000 of 10,000.
        db.DeleteEntry(entries / 2);
    }
    Row("delete one entry", Seconds(start), 0);

    start = Clock::now();
    // The synced plain copy is the yardstick for compaction and ChangePassword, which are timed
    // after it.
    PlainCopy(indexPath, indexPath + ".copy");
    PlainCopy(textPath, textPath + ".copy");
    const double plainCopy = Seconds(start);
    fs::remove(indexPath + ".copy");
    fs::remove(textPath + ".copy");
    Row("plain copy of index and text files (synced)", plainCopy, 0);

    start = Clock::now();
    {
        CDiaryDatabase db = open();
        CompactionResult result;
        db.CompactTextFile(result);
    }
    Row("compaction", Seconds(start), plainCopy);

    start = Clock::now();
    {
        CDiaryDatabase db = open();
        db.ChangePassword("another password");
    }
    Row("ChangePassword", Seconds(start), plainCopy);
    std::printf("\n");
    (void)plainBytes;
    (void)seen;
    // Setting QUILLA_BENCH_KEEP to any value leaves the built diary on disk for inspection.
    if (std::getenv("QUILLA_BENCH_KEEP") == nullptr) {
        fs::remove_all(dir);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int largest = argc > 1 ? std::atoi(argv[1]) : 100'000;
    for (int n : {1'000, 10'000, 100'000}) {
        // Sizes above the argument are skipped: with 5000, only the 1,000-entry diary runs.
        if (n <= largest) {
            Run(n);
        }
    }
    return 0;
}
