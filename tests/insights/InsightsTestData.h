#pragma once

// Entry records as the entry editor saves them, at local times of a fixed zone, and the day
// numbers of local dates.

#include "recurrence/CivilDate.h"
#include "storage/EntryRecord.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Two hours east of UTC, no summer time: local midnight is not UTC midnight.
class TestZone
{
public:
    TestZone()
    {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        ::setenv("TZ", "XYZ-2", 1);
        ::tzset();
    }
    ~TestZone()
    {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TestZone(const TestZone&) = delete;
    TestZone& operator=(const TestZone&) = delete;

private:
    std::optional<std::string> old_;
};

inline std::int64_t Day(int y, int m, int d)
{
    return quilla::recurrence::CivilDate{y, m, d, 0}.DayNumber();
}

// Seconds since 1970 UTC of a local time in the test zone.
inline std::int64_t LocalAt(std::int64_t day, int hour = 12, int minute = 0)
{
    return day * 86400 + hour * 3600 + minute * 60 - 2 * 3600;
}

// A new entry: parameters 0, no rating chosen, no measurement typed, no pain marked.
inline EntryRecord NewEntry(std::int64_t day, int hour = 12, int minute = 0)
{
    EntryRecord r;
    r.Set(EntryRecord::kVersion, EntryRecord::kFormatVersion);
    r.SetDateTime(LocalAt(day, hour, minute));
    for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
        r.SetRating(i, -1);
    }
    return r;
}
