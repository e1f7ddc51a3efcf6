// quillactl: reads Quilla diaries for scripts and safe inspection. See CtlApp.

#include "quillactl/CtlApp.h"
#include "quillactl/DecoderMessages.h"
#include "quillactl/SystemPasswordSource.h"

#include <cstdio>
#include <exception>
#include <iostream>

static int RunProgram(int argc, char** argv)
{
    quilla::ctl::SilenceImageDecoders();
    std::ios::sync_with_stdio(false);
    quilla::ctl::SystemPasswordSource passwords;
    quilla::ctl::CtlApp app(std::cout, std::cerr, passwords);
    return app.Run(std::vector<std::string>(argv + 1, argv + argc));
}

// Whatever escapes is told, and the program ends with a failure status rather than an abort.
int main(int argc, char** argv)
{
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillactl: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quillactl: stopped by an unexpected error\n");
    }
    return 1;
}
