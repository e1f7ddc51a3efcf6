/*
 * Turns a time in seconds, or an entry record, into the texts of one list row: the local date and
 * time, then the description, the voice mark and five text marks.
 */
#include "graph/GraphEntryRows.h"

#include "storage/EntryRecord.h"

#include <cstdio>
#include <ctime>

QStringList GraphEntryRows::RowTexts(std::int64_t when)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const auto seconds = static_cast<std::time_t>(when);
    std::tm t = {};
    // The time is shown in the local time zone.
    localtime_r(&seconds, &t);
    char date[32];
    // The modulo keeps the month and weekday lookups inside their tables.
    std::snprintf(date, sizeof date, "%02d - %s - %04d, %s", t.tm_mday, kMonths[t.tm_mon % 12],
                  t.tm_year + 1900, kDays[t.tm_wday % 7]);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return {QString::fromLatin1(date), QString::fromLatin1(time)};
}

QStringList GraphEntryRows::RowTexts(const EntryRecord& record)
{
    const QString description = QString::fromStdString(record.Description());
    QStringList texts = RowTexts(record.DateTime());
    // An empty description shows as n/a.
    texts << (description.isEmpty() ? QStringLiteral("n/a") : description)
          << (record.HasVoice() ? QStringLiteral("X") : QStringLiteral("-"));
    // Texts 1 to 5 give the five marks, X for any text whose length is not zero.
    for (int i = 1; i < 6; ++i) {
        texts << (record.TextLength(i) != 0 ? QStringLiteral("X") : QStringLiteral("-"));
    }
    return texts;
}
