// Quilla: the diary suite's main program.

#include "app/RegisterModules.h"
#include "shell/CQuillaApp.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <string_view>

namespace {

// --help and --version print and end before a window system is needed.
bool AsksOnlyForText(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--") { // file names follow
            break;
        }
        if (argument == "--help" || argument == "-h" || argument == "--help-all" ||
            argument == "--version" || argument == "-v") {
            return true;
        }
    }
    return false;
}

} // namespace

static int RunProgram(int argc, char** argv)
{
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication core(argc, argv);
        CQuillaApp::OptionsFromCommandLine(QCoreApplication::arguments());
        return 0;
    }
    QApplication qt(argc, argv);
    RegisterModules();
    return CQuillaApp(CQuillaApp::OptionsFromCommandLine(QApplication::arguments())).Run();
}

// Whatever escapes is told, and the program ends with a failure status rather than an abort.
int main(int argc, char** argv)
{
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quilla: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quilla: stopped by an unexpected error\n");
    }
    return 1;
}
