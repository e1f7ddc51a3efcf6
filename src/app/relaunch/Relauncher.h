#pragma once

// The restart helper's work: wait until the program that asked for the restart has ended,
// then start it again, detached, with the environment this helper got. Plain POSIX, no Qt, so
// that it starts fast and depends on nothing of the program it restarts.
//
//     quilla-relaunch [--pid PID] [--timeout SECONDS] PROGRAM [ARGUMENT...]
//
// With --pid it waits for that process; without, for every process that runs PROGRAM.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class Relauncher
{
public:
    enum ExitCode {
        kStarted = 0,
        kStillRunning = 1, // the program did not end in time: nothing was started
        kUsage = 2,
        kStartFailed = 3,
    };

    struct Request
    {
        std::optional<pid_t> pid;
        int timeoutSeconds = 60;
        std::string program;
        std::vector<std::string> arguments;
    };

    // The request of a command line (without the helper's own name); nothing when it is not
    // one, with the reason in `error`.
    static std::optional<Request> Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();

    // Whether the process exists and has not ended (a process that ended but was not yet
    // collected by its parent counts as ended).
    static bool IsRunning(pid_t pid);
    // Whether any process runs the program file (compared by its resolved path).
    static bool AnyRunning(const std::string& program);

    // Waits, polling every pollMs, until the awaited process or program has gone; false when
    // the time ran out first.
    static bool WaitUntilGone(const Request& request, int pollMs = 50);
    // Starts the program in a session of its own; false with the reason.
    static bool StartDetached(const Request& request, std::string* error);

    // Parse, wait, start: the whole helper. Messages go to standard error.
    static int Run(const std::vector<std::string>& args);
};
