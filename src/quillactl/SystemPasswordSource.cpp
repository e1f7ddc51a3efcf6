/*
 * Gets a diary password or backup passphrase. It tries a named password file, then the
 * QUILLA_PASSWORD environment variable, then a terminal prompt or one line of standard input.
 * FromFileOrEnvironment sets found whenever a file is named or the variable is set, and its result
 * is then final even on failure. Prompting turns echo off and installs handlers for SIGINT,
 * SIGTERM and SIGHUP that restore the terminal before the signal ends the program; g_savedTerminal
 * and g_echoOff carry that state to the handler.
 */
#include "quillactl/SystemPasswordSource.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace quilla::ctl {

namespace {

// A password longer than this is no password a diary can hold; the rest is not read.
constexpr std::size_t kMaxLine = 4096;

// The terminal settings to restore if a signal ends the program during the prompt.
struct termios g_savedTerminal
{
};
// Set only while echo is actually off, so the handler restores the settings only when there is
// something to restore.
volatile std::sig_atomic_t g_echoOff = 0;

// Restores the saved settings, puts back the default action and raises the signal again, so the
// program still ends as that signal would have ended it.
extern "C" void RestoreTerminalAndDie(int signal)
{
    if (g_echoOff != 0) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Removes all trailing \n and \r, so a line ending in \r\n yields the bare text.
void StripLineEnd(std::string& line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
}

} // namespace

bool SystemPasswordSource::ReadLine(int fd, std::string& line, bool* tooLong)
{
    line.clear();
    bool any = false;
    char c = 0;
    while (true) {
        // Reads one byte per call, so nothing after the line's newline is taken from standard
        // input.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // At end of input or on an error, it returns true only if some byte came. A last line
        // without a newline still counts, but empty input does not.
        if (n <= 0) {
            return any;
        }
        any = true;
        if (c == '\n') {
            StripLineEnd(line);
            return true;
        }
        // With kMaxLine bytes already kept, the next byte that is not a newline ends the read with
        // tooLong set. The line keeps its first kMaxLine bytes, and the rest stays unread.
        if (line.size() >= kMaxLine) {
            // Bounded: /dev/zero or a file without line breaks is no password.
            if (tooLong != nullptr) {
                *tooLong = true;
            }
            return true;
        }
        line += c;
    }
}

bool SystemPasswordSource::ReadFileLine(const std::string& path, std::string& line,
                                        std::string& error)
{
    // Never waits on a pipe without a writer: opened without blocking, then given a moment.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot read the password file " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st
    {
    };
    // A directory is refused before anything is read.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "cannot read the password file " + path + ": it is a folder";
        return false;
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        pollfd p{fd, POLLIN, 0};
        // A pipe or socket gets kPipeWaitMs to become readable. Then the call gives up and closes
        // the descriptor.
        if (::poll(&p, 1, kPipeWaitMs) <= 0) {
            ::close(fd);
            error = "nothing came through the password file " + path + " (a pipe) within " +
                    std::to_string(kPipeWaitMs / 1000) + " seconds";
            return false;
        }
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bool tooLong = false;
    ReadLine(fd, line, &tooLong);
    ::close(fd);
    if (tooLong) {
        // The overlong text is overwritten with zero bytes before it is dropped.
        std::fill(line.begin(), line.end(), '\0');
        line.clear();
        error = "the first line of the password file " + path + " is longer than " +
                std::to_string(kMaxLine) + " bytes: it holds no password";
        return false;
    }
    StripLineEnd(line);
    return true;
}

bool SystemPasswordSource::PromptOnTerminal(const std::string& promptText, std::string& line)
{
    // Echo goes off before the prompt shows, so nothing typed after the prompt is echoed (or
    // thrown away by the change of settings).
    const bool canSilence = ::tcgetattr(STDIN_FILENO, &g_savedTerminal) == 0;
    struct sigaction previous[3]{};
    const int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    if (canSilence) {
        struct sigaction restore
        {
        };
        restore.sa_handler = RestoreTerminalAndDie;
        sigemptyset(&restore.sa_mask);
        for (int i = 0; i < 3; ++i) {
            ::sigaction(signals[i], &restore, &previous[i]);
        }
        struct termios quiet = g_savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the typed newline, so later output starts on a fresh line.
        quiet.c_lflag |= ECHONL;
        // g_echoOff is set only if the change took effect; the handler and the restore below both
        // check it.
        g_echoOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0 ? 1 : 0;
    }
    const std::string prompt = promptText;
    if (::write(STDERR_FILENO, prompt.data(), prompt.size()) < 0) {
        // The prompt is a courtesy; the answer still comes from the terminal.
    }
    const bool got = ReadLine(STDIN_FILENO, line);
    if (canSilence) {
        if (g_echoOff != 0) {
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
            g_echoOff = 0;
        }
        // The previous handlers come back only after the terminal is restored, so a signal
        // arriving in between still finds the settings restored.
        for (int i = 0; i < 3; ++i) {
            ::sigaction(signals[i], &previous[i], nullptr);
        }
    }
    return got;
}

bool SystemPasswordSource::Interactive() const
{
    return ::isatty(STDIN_FILENO) != 0;
}

PasswordSource::Result SystemPasswordSource::FromFileOrEnvironment(const std::string& passwordFile,
                                                                   std::string& secret,
                                                                   std::string& error, bool& found)
{
    // found stays true for a named file even when reading it fails, so the caller gets
    // UnreadableFile instead of falling back to a prompt.
    found = true;
    if (!passwordFile.empty()) {
        return ReadFileLine(passwordFile, secret, error) ? Result::Ok : Result::UnreadableFile;
    }
    // A variable that is set but empty is still taken as the secret.
    if (const char* fromEnvironment = std::getenv(kEnvironmentVariable)) {
        secret = fromEnvironment;
        return Result::Ok;
    }
    found = false;
    return Result::NoPassword;
}

PasswordSource::Result SystemPasswordSource::ObtainPassphrase(const std::string& passwordFile,
                                                              bool confirm, std::string& passphrase,
                                                              std::string& error)
{
    passphrase.clear();
    bool found = false;
    const Result r = FromFileOrEnvironment(passwordFile, passphrase, error, found);
    if (found) {
        return r;
    }
    // Without a terminal, one line of standard input is the passphrase, and nothing is confirmed.
    if (!Interactive()) {
        if (ReadLine(STDIN_FILENO, passphrase)) {
            return Result::Ok;
        }
        error = "no passphrase given: use --password-file, QUILLA_PASSWORD or standard input";
        return Result::NoPassword;
    }
    if (!PromptOnTerminal("Passphrase for the sealed backup: ", passphrase)) {
        error = "no passphrase was typed";
        return Result::NoPassword;
    }
    // With confirm, the second entry must match exactly. The copy is zeroed either way; on a
    // mismatch or a failed second prompt, the first entry is zeroed and cleared too.
    if (confirm) {
        std::string again;
        const bool typed = PromptOnTerminal("The same passphrase again: ", again);
        const bool same = typed && again == passphrase;
        std::fill(again.begin(), again.end(), '\0');
        if (!same) {
            std::fill(passphrase.begin(), passphrase.end(), '\0');
            passphrase.clear();
            error = "the two passphrases differ";
            return Result::NoPassword;
        }
    }
    return Result::Ok;
}

PasswordSource::Result SystemPasswordSource::Obtain(const std::string& passwordFile,
                                                    const std::string& diaryName,
                                                    std::string& password, std::string& error)
{
    password.clear();
    bool found = false;
    const Result r = FromFileOrEnvironment(passwordFile, password, error, found);
    if (found) {
        return r;
    }
    // Same order as ObtainPassphrase without the confirmation, except that the prompt names the
    // diary.
    if (::isatty(STDIN_FILENO) != 0) {
        if (PromptOnTerminal("Password for the diary " + diaryName + ": ", password)) {
            return Result::Ok;
        }
        error = "no password was typed";
        return Result::NoPassword;
    }
    if (ReadLine(STDIN_FILENO, password)) {
        return Result::Ok;
    }
    error = "no password given: use --password-file, QUILLA_PASSWORD or standard input";
    return Result::NoPassword;
}

} // namespace quilla::ctl
