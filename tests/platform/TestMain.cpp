#include "platform/SettingsStore.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs the binary without the test environment: never look for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // A short-lived program for the settings tests: writes one value and ends without ever
    // running the event loop, as a program that quits right after a change would.
    if (argc == 5 && std::strcmp(argv[1], "--write-setting") == 0) {
        quilla::platform::SettingsStore::SetFilePath(QString::fromLocal8Bit(argv[2]));
        quilla::platform::SettingsStore::WriteSettingString(QString::fromLocal8Bit(argv[3]),
                                                            QString::fromLocal8Bit(argv[4]));
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
