/*
 * Runs the restart helper as a program of its own and checks three things: it starts its target
 * only once the awaited process has ended, it gives up with its own exit code when a zero timeout
 * passes with that process alive, and Relauncher::Parse turns down malformed command lines. The
 * last test also calls AnyRunning and IsRunning directly against a child it starts and kills.
 */
#include "app/relaunch/Relauncher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The restart helper, run as the real program: it starts the program only after the process
// it waits for has ended.

namespace {

// Limit in milliseconds for the helper to end and for the marker file to appear.
constexpr int kWaitMs = 10000;

// The helper's path comes from the build as QUILLA_TEST_RELAUNCH, and ForwardedChannels puts its
// output in the test log. EXPECT is used rather than ASSERT because gtest's ASSERT macros need a
// function that returns void.
std::unique_ptr<QProcess> StartHelper(const QStringList& arguments)
{
    auto helper = std::make_unique<QProcess>();
    helper->setProcessChannelMode(QProcess::ForwardedChannels);
    helper->start(QStringLiteral(QUILLA_TEST_RELAUNCH), arguments);
    EXPECT_TRUE(helper->waitForStarted());
    return helper;
}

} // namespace

TEST(RelaunchHelper, StartsTheProgramOnlyAfterTheAwaitedProcessEnded)
{
    QTemporaryDir folder;
    const QString marker = folder.filePath("started");
    QProcess awaited;
    awaited.start("sleep", {"30"});
    ASSERT_TRUE(awaited.waitForStarted());

    // The target is a shell script that writes "$0 $1" to the marker. "one two" becomes $0 and
    // "three" becomes $1, so the file reads "one two three" only if the space inside the first
    // argument was never split.
    auto helper = StartHelper({"--pid", QString::number(awaited.processId()), "/bin/sh", "-c",
                               "echo \"$0 $1\" > '" + marker + "'", "one two", "three"});
    // After 400 ms the helper must still be waiting, and the target must not have run.
    QTest::qWait(400);
    EXPECT_EQ(helper->state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(marker));

    // Killing the awaited process is what releases the helper, which then ends with kStarted.
    awaited.kill();
    ASSERT_TRUE(awaited.waitForFinished());
    ASSERT_TRUE(helper->waitForFinished(kWaitMs));
    EXPECT_EQ(helper->exitCode(), Relauncher::kStarted);
    // The shell started by the helper may still be writing, so the test waits for a non-empty
    // file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(marker).size() > 0; }, kWaitMs));
    QFile written(marker);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The arguments arrive as they were given, spaces and all.
    EXPECT_EQ(written.readAll(), "one two three\n");
}

TEST(RelaunchHelper, GivesUpWithoutStartingWhenTheProcessDoesNotEnd)
{
    QTemporaryDir folder;
    const QString marker = folder.filePath("started");
    QProcess awaited;
    awaited.start("sleep", {"30"});
    ASSERT_TRUE(awaited.waitForStarted());

    // With "--timeout 0" the helper gives up at once. The target would create the marker, so a
    // missing marker proves nothing was started.
    auto helper = StartHelper({"--timeout", "0", "--pid", QString::number(awaited.processId()),
                               "/usr/bin/touch", marker});
    ASSERT_TRUE(helper->waitForFinished(kWaitMs));
    EXPECT_EQ(helper->exitCode(), Relauncher::kStillRunning);
    EXPECT_FALSE(QFile::exists(marker));
    awaited.kill();
    awaited.waitForFinished();
}

TEST(RelaunchHelper, CommandLinesItRefuses)
{
    // Empty line, "--pid" with no value, a non-numeric pid, pid zero, a relative program path, a
    // negative timeout and an unknown option must each yield no request and a non-empty error.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"--pid"},
        {"--pid", "abc", "/bin/true"},
        {"--pid", "0", "/bin/true"},
        {"--pid", "12", "relative/program"},
        {"--timeout", "-1", "/bin/true"},
        {"--frobnicate", "1", "/bin/true"},
    };
    for (const auto& args : refused) {
        std::string error;
        EXPECT_FALSE(Relauncher::Parse(args, &error).has_value()) << args.size();
        EXPECT_FALSE(error.empty());
    }
    // Options are read only before the program path, so the trailing "--pid" is passed on as the
    // program's own argument. A null error pointer is accepted.
    const auto request = Relauncher::Parse({"--pid", "42", "/opt/q/quilla", "--pid"}, nullptr);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->pid, 42);
    EXPECT_EQ(request->program, "/opt/q/quilla");
    EXPECT_EQ(request->arguments, std::vector<std::string>{"--pid"});

    // Without a process id it waits for every process running the program.
    const auto byPath = Relauncher::Parse({"/bin/sleep"}, nullptr);
    ASSERT_TRUE(byPath.has_value());
    EXPECT_FALSE(byPath->pid.has_value());
    QProcess sleeping;
    sleeping.start("/bin/sleep", {"30"});
    ASSERT_TRUE(sleeping.waitForStarted());
    EXPECT_TRUE(Relauncher::AnyRunning("/bin/sleep"));
    EXPECT_TRUE(Relauncher::IsRunning(static_cast<pid_t>(sleeping.processId())));
    sleeping.kill();
    sleeping.waitForFinished();
    // Once waitForFinished has reaped the child, its pid no longer counts as running.
    EXPECT_FALSE(Relauncher::IsRunning(static_cast<pid_t>(sleeping.processId())));
}
