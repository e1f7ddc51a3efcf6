// Every field of a fully filled entry, built through the engine with a recorded voice clip, is
// found in each export format; the fields an entry never set are left out, and the voice clip
// comes out as a PCM WAVE file that still holds the recorded tone.

#include "CtlFixture.h"
#include "WavFixtures.h"

#include <QJsonArray>
#include <filesystem>
#include <sndfile.h>
#include <sys/stat.h>

namespace {

// Markdown shows our own punctuation escaped; the reader sees it without the backslashes.
std::string Unescaped(const std::string& markdown)
{
    // Each backslash is dropped and the character after it is always kept, so "Second \<day\>"
    // becomes "Second <day>" and an escaped backslash pair becomes one backslash; a backslash at
    // the very end fails the i + 1 check and is kept as it is.
    std::string out;
    for (std::size_t i = 0; i < markdown.size(); ++i) {
        if (markdown[i] == '\\' && i + 1 < markdown.size()) {
            ++i;
        }
        out.push_back(markdown[i]);
    }
    return out;
}

} // namespace

// SetUp stores one fully filled entry, one bare entry and one medication, contact, reminder and
// planned item, all with kPassword, and each test exports that diary and searches the output for
// the names and values set here.
class ExportEveryFieldTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        auto db = Open();
        // The configuration is read, changed and written back before any entry is added; the
        // exports resolve captions and value names from it, so "Weight", "Temperature", "Sunny
        // mood", "Money" and "Dreams" only appear because of these calls.
        ASSERT_TRUE(db->ReadConfig());
        // The full entry below stores mood 2, and every export is expected to show this name for
        // it, both in the readable text and in JSON namedParameters.
        db->config.SetValueName(DiaryConfig::Mood, 5, "Sunny mood");
        db->config.SetEnabled(DiaryConfig::Integer1, true);
        db->config.SetCaption(DiaryConfig::Integer1, "Weight");
        db->config.SetEnabled(DiaryConfig::Real1, true);
        db->config.SetCaption(DiaryConfig::Real1, "Temperature");
        // Diary type names label the entry's extra texts one place up: type 0 ("Money") heads text
        // 1 ("spent 5") and type 2 ("Dreams") heads text 3 ("flying dream"), while text 0 is the
        // main text.
        db->config.SetDiaryTypeName(0, "Money");
        db->config.SetDiaryTypeName(2, "Dreams");
        ASSERT_TRUE(db->WriteConfig());

        // The arguments give the clip the figures the voice test checks later: 8000 samples a
        // second, about a second of samples (more than 7000 are expected back) and a 440 Hz tone.
        const std::string recording = scratch + "/recording.wav";
        voicetest::WriteBytes(
            recording,
            voicetest::RiffWave({voicetest::FormatChunk(1, 8000, 8),
                                 voicetest::DataChunk(voicetest::SineU8(8000, 440, 1.0, 0.5))}));
        // ClearEntry empties the shared record so nothing from an earlier entry leaks into this
        // one; the entry is stored from the record as it stands when AddEntry runs.
        db->ClearEntry();
        EntryRecord& e = db->entry;
        e.SetPassword(kPassword);
        e.SetDateTime(1709645400);
        e.SetDescription("Full day");
        e.Set(EntryRecord::kMood, std::int8_t{2});
        e.Set(EntryRecord::kInteger1, std::int32_t{70});
        e.Set(EntryRecord::kFloat1, 37.25f);
        // Every rating is first set to -1, meaning no button chosen, so only ratings 0 and 3 carry
        // values; a stored value is shown one higher, so 0 appears as "1 of 10" and 9 as "10 of
        // 10".
        for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
            e.SetRating(i, -1);
        }
        e.SetRating(0, 0); // "OPL Morning": the first button, a value, not unset
        e.SetRating(3, 9); // "Sleep": the tenth button
        e.Set(EntryRecord::kBodyTemperature, 36.9f);
        e.Set(EntryRecord::kOutdoorTemperature, -12.5f);
        e.Set(EntryRecord::kOutdoorHumidity, std::int32_t{55});
        // Region indexes are shown one higher as well: index 2 appears as "Region 3 (first figure,
        // back)" and index 11 as "Region 12 (second figure, front)", and JSON reports region 3 for
        // the first.
        e.SetBodyRegion(2, 3);  // Burning
        e.SetBodyRegion(11, 6); // Pinning
        // Text 0 is stored as rich text; the exports are expected to show only "main words"
        // without the control words around it.
        db->SetEntryText(0, "{\\rtf1 main words\\par}");
        db->SetEntryText(1, "spent 5");
        db->SetEntryText(3, "flying dream");
        // The voice flag and the source file are both set before AddEntry; this entry sorts first,
        // so its clip is exported as entry-1.wav.
        e.SetHasVoice(true);
        db->SetVoiceSource(recording);
        ASSERT_TRUE(db->AddEntry());

        // An entry that set nothing: all ratings without a button, all numbers 0.
        db->ClearEntry();
        db->entry.SetPassword(kPassword);
        db->entry.SetDateTime(1709745400);
        db->entry.SetDescription("Bare day");
        for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
            db->entry.SetRating(i, -1);
        }
        db->SetEntryText(0, "nothing");
        ASSERT_TRUE(db->AddEntry());
        // After sorting, the full entry (the earlier time) comes first, which every test relies
        // on: readable exports are split at "Bare day" and JSON entries[0] is taken as the full
        // entry.
        ASSERT_TRUE(db->SortEntries());

        db->medication.Clear();
        db->medication.SetName("Aspirin");
        db->medication.SetText(MedicationRecord::kDosage, "500mg");
        db->medication.SetText(MedicationRecord::kFrequency, "twice a day");
        db->medication.SetText(MedicationRecord::kDoctor, "Dr Who");
        ASSERT_TRUE(db->AddMedication());
        db->address.Clear();
        db->address.SetText(AddressRecord::kFields[0], "Ann Smith");
        db->address.SetText(AddressRecord::kFields[7], "ann@example.org");
        ASSERT_TRUE(db->AddAddress());
        db->reminder.Clear();
        // The JSON test expects interval 3 with this time to read as "everyday at 08:05".
        db->reminder.SetInterval(3);
        db->reminder.SetTime(1709618700);
        db->reminder.SetDescription("Pills");
        ASSERT_TRUE(db->AddReminder());
        db->planned.Clear();
        db->planned.SetDate(1709645400);
        // Priority 1 is expected to show as "Important" in the readable exports.
        db->planned.SetPriority(1);
        db->planned.SetDescription("Buy milk");
        ASSERT_TRUE(db->AddPlanned());
    }

    // Every call adds the diary and password in front of the options; EXPECT rather than ASSERT
    // lets the test carry on and look at the output even when the exit code is wrong.
    ToolRun Export(std::vector<std::string> extra)
    {
        std::vector<std::string> args = {"export", indexPath};
        args.insert(args.end(), extra.begin(), extra.end());
        ToolRun run = Run(args, kPassword);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    }
};

TEST_F(ExportEveryFieldTest, ReadableFormatsShowEveryFieldSetAndNothingUnset)
{
    // The output is named Travel.<format> because the voice folder takes its name from the output
    // file, and "Travel." must then be found in the full entry's part.
    for (const std::string format : {"markdown", "html", "text"}) {
        SCOPED_TRACE(format);
        const std::string output = scratch + "/Travel." + format;
        Export({"--format", format, "--output", output, "--with-voice"});
        std::string doc = ReadBytes(output);
        // Markdown escapes punctuation such as the dots and minus signs in "37.25" and "-12.5", so
        // the backslashes are removed before plain searches.
        if (format == "markdown") {
            doc = Unescaped(doc);
        }
        // The document is cut into three parts: before "Bare day" is the full entry, from there to
        // "Medications" the bare entry, and the rest the other tables.
        const std::size_t bare = doc.find("Bare day");
        ASSERT_NE(bare, std::string::npos) << doc;
        const std::string full = doc.substr(0, bare);
        for (const char* expected : {"Full day",
                                     "Sunny mood",
                                     "Weight",
                                     "70",
                                     "Temperature",
                                     "37.25",
                                     "Fibromyalgia Parameters",
                                     "OPL Morning",
                                     "1 of 10",
                                     "Sleep",
                                     "10 of 10",
                                     "Body temperature",
                                     "36.9",
                                     "Outdoor temperature",
                                     "-12.5",
                                     "Outdoor humidity",
                                     "55 %",
                                     "Body Pain Map",
                                     "Region 3 (first figure, back)",
                                     "Burning",
                                     "Region 12 (second figure, front)",
                                     "Pinning",
                                     "main words",
                                     "Money",
                                     "spent 5",
                                     "Dreams",
                                     "flying dream",
                                     "Travel."}) {
            EXPECT_NE(full.find(expected), std::string::npos) << expected << "\n" << full;
        }
        // The clip link is relative to the output file: Travel.<format>-voice/entry-1.wav.
        EXPECT_NE(full.find("Travel." + format + "-voice/entry-1.wav"), std::string::npos) << full;
        // The bare entry lists no rating, measurement, region or number of its own.
        const std::size_t tables = doc.find("Medications");
        ASSERT_NE(tables, std::string::npos) << doc;
        const std::string empty = doc.substr(bare, tables - bare);
        // The search is case-sensitive, so "Temperature" only hits the configured caption and not
        // "Body temperature" or "Outdoor temperature"; "Voice clip" checks that an entry without
        // voice gets no clip line.
        for (const char* absent : {"Weight", "Temperature", "Fibromyalgia", "of 10", "humidity",
                                   "Region", "Voice clip"}) {
            EXPECT_EQ(empty.find(absent), std::string::npos) << absent << "\n" << empty;
        }
        const std::string rest = doc.substr(tables);
        for (const char* expected : {"Aspirin", "500mg", "twice a day", "Dr Who", "Contacts",
                                     "Ann Smith", "ann@example.org", "Reminders", "Pills",
                                     "everyday at", "Planned Items", "Buy milk", "Important"}) {
            EXPECT_NE(rest.find(expected), std::string::npos) << expected << "\n" << rest;
        }
    }
}

// JSON keeps the raw stored fields (parameters, ratings) and adds lists of name and value pairs
// with the configured or shown names.
TEST_F(ExportEveryFieldTest, JsonKeepsTheStoredValuesAndAddsTheNamedOnes)
{
    const std::string output = scratch + "/Travel.json";
    Export({"--output", output, "--with-voice"});
    const QJsonObject doc =
        QJsonDocument::fromJson(QByteArray::fromStdString(ReadBytes(output))).object();
    const QJsonArray entries = doc["entries"].toArray();
    ASSERT_EQ(entries.size(), 2);
    const QJsonObject full = entries[0].toObject();
    EXPECT_EQ(full["parameters"]["integer1"].toInt(), 70); // the stored values stay
    EXPECT_EQ(full["ratings"]["Sleep"].toInt(), 9);
    // named turns a list of {name, value} objects into a map; a missing name looks up as an empty
    // QString, and a repeated name keeps its last value.
    auto named = [](const QJsonValue& list) {
        std::map<QString, QString> out;
        for (const QJsonValue& v : list.toArray()) {
            out[v["name"].toString()] = v["value"].toString();
        }
        return out;
    };
    EXPECT_EQ(named(full["namedParameters"])["Weight"], "70");
    EXPECT_EQ(named(full["namedParameters"])["Mood"], "Sunny mood");
    EXPECT_EQ(named(full["ratingsSet"]),
              (std::map<QString, QString>{{"OPL Morning", "1 of 10"}, {"Sleep", "10 of 10"}}));
    // The three measurements are body temperature, outdoor temperature and outdoor humidity; the
    // bare entry, with all three at 0, lists none.
    EXPECT_EQ(named(full["measurementsSet"]).size(), 3u);
    const QJsonArray regions = full["painRegions"].toArray();
    ASSERT_EQ(regions.size(), 2);
    EXPECT_EQ(regions[0]["region"].toInt(), 3);
    EXPECT_EQ(regions[0]["kindName"].toString(), "Burning");
    // trimmed because the plain text taken from a stored text may end with a line break.
    EXPECT_EQ(full["diaryTypePlainTexts"]["Dreams"].toString().trimmed(), "flying dream");
    EXPECT_EQ(full["voiceClip"]["file"].toString(), "Travel.json-voice/entry-1.wav");
    const QJsonObject bare = entries[1].toObject();
    EXPECT_EQ(named(bare["namedParameters"]).count("Weight"), 0u);
    EXPECT_TRUE(bare["ratingsSet"].toArray().isEmpty());
    EXPECT_TRUE(bare["measurementsSet"].toArray().isEmpty());
    EXPECT_TRUE(bare["painRegions"].toArray().isEmpty());
    // isNull, not isUndefined: the bare entry is expected to carry the voiceClip key with a JSON
    // null value.
    EXPECT_TRUE(bare["voiceClip"].isNull());
    EXPECT_EQ(doc["reminders"][0]["occurrence"].toString(), "everyday at 08:05");
}

TEST_F(ExportEveryFieldTest, VoiceClipsAreDecodedToPrivatePcmWaveFilesOrInline)
{
    const std::string output = scratch + "/Travel.md";
    Export({"--format", "markdown", "--output", output, "--with-voice"});
    const std::string wav = output + "-voice/entry-1.wav";
    // Zero-initialised so the stat call fills a clean struct.
    struct stat st
    {
    };
    ASSERT_EQ(::stat(wav.c_str(), &st), 0);
    // Only the permission bits are compared: the clip must be readable and writable by its owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::filesystem::directory_iterator(output + "-voice")->path().filename(),
              "entry-1.wav");
    const voicetest::Decoded decoded = voicetest::Decode(wav);
    ASSERT_TRUE(decoded.ok);
    // The 8-bit recording is expected back as 16-bit PCM at the same 8000 Hz rate, with most of
    // its second of samples and the 440 Hz tone still clearly above the noise.
    EXPECT_EQ(decoded.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(decoded.rate, 8000);
    EXPECT_GT(decoded.samples.size(), 7000u);
    EXPECT_GT(voicetest::ToneSnrDb(decoded.samples, 8000, 440, 400), 15.0);

    // Inline, the same file comes inside the document.
    const ToolRun run = Export({"--inline-voice"});
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    const QByteArray inlined =
        QByteArray::fromBase64(doc["entries"][0]["voiceClip"]["wavBase64"].toString().toLatin1());
    EXPECT_EQ(inlined.toStdString(), ReadBytes(wav));
}

TEST_F(ExportEveryFieldTest, AClipThatCannotBeDecodedIsNamedAndTheRestExported)
{
    // The stored clip's first bytes overwritten: it is no WAVE file any more.
    Patch(Companion('v'), 0, std::string(16, '\x55'));
    const std::string output = scratch + "/Travel.json";
    const ToolRun run = Run({"export", indexPath, "--output", output, "--with-voice"}, kPassword);
    // Exit code 1 marks a partial export: the file is still written with both entries, the clip
    // carries a non-empty problem text, and no WAVE file is made for it.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("entry 1: its voice clip was not exported"), std::string::npos)
        << run.err;
    const QJsonObject doc =
        QJsonDocument::fromJson(QByteArray::fromStdString(ReadBytes(output))).object();
    EXPECT_FALSE(doc["entries"][0]["voiceClip"]["problem"].toString().isEmpty());
    EXPECT_EQ(doc["entries"].toArray().size(), 2);
    EXPECT_FALSE(std::filesystem::exists(output + "-voice/entry-1.wav"));
}
