// quilla-relaunch: starts Quilla again once the running copy has ended (after a skin change).

#include "app/relaunch/Relauncher.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

static int RunProgram(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Relauncher::Run(args);
}

// Whatever escapes is told, and the program ends with a failure status rather than an abort.
int main(int argc, char** argv)
{
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quilla-relaunch: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quilla-relaunch: stopped by an unexpected error\n");
    }
    return 1;
}
