// The diary is never left half imported: a second import adds nothing, a damaged source, a
// wrong password or a Cancel change no byte, and a kill at any moment leaves the diary either
// as it was or with the whole import.

#include "ImportFixture.h"
#include "backup/DiaryPlacement.h"
#include "journalimport/JournalImport.h"
#include "storage/CDiaryDatabase.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quilla::journalimport::test {
namespace {

namespace fs = std::filesystem;

// Prepares with the given password, hands the reason out through error when asked, and checks
// Prepare's result against expected. It runs the job only when preparation is Ready; otherwise it
// returns a value-initialised outcome.
ImportOutcome Import(SourceFormat format, const std::string& source, const std::string& diary,
                     const std::string& password = ImportFixture::kPassword,
                     JournalImport::Prepared expected = JournalImport::Prepared::Ready,
                     std::string* error = nullptr)
{
    JournalImport job(format, source, diary);
    ImportPreview preview;
    std::string why;
    const auto prepared = job.Prepare(password, preview, why);
    if (error != nullptr) {
        *error = why;
    }
    EXPECT_EQ(prepared, expected) << why;
    if (prepared != JournalImport::Prepared::Ready) {
        return {};
    }
    return job.Run();
}

TEST(ImportSafetyTest, SecondImportAddsNothingAndChangesNoByte)
{
    ImportFixture fx;
    // Each of the four sources adds two entries to the same diary, so eight are stored afterwards.
    for (const auto& [format, source] : {std::pair{SourceFormat::Jrnl, "jrnl/journal.json"},
                                         std::pair{SourceFormat::DayOne, "dayone.zip"},
                                         std::pair{SourceFormat::RedNotebook, "rednotebook"},
                                         std::pair{SourceFormat::Markdown, "markdown"}}) {
        EXPECT_EQ(Import(format, ImportFixture::Data(source), fx.Diary()).added, 2) << source;
    }
    const auto before = ImportFixture::Snapshot(fx.Diary());
    ASSERT_EQ(ImportFixture::Entries(fx.Diary()).size(), 8u);

    // The DayOne source is given here as "dayone" rather than the "dayone.zip" imported above, yet
    // the preview must count both of its entries as already in the diary.
    JournalImport again(SourceFormat::DayOne, ImportFixture::Data("dayone"), fx.Diary());
    ImportPreview preview;
    std::string error;
    ASSERT_EQ(again.Prepare(ImportFixture::kPassword, preview, error),
              JournalImport::Prepared::Ready);
    EXPECT_EQ(preview.alreadyInDiary, 2);
    const ImportOutcome outcome = again.Run();
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Done);
    EXPECT_EQ(outcome.added, 0);
    EXPECT_EQ(outcome.skipped, 2);
    // Equal snapshots mean not even the index file was rewritten by a run that skipped everything.
    EXPECT_EQ(ImportFixture::Snapshot(fx.Diary()), before);
}

struct DamagedCase
{
    const char* name;
    SourceFormat format;
    const char* file; // written under the source folder
    const char* bytes;
    const char* source; // the path given, relative to the source folder ("" for the folder)
    const char* where;  // expected in the message
};

TEST(ImportSafetyTest, DamagedSourceIsRefusedWithFileAndLineAndChangesNothing)
{
    const DamagedCase cases[] = {
        {"json", SourceFormat::Jrnl, "j.json",
         "{\"entries\": [\n  {\"date\": \"2023-01-01\",\n  oops\n]}", "j.json", "j.json, line 3"},
        {"jrnl date", SourceFormat::Jrnl, "j.json",
         "{\"entries\": [\n {\"date\": \"2023-01-01\", \"body\": \"a\"},\n {\"date\": "
         "\"2023-13-45\", \"body\": \"b\"}\n]}",
         "j.json", "j.json, line 3: entry 2"},
        {"yaml", SourceFormat::RedNotebook, "2023-01.txt",
         "1: {text: \"fine\"}\n2: {text: \"broken\n3: [", "", "2023-01.txt, line"},
        {"day", SourceFormat::RedNotebook, "2023-02.txt", "1: {text: a}\n30: {text: b}\n", "",
         "2023-02.txt, line 2"},
        {"front matter", SourceFormat::Markdown, "2023-01-01.md", "---\ntitle: x\nno end\n", "",
         "2023-01-01.md, line 1"},
        {"utf8", SourceFormat::Markdown, "2023-01-02.md", "fine\nbad \xff byte\n", "",
         "2023-01-02.md, line 2"},
        {"zip", SourceFormat::DayOne, "export.zip", "PK\x03\x04 not really a zip", "export.zip",
         "export.zip"},
        {"dayone date", SourceFormat::DayOne, "Journal.json",
         "{\"entries\": [{\"text\": \"x\", \"creationDate\": \"yesterday\"}]}", "",
         "Journal.json, line 1: entry 1"},
    };
    ImportFixture fx;
    ASSERT_EQ(
        Import(SourceFormat::Jrnl, ImportFixture::Data("jrnl/journal.json"), fx.Diary()).added, 2);
    const auto before = ImportFixture::Snapshot(fx.Diary());
    int n = 0;
    for (const auto& c : cases) {
        // A separate folder per case (source1, source2, ...) keeps files written for one case out
        // of the next.
        const fs::path folder = fx.Dir() / ("source" + std::to_string(++n));
        ImportFixture::Write(folder / c.file, c.bytes);
        std::string error;
        // Each damaged source is tried against the existing diary and against one not yet made;
        // neither may be created nor changed.
        for (const std::string& diary : {fx.Diary(), fx.Diary("fresh")}) {
            Import(c.format, (folder / c.source).string(), diary, ImportFixture::kPassword,
                   JournalImport::Prepared::SourceDamaged, &error);
            EXPECT_NE(error.find(c.where), std::string::npos) << c.name << ": " << error;
        }
        EXPECT_EQ(ImportFixture::Snapshot(fx.Diary()), before) << c.name;
        EXPECT_FALSE(fs::exists(fx.Diary("fresh"))) << c.name;
        EXPECT_FALSE(fs::exists(fx.Dir() / "fresh")) << c.name;
    }
}

TEST(ImportSafetyTest, WrongPasswordAndCancelChangeNoByte)
{
    ImportFixture fx;
    ASSERT_EQ(
        Import(SourceFormat::Jrnl, ImportFixture::Data("jrnl/journal.json"), fx.Diary()).added, 2);
    const auto before = ImportFixture::Snapshot(fx.Diary());

    // "Secret1" differs from the diary's password only in the case of its first letter.
    Import(SourceFormat::DayOne, ImportFixture::Data("dayone"), fx.Diary(), "Secret1",
           JournalImport::Prepared::WrongPassword);
    EXPECT_EQ(ImportFixture::Snapshot(fx.Diary()), before);

    JournalImport job(SourceFormat::DayOne, ImportFixture::Data("dayone"), fx.Diary());
    ImportPreview preview;
    std::string error;
    ASSERT_EQ(job.Prepare(ImportFixture::kPassword, preview, error),
              JournalImport::Prepared::Ready);
    // The progress callback answers true only while done is below 1, and the expected status is
    // Cancelled.
    const ImportOutcome outcome = job.Run([](int done, int) { return done < 1; });
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Cancelled);
    EXPECT_EQ(ImportFixture::Snapshot(fx.Diary()), before);
    // No leftover whose name contains "quilla-new" may remain in the scratch folder after the
    // cancel.
    for (const auto& item : fs::directory_iterator(fx.Dir())) {
        EXPECT_EQ(item.path().filename().string().find("quilla-new"), std::string::npos)
            << "the copy was cleared away";
    }
}

TEST(ImportSafetyTest, NewDiaryGetsThePasswordAndRefusesAnother)
{
    ImportFixture fx;
    // An empty password for a diary that does not exist yet is refused, and no diary file is made.
    Import(SourceFormat::Jrnl, ImportFixture::Data("jrnl/journal.json"), fx.Diary(), "",
           JournalImport::Prepared::Refused);
    EXPECT_FALSE(fs::exists(fx.Diary()));
    ASSERT_EQ(Import(SourceFormat::Jrnl, ImportFixture::Data("jrnl/journal.json"), fx.Diary(),
                     "p\u00e4ss")
                  .added,
              2);
    DiaryOptions options;
    options.readOnly = true;
    // The diary is opened read-only, and an entry is read before the non-ASCII password is checked
    // against it.
    CDiaryDatabase db(0, fx.Diary(), static_cast<std::uint16_t>(fx.Diary().size() - 3), options);
    ASSERT_TRUE(db.FirstEntry(true));
    EXPECT_TRUE(db.PasswordMatches("p\u00e4ss"));
    ASSERT_TRUE(db.ReadConfig());
    EXPECT_FALSE(db.config.Enabled(DiaryConfig::Dream)) << "made with the Minimal template";
    EXPECT_TRUE(db.config.Enabled(DiaryConfig::Mood));
}

// A journal large enough that an import takes a while.
std::string BigJrnl(int entries)
{
    // Month 1 + i % 12 and day 1 + i % 28 keep every date valid, since each month has 28 days. For
    // example, i = 13 gives 2020-02-02 at 09:13. "Entry i" titles keep the 300 entries distinct,
    // and the long body makes the run take a measurable time.
    std::string json = "{\"entries\": [\n";
    for (int i = 0; i < entries; ++i) {
        char head[96];
        std::snprintf(head, sizeof head, "{\"date\": \"2020-%02d-%02d\", \"time\": \"%02d:%02d\", ",
                      1 + i % 12, 1 + i % 28, 8 + i % 12, i % 60);
        json += std::string(i > 0 ? ",\n" : "") + head + "\"title\": \"Entry " + std::to_string(i) +
                "\", \"body\": \"Some **text** \u00e9 " + std::string(200, 'x') +
                "\", \"tags\": [\"@t\"]}";
    }
    return json + "\n]}";
}

int RunImport(const std::string& source, const std::string& diary, const std::string& passwordFile,
              std::chrono::microseconds killAfter)
{
    // The child runs the command-line importer; _exit(127) ensures a failed exec never returns
    // into the test's own code.
    const pid_t child = fork();
    if (child == 0) {
        execl(QUILLA_IMPORT_PATH, QUILLA_IMPORT_PATH, "jrnl", source.c_str(), diary.c_str(),
              "--password-file", passwordFile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // A zero delay lets the run finish. Otherwise SIGKILL, which cannot be caught, ends it
    // wherever it is; a child that already exited is still unreaped, so its pid cannot have been
    // reused.
    if (killAfter.count() > 0) {
        std::this_thread::sleep_for(killAfter);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(ImportSafetyTest, KillAtRandomMomentsLeavesTheDiaryAsItWasOrWhollyImported)
{
    ImportFixture fx;
    ASSERT_EQ(
        Import(SourceFormat::Jrnl, ImportFixture::Data("jrnl/journal.json"), fx.Diary()).added, 2);
    // A copy of the index file and companion folder, put back by restore before every round.
    const fs::path base = fx.Dir() / "base";
    fs::create_directories(base);
    fs::copy(fx.Diary(), base / "diary.qli");
    fs::copy(fx.Dir() / "diary", base / "diary", fs::copy_options::recursive);
    const auto original = ImportFixture::Snapshot(fx.Diary());
    const fs::path source = fx.Dir() / "big" / "journal.json";
    ImportFixture::Write(source, BigJrnl(300));
    const fs::path passwordFile = fx.Dir() / "pw";
    // The password file holds kPassword followed by a newline.
    ImportFixture::Write(passwordFile, std::string(ImportFixture::kPassword) + "\n");

    auto restore = [&] {
        fs::remove_all(fx.Dir() / "diary");
        fs::remove(fx.Diary());
        fs::copy(base / "diary.qli", fx.Diary());
        fs::copy(base / "diary", fx.Dir() / "diary", fs::copy_options::recursive);
    };
    // The whole import once, timed, gives the state a finished import leaves.
    const auto start = std::chrono::steady_clock::now();
    const int status = RunImport(source.string(), fx.Diary(), passwordFile.string(), {});
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto imported = ImportFixture::Snapshot(fx.Diary());
    // The two entries imported at first plus the 300 generated ones.
    ASSERT_EQ(ImportFixture::Entries(fx.Diary()).size(), 302u);

    // The fixed seed repeats the same moments on every test run. Delays reach 1.5 times the
    // measured run, so some kills land after the import has finished. The +1 keeps each delay
    // above zero, so a kill is always sent.
    std::mt19937 random(34);
    std::uniform_int_distribution<long> moment(0, took.count() * 3 / 2);
    int untouched = 0;
    int whole = 0;
    for (int round = 0; round < 10; ++round) {
        restore();
        RunImport(source.string(), fx.Diary(), passwordFile.string(),
                  std::chrono::microseconds(moment(random) + 1));
        // What every reader of a diary does first: finish a switch cut short.
        std::string error;
        EXPECT_NE(quilla::backup::DiaryPlacement::FinishInterrupted(fx.Diary(), error),
                  quilla::backup::DiaryPlacement::Leftover::Failed)
            << error;
        const auto after = ImportFixture::Snapshot(fx.Diary());
        // Only two states are accepted after a kill: the diary byte for byte as before, or byte
        // for byte as after the full import.
        if (after == original) {
            ++untouched;
        } else {
            EXPECT_EQ(after, imported) << "round " << round << ": a half-imported diary";
            ++whole;
        }
    }
    // The split depends on timing, so it is printed rather than asserted.
    std::printf("kills that left the diary as it was: %d, wholly imported: %d\n", untouched, whole);
}

} // namespace
} // namespace quilla::journalimport::test
