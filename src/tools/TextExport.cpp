/*
 * Builds the text export. Build loads one table from the database and turns each record into a
 * line through ReminderLine, PlannerLine or the address fields. It reports progress after each
 * record and ends the text with Notice. Write then stores the whole text in one replacing step.
 * Text fields are converted to Windows-1252 through Ansi, and every date goes through Format,
 * which uses the C locale so day and month names stay English.
 */
#include "tools/TextExport.h"

#include "storage/CDiaryDatabase.h"
#include "storage/Cp1252.h"
#include "storage/FileSystem.h"
#include "storage/TempFile.h"

#include <ctime>
#include <locale.h>
#include <vector>

namespace {

// Indexed by the reminder's weekday, with 0 as Sunday, as in tm_wday.
constexpr const char* kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

std::string Ansi(const std::string& utf8)
{
    return quilla::storage::Cp1252FromUtf8(utf8);
}

} // namespace

const char* TextExport::Notice()
{
    return "\n\nExported by Quilla Suite v3.10.\nThe fields of each line are separated by "
           "vertical bars (|).\n";
}

// Returns an empty string when the time cannot be converted to local time. strftime_l returns 0
// when the result does not fit in 128 bytes, which also gives an empty string. The C locale is
// created once and then reused.
std::string TextExport::Format(std::int64_t t, const char* pattern)
{
    const std::time_t when = static_cast<std::time_t>(t);
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return {};
    }
    static const locale_t posix = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char out[128];
    const std::size_t n = strftime_l(out, sizeof out, pattern, &local, posix);
    return std::string(out, n);
}

// Intervals 0 to 3 are yearly, monthly, weekly and daily; any other value gives an empty line, so
// that record leaves no trace. For example, interval 2, weekday 1 and 09:30 give
// "text|Weekly|every Monday at 09:30". A weekday of 7 or more leaves the day name empty.
std::string TextExport::ReminderLine(const ReminderRecord& r)
{
    const std::string d = Ansi(r.Description());
    switch (r.Interval()) {
    case 0:
        return d + "|Yearly|every year on the " + Format(r.Date(), "%d of %B") + "\r\n";
    case 1:
        return d + "|Monthly|on the " + Format(r.Date(), "%d") + " day of every month\r\n";
    case 2:
        return d + "|Weekly|every " + (r.Weekday() < 7 ? kDays[r.Weekday()] : "") + " at " +
               Format(r.Time(), "%H:%M") + "\r\n";
    case 3:
        return d + "|Daily|" + Format(r.Time(), "everyday at %H:%M") + "\r\n";
    default:
        return {};
    }
}

std::string TextExport::PlannerLine(const PlannerRecord& p)
{
    // The long date form ("%#x" elsewhere): weekday, month, day and year.
    return Ansi(p.Description()) + "|" + (p.Priority() == 0 ? "Normal" : "Important") + "|" +
           Format(p.Date(), "%A, %B %d, %Y") + "|" + (p.Done() ? "Done" : "Not done") + "\r\n";
}

bool TextExport::Build(CDiaryDatabase& db, Table table, std::string& text, const Progress& progress)
{
    // On a false return the text stays empty, because every load is tried before anything is
    // appended.
    text.clear();
    switch (table) {
    case Table::Reminders: {
        std::vector<ReminderRecord> records;
        if (!db.LoadReminders(records)) {
            return false;
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            text += ReminderLine(records[i]);
            if (progress) {
                progress(static_cast<int>(i + 1), static_cast<int>(records.size()));
            }
        }
        break;
    }
    case Table::Planners: {
        std::vector<PlannerRecord> records;
        if (!db.LoadPlanned(records)) {
            return false;
        }
        // Planners and contacts start with a header line; reminders have none.
        text += "Description|Priority|Date|Done\r\n";
        for (std::size_t i = 0; i < records.size(); ++i) {
            text += PlannerLine(records[i]);
            if (progress) {
                progress(static_cast<int>(i + 1), static_cast<int>(records.size()));
            }
        }
        break;
    }
    case Table::Contacts: {
        // Fills address_count, and is false when the address table cannot be read.
        if (!db.AddressCount()) {
            return false;
        }
        text += "Name|Company|Address|Phone (home)|Phone (work)|Phone (mobile)|Fax|E-mail|WWW "
                "Site|Miscellaneous\r\n";
        const int total = db.address_count;
        // The address cursor is reset to the first record before reading; NextAddress then walks
        // forward until it returns false.
        db.address_index = 0;
        bool more = total > 0 && db.ReadAddress();
        for (int i = 0; more; ++i) {
            // Deleted records are left out of the text but still counted for progress, so the
            // reported count reaches the total.
            if (!db.address.IsMarkedDeleted()) {
                std::string line;
                // The fields follow kFields order, with a bar before every field except the first.
                for (std::size_t f = 0; f < AddressRecord::kFields.size(); ++f) {
                    line += (f == 0 ? "" : "|") + Ansi(db.address.Text(AddressRecord::kFields[f]));
                }
                text += line + "\r\n";
            }
            if (progress) {
                progress(i + 1, total);
            }
            more = db.NextAddress();
        }
        break;
    }
    }
    text += Notice();
    return true;
}

bool TextExport::Write(const std::string& path, const std::string& text, std::string& error)
{
    return quilla::storage::ReplaceFileContents(quilla::storage::FileSystem::Default(), path, "QLX",
                                                text.data(), text.size(), error);
}
