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
        fs::copy_file(indexPath, folder + "/Home.qli");
        fs::create_directory(folder + "/Home");
        fs::copy_file(configPath, folder + "/Home/Home.qlc");
        fs::copy_file(indexPath, folder + "/Done.qli");
        fs::create_directory(folder + "/Done");
        WriteBytes(folder + "/Done.qli", currentIndex);
        WriteBytes(folder + "/Done/Done.qlc", currentConfig);
    }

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
         1,
         {"Travel.qli: not converted: Travel.qli is already in the version 3.10 format",
          "Gone.qli: not converted: Cannot read"}},
        {{"--check", "Home.qli"}, 1, {"Home.qli: already converted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(Run(c.args), c.status) << out.str();
        std::size_t from = 0;
        for (const std::string& line : c.lines) {
            const std::size_t at = out.str().find(line, from);
            EXPECT_NE(at, std::string::npos) << "missing: " << line << "\nin: " << out.str();
            from = at == std::string::npos ? from : at;
        }
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(UpgraderCommandLineTest, AWrongCommandLineShowsTheUsageAndChangesNothing)
{
    MakeOldDiary();
    const auto before = Snapshot(folder);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--convert"}, {"--check"}, {"Travel.qli"}, {"--convrt", "Travel.qli"}}) {
        EXPECT_EQ(Run(args), UpgraderCommandLine::kUsageError);
        EXPECT_NE(err.str().find("Usage: quilla-upgrader"), std::string::npos);
    }
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("--convert DIARY.qli"), std::string::npos);
    EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(UpgraderCommandLineTest, TheProgramConvertsWithoutADisplay)
{
    MakeOldDiary();
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= '" +
                                std::string(QUILLA_TEST_UPGRADER) + "' --convert '" + indexPath +
                                "' > '" + folder + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(folder + "/out.txt");
    EXPECT_EQ(ReadBytes(folder + "/out.txt"), indexPath + ": converted 3 diary entries\n");
    EXPECT_EQ(ReadBytes(indexPath).size(), 1260u);
}
