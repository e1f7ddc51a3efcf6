// The diary side of the kill soak (kill-soak.sh).
//   quilla_soak write <index>   adds, sorts, deletes, compacts and changes the password, forever
//   quilla_soak verify <index>  opens the diary as Quilla would, checks that every entry reads
//                               back with its own texts under one password, then compacts and
//                               changes the password once more and checks again; exit 1 if not.
//   quilla_soak write-encrypted <index>, verify-encrypted <index>
//                               the same on an encrypted diary, whose key file's password also
//                               changes now and then (among "kp0" to "kp3").
// Each entry's date is a unique number and its texts are made from it, so a text that belongs
// to another entry, or one unprotected with the wrong key, is seen at once.

#include "cryptfs/EncryptedDiary.h"
#include "storage/CDiaryDatabase.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace {

class QuietReporter : public StorageReporter
{
public:
    void Report(const StorageReport& report) override
    {
        std::fprintf(stderr, "quilla_soak: %s %s\n", report.path.c_str(), report.text.c_str());
    }
};

std::string MainText(std::int64_t id)
{
    return "soak entry " + std::to_string(id) + " main text \xC3\xA9t\xC3\xA9";
}

std::string ExtraText(std::int64_t id, int i)
{
    return (id + i) % 3 == 0 ? std::string()
                             : "soak entry " + std::to_string(id) + " extra " + std::to_string(i);
}

std::uint16_t ExtOffset(const std::string& index)
{
    return static_cast<std::uint16_t>(index.find_last_of('.') + 1);
}

std::string CurrentPassword(CDiaryDatabase& db)
{
    return db.FirstEntry(true) ? db.entry.Password() : std::string("pw0");
}

using quilla::cryptfs::EncryptedDiary;
using quilla::storage::FileSystem;

// Changes the key file's password; empty for a plain diary.
using KeyChange = std::function<void(std::mt19937&)>;

int Write(const std::string& index, FileSystem* fs = nullptr, const KeyChange& changeKey = {})
{
    QuietReporter reporter;
    std::mt19937 rng(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (;;) {
        CDiaryDatabase db(0, index, ExtOffset(index), {false, &reporter, fs});
        if (!db.EntryCount()) {
            return 1;
        }
        const unsigned pick = rng() % 10;
        if (pick < 4 || db.entry_count < 3) {
            const std::string password = CurrentPassword(db);
            const auto id = std::chrono::system_clock::now().time_since_epoch().count();
            db.ClearEntry();
            db.entry.SetPassword(password);
            db.entry.SetDateTime(id);
            db.SetEntryText(0, MainText(id));
            for (int i = 1; i <= 5; ++i) {
                db.SetEntryText(i, ExtraText(id, i));
            }
            if (db.AddEntry() && rng() % 2 == 0) {
                db.SortEntries();
            }
        } else if (pick < 6 || db.entry_count > 40) {
            db.DeleteEntry(
                static_cast<std::int32_t>(rng() % static_cast<unsigned>(db.entry_count)));
        } else if (pick < 7) {
            db.SortEntries();
        } else if (pick < 8) {
            CompactionResult result;
            db.CompactTextFile(result);
        } else if (changeKey && pick == 9) {
            changeKey(rng);
        } else {
            db.ChangePassword("pw" + std::to_string(rng() % 1000));
        }
    }
}

// Empty when every entry is whole; otherwise what is wrong.
std::string Damage(CDiaryDatabase& db)
{
    std::set<std::string> passwords;
    std::string wrong;
    const bool read = db.ForEachEntry(true, [&] {
        const std::int64_t id = db.entry.DateTime();
        passwords.insert(db.entry.Password());
        bool own = db.EntryText(0) == MainText(id);
        for (int i = 1; i <= 5; ++i) {
            own = own && db.EntryText(i) == ExtraText(id, i);
        }
        if (!own && wrong.empty()) {
            wrong = "entry " + std::to_string(db.current_index + 1) +
                    " does not read back its own texts";
        }
        return true;
    });
    if (!read) {
        return "an entry cannot be read";
    }
    if (!wrong.empty()) {
        return wrong;
    }
    if (passwords.size() > 1) {
        return "the entries carry " + std::to_string(passwords.size()) + " different passwords";
    }
    return {};
}

int Verify(const std::string& index, FileSystem* fs = nullptr)
{
    QuietReporter reporter;
    CDiaryDatabase db(0, index, ExtOffset(index), {false, &reporter, fs});
    std::string damage = Damage(db);
    if (damage.empty() && db.SwitchInterrupted()) {
        damage = "the journal is still there after opening";
    }
    if (damage.empty()) {
        CompactionResult result;
        const std::string password = CurrentPassword(db);
        if (!db.CompactTextFile(result) ||
            (db.EntryCount() && db.entry_count > 0 && !db.ChangePassword(password))) {
            damage = "compaction or password change fails afterwards";
        } else {
            damage = Damage(db);
        }
    }
    if (!damage.empty()) {
        std::fprintf(stderr, "quilla_soak: %s: %s\n", index.c_str(), damage.c_str());
        return 1;
    }
    return 0;
}

EncryptedDiary::Options CheapKeys()
{
    EncryptedDiary::Options options;
    options.cost = quilla::cryptfs::KdfCost::Fastest();
    return options;
}

// Unlocks the diary with whichever of the soak's key passwords it has now.
std::unique_ptr<EncryptedDiary> Unlock(const std::string& index)
{
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<EncryptedDiary> diary;
        std::string message;
        const auto outcome =
            EncryptedDiary::Open(index, "kp" + std::to_string(i), diary, message, CheapKeys());
        if (outcome == EncryptedDiary::Outcome::Done) {
            return diary;
        }
        if (outcome != EncryptedDiary::Outcome::WrongPassword) {
            std::fprintf(stderr, "quilla_soak: %s\n", message.c_str());
            return nullptr;
        }
    }
    std::fprintf(stderr, "quilla_soak: the key file opens with none of the passwords\n");
    return nullptr;
}

int WriteEncrypted(const std::string& index)
{
    std::unique_ptr<EncryptedDiary> diary;
    std::string message;
    if (EncryptedDiary::Detect(index) == EncryptedDiary::Protection::Plain &&
        EncryptedDiary::Create(index, "kp0", {}, diary, message, CheapKeys()) !=
            EncryptedDiary::Outcome::Done) {
        std::fprintf(stderr, "quilla_soak: %s\n", message.c_str());
        return 1;
    }
    if (!diary && !(diary = Unlock(index))) {
        return 1;
    }
    return Write(index, &diary->Files(), [&diary](std::mt19937& rng) {
        std::string ignored;
        diary->ChangePassword("kp" + std::to_string(rng() % 4), ignored);
    });
}

int VerifyEncrypted(const std::string& index)
{
    switch (EncryptedDiary::Detect(index)) {
    case EncryptedDiary::Protection::Plain:
        return 0; // killed before its key file was made: nothing was written yet
    case EncryptedDiary::Protection::KeyFileMissing:
        std::fprintf(stderr, "quilla_soak: %s: the key file is gone\n", index.c_str());
        return 1;
    case EncryptedDiary::Protection::Encrypted:
        break;
    }
    auto diary = Unlock(index);
    if (!diary || Verify(index, &diary->Files()) != 0) {
        return 1;
    }
    // Every interrupted block write was finished and its journal removed.
    for (const auto& e : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(index).parent_path())) {
        if (e.path().extension() == ".wal") {
            std::fprintf(stderr, "quilla_soak: %s is still there\n", e.path().c_str());
            return 1;
        }
    }
    return 0;
}

int RunProgram(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quilla_soak write|verify|write-encrypted|verify-encrypted "
                             "<index path>\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "write-encrypted") {
        return WriteEncrypted(argv[2]);
    }
    if (mode == "verify-encrypted") {
        return VerifyEncrypted(argv[2]);
    }
    return mode == "write" ? Write(argv[2]) : mode == "verify" ? Verify(argv[2]) : 2;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quilla_soak: stopped by an unexpected error: %s\n", e.what());
    }
    return 3;
}
