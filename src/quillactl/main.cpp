// quillactl: reads Quilla diaries for scripts and safe inspection. See CtlApp.

#include "quillactl/CtlApp.h"
#include "quillactl/SystemPasswordSource.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    quilla::ctl::SystemPasswordSource passwords;
    quilla::ctl::CtlApp app(std::cout, std::cerr, passwords);
    return app.Run(std::vector<std::string>(argv + 1, argv + argc));
}
