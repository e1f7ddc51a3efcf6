// quillactl insights: the series and findings of a diary whose answer is known, without a
// password, within a window of days, and its errors. The program runs two hours east of UTC.

#include "CtlFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <ctime>
#include <random>

namespace {

constexpr int kDays = 60;

// Seconds since 1970 UTC of local day `offset` after 1 March 2024, two hours east of UTC.
std::int64_t LocalDay(int offset, int hour)
{
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 1 + offset;
    tm.tm_hour = hour;
    // timegm carries a day past the month's end over into the next month: offset 59 gives March
    // 60, which is 29 April. Subtracting two hours turns the UTC clock reading into local time;
    // LocalDay(0, 21) is 19:00 UTC.
    return static_cast<std::int64_t>(::timegm(&tm)) - 2 * 3600;
}

class InsightsTest : public CtlTest
{
protected:
    // Sixty evenings from 1 March 2024: sleep rated at random, morning pain the next day
    // high after poor sleep; mood at random; dizziness never rated. On day 10 a second,
    // morning entry with mood -3 joins the evening one (mood +3).
    void BuildDiary()
    {
        // The fixed seed makes the diary, and with it the findings, the same on every run.
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> rating(0, 9);
        std::uniform_int_distribution<int> mood(-3, 3);
        std::uniform_int_distribution<int> jitter(-1, 1);
        auto db = Open();
        int lastSleep = 4;
        for (int d = 0; d < kDays; ++d) {
            if (d == 10) {
                Add(*db, LocalDay(d, 8), -3, -1, -1);
            }
            const int sleep = rating(rng);
            // Pain is 9 minus the previous night's sleep, plus or minus one, clamped to 0..9. For
            // example, last sleep 2 with jitter +1 gives 8. This inverse dependence is what the
            // lag-1 finding detects.
            const int pain = std::clamp(9 - lastSleep + jitter(rng), 0, 9);
            // Day 0 has no previous night, so its pain is unset. That leaves 59 days of OPL
            // Morning.
            Add(*db, LocalDay(d, 21), d == 10 ? 3 : mood(rng), sleep, d == 0 ? -1 : pain);
            lastSleep = sleep;
        }
    }
    void Add(CDiaryDatabase& db, std::int64_t when, int mood, int sleep, int pain)
    {
        // Clearing first keeps values from the previous entry out of this one.
        db.ClearEntry();
        db.entry.SetPassword(kPassword);
        db.entry.SetDateTime(when);
        db.entry.Set(EntryRecord::kMood, static_cast<std::int8_t>(mood));
        // Every rating starts unset (-1); only rating 3 (sleep) and rating 0 (pain) get values.
        for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
            db.entry.SetRating(i, -1);
        }
        db.entry.SetRating(3, static_cast<std::int8_t>(sleep));
        db.entry.SetRating(0, static_cast<std::int8_t>(pain));
        db.SetEntryText(0, "evening");
        ASSERT_TRUE(db.AddEntry());
    }
    QJsonObject Json(const std::vector<std::string>& extra, ToolRun* run = nullptr)
    {
        // No environment or input is passed to Run, so if a password were needed the run would
        // fail.
        std::vector<std::string> args = {"insights", indexPath, "--format", "json"};
        args.insert(args.end(), extra.begin(), extra.end());
        // No password anywhere: none must be needed.
        const ToolRun r = Run(args);
        if (run != nullptr) {
            *run = r;
        }
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out << r.err;
        return doc.object();
    }
    // Series scans by name. When no series matches it records a failure and returns an empty
    // object, whose fields then read as 0 or null.
    static QJsonObject Series(const QJsonObject& root, const QString& name)
    {
        for (const QJsonValue v : root["series"].toArray()) {
            if (v.toObject()["name"].toString() == name) {
                return v.toObject();
            }
        }
        ADD_FAILURE() << "no series " << name.toStdString();
        return {};
    }
};

TEST_F(InsightsTest, FindsTheLaggedDependenceWithoutAPassword)
{
    BuildDiary();
    ToolRun run;
    const QJsonObject root = Json({}, &run);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // keys() is sorted, so these lists state the exact set of fields with no extras.
    EXPECT_EQ(root.keys(), (QStringList{"findings", "series"}));
    for (const QJsonValue v : root["series"].toArray()) {
        EXPECT_EQ(v.toObject().keys(), (QStringList{"days", "max", "mean", "min", "name"}));
    }
    const QJsonObject sleep = Series(root, "Sleep");
    EXPECT_EQ(sleep["days"].toInt(), kDays);
    EXPECT_GE(sleep["min"].toDouble(), 1.0); // shown as the buttons 1 to 10
    EXPECT_LE(sleep["max"].toDouble(), 10.0);
    // One fewer day than Sleep, because day 0's pain is unset.
    EXPECT_EQ(Series(root, "OPL Morning")["days"].toInt(), kDays - 1);
    const QJsonObject dizziness = Series(root, "Dizziness");
    // A rating that was never set still gets a series, with 0 days and a null mean.
    EXPECT_EQ(dizziness["days"].toInt(), 0);
    EXPECT_TRUE(dizziness["mean"].isNull());

    const QJsonArray findings = root["findings"].toArray();
    ASSERT_FALSE(findings.isEmpty());
    const QJsonObject top = findings[0].toObject();
    EXPECT_EQ(top.keys(), (QStringList{"a", "b", "lag", "n", "q", "rho"}));
    EXPECT_EQ(top["a"].toString(), "Sleep");
    EXPECT_EQ(top["b"].toString(), "OPL Morning");
    EXPECT_EQ(top["lag"].toInt(), 1);
    EXPECT_EQ(top["n"].toInt(), kDays - 1);
    EXPECT_LT(top["rho"].toDouble(), -0.8);
    // lastRho starts above any |rho| (at most 1), and lastQ at 0 requires the first q to be above
    // 0.
    double lastQ = 0.0;
    double lastRho = 2.0;
    for (const QJsonValue v : findings) {
        const double q = v.toObject()["q"].toDouble();
        const double rho = std::fabs(v.toObject()["rho"].toDouble());
        EXPECT_LT(q, 0.05);
        EXPECT_TRUE(q > lastQ || (q == lastQ && rho <= lastRho)) << "sorted by q, then |rho|";
        lastQ = q;
        lastRho = rho;
    }

    const ToolRun text = Run({"insights", indexPath});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("Series from 2024-03-01 to 2024-04-29:\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nSleep\t60\t"), std::string::npos);
    EXPECT_NE(text.out.find("\nOPL Morning is higher on days after less sleep (\u03c1 = \u2212"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("A correlation is not a cause."), std::string::npos);
}

TEST_F(InsightsTest, WindowKeepsTheDaysAtItsEdges)
{
    BuildDiary();
    struct Case
    {
        std::vector<std::string> window;
        int moodDays;
        int sleepDays;
    };
    // The bounds are inclusive: 1 to 21 March is 21 days, and a window ending on 1 March or
    // starting on 29 April still holds one day.
    const Case cases[] = {
        {{"--from", "2024-03-01", "--to", "2024-03-21"}, 21, 21},
        {{"--from", "2023-01-01", "--to", "2024-03-01"}, 1, 1}, // ends on the first day
        {{"--from=2024-04-29"}, 1, 1},                          // starts on the last day
        {{"--to", "2024-02-29"}, 0, 0},                         // before the diary
        {{"--from", "2024-03-11", "--to", "2024-03-11"}, 1, 1}, // day 10: two entries
    };
    for (const Case& c : cases) {
        ToolRun run;
        const QJsonObject root = Json(c.window, &run);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Series(root, "Mood")["days"].toInt(), c.moodDays) << c.window[0];
        EXPECT_EQ(Series(root, "Sleep")["days"].toInt(), c.sleepDays) << c.window[0];
    }
    // The morning entry of day 10 (mood -3) and its evening one (+3) make one day of mood 0;
    // the morning entry's unset ratings do not pull the evening's down.
    const QJsonObject day10 = Json({"--from", "2024-03-11", "--to", "2024-03-11"});
    // The mean is (-3 + 3) / 2 = 0. Sleep stays a whole number because the morning entry's -1 is
    // ignored rather than averaged in.
    EXPECT_DOUBLE_EQ(Series(day10, "Mood")["mean"].toDouble(), 0.0);
    EXPECT_GE(Series(day10, "Sleep")["mean"].toDouble(), 1.0);
    EXPECT_EQ(Series(day10, "Sleep")["mean"].toDouble(),
              std::round(Series(day10, "Sleep")["mean"].toDouble()));
}

TEST_F(InsightsTest, ErrorsAreNamedWithTheirExitStatus)
{
    BuildDiary();
    struct Case
    {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // Exit 4 means the diary could not be opened; exit 2 covers bad arguments such as a date that
    // does not exist or an unknown option.
    const Case cases[] = {
        {{"insights", scratch + "/Nowhere.qli"}, 4, "cannot open the diary"},
        {{"insights", indexPath, "--from", "2024-02-30"}, 2, "--from needs an existing date"},
        {{"insights", indexPath, "--to", "24-3-1"}, 2, "--to needs an existing date"},
        {{"insights", indexPath, "--from", "2024-03-02", "--to", "2024-03-01"},
         2,
         "--from lies after --to"},
        {{"insights", indexPath, "--format", "csv"}, 2, "--format needs text or json"},
        {{"insights", indexPath, "--lag", "2"}, 2, "unknown option --lag"},
        {{"insights"}, 2, "no diary given"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // An error writes nothing to standard output, not even part of a document.
        EXPECT_EQ(run.out, "");
    }
    const ToolRun help = Run({"insights", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("no password is asked"), std::string::npos);
    EXPECT_NE(Run({"--help"}).out.find("insights"), std::string::npos);

    // An unreadable entry is left out and said; the rest is still worked out (exit 1).
    Patch(indexPath, 5 * EntryRecord::kSize + EntryRecord::kVersion.offset, std::string(1, '\2'));
    ToolRun run;
    const QJsonObject root = Json({}, &run);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("entry 6 could not be read and was left out"), std::string::npos)
        << run.err;
    EXPECT_EQ(Series(root, "Sleep")["days"].toInt(), kDays - 1);
}

} // namespace
