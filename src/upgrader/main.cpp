// quilla-upgrader: converts diaries of versions 3.00 and 3.01 to the current format, in its
// window or, given --convert or --check, on the command line.

#include "upgrader/CQuillaDlgUpgrader.h"
#include "upgrader/UpgraderCommandLine.h"

#include <QApplication>
#include <exception>
#include <iostream>

static int RunProgram(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!upgrader::UpgraderCommandLine::WantsWindow(args)) {
        // No display is needed for this.
        return upgrader::UpgraderCommandLine::Run(args, std::cout, std::cerr);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quilla-upgrader"));
    CQuillaDlgUpgrader window;
    window.show();
    window.exec();
    return 0;
}

// Whatever escapes is told, and the program ends with a failure status rather than an abort.
int main(int argc, char** argv)
{
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "quilla-upgrader: stopped by an unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "quilla-upgrader: stopped by an unexpected error\n";
    }
    return upgrader::UpgraderCommandLine::kNotConvertible;
}
