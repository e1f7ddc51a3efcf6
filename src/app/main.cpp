// Quilla: the diary suite's main program.

#include "app/RegisterModules.h"
#include "shell/CQuillaApp.h"

#include <QApplication>
#include <cstdio>
#include <exception>

static int RunProgram(int argc, char** argv)
{
    QApplication qt(argc, argv);
    RegisterModules();
    return CQuillaApp().Run();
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
