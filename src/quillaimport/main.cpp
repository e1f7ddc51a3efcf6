// quilla-import: a journal from another program added to a Quilla diary. See ImportApp.

#include "quillaimport/ImportApp.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_cancel{false};

// Qt's own notes (font sizes of headings it lays out for nobody) are no news to the user.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg || type == QtCriticalMsg) {
        std::fprintf(stderr, "quilla-import: %s\n", message.toLocal8Bit().constData());
    }
}

void OnInterrupt(int)
{
    g_cancel = true;
}

// The password typed at the terminal without echo, or the first line of standard input.
bool AskPassword(std::string& password)
{
    if (isatty(STDIN_FILENO) == 0) {
        return static_cast<bool>(std::getline(std::cin, password));
    }
    std::cerr << "Diary password: " << std::flush;
    termios old{};
    const bool quiet = tcgetattr(STDIN_FILENO, &old) == 0;
    if (quiet) {
        termios silent = old;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const bool got = static_cast<bool>(std::getline(std::cin, password));
    if (quiet) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    }
    std::cerr << "\n";
    return got;
}

int RunProgram(int argc, char** argv)
{
    // Qt Gui's Markdown reader and image decoders need no display and no GUI application;
    // the core application finds the image plugins.
    qInstallMessageHandler(QuietQt);
    QCoreApplication app(argc, argv);
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    quilla::import::ImportApp importer(std::cout, std::cerr, AskPassword, &g_cancel);
    return importer.Run(std::vector<std::string>(argv + 1, argv + argc));
}

} // namespace

// Whatever escapes is told, and the program ends with a failure status rather than an abort.
int main(int argc, char** argv)
{
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quilla-import: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quilla-import: stopped by an unexpected error\n");
    }
    return 1;
}
