#pragma once

// The current local date and time. Tests set it to a fixed moment (and move it on) so that
// whatever depends on "now" (due reminders, the planner's today, new entries) is repeatable.

#include <QDateTime>
#include <cstdint>

namespace quilla::platform {

class Clock
{
public:
    static QDateTime Now(); // local time
    // Seconds since 1970-01-01 00:00 UTC, as the diary files store times.
    static std::int64_t NowSeconds();

    static void SetNow(const QDateTime& moment); // fixes the clock at that moment
    static void Advance(std::int64_t seconds);   // moves a fixed clock on
    static void UseSystemTime();                 // back to the real clock
    static bool IsFixed();
};

} // namespace quilla::platform
