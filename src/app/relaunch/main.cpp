// quilla-relaunch: starts Quilla again once the running copy has ended (after a skin change).

#include "app/relaunch/Relauncher.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Relauncher::Run(args);
}
