/*
 * Tests the upgrader's command line, both by calling UpgraderCommandLine::Run in-process and by
 * running the built program. Each test builds diaries in the fixture's folder, runs one or more
 * commands against them, and checks the exit status, stdout and stderr. A nonzero status alone
 * does not go to stderr: reports on each diary always land on stdout. Usage errors leave every
 * file untouched.
 */
#include "upgrader/UpgraderCommandLine.h"

#include "OldDiaryFixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

using upgrader::UpgraderCommandLine;

class UpgraderCommandLineTest : public OldDiaryTest
{
protected:
    // A second old diary and a converted one beside the first.
    void MakeDiaries()
    {
        MakeOldDiary();
        namespace fs = std::filesystem;
        // Home is a second old diary, built from the first diary's index, config and data under
        // its own name.
        fs::copy_file(indexPath, folder + "/Home.qli");
        fs::create_directory(folder + "/Home");
        fs::copy_file(configPath, folder + "/Home/Home.qlc");
        fs::copy_file(diaryDir + "/Travel.qld", folder + "/Home/Home.qld");
        fs::copy_file(indexPath, folder + "/Done.qli");
        fs::create_directory(folder + "/Done");
        // Done's index and config are replaced with the current format, so checking it reports
        // that it is already converted.
        WriteBytes(folder + "/Done.qli", currentIndex);
        WriteBytes(folder + "/Done/Done.qlc", currentConfig);
        std::string noise(5000, '\0');
        for (std::size_t i = 0; i < noise.size(); ++i) {
            // These are deterministic bytes that are not a diary: i=0 gives 13, and i=1 gives 7932
            // mod 251 = 151.
            noise[i] = static_cast<char>((i * 7919 + 13) % 251);
        }
        WriteBytes(folder + "/Noise.qli", noise);
        // Reading through this link never reaches an end, and the expected result is "Cannot
        // read".
        fs::create_symlink("/dev/zero", folder + "/Zero.qli");
    }

    // Clears both streams so each call sees only its own output. It then turns any argument
    // containing ".qli" into a path in the folder, so a bare "Travel.qli" becomes indexPath.
    int Run(std::vector<std::string> args)
    {
        out.str({});
        err.str({});
        for (std::string& arg : args) {
            if (arg.find(".qli") != std::string::npos) {
                arg = folder + "/" + arg;
            }
        }
        return UpgraderCommandLine::Run(args, out, err);
    }

    std::ostringstream out;
    std::ostringstream err;
};

// The cases run in order on shared files, so an earlier --convert changes what later cases see.
// The status is 2 when any diary is unreadable or not a diary, even if another one is already
// converted. Otherwise it is 1 when any diary is already converted, and 0 when all are fine.
TEST_F(UpgraderCommandLineTest, ConvertAndCheckTellOneLinePerDiaryAndTheirStatus)
{
    MakeDiaries();
    const struct
    {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> lines; // what the output holds, in order
    } cases[] = {
        {{"--check", "Travel.qli", "Home.qli"},
         0,
         {"Travel.qli: needs converting (3 entries)", "Home.qli: needs converting (3 entries)"}},
        {{"--check", "Travel.qli", "Done.qli"}, 1, {"Done.qli: already converted"}},
        {{"--check", "Gone.qli", "Done.qli"}, 2, {"Gone.qli: cannot be converted: Cannot read"}},
        {{"--convert", "Travel.qli", "Home.qli"},
         0,
         {"Travel.qli: converted 3 diary entries", "Home.qli: converted 3 diary entries"}},
        {{"--convert", "Travel.qli", "Gone.qli"},
         2,
         {"Travel.qli: not converted: Travel.qli is already in the version 3.10 format",
          "Gone.qli: not converted: Cannot read"}},
        {{"--check", "Home.qli"}, 1, {"Home.qli: already converted"}},
        {{"--convert", "Home.qli"},
         1,
         {"Home.qli: not converted: Home.qli is already in the version 3.10 format"}},
        {{"--check", "Noise.qli", "Done.qli"},
         2,
         {"Noise.qli: cannot be converted: Noise.qli is not a diary of version 3.00 or 3.01"}},
        {{"--convert", "Noise.qli"},
         2,
         {"Noise.qli: not converted: Noise.qli is not a diary of version 3.00 or 3.01"}},
        {{"--check", "Zero.qli"}, 2, {"Zero.qli: cannot be converted: Cannot read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(Run(c.args), c.status) << out.str();
        // Lines must appear in order. A missing line leaves `from` unchanged, so the lines after
        // it are still checked.
        std::size_t from = 0;
        for (const std::string& line : c.lines) {
            const std::size_t at = out.str().find(line, from);
            EXPECT_NE(at, std::string::npos) << "missing: " << line << "\nin: " << out.str();
            from = at == std::string::npos ? from : at;
        }
        // Failures on a single diary are reported on stdout, never stderr.
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(UpgraderCommandLineTest, AWrongCommandLineSaysWhyInOneLineAndChangesNothing)
{
    MakeOldDiary();
    // Comparing against this snapshot at the end proves that no command here changed a file.
    const auto before = Snapshot(folder);
    const struct
    {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--convert"}, "quilla-upgrader: name at least one diary (see --help)\n"},
        {{"--check"}, "quilla-upgrader: name at least one diary (see --help)\n"},
        {{"Travel.qli"}, "quilla-upgrader: unknown option \"" + indexPath + "\" (see --help)\n"},
        {{"--convrt", "Travel.qli"}, "quilla-upgrader: unknown option \"--convrt\" (see --help)\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), UpgraderCommandLine::kUsageError);
        EXPECT_EQ(err.str(), c.says);
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("--convert DIARY.qli"), std::string::npos);
    // Every status the program ends with is explained.
    for (const char* status : {"  0   every diary", "  1   a diary is in the current format",
                               "  2   a diary is not one", "  64  the command line"}) {
        EXPECT_NE(out.str().find(status), std::string::npos) << status;
    }
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(out.str(), "quilla-upgrader 3.10\n");
    EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(UpgraderCommandLineTest, TheProgramConvertsWithoutADisplay)
{
    MakeOldDiary();
    // Unsetting both display variables and emptying QT_QPA_PLATFORM shows the binary converts with
    // no display available. Both output streams go to out.txt.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= '" +
                                std::string(QUILLA_TEST_UPGRADER) + "' --convert '" + indexPath +
                                "' > '" + folder + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
    // WIFEXITED fails if the child was killed by a signal, before its exit code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(folder + "/out.txt");
    EXPECT_EQ(ReadBytes(folder + "/out.txt"), indexPath + ": converted 3 diary entries\n");
    EXPECT_EQ(ReadBytes(indexPath).size(), 1260u);
}
