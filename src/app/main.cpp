// Quilla: the diary suite's main program.

#include "shell/CQuillaApp.h"

#include <QApplication>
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

int main(int argc, char** argv)
{
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication core(argc, argv);
        CQuillaApp::OptionsFromCommandLine(QCoreApplication::arguments());
        return 0;
    }
    QApplication qt(argc, argv);
    return CQuillaApp(CQuillaApp::OptionsFromCommandLine(QApplication::arguments())).Run();
}
