#pragma once

// Switches every platform seam on for its lifetime, so that a test of any window runs without
// a modal window, a dialog, a sound, a browser, a started program or an animation:
//
//     PlatformTestMode platform;                       // at the start of the test
//     MessageBox::QueueAnswer(MessageAnswer::No);
//     ...
//     EXPECT_EQ(MessageBox::Shown().size(), 1u);
//
// Queues and records start empty, and the clock returns to the system time at the end.

namespace quilla::platform {

class PlatformTestMode
{
public:
    PlatformTestMode();
    ~PlatformTestMode();
    PlatformTestMode(const PlatformTestMode&) = delete;
    PlatformTestMode& operator=(const PlatformTestMode&) = delete;

    static void EnableAll();
    static void DisableAll();
};

} // namespace quilla::platform
