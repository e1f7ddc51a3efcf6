// The program as the end-to-end test drives it: Quilla itself, with the test's hand
// (TestDriver) listening on the socket named by QUILLA_E2E_SOCKET. Built for the tests only.

#include "TestDriver.h"
#include "app/RegisterModules.h"
#include "shell/CQuillaApp.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    RegisterModules();
    const QString socket = qEnvironmentVariable("QUILLA_E2E_SOCKET");
    if (socket.isEmpty()) {
        std::fprintf(stderr, "QUILLA_E2E_SOCKET names no socket for the test driver\n");
        return 2;
    }
    TestDriver driver(socket);
    if (!driver.Listening()) {
        std::fprintf(stderr, "the test driver cannot listen on %s\n", qPrintable(socket));
        return 2;
    }
    // The command line as the program takes it ("quilla --read-only FILE.qli").
    CQuillaApp::Options options = CQuillaApp::OptionsFromCommandLine(QApplication::arguments());
    // Skins, help pages and tips of the build.
    options.programFolder = QStringLiteral(QUILLA_E2E_PROGRAM_DIR);
    return CQuillaApp(options).Run();
}
