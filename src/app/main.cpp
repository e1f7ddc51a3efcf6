// Quilla: the diary suite's main program.

#include "reminders/RemindersModule.h"
#include "shell/CQuillaApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    RegisterRemindersModule();
    return CQuillaApp().Run();
}
