/*
 * Exercises the entry editor and list end to end. A diary is created through the program's own
 * windows and given a seed entry holding the password by writing the file directly. Three entries
 * are then typed in, and after a restart the list is searched, one entry edited and one deleted.
 * Finally the command-line exporter's JSON is compared field by field with what was typed. Every
 * run shares the fixture's temporary folder, so settings, diary and socket carry over from one
 * program run to the next. CreateDiary must come before AddSeedEntry, and both before Open, which
 * types the seed entry's password.
 */
#include "DrivenProgram.h"
#include "storage/CDiaryDatabase.h"
#include "storage/EntryRecord.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A diary kept as a person keeps one: entries written in the editor with formatting,
// parameters, a body-map region and a rating; the program closed and opened again; a search,
// an edit and a deletion; then what quillactl exports is exactly what was typed.

namespace {

// WaitForWindow compares whole captions, so these must match the shown captions exactly.
const QString kMain = QStringLiteral("Quilla Suite v3.10");
const QString kTips = QStringLiteral("Quilla Suite v3.10 Tips");
const QString kCreate = QStringLiteral("Create a new diary");
const QString kFolderChooser = QStringLiteral("Choose destination directory");
const QString kOpen = QStringLiteral("Open an existing diary file");
const QString kPrompt = QStringLiteral("Security - Quilla\u2122 Suite v3.10");
const QString kNewEntry = QStringLiteral("Create a new entry");
const QString kEditEntry = QStringLiteral("Edit an entry");
// The same password is typed at the prompt, stored by the seed entry and handed to the exporter.
const char* const kPassword = "Stride-42";

// Ids of the diary page and of the entry editor.
const QString kNew = "2082", kDelete = "2051", kEdit = "2058", kSearchMode = "2828",
              kSearchText = "2829", kApply = "2830", kReset = "2832", kList = "2171";
const QString kDescription = "2293", kText = "2173", kParameters = "2319",
              kBodyTemperature = "2791";
// Controls are addressed by offset from these ids. A region's id is kFirstRegion + region, and a
// rating button's is kFirstRatingButton + 10 * rating + button. For kHills that gives 2348 + 12 =
// 2360 and 2384 + 40 + 2 = 2426.
constexpr int kFirstRegion = 2348, kFirstRatingButton = 2384;
// Index given to "select" on the search-mode control.
constexpr int kBodyTextMode = 1;

// One entry as typed: its text is `before`, then `bold` in bold, then `after`.
struct Typed
{
    QString description;
    QString before, bold, after;
    QString distance;    // "Distance", typed in its cell
    QString runType;     // "Run type", chosen from its drop-down
    // Must agree with runType's place in the drop-down, since the export is checked for this
    // number as "combo2".
    int runTypeIndex;    // ... as stored
    // region indexes the exported body map, where pain is expected at that index and 0 everywhere
    // else.
    int region, pain;    // one body-map region and its kind of pain
    // rating indexes EntryRecord::kRatingNames. Every other rating is expected to be exported as
    // -1.
    int rating, button;  // one rating and the button pressed (stored as the button's index)
    QString temperature; // the body temperature measured
    // The expected plain text, with the bold markup gone.
    QString Plain() const { return before + bold + after; }
};

// Edited in the second run, where its description and text change but its other fields are
// expected unchanged.
const Typed kLake{.description = "Lakeside loop",
                  .before = "Easy run by the lake, ",
                  .bold = "windy",
                  .after = " and cold.",
                  .distance = "10.50",
                  .runType = "Long Miles",
                  .runTypeIndex = 2,
                  .region = 3,
                  .pain = 2,
                  .rating = 0,
                  .button = 6,
                  .temperature = "36.6"};
// The only entry whose body holds "rain", which the search step relies on.
const Typed kHills{.description = "Hill repeats",
                   .before = "Six hills in the rain, ",
                   .bold = "hard",
                   .after = " work.",
                   .distance = "8.25",
                   .runType = "Mountains",
                   .runTypeIndex = 3,
                   .region = 12,
                   .pain = 5,
                   .rating = 4,
                   .button = 2,
                   .temperature = "37.2"};
// Deleted in the second run and expected missing from the export.
const Typed kWalk{.description = "Recovery walk",
                  .before = "Slow walk with the dog, ",
                  .bold = "sunny",
                  .after = " morning.",
                  .distance = "4.00",
                  .runType = "Walk",
                  .runTypeIndex = 7,
                  .region = 17,
                  .pain = 1,
                  .rating = 20,
                  .button = 9,
                  .temperature = "36.9"};
const QString kSeedDescription = "Before the log";

class EntriesEndToEnd : public ::testing::Test
{
protected:
    QString DiaryPath() const { return m_folder.filePath("diaries/Running.qli"); }

    // Uses EXPECT, so a program that fails to start is still returned. Its later Calls then fail
    // with "not connected".
    std::unique_ptr<DrivenProgram> Start()
    {
        auto program = std::make_unique<DrivenProgram>(m_folder.path());
        EXPECT_TRUE(program->Start());
        EXPECT_TRUE(program->WaitForMainWindow()) << "the main window did not come";
        return program;
    }

    static void Exit(DrivenProgram& program)
    {
        program.Call({"click", kMain, "1"});
        EXPECT_EQ(program.WaitForEnd(), 0);
    }

    // An ASSERT failing here returns only from this helper, and the test body continues.
    static void Open(DrivenProgram& program, const QString& path)
    {
        program.Call({"click", kMain, "2083"});
        ASSERT_TRUE(program.WaitForWindow(kOpen));
        program.Call({"choose", path});
        ASSERT_TRUE(program.WaitForWindow(kPrompt));
        program.Call({"type", kPrompt, "2366", kPassword});
        program.Call({"click", kPrompt, "1"});
        ASSERT_TRUE(program.WaitForNoWindow(kPrompt));
        // Page 1 is what the first test expects after a successful open, so this waits for both
        // conditions.
        ASSERT_TRUE(program.WaitForState([](const QJsonObject& s) {
            return s.value("loaded").toBool() && s.value("page").toInt() == 1;
        }));
    }

    // The diary through the program's own Create window, with the Training parameters.
    void CreateDiary()
    {
        auto program = std::make_unique<DrivenProgram>(m_folder.path());
        ASSERT_TRUE(program->Start());
        ASSERT_TRUE(program->WaitForWindow(kTips));
        // This runs on a fresh folder, so the tips window comes. Its checkbox is turned off before
        // closing, and later runs only wait for the main window.
        program->Call({"check", kTips, "2909", "0"});
        program->Call({"click", kTips, "1"});
        ASSERT_TRUE(program->WaitForMainWindow());
        program->Call({"click", kMain, "2043"});
        ASSERT_TRUE(program->WaitForWindow(kCreate));
        program->Call({"click", kCreate, "3102"});
        ASSERT_TRUE(program->WaitForWindow(kFolderChooser));
        program->Call({"choose", m_folder.filePath("diaries")});
        ASSERT_TRUE(program->WaitForNoWindow(kFolderChooser));
        program->Call({"type", kCreate, "3103", "Running"});
        program->Call({"select", kCreate, "3105", "2"}); // Training
        program->Call({"click", kCreate, "1"});
        ASSERT_TRUE(program->WaitForNoWindow(kCreate));
        // Waiting for the path ensures the diary file exists before the program exits and
        // AddSeedEntry opens it.
        ASSERT_TRUE(program->WaitForState(
            [&](const QJsonObject& s) { return s.value("path").toString() == DiaryPath(); }));
        Exit(*program);
    }

    // The first entry carries the diary's password (its own prompt is tested elsewhere).
    void AddSeedEntry()
    {
        const std::string path = DiaryPath().toStdString();
        CDiaryDatabase db(0, path, static_cast<std::uint16_t>(path.size() - 3));
        // Clears the entry first so only the fields set below are stored.
        db.ClearEntry();
        db.entry.SetPassword(kPassword);
        db.entry.SetQuestion(0, "First race?", "Lakeside 10k");
        db.entry.SetDateTime(1'700'000'000);
        db.entry.SetDescription(kSeedDescription.toStdString());
        db.SetEntryText(0, "Bought new shoes.");
        ASSERT_TRUE(db.AddEntry());
    }

    static QJsonArray Rows(DrivenProgram& program, const QString& window, const QString& id)
    {
        // Each row is an array of cell strings. An error answer gives an empty array.
        return QJsonDocument::fromJson(program.Call({"rows", window, id}).toUtf8()).array();
    }

    // The row whose cell in that column reads text, or -1.
    static int RowWith(const QJsonArray& rows, int column, const QString& text)
    {
        // Takes the first match. An out-of-range column reads as an empty string.
        for (int r = 0; r < rows.size(); ++r) {
            if (rows.at(r).toArray().at(column).toString() == text) {
                return r;
            }
        }
        return -1;
    }

    static QStringList Descriptions(DrivenProgram& program)
    {
        QStringList descriptions;
        for (const QJsonValue& row : Rows(program, kMain, kList)) {
            // Column 2 holds the description. Sorting makes the comparison ignore list order.
            descriptions << row.toArray().at(2).toString();
        }
        descriptions.sort();
        return descriptions;
    }

    static bool ListShows(DrivenProgram& program, QStringList expected)
    {
        expected.sort();
        // The predicate ignores the state and reads the list again on each poll, so the wait also
        // covers a list that refreshes late.
        return program.WaitForState(
            [&](const QJsonObject&) { return Descriptions(program) == expected; });
    }

    static void SetParameter(DrivenProgram& program, const QString& window, const QString& name,
                             const QString& value)
    {
        // Finds the parameter by its name in column 0 and writes the value into column 1.
        const int row = RowWith(Rows(program, window, kParameters), 0, name);
        ASSERT_GE(row, 0) << "no parameter " << name.toStdString();
        program.Call({"cell", window, kParameters, QString::number(row), "1", value});
    }

    static void Write(DrivenProgram& program, const Typed& t)
    {
        program.Call({"click", kMain, kNew});
        ASSERT_TRUE(program.WaitForWindow(kNewEntry));
        program.Call({"type", kNewEntry, kDescription, t.description});
        // The first piece is typed and the rest are written after it. The expected texts assume
        // "write" continues the existing text. The two Ctrl+B presses wrap only the bold piece.
        program.Call({"type", kNewEntry, kText, t.before});
        program.Call({"key", kNewEntry, "Ctrl+B"});
        program.Call({"write", kNewEntry, kText, t.bold});
        program.Call({"key", kNewEntry, "Ctrl+B"});
        program.Call({"write", kNewEntry, kText, t.after});
        SetParameter(program, kNewEntry, "Distance", t.distance);
        SetParameter(program, kNewEntry, "Run type", t.runType);
        // The body map and ratings sit on other editor pages, which must be shown before their
        // controls are used.
        program.Call({"page", kNewEntry, "1"});
        program.Call({"select", kNewEntry, QString::number(kFirstRegion + t.region),
                      QString::number(t.pain)});
        program.Call({"page", kNewEntry, "2"});
        program.Call(
            {"click", kNewEntry, QString::number(kFirstRatingButton + 10 * t.rating + t.button)});
        program.Call({"type", kNewEntry, kBodyTemperature, t.temperature});
        program.Call({"click", kNewEntry, "1"}); // Save
        ASSERT_TRUE(program.WaitForNoWindow(kNewEntry));
    }

    QJsonArray Export()
    {
        QProcess ctl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The exporter gets the diary password and the same settings file as the program.
        env.insert("QUILLA_PASSWORD", kPassword);
        env.insert("QUILLA_SETTINGS_FILE", m_folder.filePath("Quilla.ini"));
        ctl.setProcessEnvironment(env);
        ctl.start(QStringLiteral(QUILLA_E2E_CTL), {"export", DiaryPath()});
        EXPECT_TRUE(ctl.waitForFinished(DrivenProgram::kPatienceMs));
        // A nonzero exit shows the exporter's error output. Bad output leaves the entry array
        // empty.
        EXPECT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(ctl.readAllStandardOutput())
            .object()
            .value("entries")
            .toArray();
    }

    QTemporaryDir m_folder;
};

QJsonObject EntryCalled(const QJsonArray& entries, const QString& description)
{
    for (const QJsonValue& entry : entries) {
        if (entry.toObject().value("description").toString() == description) {
            return entry.toObject();
        }
    }
    // An empty object means no entry has that description, which is how the deleted one is
    // checked.
    return {};
}

// What the export says of an entry, against what was typed.
void ExpectExported(const QJsonObject& e, const Typed& t, const QString& plain,
                    const QString& distance)
{
    SCOPED_TRACE(t.description.toStdString());
    // Stops this check only, since the fields below would all be missing.
    ASSERT_FALSE(e.isEmpty()) << "not exported";
    EXPECT_EQ(e.value("plainText").toString(), plain);
    // The bold word, and only it, is bold in the stored rich text.
    const QString rich = e.value("text").toString();
    // Rich text marks bold with the control words \b and \b0. For kHills the stored text must
    // contain "Six hills in the rain, \b hard\b0  work.".
    EXPECT_TRUE(rich.contains(t.before + "\\b " + t.bold + "\\b0 " + t.after))
        << rich.toStdString();
    const QJsonObject parameters = e.value("parameters").toObject();
    // Taken separately because the edit changes the distance.
    EXPECT_DOUBLE_EQ(parameters.value("float1").toDouble(), distance.toDouble());
    EXPECT_EQ(parameters.value("combo2").toInt(), t.runTypeIndex);
    const QJsonArray body = e.value("bodyPainMap").toArray();
    // Asserted so the loop below covers every region.
    ASSERT_EQ(body.size(), EntryRecord::kBodyRegions);
    for (int r = 0; r < body.size(); ++r) {
        EXPECT_EQ(body.at(r).toInt(), r == t.region ? t.pain : 0) << "region " << r;
    }
    EXPECT_NEAR(e.value("measurements").toObject().value("bodyTemperature").toDouble(),
                t.temperature.toDouble(), 1e-4);
    const QJsonObject ratings = e.value("ratings").toObject();
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        const std::string_view key = EntryRecord::kRatingNames[static_cast<std::size_t>(r)];
        const QString name = QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
        EXPECT_EQ(ratings.value(name).toInt(), r == t.rating ? t.button : -1) << name.toStdString();
    }
}

} // namespace

TEST_F(EntriesEndToEnd, WriteThreeEntries_Restart_SearchEditDelete_ExportShowsWhatWasTyped)
{
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("diaries"));
    // The seed entry needs the file the Create window wrote.
    CreateDiary();
    AddSeedEntry();

    // ---- Write three entries. ----------------------------------------------------------
    {
        auto program = Start();
        Open(*program, DiaryPath());
        for (const Typed* t : {&kLake, &kHills, &kWalk}) {
            Write(*program, *t);
        }
        EXPECT_TRUE(ListShows(*program, {kSeedDescription, kLake.description, kHills.description,
                                         kWalk.description}));
        Exit(*program);
    }

    // ---- Open again: search, edit, delete. -----------------------------------------------
    const QString edited = kLake.description + " twice";
    const QString editedText = kLake.Plain() + " Then again.";
    {
        auto program = Start();
        Open(*program, DiaryPath());
        ASSERT_TRUE(ListShows(*program, {kSeedDescription, kLake.description, kHills.description,
                                         kWalk.description}));

        // "RAIN" in the body text of one entry only (not in its description).
        program->Call({"select", kMain, kSearchMode, QString::number(kBodyTextMode)});
        // Upper case while the text reads "rain", so the search must ignore case for kHills to
        // match.
        program->Call({"type", kMain, kSearchText, "RAIN"});
        program->Call({"click", kMain, kApply});
        EXPECT_TRUE(ListShows(*program, {kHills.description}));
        program->Call({"click", kMain, kReset});
        ASSERT_TRUE(ListShows(*program, {kSeedDescription, kLake.description, kHills.description,
                                         kWalk.description}));

        // Edit: a new description, text appended, another distance.
        int row = RowWith(Rows(*program, kMain, kList), 2, kLake.description);
        ASSERT_GE(row, 0);
        program->Call({"select", kMain, kList, QString::number(row)});
        program->Call({"click", kMain, kEdit});
        ASSERT_TRUE(program->WaitForWindow(kEditEntry));
        program->Call({"type", kEditEntry, kDescription, edited});
        // Appended after the existing text, which gives editedText.
        program->Call({"write", kEditEntry, kText, " Then again."});
        SetParameter(*program, kEditEntry, "Distance", "21.00");
        program->Call({"click", kEditEntry, "1"});
        ASSERT_TRUE(program->WaitForNoWindow(kEditEntry));
        EXPECT_TRUE(
            ListShows(*program, {kSeedDescription, edited, kHills.description, kWalk.description}));

        // Delete, with its confirmation.
        row = RowWith(Rows(*program, kMain, kList), 2, kWalk.description);
        ASSERT_GE(row, 0);
        program->Call({"select", kMain, kList, QString::number(row)});
        program->Call({"click", kMain, kDelete});
        EXPECT_EQ(program->AnswerMessage("Yes"), "Delete current entry?");
        EXPECT_TRUE(ListShows(*program, {kSeedDescription, edited, kHills.description}));
        Exit(*program);
    }

    // Every entry was saved: no draft is left to be offered at the next open.
    QDirIterator files(m_folder.filePath("diaries"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        EXPECT_NE(files.nextFileInfo().fileName(), "entry-draft.qld") << "a draft was left";
    }

    // ---- What quillactl exports. --------------------------------------------------------
    const QJsonArray entries = Export();
    // Three entries remain: the seed, the edited lakeside entry and the hill repeats.
    ASSERT_EQ(entries.size(), 3);
    // A copy with the new description. Its other fields, including the text pieces still found at
    // the start, stay as typed.
    Typed lake = kLake;
    lake.description = edited;
    ExpectExported(EntryCalled(entries, edited), lake, editedText, "21.00");
    ExpectExported(EntryCalled(entries, kHills.description), kHills, kHills.Plain(),
                   kHills.distance);
    EXPECT_TRUE(EntryCalled(entries, kWalk.description).isEmpty()) << "the deleted entry";
    // The seed entry's text was written directly, so only its plain text is checked.
    EXPECT_EQ(EntryCalled(entries, kSeedDescription).value("plainText").toString(),
              "Bought new shoes.");
}
