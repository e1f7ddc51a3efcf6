#pragma once

// Reminders, planned items or contacts of a diary as plain text: one line per record, fields
// between vertical bars, lines ended by CR LF, then a short notice; bytes in Windows-1252 as
// the diary stores them. Dates and times are local time, named in English.

#include <cstdint>
#include <functional>
#include <string>

class CDiaryDatabase;
class ReminderRecord;
class PlannerRecord;

class TextExport
{
public:
    enum class Table { Reminders = 0, Planners = 1, Contacts = 2 };

    // Called after each record with (done, total).
    using Progress = std::function<void(int, int)>;

    // The whole text; false when the table cannot be read (the storage told why).
    static bool Build(CDiaryDatabase& db, Table table, std::string& text,
                      const Progress& progress = {});
    // Writes `text` to `path` in one step: a failure leaves an older file there as it was.
    static bool Write(const std::string& path, const std::string& text, std::string& error);

    static std::string ReminderLine(const ReminderRecord& r);
    static std::string PlannerLine(const PlannerRecord& p);
    static const char* Notice();
    // strftime in the POSIX locale, on the local time of `t`.
    static std::string Format(std::int64_t t, const char* pattern);
};
