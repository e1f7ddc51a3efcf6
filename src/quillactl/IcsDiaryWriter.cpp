#include "quillactl/IcsDiaryWriter.h"

#include "quillactl/ICalendarText.h"
#include "recurrence/ReminderRules.h"

#include <QCryptographicHash>
#include <array>
#include <map>

namespace quilla::ctl {

namespace {

using recurrence::CivilDate;
using recurrence::LocalMoment;
using recurrence::ToLocal;

constexpr std::array<const char*, 7> kByDay = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Identifiers that stay the same from one export to the next, so that a calendar importing
// the file again updates its events instead of doubling them. They come from what the user
// knows an item by (its description and kind of repetition, or its day), not from its place
// in the table, which sorting and deleting change; a done mark or a changed priority or time
// keeps the identifier. Equal items are told apart by their order.
class UidMaker
{
public:
    explicit UidMaker(const std::string& diary) : diary_(diary) {}

    std::string Make(const std::string& kind, const std::string& identity)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const std::string& part : {diary_, kind, identity}) {
            hash.addData(QByteArrayView(part.data(), static_cast<qsizetype>(part.size())));
            hash.addData(QByteArrayView("\0", 1));
        }
        const std::string key = hash.result().toHex().left(32).toStdString();
        const int seen = ++seen_[key];
        return kind + "-" + key + (seen > 1 ? "-" + std::to_string(seen) : "") + "@quilla";
    }

private:
    std::string diary_;
    std::map<std::string, int> seen_;
};

struct Writer
{
    std::string out;
    void Add(const std::string& name, const std::string& value)
    {
        out += ICalendarText::Line(name + ":" + value);
    }
    void AddText(const std::string& name, const std::string& text)
    {
        Add(name, ICalendarText::Escape(text));
    }
};

bool WriteReminder(Writer& w, const ReminderRecord& r, UidMaker& uids, const std::string& stamp)
{
    const std::uint8_t interval = r.Interval();
    std::string start;
    std::string end;
    std::string rule;
    bool rings = false;
    switch (interval) {
    case recurrence::kYearly:
    case recurrence::kMonthly: {
        // An all-day event on the stored day; a day the month lacks (the 31st, 29 February)
        // is skipped by the calendar as Quilla skips it.
        const std::optional<LocalMoment> d = ToLocal(r.Date());
        if (!d || !ICalendarText::Representable(d->date) ||
            !ICalendarText::Representable(d->date.Plus(1))) {
            return false;
        }
        start = ";VALUE=DATE:" + ICalendarText::Date(d->date);
        end = ";VALUE=DATE:" + ICalendarText::Date(d->date.Plus(1));
        rule = interval == recurrence::kYearly ? "FREQ=YEARLY" : "FREQ=MONTHLY";
        break;
    }
    case recurrence::kWeekly:
    case recurrence::kDaily: {
        const std::optional<LocalMoment> t = ToLocal(r.Time());
        if (!t || !ICalendarText::Representable(t->date)) {
            return false;
        }
        CivilDate day = t->date;
        if (interval == recurrence::kWeekly) {
            if (r.Weekday() > 6) {
                return false; // Quilla never finds it due
            }
            // The first day of the reminder's weekday from the day its time was stored on.
            day = day.Plus((r.Weekday() - day.weekday + 7) % 7);
            if (!ICalendarText::Representable(day)) {
                return false;
            }
            rule = std::string("FREQ=WEEKLY;BYDAY=") + kByDay[r.Weekday()];
        } else {
            rule = "FREQ=DAILY";
        }
        start = ":" + ICalendarText::LocalDateTime(day, t->hour, t->minute);
        rings = true;
        break;
    }
    default:
        return false; // deleted, or an interval Quilla never finds due
    }
    const std::string description = r.Description();
    w.Add("BEGIN", "VEVENT");
    w.Add("UID", uids.Make("reminder", std::to_string(interval) + "\n" + description));
    w.Add("DTSTAMP", stamp);
    w.out += ICalendarText::Line("DTSTART" + start);
    if (!end.empty()) {
        w.out += ICalendarText::Line("DTEND" + end);
    }
    w.Add("RRULE", rule);
    w.AddText("SUMMARY", description);
    w.AddText("DESCRIPTION", recurrence::FormatReminderOccurrence(r));
    w.Add("TRANSP", "TRANSPARENT");
    if (rings) {
        // Quilla raises its reminder window at the reminder's minute.
        w.Add("BEGIN", "VALARM");
        w.Add("ACTION", "DISPLAY");
        w.AddText("DESCRIPTION", description.empty() ? "Quilla reminder" : description);
        w.Add("TRIGGER", "PT0S");
        w.Add("END", "VALARM");
    }
    w.Add("END", "VEVENT");
    return true;
}

bool WritePlanned(Writer& w, const PlannerRecord& p, UidMaker& uids, const std::string& stamp)
{
    if (p.Priority() == PlannerRecord::kDeletedMark) {
        return false;
    }
    const std::optional<LocalMoment> d = ToLocal(p.Date());
    if (!d || !ICalendarText::Representable(d->date)) {
        return false;
    }
    const std::string day = ICalendarText::Date(d->date);
    const std::string description = p.Description();
    w.Add("BEGIN", "VTODO");
    w.Add("UID", uids.Make("planned", day + "\n" + description));
    w.Add("DTSTAMP", stamp);
    w.Add("DUE;VALUE=DATE", day);
    w.AddText("SUMMARY", description);
    w.Add("PRIORITY", std::to_string(p.Priority() != 0 ? IcsDiaryWriter::kImportantPriority
                                                       : IcsDiaryWriter::kNormalPriority));
    if (p.Done()) {
        // When it was ticked off is not stored, so COMPLETED (a moment) is not claimed.
        w.Add("STATUS", "COMPLETED");
        w.Add("PERCENT-COMPLETE", "100");
    } else {
        w.Add("STATUS", "NEEDS-ACTION");
    }
    w.Add("END", "VTODO");
    return true;
}

} // namespace

std::string IcsDiaryWriter::Write(const DiaryModel& model) const
{
    std::string stamp = ICalendarText::UtcDateTime(stamp_);
    if (stamp.empty()) {
        stamp = "19700101T000000Z";
    }
    Writer w;
    w.Add("BEGIN", "VCALENDAR");
    w.Add("VERSION", "2.0");
    w.Add("PRODID", "-//Quilla//quillactl export//EN");
    w.Add("CALSCALE", "GREGORIAN");
    w.Add("METHOD", "PUBLISH");
    w.AddText("X-WR-CALNAME", model.name);
    UidMaker uids(model.name);
    for (const ReminderRecord& r : model.reminders) {
        WriteReminder(w, r, uids, stamp);
    }
    for (const PlannerRecord& p : model.plannedItems) {
        WritePlanned(w, p, uids, stamp);
    }
    w.Add("END", "VCALENDAR");
    return w.out;
}

} // namespace quilla::ctl
