// The command line: help, usage errors and diaries that cannot be opened, by exit status.

#include "CtlFixture.h"

#include <filesystem>

class CommandLineTest : public CtlTest
{
};

TEST_F(CommandLineTest, HelpGoesToStandardOutput)
{
    // Help is asked for on its own, after a command, and after a diary name in the short form;
    // each must succeed with nothing on standard error.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"-h"},
                                                 {"export", "--help"},
                                                 {"check", "x.qli", "-h"}}) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << args[0];
        // rfind from position 0 can only match at the very start, so this checks that the output
        // begins with the usage line.
        EXPECT_EQ(run.out.rfind("Usage: quillactl COMMAND DIARY.qli", 0), 0u) << run.out;
        EXPECT_TRUE(run.err.empty());
    }
}

TEST_F(CommandLineTest, UsageErrorsExitWithTwo)
{
    // A real diary at indexPath means each case fails on its arguments alone, not on a missing
    // file.
    AddEntry(1000, kPassword, "text");
    const struct
    {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no command given"},
        {{"show", indexPath},
         "unknown command (the commands are info, check, export, due, backup and restore)"},
        {{"info"}, "no diary given"},
        {{"info", indexPath, "--verbose"}, "unknown option --verbose"},
        {{"check", indexPath, "--output", scratch + "/x"},
         "--output belongs to the export command"},
        {{"export", indexPath, "--output"}, "--output needs a file name"},
        {{"export", indexPath, "--password-file"}, "--password-file needs a file name"},
        {{"export", indexPath, "--output=a", "--output=b"}, "--output given twice"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // One line that points at the help, not the whole help.
        EXPECT_EQ(run.err, "quillactl: " + std::string(c.message) + " (see quillactl --help)\n");
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(CommandLineTest, PasswordTypedInTheWrongPlaceIsNotEchoed)
{
    AddEntry(1000, kPassword, "text");
    // The password appears as a stray argument, as the value of an option the program does not
    // take, and in place of the command. Each is a usage error, and the message must not quote the
    // password.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", indexPath, kPassword},
          {"export", indexPath, std::string("--password=") + kPassword},
          {kPassword, indexPath}}) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.find(kPassword), std::string::npos) << run.err;
    }
}

TEST_F(CommandLineTest, MissingOrUnreadableDiaryExitsWithFour)
{
    // Four diaries that cannot be opened: a directory named like a diary, a missing file, a name
    // without the extension and a file in a missing folder. Every command must exit with status 4
    // for each of them.
    std::filesystem::create_directory(folder + "/Folder.qli");
    for (const std::string& diary : {folder + "/Nothing.qli", folder + "/Folder.qli",
                                     folder + "/NoExtension", folder + "/missing/Travel.qli"}) {
        for (const char* command : {"info", "check", "export"}) {
            const ToolRun run = Run({command, diary}, kPassword);
            EXPECT_EQ(run.exitCode, 4) << command << " " << diary;
            EXPECT_NE(run.err.find("cannot open the diary"), std::string::npos) << run.err;
            EXPECT_TRUE(run.out.empty());
        }
    }
    // The failed open must not create a folder named after the missing diary.
    EXPECT_FALSE(std::filesystem::exists(folder + "/Nothing"));
}
