// Where export takes the password from, what a wrong or missing one gives, and that it is
// never shown.

#include "CtlFixture.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

class PasswordSourceTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        // One entry stored with kPassword means export has to obtain the right password before it
        // can read any text.
        AddEntry(1000, kPassword, "text");
    }
    std::string PasswordFile(const std::string& contents)
    {
        const std::string path = scratch + "/password.txt";
        WriteBytes(path, contents);
        return path;
    }
    static bool Mentions(const ToolRun& run, const std::string& secret)
    {
        // A secret counts as shown if it appears on either standard output or standard error.
        return run.out.find(secret) != std::string::npos ||
               run.err.find(secret) != std::string::npos;
    }
};

TEST_F(PasswordSourceTest, EachSourceOpensTheDiary)
{
    const std::string right(kPassword);
    const struct
    {
        const char* what;
        std::vector<std::string> extraArgs;
        std::optional<std::string> env;
        std::string input;
    } cases[] = {
        {"file", {"--password-file", PasswordFile(right + "\n")}, std::nullopt, ""},
        {"file with CRLF",
         {"--password-file=" + PasswordFile(right + "\r\nnext line\n")},
         std::nullopt,
         ""},
        {"file before environment",
         {"--password-file", PasswordFile(right)},
         std::string("wrong"),
         "wrong\n"},
        {"environment", {}, right, ""},
        {"environment before input", {}, right, "wrong\n"},
        {"standard input", {}, std::nullopt, right + "\n"},
        {"standard input without newline", {}, std::nullopt, right},
    };
    // Together the cases fix the order of sources: a password file comes before the environment,
    // and the environment comes before standard input.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"export", indexPath};
        args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
        const ToolRun run = Run(args, c.env, c.input);
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
        EXPECT_NE(run.out.find("\"entries\""), std::string::npos) << c.what;
        // The password that opened the diary must appear nowhere in the output.
        EXPECT_FALSE(Mentions(run, right)) << c.what;
    }
}

TEST_F(PasswordSourceTest, WrongOrMissingPasswordIsRefused)
{
    const std::string typed = "Guessed-Pw-123";
    const struct
    {
        const char* what;
        std::vector<std::string> args;
        std::optional<std::string> env;
        std::string input;
        int exitCode;
        const char* message;
    } cases[] = {
        {"wrong in environment", {"export", indexPath}, typed, "", 3, "wrong password"},
        {"wrong on input", {"export", indexPath}, std::nullopt, typed + "\n", 3, "wrong password"},
        {"case matters", {"export", indexPath}, std::string("S3CRET-PW!"), "", 3, "wrong password"},
        {"nothing on input", {"export", indexPath}, std::nullopt, "", 3, "no password given"},
        {"missing file",
         {"export", indexPath, "--password-file", scratch + "/none"},
         std::nullopt,
         "",
         2,
         "cannot read the password file"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Run(c.args, c.env, c.input);
        // Status 3 means a password was wrong or missing; status 2 means the password file could
        // not be read.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        // A refused run writes no partial export.
        EXPECT_TRUE(run.out.empty()) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_FALSE(Mentions(run, typed)) << c.what;
        EXPECT_FALSE(Mentions(run, kPassword)) << c.what;
    }
}

TEST_F(PasswordSourceTest, DiaryWithoutEntriesNeedsNoPassword)
{
    // With its only entry deleted, the diary holds no text to decrypt. Export succeeds even with
    // empty input, which the "nothing on input" case refuses when an entry exists.
    ASSERT_TRUE(Open()->DeleteEntry(0));
    const ToolRun run = Run({"export", indexPath});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"entries\": []"), std::string::npos);
}

TEST_F(PasswordSourceTest, InfoAndCheckNeedNoPassword)
{
    for (const char* command : {"info", "check"}) {
        const ToolRun run = Run({command, indexPath});
        EXPECT_EQ(run.exitCode, 0) << command << ": " << run.out << run.err;
    }
}

// On a terminal the password is asked for on standard error and not echoed.
TEST_F(PasswordSourceTest, TerminalPromptDoesNotEcho)
{
    int master = -1;
    // forkpty gives the child a pseudo-terminal as its standard streams. The parent reads and
    // writes that terminal through master.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::unsetenv("QUILLA_PASSWORD");
        // Unsetting QUILLA_PASSWORD leaves the terminal prompt as the only source. Sending
        // standard output to /dev/null leaves only standard error on the terminal.
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1); // the export itself is not wanted on the terminal
        ::execl(QUILLACTL_PATH, QUILLACTL_PATH, "export", indexPath.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    // Reads what the terminal shows until `done` holds, the program ends or time runs out.
    auto readUntil = [&](const std::function<bool()>& done) {
        // Each poll waits up to 10 seconds; a timeout ends the read the same way the program
        // ending does.
        pollfd p{master, POLLIN, 0};
        char buffer[512];
        while (!done() && ::poll(&p, 1, 10000) > 0) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) {
                break; // the program ended: the terminal's other side is closed
            }
            seen.append(buffer, static_cast<std::size_t>(n));
        }
    };
    // Wait for the prompt before typing, so the password is typed after the program is ready to
    // read it.
    readUntil([&] { return seen.find("Travel: ") != std::string::npos; });
    EXPECT_NE(seen.find("Password for the diary Travel: "), std::string::npos) << seen;
    const std::string line = std::string(kPassword) + "\n";
    ASSERT_EQ(::write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    // Reading until the program ends collects anything the terminal echoed after the password was
    // typed.
    readUntil([] { return false; });
    // A program still waiting for its password after ten seconds has lost what was typed.
    int status = 0;
    pid_t ended = 0;
    // This polls 100 times, 100 ms apart, which gives the program 10 seconds to exit.
    for (int i = 0; i < 100 && ended == 0; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0) {
            ::usleep(100 * 1000);
        }
    }
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not take the typed password";
    }
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << seen;
    // An echoing terminal would have shown the typed password among what was read.
    EXPECT_EQ(seen.find(kPassword), std::string::npos) << "echoed: " << seen;
}
