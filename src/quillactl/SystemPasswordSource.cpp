#include "quillactl/SystemPasswordSource.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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
volatile std::sig_atomic_t g_echoOff = 0;

extern "C" void RestoreTerminalAndDie(int signal)
{
    if (g_echoOff != 0) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void StripLineEnd(std::string& line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
}

} // namespace

bool SystemPasswordSource::ReadLine(int fd, std::string& line)
{
    line.clear();
    bool any = false;
    char c = 0;
    while (true) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return any;
        }
        any = true;
        if (c == '\n') {
            StripLineEnd(line);
            return true;
        }
        if (line.size() < kMaxLine) {
            line += c;
        }
    }
}

bool SystemPasswordSource::ReadFileLine(const std::string& path, std::string& line,
                                        std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the password file " + path + ": " + std::strerror(errno);
        return false;
    }
    ReadLine(fd, line);
    ::close(fd);
    StripLineEnd(line);
    return true;
}

bool SystemPasswordSource::PromptOnTerminal(const std::string& diaryName, std::string& line)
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
        quiet.c_lflag |= ECHONL;
        g_echoOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0 ? 1 : 0;
    }
    const std::string prompt = "Password for the diary " + diaryName + ": ";
    if (::write(STDERR_FILENO, prompt.data(), prompt.size()) < 0) {
        // The prompt is a courtesy; the answer still comes from the terminal.
    }
    const bool got = ReadLine(STDIN_FILENO, line);
    if (canSilence) {
        if (g_echoOff != 0) {
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
            g_echoOff = 0;
        }
        for (int i = 0; i < 3; ++i) {
            ::sigaction(signals[i], &previous[i], nullptr);
        }
    }
    return got;
}

PasswordSource::Result SystemPasswordSource::Obtain(const std::string& passwordFile,
                                                    const std::string& diaryName,
                                                    std::string& password, std::string& error)
{
    password.clear();
    if (!passwordFile.empty()) {
        return ReadFileLine(passwordFile, password, error) ? Result::Ok : Result::UnreadableFile;
    }
    if (const char* fromEnvironment = std::getenv(kEnvironmentVariable)) {
        password = fromEnvironment;
        return Result::Ok;
    }
    if (::isatty(STDIN_FILENO) != 0) {
        if (PromptOnTerminal(diaryName, password)) {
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
