/*
 * Exercises DiaryUpgrader's Check and Convert on the fixture's old diary: a normal conversion,
 * with and without a stray trailing byte, and then the refusals and failures around it.
 * ExpectConvertedDiary is the shared judgement. It compares the new index byte for byte with the
 * storage's own, reopens the diary to read texts, ratings and voice clips, and checks the
 * configuration, both .bak copies and that no .temp file remains. The safety tests snapshot the
 * folder and require it unchanged after every refusal or injected failure. The crash test forks a
 * child per step, so a dead process leaves the files as a real crash would.
 */
#include "upgrader/DiaryUpgrader.h"

#include "FailingConversionFiles.h"
#include "OldDiaryFixture.h"
#include "upgrader/LegacyLayouts.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using upgrader::DiaryUpgrader;
using Verdict = DiaryUpgrader::Verdict;

namespace {

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// The bool parameter decides whether the old index ends in one stray byte.
class DiaryUpgraderTest : public OldDiaryTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The converted diary as the current storage reads it.
    void ExpectConvertedDiary()
    {
        const std::string index = ReadBytes(indexPath);
        // Three entries of 420 bytes make 1260 bytes, so a stray byte at the end of the old index
        // must not survive the conversion.
        ASSERT_EQ(index.size(), 420u * kEntries);
        for (std::size_t at = 0; at < index.size(); ++at) {
            const std::size_t inRecord = at % 420;
            // The storage's own record, except that converted entries have no extra texts.
            const char expected = inRecord >= 368 && inRecord < 408 ? '\0' : currentIndex[at];
            ASSERT_EQ(index[at], expected) << "byte " << at;
        }
        const char* texts[kEntries] = {"First day: rain.", "Second day, sunny and long.", "Third."};
        auto db = Open();
        int k = 0;
        // Clips lie back to back in the voice file, so each offset is the sum of the earlier
        // lengths: 0, then 100, then 210.
        std::uint32_t voiceAt = 0;
        ASSERT_TRUE(db->ForEachEntry(true, [&] {
            EXPECT_EQ(db->entry.Version(), 1);
            EXPECT_EQ(db->EntryText(0), texts[k]);
            for (int i = 1; i <= 5; ++i) {
                EXPECT_EQ(db->EntryText(i), "") << "entry " << k << " text " << i;
            }
            EXPECT_EQ(db->entry.Description(), "day " + std::to_string(k));
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(db->entry.Rating(i), k + i);
            }
            EXPECT_EQ(db->entry.Rating(8), 9);
            EXPECT_TRUE(db->entry.HasVoice());
            EXPECT_EQ(db->entry.VoiceOffset(), voiceAt);
            EXPECT_EQ(db->entry.VoiceLength(), 100u + 10u * static_cast<std::uint32_t>(k));
            voiceAt += db->entry.VoiceLength();
            ++k;
            return true;
        }));
        EXPECT_EQ(k, kEntries);
        ASSERT_TRUE(db->ReadConfig());
        // 3112 bytes is the old 2860, plus five 50-byte type names, plus two zero bytes.
        EXPECT_EQ(ReadBytes(configPath).size(), 3112u);
        EXPECT_EQ(ReadBytes(configPath).substr(0, 2860), oldConfig);
        const char* names[] = {"Finance", "Drafts", "Journal", "E-mails", "Poetry"};
        for (int i = 0; i < 5; ++i) {
            // The defaults are expected rather than the "Mine" name the fixture set, because that
            // name sat in the bytes cut from the old configuration.
            EXPECT_EQ(db->config.DiaryTypeName(i), names[i]);
        }
        // The backups must hold the exact old bytes, which is what the failure and crash tests
        // compare against.
        EXPECT_EQ(ReadBytes(indexPath + ".bak"), oldIndex);
        EXPECT_EQ(ReadBytes(configPath + ".bak"), oldConfig);
        EXPECT_FALSE(FileExists(indexPath + ".temp"));
        EXPECT_FALSE(FileExists(configPath + ".temp"));
    }
};

TEST_P(DiaryUpgraderTest, OldDiaryReadsBackWithItsTextsRatingsAndVoiceClips)
{
    MakeOldDiary(GetParam());
    // 1140 bytes is three old records of 380 bytes each; the stray byte makes 1141.
    ASSERT_EQ(ReadBytes(indexPath).size(), GetParam() ? 1141u : 1140u);
    DiaryUpgrader upgrader;
    const DiaryUpgrader::Result check = upgrader.Check(indexPath);
    EXPECT_EQ(check.verdict, Verdict::NeedsConverting);
    EXPECT_EQ(check.entries, 3u);

    const DiaryUpgrader::Result result = upgrader.Convert(indexPath);
    ASSERT_TRUE(result.converted) << result.message;
    EXPECT_EQ(result.entries, 3u);
    ExpectConvertedDiary();
}

// Runs every DiaryUpgraderTest case twice, once with false and once with true.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutAStrayByte, DiaryUpgraderTest, ::testing::Bool());

class DiaryUpgraderSafetyTest : public DiaryUpgraderTest
{
protected:
    static std::string RandomBytes(std::size_t n)
    {
        // The seed is fixed, so every run sees the same bytes and a failing case can be repeated.
        std::mt19937 random(2024);
        std::string bytes(n, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        return bytes;
    }
    // The bytes are taken by value, so the caller's string, such as oldIndex, stays as it was.
    static std::string WithByte(std::string bytes, std::size_t at, char value)
    {
        bytes[at] = value;
        return bytes;
    }
};

TEST_F(DiaryUpgraderSafetyTest, AnEmptyOldIndexIsConvertedOnceAndThenLeftAlone)
{
    MakeOldDiary();
    // A zero-length index beside the old configuration still counts as needing conversion. With no
    // configuration at all, the same empty index is refused as having nothing to convert.
    WriteBytes(indexPath, "");
    DiaryUpgrader upgrader;
    ASSERT_EQ(upgrader.Check(indexPath).verdict, Verdict::NeedsConverting);
    const DiaryUpgrader::Result first = upgrader.Convert(indexPath);
    ASSERT_TRUE(first.converted) << first.message;
    EXPECT_EQ(first.entries, 0u);
    EXPECT_EQ(ReadBytes(configPath).size(), 3112u);
    const auto converted = Snapshot(folder);
    // Runs twice to show that a refusal is stable and that a refused run does not change what the
    // next run sees.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(upgrader.Check(indexPath).verdict, Verdict::AlreadyConverted);
        const DiaryUpgrader::Result again = upgrader.Convert(indexPath);
        EXPECT_FALSE(again.converted);
        EXPECT_TRUE(Contains(again.message, "already in the version 3.10 format")) << again.message;
        EXPECT_EQ(Snapshot(folder), converted);
    }
}

TEST_F(DiaryUpgraderSafetyTest, DevicesPipesAndHugeFilesAreRefusedWithoutReadingThem)
{
    namespace fs = std::filesystem;
    MakeOldDiary();
    const std::string text = diaryDir + "/Travel.qld";
    const struct
    {
        const char* name;
        std::function<void()> make;
        std::string says;
    } cases[] = {
        {"an index that is /dev/zero",
         [&] {
             fs::remove(indexPath);
             // /dev/zero never ends, so reading it would never finish. The refusal has to come
             // from the file's type.
             fs::create_symlink("/dev/zero", indexPath);
         },
         "Cannot read the diary index " + indexPath + ": it is not a regular file"},
        {"an index that is a pipe nobody writes to",
         [&] {
             fs::remove(indexPath);
             // Opening a FIFO that has no writer blocks, so the refusal has to come before any
             // attempt to read it.
             ASSERT_EQ(::mkfifo(indexPath.c_str(), 0600), 0);
         },
         "it is not a regular file"},
        {"a configuration that is a pipe",
         [&] {
             fs::remove(configPath);
             ASSERT_EQ(::mkfifo(configPath.c_str(), 0600), 0);
         },
         "Cannot read the configuration file " + configPath + ": it is not a regular file"},
        {"a text file that is a pipe",
         [&] {
             fs::remove(text);
             ASSERT_EQ(::mkfifo(text.c_str(), 0600), 0);
         },
         "Cannot read the text file " + text + ": it is not a regular file"},
        {"an index larger than any diary's", [&] { fs::resize_file(indexPath, 257u << 20); },
         "it is 269484032 bytes long, more than any diary file (at most 256 MB)"},
    };
    const auto before = Snapshot(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Each case goes through both Check and Convert, each with a fresh upgrader.
        for (const bool convert : {false, true}) {
            DiaryUpgrader upgrader;
            const DiaryUpgrader::Result result =
                convert ? upgrader.Convert(indexPath) : upgrader.Check(indexPath);
            EXPECT_EQ(result.verdict, Verdict::Unusable);
            EXPECT_FALSE(result.converted);
            EXPECT_TRUE(Contains(result.message, c.says)) << result.message;
            EXPECT_TRUE(Contains(result.message, "Nothing was changed")) << result.message;
        }
        // The pipe or link is removed first: Restore only deletes regular files that are not in
        // the snapshot, and it rewrites every snapshot path, which would block on a FIFO.
        for (const std::string& path : {indexPath, configPath, text}) {
            fs::remove(path);
        }
        Restore(before);
    }
}

TEST_F(DiaryUpgraderSafetyTest, SecondRunIsRefusedAndChangesNothing)
{
    MakeOldDiary();
    DiaryUpgrader upgrader;
    ASSERT_TRUE(upgrader.Convert(indexPath).converted);
    const auto converted = Snapshot(folder);
    for (int run = 0; run < 2; ++run) {
        const DiaryUpgrader::Result again = upgrader.Convert(indexPath);
        EXPECT_FALSE(again.converted);
        EXPECT_EQ(again.verdict, Verdict::AlreadyConverted);
        EXPECT_TRUE(Contains(again.message, "already in the version 3.10 format")) << again.message;
        EXPECT_TRUE(Contains(again.message, "Nothing was changed"));
        EXPECT_EQ(Snapshot(folder), converted);
    }
    EXPECT_EQ(upgrader.Check(indexPath).verdict, Verdict::AlreadyConverted);
}

TEST_F(DiaryUpgraderSafetyTest, FilesThatAreNotAnOldDiaryAreRefusedUntouched)
{
    MakeOldDiary();
    // In the index and config fields, "old" and "-" are markers and not contents. Random bytes of
    // 1140 are the size of three old records, so the record checks have to refuse them rather than
    // the size check.
    const struct
    {
        const char* name;
        std::string index;  // "old": keep the old index
        std::string config; // "-": no configuration file
        Verdict verdict;
        const char* says;
    } cases[] = {
        {"current index and configuration", currentIndex, currentConfig, Verdict::AlreadyConverted,
         "already"},
        {"current index, no configuration", currentIndex, "-", Verdict::AlreadyConverted,
         "already"},
        {"current index, old configuration", currentIndex, oldConfig, Verdict::Unusable,
         "index of Travel.qli is already"},
        {"old index, current configuration", "old", currentConfig, Verdict::Unusable,
         "already holds the diary type names"},
        {"configuration of another length", "old", oldConfig + "abc", Verdict::Unusable,
         "2863 bytes long"},
        {"no entries, no configuration", "", "-", Verdict::Unusable, "nothing to convert"},
        {"5,000 random bytes", RandomBytes(5000), "-", Verdict::Unusable,
         "is not a diary of version 3.00 or 3.01: its index record 1 (at byte 0)"},
        {"random bytes beside an old configuration", RandomBytes(1140), oldConfig,
         Verdict::Unusable, "is not a diary of version 3.00"},
        {"less than one record", oldIndex.substr(0, 379), oldConfig, Verdict::Unusable,
         "379 bytes long, less than one record"},
        {"a version mark", WithByte(oldIndex, 380 + 34, 2), oldConfig, Verdict::Unusable,
         "record 2 (at byte 380) carries the version mark 2"},
        {"a date no diary holds", WithByte(oldIndex, 760 + 224 + 7, 0x40), oldConfig,
         Verdict::Unusable, "record 3 (at byte 760) has no date"},
        {"a text beyond the text file", WithByte(oldIndex, 364 + 2, 1), oldConfig,
         Verdict::Unusable, "record 1 (at byte 0) points at a text beyond the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "old" marker is swapped for the fixture's old index bytes.
        WriteBytes(indexPath, c.index == "old" ? oldIndex : c.index);
        if (std::string(c.config) == "-") {
            std::remove(configPath.c_str());
        } else {
            WriteBytes(configPath, c.config);
        }
        // The snapshot is taken after the case's files are written, so only a change made by the
        // upgrader can fail the comparison.
        const auto before = Snapshot(folder);
        DiaryUpgrader upgrader;
        EXPECT_EQ(upgrader.Check(indexPath).verdict, c.verdict);
        const DiaryUpgrader::Result result = upgrader.Convert(indexPath);
        EXPECT_FALSE(result.converted);
        EXPECT_EQ(result.verdict, c.verdict);
        EXPECT_TRUE(Contains(result.message, c.says)) << result.message;
        EXPECT_TRUE(Contains(result.message, "Nothing was changed")) << result.message;
        EXPECT_EQ(Snapshot(folder), before);
    }
    // A missing index, and a path without the .qli suffix, must both end as Unusable.
    for (const std::string& missing : {folder + "/Gone.qli", folder + "/Travel"}) {
        const DiaryUpgrader::Result result = DiaryUpgrader().Convert(missing);
        EXPECT_EQ(result.verdict, Verdict::Unusable);
        EXPECT_TRUE(Contains(result.message, "Nothing was changed")) << result.message;
    }
}

TEST_F(DiaryUpgraderSafetyTest, AFailureAtAnyStepLeavesTheDiaryExactlyAsItWas)
{
    MakeOldDiary();
    const auto before = Snapshot(folder);
    FailingConversionFiles files;
    int step = 1;
    // Step 1, 2 and so on fail in turn until a run meets no injected failure, which is the first
    // run that completes.
    for (;; ++step) {
        SCOPED_TRACE("failing step " + std::to_string(step));
        files.FailAt(step);
        // A fresh upgrader is built around the same files object for each attempt; FailAt has just
        // reset its counter.
        const DiaryUpgrader::Result result = DiaryUpgrader(files).Convert(indexPath);
        if (!files.Failed()) {
            ASSERT_TRUE(result.converted) << result.message;
            break;
        }
        EXPECT_FALSE(result.converted);
        EXPECT_TRUE(Contains(result.message, "No space left on device")) << result.message;
        EXPECT_TRUE(Contains(result.message, "left exactly as it was")) << result.message;
        // This is an ASSERT because the next step would start from a changed folder and prove
        // nothing.
        ASSERT_EQ(Snapshot(folder), before);
    }
    EXPECT_GE(step, 8); // two backups, two new files, four folder syncs, two switches
    // The last, unfailed run must yield exactly the normal conversion.
    ExpectConvertedDiary();
}

TEST_F(DiaryUpgraderSafetyTest, AfterACrashAtAnyStepTheDiaryIsWholeAndTheNextRunFinishes)
{
    MakeOldDiary();
    const auto before = Snapshot(folder);
    // Computed once, so each crash's index can be compared with both allowed states.
    const std::string convertedIndex = upgrader::ConvertIndex(oldIndex);
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE("crash after step " + std::to_string(step));
        // CrashAfter ends the process with _exit, so each attempt runs in a child and the parent
        // inspects what the dead child left on disk.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FailingConversionFiles files;
            files.CrashAfter(step);
            ::_exit(DiaryUpgrader(files).Convert(indexPath).converted ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Exit 0 means the child finished converting before reaching the crash step, so every step
        // has now been tried.
        if (WEXITSTATUS(status) == 0) {
            break;
        }
        // Any other status is a failure that was not the planned crash, which the test rejects.
        ASSERT_EQ(WEXITSTATUS(status), FailingConversionFiles::kCrashStatus);
        // Either untouched, or the index switched and the configuration not yet.
        const std::string index = ReadBytes(indexPath);
        EXPECT_TRUE(index == oldIndex || index == convertedIndex);
        // A changed configuration means both switches happened, so the diary must already read as
        // converted.
        if (ReadBytes(configPath) != oldConfig) {
            // Stopped after the last switch: converted, and a rerun refuses it.
            ExpectConvertedDiary();
            EXPECT_EQ(DiaryUpgrader().Check(indexPath).verdict, Verdict::AlreadyConverted);
            // Resets to the old diary so the next step starts from the same state.
            Restore(before);
            continue;
        }
        // Otherwise an ordinary rerun must finish the job from whatever the crash left.
        const DiaryUpgrader::Result rerun = DiaryUpgrader().Convert(indexPath);
        ASSERT_TRUE(rerun.converted) << rerun.message;
        EXPECT_EQ(rerun.entries, 3u);
        ExpectConvertedDiary();
        Restore(before);
    }
    EXPECT_GE(step, 8);
}
