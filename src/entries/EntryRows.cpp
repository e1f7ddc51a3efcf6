/*
 * Formats entries for the list and the heading. Times become local calendar fields through
 * localtime_r, then text through fixed English month and weekday names and printf formatting.
 * RowTexts and Heading combine these with the description and with marks for the voice clip and
 * texts that exist.
 */
#include "entries/EntryRows.h"

#include "storage/EntryRecord.h"

#include <cstdio>
#include <ctime>

namespace {

// Local time without a look at the zone files for every row (QDateTime and localtime() check
// them on each call, which a list of ten thousand rows feels).
std::tm Local(std::int64_t seconds)
{
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local = {};
    // localtime_r fills the caller's struct instead of a shared static one.
    localtime_r(&t, &local);
    return local;
}

} // namespace

QString EntryRows::DateText(std::int64_t seconds)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const std::tm t = Local(seconds);
    char text[32];
    // The day is two digits and the year four; % 12 and % 7 keep the table indices in range.
    std::snprintf(text, sizeof text, "%02d - %s - %04d, %s", t.tm_mday, kMonths[t.tm_mon % 12],
                  t.tm_year + 1900, kDays[t.tm_wday % 7]);
    return QString::fromLatin1(text);
}

QString EntryRows::TimeText(std::int64_t seconds)
{
    const std::tm t = Local(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return QString::fromLatin1(text);
}

QStringList EntryRows::RowTexts(const EntryRecord& record)
{
    const QString description = QString::fromStdString(record.Description());
    QStringList texts = {DateText(record.DateTime()), TimeText(record.DateTime()),
                         description.isEmpty() ? QStringLiteral("n/a") : description,
                         record.HasVoice() ? QStringLiteral("X") : QStringLiteral("-")};
    // Index 0 is the body text, which has no column here. Every other text shows "X" when it has
    // any length and "-" when it has none.
    for (int i = 1; i < EntryRecord::kTextCount; ++i) {
        texts << (record.TextLength(i) != 0 ? QStringLiteral("X") : QStringLiteral("-"));
    }
    return texts;
}

QString EntryRows::Heading(const EntryRecord& record)
{
    const QString description = QString::fromStdString(record.Description());
    QString heading =
        DateText(record.DateTime()) + QStringLiteral("  ") + TimeText(record.DateTime()).left(5);
    if (!description.isEmpty()) {
        heading += QStringLiteral("  -  ") + description;
    }
    return heading;
}
