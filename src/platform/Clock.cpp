/*
 * Lets tests fix the current time: an optional moment held in a function-local static is returned
 * in local time while it is set, and the system clock is read otherwise.
 */
#include "platform/Clock.h"

#include <optional>

namespace quilla::platform {
namespace {

std::optional<QDateTime>& Fixed()
{
    static std::optional<QDateTime> moment;
    return moment;
}

} // namespace

QDateTime Clock::Now()
{
    return Fixed() ? Fixed()->toLocalTime() : QDateTime::currentDateTime();
}

std::int64_t Clock::NowSeconds()
{
    return Now().toSecsSinceEpoch();
}

void Clock::SetNow(const QDateTime& moment)
{
    Fixed() = moment;
}

void Clock::Advance(std::int64_t seconds)
{
    // On the real clock Advance does nothing.
    if (Fixed()) {
        Fixed() = Fixed()->addSecs(seconds);
    }
}

void Clock::UseSystemTime()
{
    Fixed().reset();
}

bool Clock::IsFixed()
{
    return Fixed().has_value();
}

} // namespace quilla::platform
