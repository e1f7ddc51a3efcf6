/*
 * Waits until a program has stopped and then starts it again, detached from this helper. Run
 * parses the arguments into a Request, waits with WaitUntilGone, then spawns with StartDetached;
 * each failure ends with its own exit code. With a process id the wait watches only that process;
 * without one it scans /proc for any process whose executable is the program. The wait polls until
 * nothing matches or the timeout passes.
 */
#include "app/relaunch/Relauncher.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The whole text must be a base-10 number within low to high; "", "12x" and an overflow that sets
// errno all fail, leaving value untouched.
bool ParseNumber(const std::string& text, long long low, long long high, long long& value)
{
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// Falls back to the path as given when it cannot be resolved, so the comparison still runs on the
// literal text.
std::string ResolvedPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return path;
    }
    return resolved;
}

// The state letter of /proc/<pid>/stat: after the command name in parentheses.
char ProcessState(pid_t pid)
{
    // The last ')' is searched because the command name may itself hold ')' or spaces; "42 (a) b)
    // S 1" gives 'S'. An unreadable or short line gives '\0'.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return '\0';
    }
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) {
        return '\0';
    }
    return line[close + 2];
}

} // namespace

const char* Relauncher::Usage()
{
    return "usage: quilla-relaunch [--pid PID] [--timeout SECONDS] PROGRAM [ARGUMENT...]";
}

std::optional<Relauncher::Request> Relauncher::Parse(const std::vector<std::string>& args,
                                                     std::string* error)
{
    Request request;
    std::size_t i = 0;
    auto fail = [error](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    // Options are taken only before the program, each with the next argument as its value; "--"
    // ends them, so a program whose name starts with "--" must follow it.
    while (i < args.size() && args[i].rfind("--", 0) == 0) {
        const std::string& option = args[i];
        if (option == "--") {
            ++i;
            break;
        }
        if (i + 1 >= args.size()) {
            return fail(option + " needs a value");
        }
        long long value = 0;
        if (option == "--pid") {
            // A process id runs from 1 to INT_MAX, a timeout from 0 to 24 * 3600 = 86400 seconds.
            if (!ParseNumber(args[i + 1], 1, INT_MAX, value)) {
                return fail("not a process id: " + args[i + 1]);
            }
            request.pid = static_cast<pid_t>(value);
        } else if (option == "--timeout") {
            if (!ParseNumber(args[i + 1], 0, 24 * 3600, value)) {
                return fail("not a number of seconds: " + args[i + 1]);
            }
            request.timeoutSeconds = static_cast<int>(value);
        } else {
            return fail("unknown option " + option);
        }
        i += 2;
    }
    if (i >= args.size()) {
        return fail("no program to start");
    }
    request.program = args[i];
    // posix_spawn below does not search PATH, so a relative or bare name is refused here.
    if (request.program.empty() || request.program.front() != '/') {
        return fail("the program must be given by its full path: " + request.program);
    }
    // Everything after the program is passed to it unchanged, even arguments that start with "--".
    request.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    return request;
}

bool Relauncher::IsRunning(pid_t pid)
{
    if (pid <= 0) {
        return false;
    }
    // Signal 0 only checks that the process exists; EPERM means it exists but belongs to another
    // user, so it still counts.
    if (kill(pid, 0) != 0 && errno != EPERM) {
        return false;
    }
    const char state = ProcessState(pid);
    // A zombie or dead process is not running; when stat cannot be read the '\0' state counts as
    // running.
    return state != 'Z' && state != 'X';
}

bool Relauncher::AnyRunning(const std::string& program)
{
    const std::string wanted = ResolvedPath(program);
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(proc)) {
        long long pid = 0;
        // Skips the non-numeric entries of /proc and this helper itself.
        if (!ParseNumber(entry->d_name, 1, INT_MAX, pid) || pid == getpid()) {
            continue;
        }
        const std::string link = "/proc/" + std::string(entry->d_name) + "/exe";
        char target[PATH_MAX];
        // readlink does not add a terminator, so one byte is kept free for it; a failure, such as
        // a process of another user, skips that entry.
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0) {
            continue;
        }
        target[length] = '\0';
        if (wanted == target && IsRunning(static_cast<pid_t>(pid))) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

bool Relauncher::WaitUntilGone(const Request& request, int pollMs)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(request.timeoutSeconds);
    for (;;) {
        // With a timeout of 0 there is still one check before giving up.
        const bool running = request.pid ? IsRunning(*request.pid) : AnyRunning(request.program);
        if (!running) {
            return true;
        }
        // The deadline is checked only after a check and before sleeping, so the wait can overrun
        // by up to one poll.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

bool Relauncher::StartDetached(const Request& request, std::string* error)
{
    // Checked first so that a missing or non-executable program gets an error naming it.
    if (access(request.program.c_str(), X_OK) != 0) {
        if (error != nullptr) {
            *error = request.program + ": " + std::strerror(errno);
        }
        return false;
    }
    std::vector<char*> argv;
    // argv[0] is the full path; the strings belong to request, which outlives the spawn call.
    argv.push_back(const_cast<char*>(request.program.c_str()));
    for (const std::string& argument : request.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: the started program outlives this helper and its terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, hence strerror(result);
    // environ hands this helper's environment to the child.
    const int result =
        posix_spawn(&child, request.program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        if (error != nullptr) {
            *error = request.program + ": " + std::strerror(result);
        }
        return false;
    }
    // The child is not waited for; success means only that it was spawned.
    return true;
}

int Relauncher::Run(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<Request> request = Parse(args, &error);
    if (!request) {
        // Prints the reason and then the usage line.
        std::fprintf(stderr, "quilla-relaunch: %s\n%s\n", error.c_str(), Usage());
        return kUsage;
    }
    if (!WaitUntilGone(*request)) {
        std::fprintf(stderr, "quilla-relaunch: %s is still running; not started again\n",
                     request->program.c_str());
        return kStillRunning;
    }
    if (!StartDetached(*request, &error)) {
        std::fprintf(stderr, "quilla-relaunch: cannot start %s\n", error.c_str());
        return kStartFailed;
    }
    return kStarted;
}
