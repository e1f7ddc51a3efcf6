#pragma once

// The text level of an iCalendar file (RFC 5545): values escaped, content lines folded at 75
// octets and ended with CR LF, dates and times in the forms the format names.

#include "recurrence/CivilDate.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quilla::ctl {

class ICalendarText
{
public:
    // A TEXT value: backslash, semicolon and comma escaped, each line end (CR LF, LF or CR)
    // as "\n"; other control characters, which the format does not allow, become spaces.
    // `utf8` must be valid UTF-8.
    static std::string Escape(std::string_view utf8);

    // "NAME:value" (or "NAME;PARAM=x:value") as content lines of at most 75 octets each, the
    // later ones starting with a space, every one ended with CR LF; a UTF-8 character is
    // never split.
    static std::string Line(std::string_view line);

    // "20240305": a DATE value.
    static std::string Date(const recurrence::CivilDate& date);
    // "20240305T093000": a DATE-TIME in local time without a zone (floating), as Quilla's
    // reminders ring by the local clock wherever the user is.
    static std::string LocalDateTime(const recurrence::CivilDate& date, int hour, int minute);
    // "20240305T083000Z": a DATE-TIME in UTC; empty when the year is outside 1..9999.
    static std::string UtcDateTime(std::int64_t seconds);
    // True when the year fits the four digits of the format.
    static bool Representable(const recurrence::CivilDate& date);
};

} // namespace quilla::ctl
