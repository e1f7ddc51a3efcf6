#pragma once

// Switches every platform seam on for its lifetime, so that a test of any window runs without
// a modal window, a dialog, a sound, a browser, a started program or an animation:
//
//     PlatformTestMode platform;                       // at the start of the test
//     MessageBox::QueueAnswer(MessageAnswer::No);
//     ...
//     EXPECT_EQ(MessageBox::Shown().size(), 1u);
//
// Queues and records start empty; the settings live in a fresh, empty file of the test's own
// (a test may point the store elsewhere); at the end the clock returns to the system time and
// the settings file to what it was.

#include <QString>
#include <memory>

class QTemporaryDir;

namespace quilla::platform {

class PlatformTestMode
{
public:
    PlatformTestMode();
    ~PlatformTestMode();
    PlatformTestMode(const PlatformTestMode&) = delete;
    PlatformTestMode& operator=(const PlatformTestMode&) = delete;

    // The seams alone, without the settings file and the clock.
    static void EnableAll();
    static void DisableAll();

private:
    std::unique_ptr<QTemporaryDir> settingsDir_;
    QString previousSettingsFile_;
};

} // namespace quilla::platform
