/*
 * Formats text for iCalendar files. Escape makes a TEXT value, Line folds a whole "NAME:value"
 * line into CR LF-ended pieces, and the date helpers print fixed-width date and time forms. A
 * value is escaped before it is joined to its name and folded, so that folding counts the escaped
 * bytes.
 */
#include "quillactl/ICalendarText.h"

#include <cstdio>
#include <ctime>

namespace quilla::ctl {

std::string ICalendarText::Escape(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ';':
            out += "\\;";
            break;
        case ',':
            out += "\\,";
            break;
        case '\r':
            // A CR LF pair is consumed as one line end, giving a single "\n" rather than two.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') {
                ++i;
            }
            out += "\\n";
            break;
        case '\n':
            out += "\\n";
            break;
        default: {
            const auto byte = static_cast<unsigned char>(c);
            // Tab is kept. Bytes 0x80 and above pass through unchanged, so UTF-8 sequences stay
            // intact.
            out += (byte < 0x20 && c != '\t') || byte == 0x7F ? ' ' : c;
        }
        }
    }
    return out;
}

std::string ICalendarText::Line(std::string_view line)
{
    constexpr std::size_t kMaxOctets = 75;
    std::string out;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        // A continuation line's leading space counts towards its 75 octets.
        const std::size_t room = first ? kMaxOctets : kMaxOctets - 1;
        if (line.size() - start <= room) {
            if (!first) {
                out += ' ';
            }
            out.append(line.substr(start));
            out += "\r\n";
            return out;
        }
        // Example: in an 80-byte line whose two-byte character starts at byte 74, end first lands
        // on byte 75, a continuation byte. It backs off to 74, so the first piece is 74 octets and
        // the character moves whole to the next line.
        std::size_t end = start + room;
        // Back off to the first byte of a UTF-8 character.
        while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) {
            --end;
        }
        // Backing off all the way would give an empty piece and loop forever, so the cut is made
        // at the full room instead.
        if (end == start) {
            end = start + room; // not UTF-8 after all: cut where the octets run out
        }
        if (!first) {
            out += ' ';
        }
        out.append(line.substr(start, end - start));
        out += "\r\n";
        start = end;
        first = false;
    }
}

std::string ICalendarText::Date(const recurrence::CivilDate& date)
{
    char text[16];
    // Callers check Representable first, so the year prints as exactly four digits.
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

std::string ICalendarText::LocalDateTime(const recurrence::CivilDate& date, int hour, int minute)
{
    char text[16];
    // Seconds are always 00, since reminders are stored only to the minute.
    std::snprintf(text, sizeof text, "T%02d%02d00", hour, minute);
    return Date(date) + text;
}

std::string ICalendarText::UtcDateTime(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // gmtime_r works in UTC. Seconds 0 give "19700101T000000Z"; moments before year 1 or after
    // 9999 give an empty string.
    if (gmtime_r(&t, &tm) == nullptr || tm.tm_year + 1900 < 1 || tm.tm_year + 1900 > 9999) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

bool ICalendarText::Representable(const recurrence::CivilDate& date)
{
    return date.year >= 1 && date.year <= 9999;
}

} // namespace quilla::ctl
