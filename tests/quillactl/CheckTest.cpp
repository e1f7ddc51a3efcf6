// check: each kind of damage is found and placed, a sound diary passes, nothing is written.

#include "CtlFixture.h"
#include "storage/TextProtection.h"

#include <QJsonArray>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utime.h>

// Each test starts from a full diary whose every file is copied into pristine, so cases can damage
// files and put them back.
class CheckTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        BuildFullDiary();
        pristine = Snapshot(folder);
    }
    // Restore writes back only the files saved at setup; any file that was added stays in place.
    void Restore()
    {
        for (const auto& [path, bytes] : pristine) {
            WriteBytes(path, bytes);
        }
    }
    // The whole file is read and written again with the bytes added at its end.
    void Append(const std::string& path, const std::string& bytes)
    {
        WriteBytes(path, ReadBytes(path) + bytes);
    }

    std::map<std::string, std::string> pristine;
};

TEST_F(CheckTest, SoundDiaryPasses)
{
    // The summary line must match exactly, and a sound diary leaves the error stream empty.
    const ToolRun run = Run({"check", indexPath});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out,
              "Checked 2 entries with 1 voice clip and 10 table records: no problems found.\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_F(CheckTest, EachDamageIsFoundWithItsPlace)
{
    const std::string index = indexPath;
    // Each case names the damage, applies it, and gives the line check must print. The expected
    // places follow the damage: a byte at 420 + 34 is reported at offset 454 of entry 2, ten bytes
    // added after the two entries are a partial record at offset 840, and a configuration of 3112
    // bytes with 88 added reads as 3200.
    const struct
    {
        const char* what;
        std::function<void()> damage;
        std::string expected;
    } cases[] = {
        {"wrong version byte", [&] { Patch(index, 420 + 34, "\x02"); },
         "entry 2 (Travel.qli, offset 454): version byte is 2, expected 1"},
        {"main text beyond the text file", [&] { Patch(index, 364, Le<std::uint32_t>(100000)); },
         "entry 1 (Travel.qli, offset 360): main text (100000 bytes at offset 0 of "
         "Travel/Travel.qld) "
         "lies beyond the end of that file"},
        {"diary-type text beyond the text file",
         [&] { Patch(index, 360 + 8 * 4, Le<std::uint32_t>(9999999)); },
         "entry 1 (Travel.qli, offset 392): diary-type text 4 (9 bytes at offset 9999999 of "
         "Travel/Travel.qld) lies beyond the end of that file"},
        {"partial entry record", [&] { Append(index, "0123456789"); },
         "Travel.qli, offset 840: ends with a partial record of 10 bytes"},
        {"zero bytes inside a text", [&] { Patch(Companion('d'), 2, std::string(2, '\0')); },
         "entry 1 (Travel/Travel.qld, offset 2): main text holds 2 zero bytes (damaged text)"},
        {"voice clip beyond the voice file", [&] { Patch(index, 416, Le<std::uint32_t>(5000)); },
         "entry 1 (Travel.qli, offset 412): voice clip (5000 bytes at offset 0 of "
         "Travel/Travel.qlv) "
         "lies beyond the end of that file (178 bytes)"},
        {"voice clip stored without its mask", [&] { WriteBytes(Companion('v'), WaveFile(130)); },
         "entry 1 (Travel/Travel.qlv, offset 0): voice clip does not start with a RIFF header"},
        {"voice clip cut short", [&] { Patch(index, 416, Le<std::uint32_t>(40)); },
         "entry 1 (Travel/Travel.qlv, offset 0): voice clip announces 178 bytes but holds 40"},
        {"voice clip without data chunk",
         [&] {
             // The data chunk's name is changed first and the clip masked afterwards, so it is
             // stored the way check expects and the missing data chunk is the only thing wrong.
             std::string clip = WaveFile(130);
             clip.replace(clip.find("data"), 4, "junk");
             quilla::storage::MaskVoiceBytes(reinterpret_cast<std::uint8_t*>(clip.data()),
                                             clip.size());
             WriteBytes(Companion('v'), clip);
         },
         "entry 1 (Travel/Travel.qlv, offset 0): voice clip has no data chunk"},
        {"mood out of range", [&] { Patch(index, 262, "\x09"); },
         "entry 1 (Travel.qli, offset 262): mood is 9, outside -3 to 3"},
        {"rating out of range", [&] { Patch(index, 420 + 356, "\x0A"); },
         "entry 2 (Travel.qli, offset 776): Effect is 10, outside -1 to 9"},
        {"humidity out of range", [&] { Patch(index, 420 + 352, Le<std::int32_t>(101)); },
         "entry 2 (Travel.qli, offset 772): indoor humidity is 101, outside 0 to 100"},
        {"reminder interval code", [&] { Patch(Companion('r'), 68 + 16, "\x07"); },
         "reminders record 2 (Travel/Travel.qlr, offset 84): interval code is 7"},
        {"reminder weekday", [&] { Patch(Companion('r'), 17, "\x09"); },
         "reminders record 1 (Travel/Travel.qlr, offset 17): weekday is 9, outside 0 (Sunday) to "
         "6"},
        {"recipe with 31 ingredients", [&] { Patch(Companion('k'), 132, Le<std::int32_t>(31)); },
         "recipes record 1 (Travel/Travel.qlk, offset 132): ingredient count is 31, outside 0 to "
         "30"},
        {"recipe with -1 ingredients", [&] { Patch(Companion('k'), 132, Le<std::int32_t>(-1)); },
         "recipes record 1 (Travel/Travel.qlk, offset 132): ingredient count is -1"},
        {"partial table record", [&] { Append(Companion('m'), "12345"); },
         "Travel/Travel.qlm, offset 108: ends with a partial record of 5 bytes"},
        {"short configuration",
         [&] { WriteBytes(Companion('c'), pristine[Companion('c')].substr(0, 1000)); },
         "Travel/Travel.qlc: 1000 bytes long, expected 3112"},
        {"long configuration", [&] { Append(Companion('c'), std::string(88, 'x')); },
         "Travel/Travel.qlc: 3200 bytes long, expected 3112"},
        {"short graph settings",
         [&] { WriteBytes(Companion('g'), pristine[Companion('g')].substr(0, 431)); },
         "Travel/Travel.qlg: 431 bytes long, expected 432"},
        {"long scratch pad table", [&] { Append(Companion('t'), "x"); },
         "Travel/Travel.qlt: 2611 bytes long, expected 2610"},
        {"spin bounds crossed", [&] { Patch(Companion('c'), 432 + 16, Le<std::int32_t>(3)); },
         "spin1 (Travel/Travel.qlc, offset 448): bounds are 3 to 2"},
        {"graph line width", [&] { Patch(Companion('g'), 4 + 9, std::string(1, '\0')); },
         "series mood (Travel/Travel.qlg, offset 13): line width is 0, outside 1 to 7"},
    };
    for (const auto& c : cases) {
        // Every case starts from the pristine files, so only its own damage is present and exactly
        // one problem is expected.
        Restore();
        c.damage();
        // The files as damaged are snapshotted so the last check can show that check wrote
        // nothing.
        const auto damaged = Snapshot(folder);
        const ToolRun run = Run({"check", indexPath});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.what << ":\n" << run.out;
        EXPECT_NE(run.out.find(": 1 problem found."), std::string::npos) << c.what << ":\n"
                                                                         << run.out;
        EXPECT_EQ(Snapshot(folder), damaged) << c.what;
    }
}

TEST_F(CheckTest, MissingSettingsFilesAreNoProblem)
{
    // The program creates them with defaults when it first needs them.
    for (char letter : {'c', 'g', 't'}) {
        std::remove(Companion(letter).c_str());
    }
    const ToolRun run = Run({"check", indexPath});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_FALSE(FileExists(Companion('c')));
}

TEST_F(CheckTest, UnreadableFileIsReportedByEveryCommand)
{
    // A folder where the reminders should be: no reading it, whoever runs the program.
    std::remove(Companion('r').c_str());
    std::filesystem::create_directory(Companion('r'));
    const ToolRun check = Run({"check", indexPath});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.out.find("Travel/Travel.qlr: cannot be read"), std::string::npos) << check.out;

    const ToolRun info = Run({"info", indexPath});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_NE(info.out.find("Reminders: unreadable"), std::string::npos) << info.out;

    ToolRun run;
    // Export still produces a document: marked incomplete, with empty reminders, while other parts
    // such as the one contact are still there.
    const QJsonObject doc = ExportJson(&run);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(doc["complete"].toBool());
    EXPECT_TRUE(doc["reminders"].toArray().isEmpty());
    EXPECT_EQ(doc["contacts"].toArray().size(), 1);
    EXPECT_NE(run.err.find("the reminders could not be read"), std::string::npos) << run.err;
}

// What interrupted changes leave beside a diary is named; files that may belong to a change
// running right now (written in the last minute) are not.
TEST_F(CheckTest, LeftoverTemporaryFilesAndCopiesAreReported)
{
    const std::string old = folder + "/Travel/.QLDab12CD.old";
    const std::string temp = folder + "/Travel/.QLCxY34zw.tmp";
    const std::string besideIndex = folder + "/.QLT9k8j7h.tmp";
    const std::string legacyCopy = folder + "/Travel/Travel.qld.old";
    const std::string running = folder + "/Travel/.QLDrunnin.tmp";
    // Ten minutes in the past counts as left over; the file named running keeps its current time
    // and must not be reported.
    const std::time_t past = std::time(nullptr) - 600;
    for (const std::string& path : {old, temp, besideIndex, legacyCopy, running}) {
        WriteBytes(path, "x");
        if (path != running) {
            const utimbuf times{past, past};
            ::utime(path.c_str(), &times);
        }
    }
    const ToolRun run = Run({"check", indexPath});
    EXPECT_EQ(run.exitCode, 1) << run.out;
    for (const char* name : {"Travel/.QLDab12CD.old", "Travel/.QLCxY34zw.tmp", ".QLT9k8j7h.tmp",
                             "Travel/Travel.qld.old"}) {
        EXPECT_NE(run.out.find(std::string(name) + ": "), std::string::npos) << name << "\n"
                                                                             << run.out;
    }
    EXPECT_EQ(run.out.find("QLDrunnin"), std::string::npos) << run.out;
    // Only the four files set back in time are counted.
    EXPECT_NE(run.out.find("4 problems found"), std::string::npos) << run.out;
}
