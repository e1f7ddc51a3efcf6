/*
 * Builds the CtlTest fixture. Each test gets a scratch folder beside the diary folder from
 * DiaryTest. Run forks and execs the built quillactl program with its three standard streams
 * redirected through files in scratch, then returns the exit status and the captured text.
 * ExportJson runs an export through Run and parses the JSON it prints. BuildFullDiary fills every
 * table through the storage API and then writes the voice clip and its index fields as raw bytes,
 * using WaveFile, Patch and Le. SetUp must have run before Run, since the redirect files live in
 * scratch.
 */
#include "CtlFixture.h"

#include "storage/TextProtection.h"

#include <bit>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string MakeTempFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillactl-out-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder; on failure the empty
    // string makes the assertion in SetUp stop the test.
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

} // namespace

void CtlTest::SetUp()
{
    DiaryTest::SetUp();
    // Run's stdin, stdout and stderr files and any exported output go here, so writing them never
    // changes the diary folder.
    scratch = MakeTempFolder();
    ASSERT_FALSE(scratch.empty());
}

void CtlTest::TearDown()
{
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    DiaryTest::TearDown();
}

std::string CtlTest::Companion(char letter) const
{
    // Companion files keep the diary's base name and change the last letter of the extension: 'd'
    // gives Travel.qld, the text file, and 'v' gives Travel.qlv, where the voice clip is written.
    return diaryDir + "/Travel.ql" + letter;
}

ToolRun CtlTest::Run(const std::vector<std::string>& args, std::optional<std::string> passwordEnv,
                     const std::string& input)
{
    const std::string inPath = scratch + "/stdin.txt";
    const std::string outPath = scratch + "/stdout.txt";
    const std::string errPath = scratch + "/stderr.txt";
    // Standard input is a plain file written before the fork, so the program never waits on a
    // terminal; the default empty input gives immediate end of file.
    WriteBytes(inPath, input);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // If any stream cannot be opened or redirected, the child exits with 126 before the
        // program starts, so the test's status checks fail instead of running the program with
        // stray streams.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        if (passwordEnv) {
            ::setenv("QUILLA_PASSWORD", passwordEnv->c_str(), 1);
        } else {
            ::unsetenv("QUILLA_PASSWORD");
        }
        ::setenv("TZ", kTimeZone, 1);
        if (addressSpaceLimit != 0) {
            const rlimit limit{addressSpaceLimit, addressSpaceLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        // argv[0] is the program path, the other pointers point into the strings of args, which
        // outlive the exec call, and the list ends with the null pointer that execv requires.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(QUILLACTL_PATH));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(QUILLACTL_PATH, argv.data());
        ::_exit(127);
    }
    ToolRun run;
    int status = 0;
    // exitCode stays -1 when fork or waitpid fails or when the program is killed by a signal, so a
    // crash never passes for an exit status.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    return run;
}

QJsonObject CtlTest::ExportJson(ToolRun* run)
{
    ToolRun local = Run({"export", indexPath}, kPassword);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(local.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    if (run != nullptr) {
        *run = local;
    }
    // A parse failure is already recorded by the expectation above; the document's object is then
    // empty, so the caller's checks on its keys fail as well.
    return doc.object();
}

std::string CtlTest::WaveFile(std::size_t dataBytes)
{
    // Eight little-endian fields make the format chunk's body 20 bytes (2+2+4+4+2+2+2+2), and its
    // size field is taken from fmt.size() rather than written as a constant.
    std::string fmt = Le<std::uint16_t>(49) + Le<std::uint16_t>(1) + Le<std::uint32_t>(8000) +
                      Le<std::uint32_t>(1625) + Le<std::uint16_t>(65) + Le<std::uint16_t>(0) +
                      Le<std::uint16_t>(2) + Le<std::uint16_t>(320);
    std::string body = "WAVE";
    body += "fmt " + Le<std::uint32_t>(static_cast<std::uint32_t>(fmt.size())) + fmt;
    body += "data" + Le<std::uint32_t>(static_cast<std::uint32_t>(dataBytes)) +
            std::string(dataBytes, '\x5A');
    // RIFF chunks are padded to an even length: 130 data bytes get no pad, while 131 get one zero
    // byte that the data chunk's own size field does not count.
    if (dataBytes % 2 != 0) {
        body += '\0';
    }
    // The RIFF size covers everything after it: for 130 data bytes it is 4 (WAVE) + 8 + 20 + 8 +
    // 130 = 170, which gives a 178-byte file.
    return "RIFF" + Le<std::uint32_t>(static_cast<std::uint32_t>(body.size())) + body;
}

void CtlTest::Patch(const std::string& path, std::size_t offset, const std::string& bytes)
{
    std::string contents = ReadBytes(path);
    // A patch past the end first extends the file with zero bytes: a 10-byte file patched with 4
    // bytes at offset 8 grows to 12 bytes.
    if (contents.size() < offset + bytes.size()) {
        contents.resize(offset + bytes.size(), '\0');
    }
    contents.replace(offset, bytes.size(), bytes);
    WriteBytes(path, contents);
}

void CtlTest::BuildFullDiary()
{
    auto db = Open();
    db->ClearEntry();
    EntryRecord& e = db->entry;
    e.SetPassword(kPassword);
    e.SetQuestion(0, "Name of the dog?", kAnswer);
    e.SetQuestion(1, "City?", "Bonnville");
    e.SetDateTime(1709645400); // 2024-03-05 13:30 UTC
    e.SetDescription("Trip to K\xC3\xB6ln");
    e.Set(EntryRecord::kMood, std::int8_t{2});
    e.Set(EntryRecord::kScale5, std::int8_t{-1});
    e.Set(EntryRecord::kScale3, std::int8_t{-2});
    e.Set(EntryRecord::kScale4, std::int8_t{-3});
    e.Set(EntryRecord::kCheckMark1, std::uint8_t{1});
    e.Set(EntryRecord::kCheckMark2, std::uint8_t{0});
    e.Set(EntryRecord::kFloat1, 36.6f);
    e.Set(EntryRecord::kFloat2, -1.25f);
    e.Set(EntryRecord::kInteger1, std::int32_t{70});
    e.Set(EntryRecord::kInteger2, std::int32_t{-5});
    e.Set(EntryRecord::kWeather, std::int8_t{3});
    e.SetSpin(0, 1);
    e.SetSpin(1, -2);
    e.SetSpin(2, 3);
    e.SetCombo(0, 4);
    e.SetCombo(1, 0);
    e.SetCombo(2, 8);
    // Body regions cycle through 0 to 6 and ratings through -1 to 9, so neighbouring fields hold
    // different values.
    for (int i = 0; i < EntryRecord::kBodyRegions; ++i) {
        e.SetBodyRegion(i, static_cast<std::uint8_t>(i % 7));
    }
    for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
        e.SetRating(i, static_cast<std::int8_t>(i % 11 - 1));
    }
    e.Set(EntryRecord::kBodyTemperature, 36.9f);
    e.Set(EntryRecord::kOutdoorTemperature, -12.5f);
    e.Set(EntryRecord::kIndoorTemperature, 21.0f);
    e.Set(EntryRecord::kOutdoorHumidity, std::int32_t{55});
    e.Set(EntryRecord::kIndoorHumidity, std::int32_t{40});
    db->SetEntryText(0, "{\\rtf1 Hello \"world\" \\\\ caf\xC3\xA9\\par}");
    db->SetEntryText(1, "money text");
    db->SetEntryText(2, "");
    db->SetEntryText(3, "journal\ttext");
    db->SetEntryText(4, "mail text");
    db->SetEntryText(5, "poem\r\nline");
    ASSERT_TRUE(db->AddEntry());

    db->ClearEntry();
    db->entry.SetPassword(kPassword);
    db->entry.SetQuestion(0, "Name of the dog?", kAnswer);
    db->entry.SetDateTime(1710000000);
    db->entry.SetDescription("Later");
    for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
        db->entry.SetRating(i, -1);
    }
    db->SetEntryText(0, "second");
    ASSERT_TRUE(db->AddEntry());
    ASSERT_TRUE(db->SortEntries());

    // The first entry's voice clip, masked as the voice store keeps it.
    std::string clip = WaveFile(130);
    // The clip is masked before it is written, as the voice store keeps it. The index file is then
    // patched at the EntryRecord field offsets with the flag, offset 0 and the masked length, so
    // the clip spans the whole companion file.
    quilla::storage::MaskVoiceBytes(reinterpret_cast<std::uint8_t*>(clip.data()), clip.size());
    WriteBytes(Companion('v'), clip);
    Patch(indexPath, EntryRecord::kVoiceFlag.offset, std::string(1, '\x01'));
    Patch(indexPath, EntryRecord::kVoiceOffset.offset, Le<std::uint32_t>(0));
    Patch(indexPath, EntryRecord::kVoiceLength.offset,
          Le<std::uint32_t>(static_cast<std::uint32_t>(clip.size())));

    ASSERT_TRUE(db->ReadConfig());
    db->config.SetDiaryTypeName(0, "Money");
    db->config.SetDiaryTypeName(3, "Journal"); // the same name as diary type 3
    db->config.SetEnabled(DiaryConfig::Spin1, true);
    db->config.SetCaption(DiaryConfig::Spin1, "Pain");
    db->config.SetSpinBounds(0, -2, 2);
    db->config.SetChoiceCount(0, 5);
    db->config.SetShortcutText(2, "Kind regards");
    ASSERT_TRUE(db->WriteConfig());
    ASSERT_TRUE(db->ReadGraphConfig());
    db->graph_config.SetBackground(QuillaRgb(1, 2, 3));
    db->graph_config.SetDiarySeries(0,
                                    SeriesStyle{true, QuillaRgb(255, 0, 16), SeriesStyle::Bar, 3});
    ASSERT_TRUE(db->WriteGraphConfig());
    ASSERT_TRUE(db->ReadScratchPads());

    // The interval 250 reminder is of the kind the calendar export leaves out, as its "Gone" case
    // there shows.
    const struct
    {
        std::uint8_t interval, weekday;
        const char* text;
    } reminders[] = {{2, 1, "Dentist"}, {3, 0, "Pills"}, {250, 0, "Gone"}};
    for (const auto& r : reminders) {
        db->reminder.Clear();
        db->reminder.SetInterval(r.interval);
        db->reminder.SetWeekday(r.weekday);
        db->reminder.SetDate(1709645400);
        db->reminder.SetTime(1709650800);
        db->reminder.SetDescription(r.text);
        ASSERT_TRUE(db->AddReminder());
    }
    db->planned.Clear();
    db->planned.SetDate(1709645400);
    db->planned.SetDone(true);
    db->planned.SetPriority(1);
    db->planned.SetDescription("Buy milk");
    ASSERT_TRUE(db->AddPlanned());
    db->planned.Clear();
    db->planned.SetDescription("Call mum");
    ASSERT_TRUE(db->AddPlanned());

    db->address.Clear();
    const char* contact[] = {
        "Ann Smith", "ACME",          "1 Main St",         "111",      "222", "333",
        "444",       "ann@x.example", "https://x.example", "likes tea"};
    // Sets one text per address field, in kFields order; contact must hold at least kFields.size()
    // strings, and it holds ten.
    for (std::size_t i = 0; i < AddressRecord::kFields.size(); ++i) {
        db->address.SetText(AddressRecord::kFields[i], contact[i]);
    }
    ASSERT_TRUE(db->AddAddress());

    db->medication.Clear();
    db->medication.SetName("Aspirin");
    db->medication.SetText(MedicationRecord::kDosage, "500mg");
    db->medication.SetText(MedicationRecord::kFrequency, "twice a day");
    db->medication.SetText(MedicationRecord::kDoctor, "Dr. Who");
    db->medication.Set(MedicationRecord::kDateIssued, std::int64_t{1700000000});
    ASSERT_TRUE(db->AddMedication());

    db->ingredient.Clear();
    db->ingredient.SetName("Apple");
    db->ingredient.Set(IngredientRecord::kKilocalories, 52.0f);
    db->ingredient.Set(IngredientRecord::kFat, 0.2f);
    db->ingredient.Set(IngredientRecord::kCarbohydrate, 14.0f);
    db->ingredient.Set(IngredientRecord::kProtein, 0.3f);
    ASSERT_TRUE(db->AddIngredient());

    db->recipe.Clear();
    db->recipe.SetName("Pie");
    db->recipe.SetText(RecipeRecord::kDescription, "Apple pie");
    db->recipe.Set(RecipeRecord::kIngredientCount, std::int32_t{2});
    db->recipe.Set(RecipeRecord::kTotalWeight, 450.0f);
    for (int i = 0; i < 2; ++i) {
        TempIngredientRecord t;
        t.SetName(i == 0 ? "Apple" : "Flour");
        t.Set(TempIngredientRecord::kAmount, i == 0 ? 300.0f : 150.0f);
        t.Set(TempIngredientRecord::kKilocalories, i == 0 ? 156.0f : 546.0f);
        db->recipe.SetIngredient(i, t);
    }
    db->recipe.SetText(RecipeRecord::kMethod, "Bake it.");
    ASSERT_TRUE(db->AddRecipe());

    db->temp_ingredient.Clear();
    db->temp_ingredient.SetName("Sugar");
    db->temp_ingredient.Set(TempIngredientRecord::kAmount, 20.0f);
    ASSERT_TRUE(db->AddTempIngredient());
    // Every Add and Write above must also have left the fixture's reporter without a report.
    ASSERT_TRUE(reporter.reports.empty());
}
