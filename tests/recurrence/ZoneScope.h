#pragma once

// Sets the process's time zone (TZ) for the life of the object and puts the old one back.

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class ZoneScope
{
public:
    explicit ZoneScope(const std::string& zone)
    {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ZoneScope()
    {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::optional<std::string> old_;
};

// Seconds since 1970 UTC of a local date and time in the current zone.
inline std::int64_t LocalSeconds(int year, int month, int day, int hour = 12, int minute = 0)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}
