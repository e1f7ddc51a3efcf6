// Quilla: the diary suite's main program.

#include "shell/CQuillaApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    return CQuillaApp(CQuillaApp::OptionsFromCommandLine(QApplication::arguments())).Run();
}
