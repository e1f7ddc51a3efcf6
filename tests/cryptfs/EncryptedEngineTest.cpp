// The diary engine, unchanged, on an encrypted diary: every operation works through the layer,
// a failure at any file step leaves the diary as it was, and none of the diary's texts reaches
// the disk in the clear.

#include "CryptFixture.h"
#include "FailingFileSystem.h"
#include "RecordingReporter.h"
#include "cryptfs/EncryptedDiary.h"
#include "storage/CDiaryDatabase.h"
#include "storage/TextProtection.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace fs = std::filesystem;
using quilla::cryptfs::DiaryFileScope;
using quilla::cryptfs::EncryptedDiary;
using quilla::cryptfs::KdfCost;

namespace {

// Fills every field that the entry checks compare: the date, a description, text slot 0 and text
// slot 3, all under the given password. It only returns if AddEntry succeeds, because a failed
// ASSERT ends just this helper and not the calling test.
void AddEntryTo(CDiaryDatabase& db, std::int64_t date, const std::string& text,
                const std::string& password = "pw")
{
    db.ClearEntry();
    db.entry.SetPassword(password);
    db.entry.SetDateTime(date);
    db.entry.SetDescription("about " + text);
    db.SetEntryText(0, text);
    db.SetEntryText(3, "extra " + text);
    ASSERT_TRUE(db.AddEntry());
}

// Every entry as "date:main|extra", in index order.
std::vector<std::string> Entries(CDiaryDatabase& db)
{
    std::vector<std::string> out;
    // Each string also ends with the entry's password, so the three entries added in the first
    // test read back as e.g. "10:first|extra first|new pw" once the password has been changed.
    db.ForEachEntry(true, [&] {
        out.push_back(std::to_string(db.entry.DateTime()) + ":" + db.EntryText(0) + "|" +
                      db.EntryText(3) + "|" + db.entry.Password());
        return true;
    });
    return out;
}

// A PCM WAVE recording of a short tone.
std::string Recording()
{
    // One second of 8-bit mono sound at 8000 samples a second. The samples sit around the unsigned
    // midpoint 128, at 188 or 68, and switch every 10 samples, which gives a square wave with a
    // 20-sample period.
    std::string samples(8000, '\0');
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<char>(128 + ((i / 10) % 2 == 0 ? 60 : -60));
    }
    // Little-endian encoding of v into its n lowest bytes, as the RIFF fields need; for example
    // le(16, 4) yields the bytes 16, 0, 0, 0.
    const auto le = [](std::uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            s.push_back(static_cast<char>(v >> (8 * i)));
        }
        return s;
    };
    // These are the standard PCM fmt fields: chunk size 16, format 1, one channel, 8000 samples a
    // second, 8000 bytes a second, one byte per frame and 8 bits per sample.
    const std::string fmt =
        "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2);
    const std::string data = "data" + le(static_cast<std::uint32_t>(samples.size()), 4) + samples;
    // The RIFF size counts everything after itself: 4 for "WAVE", plus 24 for the fmt chunk (8
    // header bytes and 16 field bytes), plus 8008 for the data chunk, which makes 8036.
    return "RIFF" + le(static_cast<std::uint32_t>(4 + fmt.size() + data.size()), 4) + "WAVE" + fmt +
           data;
}

} // namespace

// A fixture whose diary is created encrypted over the plain POSIX file system; each Db() it hands
// out routes every file step through that diary's layer.
class EncryptedEngineTest : public CryptTest
{
protected:
    void SetUp() override
    {
        CryptTest::SetUp();
        // The diary directory is cleared first so that Create starts from an empty place rather
        // than finding an earlier diary.
        fs::remove(diaryDir);
        Encrypt(&posix);
    }
    void Encrypt(quilla::storage::FileSystem* inner)
    {
        EncryptedDiary::Options options;
        // The fastest key-derivation cost keeps creating the key for every test, and for every
        // step of the failure loop, cheap.
        options.cost = KdfCost::Fastest();
        options.fileSystem = inner;
        std::string message;
        ASSERT_EQ(EncryptedDiary::Create(indexPath, "key password", {}, diary, message, options),
                  EncryptedDiary::Outcome::Done)
            << message;
    }
    std::unique_ptr<CDiaryDatabase> Db()
    {
        // The DiaryOptions point the engine at the diary's Files(), so the engine itself is
        // unchanged and only its file access goes through the layer.
        return std::make_unique<CDiaryDatabase>(0, indexPath,
                                                static_cast<std::uint16_t>(indexPath.size() - 3),
                                                DiaryOptions{false, &reporter, &diary->Files()});
    }
    // Every file of the diary as the engine sees it, read through a new layer that writes
    // nothing; layer files left out.
    std::map<std::string, std::string> Decrypted()
    {
        std::map<std::string, std::string> files;
        std::unique_ptr<EncryptedDiary> reader;
        std::string message;
        EncryptedDiary::Options options;
        options.fileSystem = &posix;
        // The reader is a separate unlocking of the same key file, so its results don't depend on
        // the state cached in the diary under test.
        EXPECT_EQ(EncryptedDiary::Open(indexPath, "key password", reader, message, options),
                  EncryptedDiary::Outcome::Done)
            << message;
        if (!reader) {
            return files;
        }
        auto& layer = reader->Layer();
        const DiaryFileScope& scope = layer.Scope();
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const std::string path = e.path().string();
            const std::string name = e.path().filename().string();
            // Layer bookkeeping files and ".old" files are skipped, so the map holds only what the
            // engine would read as the diary.
            if (!e.is_regular_file() || scope.IsLayerName(e.path().parent_path().string(), name) ||
                path.ends_with(".old")) {
                continue;
            }
            std::string content;
            std::string error;
            // Paths inside the layer's scope are decrypted; the rest are taken as raw bytes, so a
            // change to either kind still shows in the comparison.
            if (scope.Encrypts(path)) {
                EXPECT_TRUE(GetFile(layer, path, content, error)) << error;
            } else {
                content = RawBytes(path);
            }
            // Keying by full path makes two maps equal only when they hold the same set of files
            // with the same contents.
            files[path] = content;
        }
        return files;
    }

    RecordingReporter reporter;
    std::unique_ptr<EncryptedDiary> diary;
};

TEST_F(EncryptedEngineTest, EveryOperationWorksThroughTheLayer)
{
    {
        auto db = Db();
        AddEntryTo(*db, 30, "third");
        AddEntryTo(*db, 10, "first");
        AddEntryTo(*db, 20, "second");
        // Sorting puts the dates in the order 10, 20, 30, so index 1 is "second" and it is the
        // entry deleted below; the checks after reopening therefore expect only first, third and
        // the later entry 40.
        ASSERT_TRUE(db->SortEntries());
        ASSERT_TRUE(db->DeleteEntry(1));
        CompactionResult compaction;
        ASSERT_TRUE(db->CompactTextFile(compaction));
        EXPECT_LT(compaction.sizeAfter, compaction.sizeBefore);
        // The new password applies to every stored entry, which is why all entries read back with
        // "new pw".
        ASSERT_TRUE(db->ChangePassword("new pw"));

        for (const char* name : {"Zed", "Amy"}) {
            db->address.Clear();
            db->address.SetName(name);
            ASSERT_TRUE(db->AddAddress());
        }
        // After sorting, "Amy" comes before "Zed", and ReadAddress after reopening returns her.
        ASSERT_TRUE(db->SortAddresses());
        db->reminder.Clear();
        db->reminder.SetInterval(3);
        ASSERT_TRUE(db->AddReminder());
        ASSERT_TRUE(db->AddReminder());
        // Of the two reminders added, one is marked deleted and the purge drops it, leaving a
        // count of 1.
        ASSERT_TRUE(db->MarkReminderDeleted(0));
        ASSERT_TRUE(db->PurgeReminders());
        ASSERT_TRUE(db->ReadConfig());
        db->config.SetDiaryTypeName(0, "Money");
        ASSERT_TRUE(db->WriteConfig());

        const std::string recording = folder + "/rec.wav";
        PutRawBytes(recording, Recording());
        db->ClearEntry();
        db->entry.SetPassword("new pw");
        db->entry.SetDateTime(40);
        db->SetEntryText(0, "spoken");
        db->entry.SetHasVoice(true);
        db->SetVoiceSource(recording);
        ASSERT_TRUE(db->AddEntry());
    }
    // Nothing in the whole sequence above may have produced a report; front() is evaluated only
    // when the check fails.
    EXPECT_EQ(reporter.reports.size(), 0u) << reporter.Texts().front();

    // Another unlocking of the same key file reads it all back.
    diary.reset();
    std::string message;
    // Open is called with default options here, so reading back relies only on the key file and
    // the key password.
    ASSERT_EQ(EncryptedDiary::Open(indexPath, "key password", diary, message),
              EncryptedDiary::Outcome::Done)
        << message;
    auto db = Db();
    EXPECT_EQ(Entries(*db),
              (std::vector<std::string>{"10:first|extra first|new pw",
                                        "30:third|extra third|new pw", "40:spoken||new pw"}));
    ASSERT_TRUE(db->AddressCount());
    ASSERT_EQ(db->address_count, 2);
    ASSERT_TRUE(db->ReadAddress());
    EXPECT_EQ(db->address.Name(), "Amy");
    ASSERT_TRUE(db->ReminderCount());
    EXPECT_EQ(db->reminder_count, 1);
    ASSERT_TRUE(db->ReadConfig());
    EXPECT_EQ(db->config.DiaryTypeName(0), "Money");

    // Index 2 is the spoken entry at date 40, the last of the three once "second" is gone.
    db->current_index = 2;
    ASSERT_TRUE(db->ReadEntry(true));
    ASSERT_TRUE(db->ExtractVoiceClip());
    EXPECT_EQ(RawBytes(db->ExtractedVoicePath()).substr(0, 4), "RIFF");
    // The extracted clip starts with "RIFF" while its stored companion file 'v' has no "RIFF"
    // anywhere, so the recording is not kept in the clear.
    EXPECT_EQ(RawBytes(db->CompanionPath('v')).find("RIFF"), std::string::npos);
    std::remove(db->ExtractedVoicePath().c_str());

    // Every file the engine made carries the encryption header.
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file() && e.path().extension() != ".qlkey") {
            EXPECT_EQ(RawBytes(e.path().string()).substr(0, 4), "QLCF") << e.path();
        }
    }
}

// Entries, contacts and reminders with known texts: none of them, in the clear or in the
// engine's own light protection, lies in any file of the diary's folders or the temporary
// folder. The same diary written without the layer shows them, so the search is not blind.
TEST_F(EncryptedEngineTest, NoTextOfTheDiaryReachesTheDiskInTheClear)
{
    const std::string temporary = folder + "/tmp";
    fs::create_directory(temporary);
    // TMPDIR is pointed inside the diary folder so that temporary files the engine makes are
    // searched as well; the old value is restored at the end.
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const std::vector<std::string> texts = {"Kilimanjaro summit at dawn", "Zanzibar spice market",
                                            "Dr Ngorongoro Crater", "Serengeti migration"};
    const auto writeAll = [&](CDiaryDatabase& db) {
        AddEntryTo(db, 1, texts[0]);
        AddEntryTo(db, 2, texts[1]);
        ASSERT_TRUE(db.SortEntries());
        CompactionResult result;
        ASSERT_TRUE(db.CompactTextFile(result));
        db.address.Clear();
        db.address.SetName(texts[2]);
        ASSERT_TRUE(db.AddAddress());
        db.reminder.Clear();
        db.reminder.SetDescription(texts[3]);
        ASSERT_TRUE(db.AddReminder());
    };
    // Only the first 12 characters of each text are searched, e.g. "Kilimanjaro ". A match is
    // counted either as clear text or in the engine's ProtectText form under the entry password
    // "pw", and each hit is recorded as "filename: text".
    const auto found = [&](const std::string& root) {
        std::set<std::string> hits;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) {
                continue;
            }
            const std::string bytes = RawBytes(e.path().string());
            for (std::string needle : texts) {
                const std::string clear = needle.substr(0, 12);
                std::string veiled = clear;
                quilla::storage::ProtectText(quilla::storage::TextKey("pw"), veiled);
                if (bytes.find(clear) != std::string::npos ||
                    bytes.find(veiled) != std::string::npos) {
                    hits.insert(e.path().filename().string() + ": " + needle);
                }
            }
        }
        return hits;
    };

    auto db = Db();
    writeAll(*db);
    db.reset();
    // This search runs before the plain diary is written below, because that diary lies under
    // folder too and would otherwise produce hits.
    EXPECT_EQ(found(folder), std::set<std::string>{});

    const std::string plainFolder = temporary + "/plain";
    fs::create_directory(plainFolder);
    const std::string plainIndex = plainFolder + "/Travel.qli";
    // A null file set gives the engine no layer, so the same writes land on disk unencrypted.
    CDiaryDatabase plain(0, plainIndex, static_cast<std::uint16_t>(plainIndex.size() - 3),
                         DiaryOptions{false, &reporter, nullptr});
    writeAll(plain);
    std::set<std::string> plainHits;
    for (const std::string& hit : found(plainFolder)) {
        // File names are cut off so that only which texts were found is compared; all four must be
        // found, which proves the search can see them.
        plainHits.insert(hit.substr(hit.find(": ") + 2));
    }
    EXPECT_EQ(plainHits, std::set<std::string>(texts.begin(), texts.end()));
    ::setenv("TMPDIR", savedTmp.c_str(), 1);
    // setenv cannot restore an absent variable, so when TMPDIR was unset it is removed again.
    if (oldTmp == nullptr) {
        ::unsetenv("TMPDIR");
    }
}

// One change under test: setup builds the diary state before the change, and run makes the change
// and returns the engine's success.
struct Operation
{
    const char* name;
    std::function<void(CDiaryDatabase&)> setup;
    std::function<bool(CDiaryDatabase&)> run;
};

// GoogleTest uses this to print a parameter by its name.
void PrintTo(const Operation& op, std::ostream* os)
{
    *os << op.name;
}

class EncryptedRewriteFailureTest : public EncryptedEngineTest,
                                    public ::testing::WithParamInterface<Operation>
{
protected:
    // Only the base fixture's SetUp runs, because the diary here must be created over the failing
    // file system by Reset, not over posix.
    void SetUp() override { CryptTest::SetUp(); }
    void Reset()
    {
        diary.reset();
        fs::remove_all(folder);
        fs::create_directory(folder);
        // FailAt(0) before creating the diary and running setup is what the later steps need: here
        // the whole run must succeed, since the loop's own failure is set only after Reset.
        fs.FailAt(0);
        Encrypt(&fs);
        // The setup's Db is destroyed at the end of this statement, and the reports it made are
        // cleared next, so only the change's own reports are counted.
        GetParam().setup(*Db());
        reporter.Clear();
    }
    FailingFileSystem fs;
};

// As the engine's own test does for plain diaries: each file step of each change fails in turn,
// here with the layer's journal steps among them. A failed change leaves every file reading as
// before; a change that succeeds despite a failed step leaves it reading as after.
TEST_P(EncryptedRewriteFailureTest, AFailureAtAnyStepLeavesTheDiaryAsItWas)
{
    const Operation& op = GetParam();
    Reset();
    // Reference states come from one clean run: before the change and after it.
    const auto before = Decrypted();
    ASSERT_TRUE(op.run(*Db())) << op.name;
    const auto after = Decrypted();
    ASSERT_NE(after, before) << op.name << " changed nothing";
    Reset();
    // steps is the number of file steps seen in this clean run, and the loop then fails each step
    // in turn, from 1 to steps.
    fs.FailAt(0);
    ASSERT_TRUE(op.run(*Db()));
    const int steps = fs.Seen();
    ASSERT_GT(steps, 0);

    for (int n = 1; n <= steps; ++n) {
        Reset();
        fs.FailAt(n);
        const bool ok = op.run(*Db());
        // Each injected failure must actually be hit. If the change still succeeds it must read as
        // after; if it fails it must read as before and report at least one FileError.
        ASSERT_TRUE(fs.Failed()) << op.name << " step " << n;
        if (ok) {
            EXPECT_EQ(Decrypted(), after) << op.name << " step " << n;
        } else {
            EXPECT_EQ(Decrypted(), before) << op.name << " step " << n;
            EXPECT_GE(reporter.Count(StorageReportKind::FileError), 1) << op.name << " " << n;
        }
    }
}

namespace {

void ThreeEntries(CDiaryDatabase& db)
{
    AddEntryTo(db, 30, "c");
    AddEntryTo(db, 10, "a");
    // The 5000-character text spans more than one block of the text file.
    AddEntryTo(db, 20, std::string(5000, 'b')); // past a block edge; left unsorted on purpose
}

void Reminders(CDiaryDatabase& db)
{
    // Three reminders with intervals 0, 3 and 250.
    for (std::uint8_t code : {0, 3, 250}) {
        db.reminder.Clear();
        db.reminder.SetInterval(code);
        ASSERT_TRUE(db.AddReminder());
    }
}

} // namespace

// One test instance per change, named after the Operation's name, e.g. ".../AddEntry".
INSTANTIATE_TEST_SUITE_P(
    EveryChange, EncryptedRewriteFailureTest,
    ::testing::Values(
        Operation{"AddEntry", ThreeEntries,
                  [](CDiaryDatabase& db) {
                      db.ClearEntry();
                      db.entry.SetPassword("pw");
                      db.SetEntryText(0, "new");
                      return db.AddEntry();
                  }},
        Operation{"DeleteEntry", ThreeEntries,
                  [](CDiaryDatabase& db) { return db.DeleteEntry(1); }},
        Operation{"SortEntries", ThreeEntries, [](CDiaryDatabase& db) { return db.SortEntries(); }},
        Operation{"ChangePassword", ThreeEntries,
                  [](CDiaryDatabase& db) { return db.ChangePassword("new"); }},
        Operation{"CompactTextFile",
                  [](CDiaryDatabase& db) {
                      ThreeEntries(db);
                      // Deleting entry 0 before compacting gives the compaction text to remove, so
                      // that its run changes the files.
                      ASSERT_TRUE(db.DeleteEntry(0));
                  },
                  [](CDiaryDatabase& db) {
                      CompactionResult r;
                      return db.CompactTextFile(r);
                  }},
        Operation{"MarkReminderDeleted", Reminders,
                  [](CDiaryDatabase& db) { return db.MarkReminderDeleted(0); }},
        Operation{"AddReminder", Reminders, [](CDiaryDatabase& db) { return db.AddReminder(); }},
        Operation{"WriteConfig", [](CDiaryDatabase& db) { ASSERT_TRUE(db.ReadConfig()); },
                  [](CDiaryDatabase& db) {
                      // The result of ReadConfig is not checked here; the setup has already
                      // asserted that reading works.
                      db.ReadConfig();
                      db.config.SetDiaryTypeName(0, "Money");
                      return db.WriteConfig();
                  }}),
    [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });
