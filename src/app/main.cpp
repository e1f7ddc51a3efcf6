// Quilla: the diary suite's main program.

#include "app/RegisterModules.h"
#include "shell/CQuillaApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    RegisterModules();
    return CQuillaApp().Run();
}
