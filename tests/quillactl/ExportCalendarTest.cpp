// Reminders and planned items exported as iCalendar and read back by a real parser
// (python3-icalendar), and contacts exported as vCards read back by the contacts page's reader.

#include "CtlFixture.h"
#include "vcard/VCard.h"

#include <QJsonArray>
#include <QProcess>
#include <filesystem>
#include <map>
#include <set>

namespace {

// Fifty characters, most of them two octets in UTF-8: the SUMMARY line must be folded.
const std::string kLongText = "\xC3\x84rztin M\xC3\xBCller \xE2\x80\x93 "
                              "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6"
                              "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6"
                              "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6"
                              "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6";

} // namespace

class ExportCalendarTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        // Adds an entry with kPassword, so the exports below can open the diary with that
        // password.
        AddEntry(1709645400, kPassword, "text");
        auto db = Open();
        // The program runs two hours east of UTC: every local time below is UTC + 2.
        const struct
        {
            std::uint8_t interval, weekday;
            std::int64_t date, time;
            std::string text;
        } reminders[] = {
            {3, 0, 0, 1709618700, "Pills"},                            // 2024-03-05 08:05 local
            {2, 1, 0, 1709650800, kLongText},                          // Monday 17:00
            {1, 0, 1706688000, 0, "Rent"},                             // the 31st
            {0, 0, 1709200800, 0, "Birthday; Anna, \\ cake\nand tea"}, // 29 February
            {4, 3, 0, 1709650800, "Every other week"},                 // never due in Quilla
            {250, 0, 1709200800, 0, "Gone"},
        };
        // Each reminder is cleared before it is filled, so no field carries over from the previous
        // one.
        for (const auto& r : reminders) {
            db->reminder.Clear();
            db->reminder.SetInterval(r.interval);
            db->reminder.SetWeekday(r.weekday);
            db->reminder.SetDate(r.date);
            db->reminder.SetTime(r.time);
            db->reminder.SetDescription(r.text);
            ASSERT_TRUE(db->AddReminder());
        }
        // The third planned item, with priority 250, is the one the calendar must leave out.
        const struct
        {
            std::int64_t date;
            bool done;
            std::uint8_t priority;
            const char* text;
        } planned[] = {{1709645400, true, 1, "Buy milk, eggs; bread"},
                       {1709762400, false, 0, "Call mum"}, // 2024-03-06 22:00 UTC: the 7th
                       {1709645400, false, 250, "Gone"}};
        for (const auto& p : planned) {
            db->planned.Clear();
            db->planned.SetDate(p.date);
            db->planned.SetDone(p.done);
            db->planned.SetPriority(p.priority);
            db->planned.SetDescription(p.text);
            ASSERT_TRUE(db->AddPlanned());
        }
    }

    // Exports to a file in scratch through --output and returns its bytes. A nonzero status fails
    // the calling test, but the file is still read.
    std::string ExportTo(const std::string& format)
    {
        const std::string out = scratch + "/export." + format;
        const ToolRun run =
            Run({"export", indexPath, "--format", format, "--output", out}, kPassword);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadBytes(out);
    }

    // The calendar as the parser read it.
    QJsonObject Parse(const std::string& ics)
    {
        const std::string path = scratch + "/parsed.ics";
        WriteBytes(path, ics);
        QProcess python;
        // The reader script runs under python3 with the file's path, and waitForFinished gives it
        // up to 60 seconds.
        python.start("/usr/bin/python3", {QUILLA_ICS_READER, QString::fromStdString(path)});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0)
            << "python3-icalendar (scripts/install-deps.sh) could not read the calendar:\n"
            << python.readAllStandardError().toStdString() << ics;
        // If the script printed no JSON, the object is empty and the callers' checks fail on
        // missing keys.
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    // Keys each component by its summary; two components with the same summary would collapse into
    // the last one.
    static std::map<QString, QJsonObject> BySummary(const QJsonObject& calendar)
    {
        std::map<QString, QJsonObject> found;
        for (const QJsonValue& c : calendar["components"].toArray()) {
            found[c["summary"].toString()] = c.toObject();
        }
        return found;
    }
};

TEST_F(ExportCalendarTest, EveryIntervalIsARepeatingEventWithAnAlarmWhereQuillaRings)
{
    const QJsonObject calendar = Parse(ExportTo("ics"));
    EXPECT_EQ(calendar["name"].toString(), "VCALENDAR");
    EXPECT_EQ(calendar["version"].toString(), "2.0");
    EXPECT_FALSE(calendar["prodid"].toString().isEmpty());
    EXPECT_EQ(calendar["calname"].toString(), "Travel");
    auto items = BySummary(calendar);
    // Six components are expected: four repeating reminders and two to-dos. The interval 250 and
    // interval 4 reminders and the priority 250 item are left out.
    ASSERT_EQ(items.size(), 6u) << QJsonDocument(calendar).toJson().toStdString();

    // Each row gives the local start, the recurrence rule, the first three occurrences the parser
    // expands and whether an alarm is present.
    const struct
    {
        QString summary, start, rule;
        std::vector<QString> occurrences;
        bool alarm;
    } events[] = {
        {"Pills",
         "2024-03-05T08:05:00",
         "FREQ=DAILY",
         {"2024-03-05T08:05:00", "2024-03-06T08:05:00", "2024-03-07T08:05:00"},
         true},
        // Stored on a Tuesday for Mondays: it starts on the next Monday.
        {QString::fromStdString(kLongText),
         "2024-03-11T17:00:00",
         "FREQ=WEEKLY;BYDAY=MO",
         {"2024-03-11T17:00:00", "2024-03-18T17:00:00", "2024-03-25T17:00:00"},
         true},
        // As in Quilla, months without a 31st and common years have no occurrence.
        {"Rent",
         "2024-01-31",
         "FREQ=MONTHLY",
         {"2024-01-31T00:00:00", "2024-03-31T00:00:00", "2024-05-31T00:00:00"},
         false},
        {"Birthday; Anna, \\ cake\nand tea",
         "2024-02-29",
         "FREQ=YEARLY",
         {"2024-02-29T00:00:00", "2028-02-29T00:00:00", "2032-02-29T00:00:00"},
         false},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(e.summary.toStdString());
        ASSERT_EQ(items.count(e.summary), 1u);
        const QJsonObject& item = items[e.summary];
        EXPECT_EQ(item["kind"].toString(), "VEVENT");
        EXPECT_EQ(item["dtstart"].toString(), e.start);
        EXPECT_EQ(item["rrule"].toString(), e.rule);
        std::vector<QString> occurrences;
        for (const QJsonValue& o : item["occurrences"].toArray()) {
            occurrences.push_back(o.toString());
        }
        EXPECT_EQ(occurrences, e.occurrences);
        const QJsonArray alarms = item["alarms"].toArray();
        ASSERT_EQ(alarms.size(), e.alarm ? 1 : 0);
        if (e.alarm) {
            EXPECT_EQ(alarms[0]["kind"].toString(), "VALARM");
            EXPECT_EQ(alarms[0]["action"].toString(), "DISPLAY");
            // The trigger is a zero offset, so the alarm fires at the event's start.
            EXPECT_EQ(alarms[0]["trigger"].toString(), "0:00:00");
        }
        EXPECT_TRUE(item["uid"].toString().endsWith("@quilla"));
        EXPECT_FALSE(item["dtstamp"].toString().isEmpty());
    }
    // All-day events last their day.
    EXPECT_EQ(items["Rent"]["dtend"].toString(), "2024-02-01");
    // The reminders "Gone" (interval 250) and "Every other week" (interval 4) produce no
    // component.
    EXPECT_EQ(items.count("Gone"), 0u);
    EXPECT_EQ(items.count("Every other week"), 0u);
}

TEST_F(ExportCalendarTest, PlannedItemsAreToDosWithPriorityAndCompletion)
{
    auto items = BySummary(Parse(ExportTo("ics")));
    const QJsonObject done = items["Buy milk, eggs; bread"];
    EXPECT_EQ(done["kind"].toString(), "VTODO");
    EXPECT_EQ(done["due"].toString(), "2024-03-05");
    EXPECT_EQ(done["priority"].toInt(), 1);
    EXPECT_EQ(done["status"].toString(), "COMPLETED");
    EXPECT_EQ(done["percent"].toInt(), 100);
    const QJsonObject open = items["Call mum"];
    EXPECT_EQ(open["kind"].toString(), "VTODO");
    EXPECT_EQ(open["due"].toString(), "2024-03-07"); // the local day, not the UTC one
    // Priority 0 is exported as 5, and an item not yet done needs action instead of being
    // completed.
    EXPECT_EQ(open["priority"].toInt(), 5);
    EXPECT_EQ(open["status"].toString(), "NEEDS-ACTION");
}

TEST_F(ExportCalendarTest, LinesAreCrlfEndedAndFoldedWithinSeventyFiveOctetsOnWholeCharacters)
{
    const std::string ics = ExportTo("ics");
    ASSERT_GE(ics.size(), 2u);
    EXPECT_EQ(ics.substr(ics.size() - 2), "\r\n");
    // Walks the file line by line on CR LF; a lone LF inside a line, or a last line without CR LF,
    // fails the test.
    bool folded = false;
    std::size_t start = 0;
    while (start < ics.size()) {
        const std::size_t end = ics.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF at " << start;
        const std::string line = ics.substr(start, end - start);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // The limit counts octets, not characters, so the two-octet letters of kLongText make it
        // stricter than a character count.
        EXPECT_LE(line.size(), 75u) << line;
        if (!line.empty() && line[0] == ' ') {
            folded = true;
            // A continuation never starts inside a UTF-8 character.
            ASSERT_GT(line.size(), 1u);
            // After the folding space, the first byte must not be a UTF-8 continuation byte
            // (10xxxxxx), so no character is split across two lines.
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << line;
        }
        start = end + 2;
    }
    // kLongText is long enough that at least one line must be folded.
    EXPECT_TRUE(folded);
    EXPECT_NE(ics.find("SUMMARY:Birthday\\; Anna\\, \\\\ cake\\nand tea\r\n"), std::string::npos)
        << ics;
}

TEST_F(ExportCalendarTest, IdentifiersStayWhenAnItemIsTickedOffAndDifferForEqualItems)
{
    // Collects the identifiers in export order.
    auto uids = [](const QJsonObject& calendar) {
        std::vector<QString> list;
        for (const QJsonValue& c : calendar["components"].toArray()) {
            list.push_back(c["uid"].toString());
        }
        return list;
    };
    const std::vector<QString> before = uids(Parse(ExportTo("ics")));
    {
        // Record 1 is rewritten with Call mum's date and text and ticked off, through
        // planned_write; an identical copy, not done, is then appended.
        auto db = Open();
        db->planned.Clear();
        db->planned.SetDate(1709762400);
        db->planned.SetDone(true); // ticked off
        db->planned.SetDescription("Call mum");
        db->planned_write = db->planned;
        ASSERT_TRUE(db->WritePlanned(1));
        // A second item like the first one.
        db->planned.SetDone(false);
        ASSERT_TRUE(db->AddPlanned());
    }
    const std::vector<QString> after = uids(Parse(ExportTo("ics")));
    ASSERT_EQ(after.size(), before.size() + 1);
    // The old identifiers keep their values and order; the new item's identifier comes last.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    // No two identifiers match, even though the last two items differ only in being ticked off.
    EXPECT_EQ(std::set<QString>(after.begin(), after.end()).size(), after.size());
}

TEST_F(ExportCalendarTest, ContactsAreTheCardsTheContactsPageWritesAndReadsBack)
{
    // The first contact fills every field, numbered by field, with UTF-8 text and the vCard
    // special characters ; and \; its email and web site then get plain values. The second contact
    // has only a name.
    std::vector<ContactFields> contacts(2);
    for (int f = 0; f < ContactFields::kFieldCount; ++f) {
        contacts[0][f] = QString::fromUtf8("Caf\xC3\xA9 %1, a;b\\c").arg(f);
    }
    contacts[0][ContactFields::kEmail] = "ann@example.org";
    contacts[0][ContactFields::kWebSite] = "https://example.org";
    contacts[1][ContactFields::kName] = "Bob";
    {
        auto db = Open();
        for (const ContactFields& c : contacts) {
            db->address = c.ToRecord();
            ASSERT_TRUE(db->AddAddress());
        }
        // A deleted copy of the second contact is stored too; the comparison with exactly two
        // cards shows the export leaves it out.
        db->address = contacts[1].ToRecord();
        db->address.MarkDeleted();
        ASSERT_TRUE(db->AddAddress());
    }
    const std::string cards = ExportTo("vcard");
    // The export must match, byte for byte, what the contacts page writes, and reading it back
    // must give the same two contacts.
    EXPECT_EQ(cards, VCard::Write(contacts).toStdString());
    EXPECT_EQ(VCard::Read(QByteArray::fromStdString(cards)), contacts);
}

TEST_F(ExportCalendarTest, AnEmptyAddressBookIsWrittenAsAnEmptyFile)
{
    const std::string out = scratch + "/none.vcf";
    const ToolRun run = Run({"export", indexPath, "--format", "vcard", "--output", out}, kPassword);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // An empty address book still creates the output file, with no bytes in it.
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(ReadBytes(out), "");
}
