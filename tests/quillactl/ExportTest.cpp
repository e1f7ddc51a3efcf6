// The export: every field of an entry, every table, the configuration and the graph settings,
// in a document any JSON reader takes, and nothing secret in it.

#include "CtlFixture.h"

#include <QJsonArray>

class ExportTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        // Every test in this fixture starts from the fully built diary, so all the values checked
        // below come from what BuildFullDiary stored.
        BuildFullDiary();
    }
};

TEST_F(ExportTest, EntryCarriesEveryField)
{
    ToolRun run;
    const QJsonObject doc = ExportJson(&run);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // "complete" is true only when no entry or file was left out; DamagedEntriesAreLeftOutAndNamed
    // expects false together with exit 1.
    EXPECT_TRUE(doc["complete"].toBool());
    const QJsonArray entries = doc["entries"].toArray();
    ASSERT_EQ(entries.size(), 2);
    const QJsonObject e = entries[0].toObject();

    EXPECT_EQ(e["number"].toInt(), 1);
    // The local time keeps its +02:00 offset. The seconds below are UTC: 2024-03-05 00:00 UTC is
    // 1709596800, and 13:30 UTC adds 48600, giving 1709645400.
    EXPECT_EQ(e["dateTime"].toString(), "2024-03-05T15:30:00+02:00");
    EXPECT_EQ(e["dateTimeSeconds"].toInteger(), 1709645400);
    EXPECT_EQ(e["description"].toString(), QString::fromUtf8("Trip to K\xC3\xB6ln"));

    const QJsonObject p = e["parameters"].toObject();
    const std::pair<const char*, double> numbers[] = {
        {"mood", 2},       {"scale5", -1},   {"scale3", -2},   {"scale4", -3}, {"float1", 36.6},
        {"float2", -1.25}, {"integer1", 70}, {"integer2", -5}, {"weather", 3}, {"spin1", 1},
        {"spin2", -2},     {"spin3", 3},     {"combo1", 4},    {"combo2", 0},  {"combo3", 8}};
    for (const auto& [name, value] : numbers) {
        EXPECT_DOUBLE_EQ(p[name].toDouble(), value) << name;
    }
    // The check marks are compared as QJsonValue, so a 1 or 0 exported as a number would not match
    // true or false.
    EXPECT_EQ(p["checkMark1"], QJsonValue(true));
    EXPECT_EQ(p["checkMark2"], QJsonValue(false));
    EXPECT_EQ(p.size(), 17);

    const QJsonArray map = e["bodyPainMap"].toArray();
    // The pain map has 18 cells holding i % 7, which cycles 0..6, 0..6 and then 0..3.
    ASSERT_EQ(map.size(), 18);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(map[i].toInt(), i % 7);
    }
    const QJsonObject ratings = e["ratings"].toObject();
    // The 21 ratings are keyed by kRatingNames, with values i % 11 - 1 ranging from -1 to 9 (i =
    // 11 gives -1 again). The default -100 in toInt makes a missing or non-integer key fail
    // instead of reading as 0.
    ASSERT_EQ(ratings.size(), 21);
    for (int i = 0; i < 21; ++i) {
        const QString name = QString::fromUtf8(
            EntryRecord::kRatingNames[static_cast<std::size_t>(i)].data(),
            static_cast<qsizetype>(EntryRecord::kRatingNames[static_cast<std::size_t>(i)].size()));
        EXPECT_EQ(ratings[name].toInt(-100), i % 11 - 1) << name.toStdString();
    }
    const QJsonObject m = e["measurements"].toObject();
    EXPECT_DOUBLE_EQ(m["bodyTemperature"].toDouble(), 36.9);
    EXPECT_DOUBLE_EQ(m["outdoorTemperature"].toDouble(), -12.5);
    EXPECT_DOUBLE_EQ(m["indoorTemperature"].toDouble(), 21.0);
    EXPECT_EQ(m["outdoorHumidity"].toInt(), 55);
    EXPECT_EQ(m["indoorHumidity"].toInt(), 40);
    EXPECT_TRUE(e["hasVoiceClip"].toBool());
    EXPECT_FALSE(entries[1].toObject()["hasVoiceClip"].toBool());

    // The backslashes and quotes of the RTF text must survive JSON escaping and come back
    // unchanged.
    EXPECT_EQ(e["text"].toString(),
              QString::fromUtf8("{\\rtf1 Hello \"world\" \\\\ caf\xC3\xA9\\par}"));
    // Under the configured names; a repeated name is told apart by its number.
    const QJsonObject texts = e["diaryTypeTexts"].toObject();
    EXPECT_EQ(texts.keys(), (QStringList{"Drafts", "Journal", "Journal (4)", "Money", "Poetry"}));
    EXPECT_EQ(texts["Money"].toString(), "money text");
    // A diary type with an empty text is still present as a key holding "", not left out.
    EXPECT_EQ(texts["Drafts"].toString(), "");
    EXPECT_EQ(texts["Journal"].toString(), "journal\ttext");
    EXPECT_EQ(texts["Journal (4)"].toString(), "mail text");
    EXPECT_EQ(texts["Poetry"].toString(), "poem\r\nline");
    EXPECT_EQ(entries[1].toObject()["text"].toString(), "second");
}

TEST_F(ExportTest, EveryTableIsExported)
{
    // This overload does not check the exit code; EntryCarriesEveryField already covers a clean
    // run of the same diary.
    const QJsonObject doc = ExportJson();
    const QJsonArray reminders = doc["reminders"].toArray();
    ASSERT_EQ(reminders.size(), 3);
    const QJsonObject dentist = reminders[0].toObject();
    EXPECT_EQ(dentist["description"].toString(), "Dentist");
    EXPECT_EQ(dentist["interval"].toInt(), 2);
    // Each reminder carries both the stored code and its readable name (interval 2 with "weekly",
    // weekday 1 with "Monday").
    EXPECT_EQ(dentist["intervalName"].toString(), "weekly");
    EXPECT_EQ(dentist["weekday"].toInt(), 1);
    EXPECT_EQ(dentist["weekdayName"].toString(), "Monday");
    EXPECT_EQ(dentist["date"].toString(), "2024-03-05T15:30:00+02:00");
    EXPECT_EQ(dentist["time"].toString(), "2024-03-05T17:00:00+02:00");
    EXPECT_FALSE(dentist["markedDeleted"].toBool());
    // The third reminder is marked deleted but still exported. Its intervalName must be an
    // explicit JSON null: isNull is false for a key that is missing.
    EXPECT_TRUE(reminders[2].toObject()["markedDeleted"].toBool());
    EXPECT_TRUE(reminders[2].toObject()["intervalName"].isNull());

    const QJsonArray planned = doc["plannedItems"].toArray();
    ASSERT_EQ(planned.size(), 2);
    EXPECT_EQ(planned[0].toObject()["description"].toString(), "Buy milk");
    EXPECT_TRUE(planned[0].toObject()["done"].toBool());
    EXPECT_TRUE(planned[0].toObject()["important"].toBool());
    EXPECT_FALSE(planned[1].toObject()["important"].toBool());

    const QJsonArray contacts = doc["contacts"].toArray();
    ASSERT_EQ(contacts.size(), 1);
    const QJsonObject ann = contacts[0].toObject();
    const std::pair<const char*, const char*> fields[] = {{"name", "Ann Smith"},
                                                          {"company", "ACME"},
                                                          {"address", "1 Main St"},
                                                          {"phoneHome", "111"},
                                                          {"phoneWork", "222"},
                                                          {"phoneMobile", "333"},
                                                          {"fax", "444"},
                                                          {"email", "ann@x.example"},
                                                          {"webSite", "https://x.example"},
                                                          {"miscellaneous", "likes tea"}};
    for (const auto& [key, value] : fields) {
        EXPECT_EQ(ann[key].toString(), value) << key;
    }

    const QJsonObject aspirin = doc["medications"].toArray()[0].toObject();
    EXPECT_EQ(aspirin["name"].toString(), "Aspirin");
    EXPECT_EQ(aspirin["dosage"].toString(), "500mg");
    EXPECT_EQ(aspirin["frequency"].toString(), "twice a day");
    EXPECT_EQ(aspirin["doctor"].toString(), "Dr. Who");
    // The issue date is written as raw seconds, not as formatted text.
    EXPECT_EQ(aspirin["dateIssuedSeconds"].toInteger(), 1700000000);

    const QJsonObject apple = doc["ingredients"].toArray()[0].toObject();
    EXPECT_EQ(apple["name"].toString(), "Apple");
    // The doubles are compared exactly, so values such as 0.2 and 0.3 must round-trip without any
    // formatting loss.
    EXPECT_EQ(apple["kilocalories"].toDouble(), 52);
    EXPECT_EQ(apple["fat"].toDouble(), 0.2);
    EXPECT_EQ(apple["carbohydrate"].toDouble(), 14);
    EXPECT_EQ(apple["protein"].toDouble(), 0.3);

    const QJsonObject pie = doc["recipes"].toArray()[0].toObject();
    EXPECT_EQ(pie["name"].toString(), "Pie");
    EXPECT_EQ(pie["description"].toString(), "Apple pie");
    // The recipe carries its own count and nested list of ingredients, each with name, amount and
    // kilocalories, separate from the top-level ingredients table.
    EXPECT_EQ(pie["ingredientCount"].toInt(), 2);
    EXPECT_EQ(pie["totalWeight"].toDouble(), 450);
    EXPECT_EQ(pie["method"].toString(), "Bake it.");
    const QJsonArray used = pie["ingredients"].toArray();
    ASSERT_EQ(used.size(), 2);
    EXPECT_EQ(used[1].toObject()["name"].toString(), "Flour");
    EXPECT_EQ(used[1].toObject()["amount"].toDouble(), 150);
    EXPECT_EQ(used[1].toObject()["kilocalories"].toDouble(), 546);

    // The edited recipe ingredients are a table of their own in the export.
    EXPECT_EQ(doc["editedRecipeIngredients"].toArray()[0].toObject()["name"].toString(), "Sugar");
}

TEST_F(ExportTest, ConfigurationAndGraphSettings)
{
    const QJsonObject doc = ExportJson();
    const QJsonObject config = doc["configuration"].toObject();
    const QJsonObject params = config["parameters"].toObject();
    // The configuration describes the same 17 parameters the entries carry.
    EXPECT_EQ(params.size(), 17);
    EXPECT_EQ(params["mood"].toObject()["valueNames"].toArray().size(), 7);
    EXPECT_EQ(params["scale5"].toObject()["caption"].toString(), "Dream");
    EXPECT_EQ(params["scale3"].toObject()["valueNames"].toArray()[0].toString(), "Exhausted");
    EXPECT_EQ(params["float2"].toObject()["enabled"], QJsonValue(false));
    const QJsonObject spin = params["spin1"].toObject();
    EXPECT_TRUE(spin["enabled"].toBool());
    EXPECT_EQ(spin["caption"].toString(), "Pain");
    EXPECT_EQ(spin["lowerBound"].toInt(), -2);
    EXPECT_EQ(spin["upperBound"].toInt(), 2);
    EXPECT_EQ(spin["valueNames"].toArray()[6].toString(), "spin 1 7");
    // combo1 has 5 names in use but exports all 9 value names, so names beyond the count in use
    // are kept.
    EXPECT_EQ(params["combo1"].toObject()["namesInUse"].toInt(), 5);
    EXPECT_EQ(params["combo1"].toObject()["valueNames"].toArray().size(), 9);
    EXPECT_EQ(config["shortcutTexts"].toArray()[2].toString(), "Kind regards");
    EXPECT_EQ(config["diaryTypeNames"].toArray(),
              (QJsonArray{"Money", "Drafts", "Journal", "Journal", "Poetry"}));

    const QJsonObject graph = doc["graphSettings"].toObject();
    // Colours are written as lower-case #rrggbb strings.
    EXPECT_EQ(graph["background"].toString(), "#010203");
    const QJsonObject mood = graph["parameterSeries"].toObject()["mood"].toObject();
    EXPECT_EQ(mood["colour"].toString(), "#ff0010");
    EXPECT_EQ(mood["type"].toString(), "bar");
    EXPECT_EQ(mood["width"].toInt(), 3);
    EXPECT_EQ(graph["parameterSeries"].toObject().size(), 17);
    const QJsonObject fibro = graph["fibromyalgiaSeries"].toObject();
    EXPECT_EQ(fibro.size(), 26);
    EXPECT_EQ(fibro["Sleep"].toObject()["colour"].toString(), "#00ff00");
    EXPECT_FALSE(fibro["Indoor humidity"].toObject().contains("type"));

    const QJsonArray pads = doc["scratchPads"].toArray();
    // All nine scratch pads are listed, even the last one whose path is null.
    ASSERT_EQ(pads.size(), 9);
    EXPECT_EQ(pads[0].toObject()["name"].toString(), "Pad 0");
    EXPECT_TRUE(pads[8].toObject()["path"].isNull());
}

TEST_F(ExportTest, NeitherPasswordNorResetAnswersAreWritten)
{
    ToolRun run;
    // Only the raw output matters here; the parsed document is ignored.
    ExportJson(&run);
    ASSERT_EQ(run.exitCode, 0);
    // Each of the three strings must appear on neither standard output nor standard error.
    for (const char* secret : {kPassword, kAnswer, "Bonnville"}) {
        EXPECT_EQ(run.out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(run.err.find(secret), std::string::npos) << secret;
    }
}

TEST_F(ExportTest, DamagedEntriesAreLeftOutAndNamed)
{
    // Entry 2 of another format version; entry 1's main text beyond the text file.
    Patch(indexPath, 420 + EntryRecord::kVersion.offset, std::string(1, '\x02'));
    Patch(indexPath, 364, Le<std::uint32_t>(100000));
    ToolRun run;
    const QJsonObject doc = ExportJson(&run);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(doc["complete"].toBool());
    const QJsonArray entries = doc["entries"].toArray();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].toObject()["text"].isNull());
    EXPECT_EQ(entries[0].toObject()["description"].toString(),
              QString::fromUtf8("Trip to K\xC3\xB6ln"));
    // Each damaged entry gives one entry in "problems" and one line on standard error.
    EXPECT_EQ(doc["problems"].toArray().size(), 2);
    EXPECT_NE(run.err.find("entry 1: its texts could not be read"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("entry 2 could not be read"), std::string::npos) << run.err;
    EXPECT_EQ(doc["reminders"].toArray().size(), 3) << "the tables are still exported";
}

TEST_F(ExportTest, ShortConfigurationShowsDefaultsAndSaysSo)
{
    // Cutting the configuration file to its first 1000 bytes makes export fall back to defaults:
    // the first diary type reads "Finance" instead of "Money", and the exit code is 1.
    WriteBytes(Companion('c'), ReadBytes(Companion('c')).substr(0, 1000));
    ToolRun run;
    const QJsonObject doc = ExportJson(&run);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(doc["configuration"].toObject()["diaryTypeNames"].toArray()[0].toString(), "Finance");
    EXPECT_NE(run.err.find("configuration file is 1000 bytes long"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(Companion('c')).size(), 1000u) << "the short file is not repaired";
}
