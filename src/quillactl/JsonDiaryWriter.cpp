/*
 * Turns a DiaryModel into a single JSON document. A header gives the format name, the version and
 * the model's problems. Every entry follows, then the tables, the configuration, the graph
 * settings and the scratch pads. Each Write* member appends its keys to the JsonStream that Write
 * created over the returned string, so the keys appear in the order Write calls those members.
 * Stored values are written as they are, and many have a readable form beside them: names for
 * codes, local ISO times next to raw seconds, plain text next to rich text. A code outside a name
 * table gets a null name, or is written as a bare number, instead of indexing past the table.
 */
#include "quillactl/JsonDiaryWriter.h"

#include "quillactl/EntryDetails.h"
#include "quillactl/EntryParameters.h"
#include "quillactl/JsonStream.h"
#include "quillactl/LocalTime.h"
#include "quillactl/ParameterNames.h"
#include "recurrence/ReminderRules.h"
#include "richtext/RichText.h"
#include "richtext/TextCheck.h"

#include <QString>
#include <cstdio>
#include <set>

namespace quilla::ctl {

namespace {

// kIntervalNames is indexed by ReminderRecord::Interval(), and kWeekdayNames by Weekday() with 0
// as Sunday. kSeriesTypes is indexed by SeriesStyle::type. Each is indexed only after a bounds
// check.
constexpr std::array<const char*, 4> kIntervalNames = {"yearly", "monthly", "weekly", "daily"};
constexpr std::array<const char*, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 3> kSeriesTypes = {"line", "bar", "point"};

// The configuration group behind each of the seventeen parameter names.
constexpr std::array<DiaryConfig::Group, 17> kParameterGroups = {
    DiaryConfig::Mood,     DiaryConfig::Dream,    DiaryConfig::Fatigue, DiaryConfig::Shape,
    DiaryConfig::YesNo1,   DiaryConfig::YesNo2,   DiaryConfig::Real1,   DiaryConfig::Real2,
    DiaryConfig::Integer1, DiaryConfig::Integer2, DiaryConfig::Weather, DiaryConfig::Spin1,
    DiaryConfig::Spin2,    DiaryConfig::Spin3,    DiaryConfig::Choice1, DiaryConfig::Choice2,
    DiaryConfig::Choice3};

std::string Colour(std::uint32_t rgb)
{
    char text[8];
    // Red is taken from the lowest byte, so 0x336699 prints as "#996633"; bits above 24 are
    // ignored. The buffer holds '#', six hex digits and the terminating NUL.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    return text;
}

// The names the five diary-type texts are listed under; a missing or repeated name is made
// unique so no text hides another.
std::array<std::string, 5> DiaryTypeKeys(const DiaryConfig& config)
{
    std::array<std::string, 5> keys;
    // "main" is taken from the start, so a diary type named "main" gets a suffix too. For example,
    // the names "Work", "" and "Work" become "Work", "Diary type 2" and "Work (3)".
    std::set<std::string> used = {"main"};
    for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
        std::string key = config.DiaryTypeName(i);
        if (key.empty()) {
            key = "Diary type " + std::to_string(i + 1);
        }
        if (used.count(key) != 0) {
            key += " (" + std::to_string(i + 1) + ")";
        }
        used.insert(key);
        keys[static_cast<std::size_t>(i)] = key;
    }
    return keys;
}

// The raw stored parameter values are written under fixed keys, whatever the configuration says.
// The check marks become booleans: any nonzero value is true.
void WriteParameters(JsonStream& json, const EntryRecord& r)
{
    json.Key("parameters").BeginObject();
    json.Key("mood").Int(r.Get(EntryRecord::kMood));
    json.Key("scale5").Int(r.Get(EntryRecord::kScale5));
    json.Key("scale3").Int(r.Get(EntryRecord::kScale3));
    json.Key("scale4").Int(r.Get(EntryRecord::kScale4));
    json.Key("checkMark1").Bool(r.Get(EntryRecord::kCheckMark1) != 0);
    json.Key("checkMark2").Bool(r.Get(EntryRecord::kCheckMark2) != 0);
    json.Key("float1").Float(r.Get(EntryRecord::kFloat1));
    json.Key("float2").Float(r.Get(EntryRecord::kFloat2));
    json.Key("integer1").Int(r.Get(EntryRecord::kInteger1));
    json.Key("integer2").Int(r.Get(EntryRecord::kInteger2));
    json.Key("weather").Int(r.Get(EntryRecord::kWeather));
    for (int i = 0; i < 3; ++i) {
        json.Key("spin" + std::to_string(i + 1)).Int(r.Spin(i));
    }
    for (int i = 0; i < 3; ++i) {
        json.Key("combo" + std::to_string(i + 1)).Int(r.Combo(i));
    }
    json.EndObject();
}

// Each pair becomes an object with "name" and "value", in the order NamedValues holds them.
void WriteNamed(JsonStream& json, const std::string& key, const NamedValues& values)
{
    json.Key(key).BeginArray();
    for (const auto& [name, value] : values) {
        json.BeginObject();
        json.Member("name", name);
        json.Member("value", value);
        json.EndObject();
    }
    json.EndArray();
}

// Beside the stored values, what the reader of the diary sees: parameters by their configured
// names, the ratings, measurements and painful regions that were set (unset ones left out),
// and the voice clip when the export carries it.
void WriteReadable(JsonStream& json, const DiaryModel::Entry& entry, const DiaryConfig& config)
{
    const EntryRecord& r = entry.record;
    WriteNamed(json, "namedParameters", NamedParameters(r, config));
    WriteNamed(json, "ratingsSet", EntryDetails::Ratings(r));
    WriteNamed(json, "measurementsSet", EntryDetails::Measurements(r));
    json.Key("painRegions").BeginArray();
    // Only regions with a nonzero value are listed, numbered from 1. Each carries the stored pain
    // kind beside its name.
    for (int i = 0; i < EntryRecord::kBodyRegions; ++i) {
        if (r.BodyRegion(i) == 0) {
            continue;
        }
        json.BeginObject();
        json.Key("region").Int(i + 1);
        json.Member("regionName", EntryDetails::RegionName(i));
        json.Key("kind").Int(r.BodyRegion(i));
        json.Member("kindName", EntryDetails::PainKindName(r.BodyRegion(i)));
        json.EndObject();
    }
    json.EndArray();
    json.Key("voiceClip");
    // Without a voice clip, "voiceClip" is null and nothing else is written for it.
    if (!r.HasVoice()) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key("storedBytes").Int(static_cast<std::int64_t>(r.VoiceLength()));
    const std::string_view dataUri = "data:audio/wav;base64,";
    // An empty link gives a null "file". A link that begins with the WAV data-URI prefix has the
    // prefix stripped, and the base64 payload goes under "wavBase64". Any other link is written as
    // the file's path.
    if (entry.voiceLink.empty()) {
        json.Key("file").Null();
    } else if (entry.voiceLink.compare(0, dataUri.size(), dataUri) == 0) {
        json.Member("wavBase64", entry.voiceLink.substr(dataUri.size()));
    } else {
        json.Member("file", entry.voiceLink);
    }
    if (!entry.voiceProblem.empty()) {
        json.Member("problem", entry.voiceProblem);
    }
    json.EndObject();
}

void WriteStyle(JsonStream& json, const SeriesStyle& s, bool drawn)
{
    json.BeginObject();
    json.Member("visible", s.visible);
    json.Member("colour", Colour(s.colour));
    // Type and width are written only for a drawn series. A type beyond kSeriesTypes is written as
    // its number.
    if (drawn) {
        if (s.type < kSeriesTypes.size()) {
            json.Member("type", kSeriesTypes[s.type]);
        } else {
            json.Key("type").Int(s.type);
        }
        json.Key("width").Int(s.width);
    }
    json.EndObject();
}

void WriteTempIngredient(JsonStream& json, const TempIngredientRecord& t)
{
    json.BeginObject();
    json.Member("name", t.Name());
    json.Key("amount").Float(t.Get(TempIngredientRecord::kAmount));
    json.Key("kilocalories").Float(t.Get(TempIngredientRecord::kKilocalories));
    json.Key("fat").Float(t.Get(TempIngredientRecord::kFat));
    json.Key("carbohydrate").Float(t.Get(TempIngredientRecord::kCarbohydrate));
    json.Key("protein").Float(t.Get(TempIngredientRecord::kProtein));
    json.EndObject();
}

} // namespace

void JsonDiaryWriter::WriteTime(JsonStream& json, const std::string& name, std::int64_t seconds)
{
    // When LocalTime::Iso gives no text, the key is null. The raw seconds always follow under the
    // name with "Seconds" appended, for example "dateTime" and "dateTimeSeconds".
    const std::optional<std::string> iso = LocalTime::Iso(seconds);
    if (iso) {
        json.Member(name, *iso);
    } else {
        json.Key(name).Null();
    }
    json.Key(name + "Seconds").Int(seconds);
}

std::string JsonDiaryWriter::Write(const DiaryModel& model) const
{
    std::string out;
    JsonStream json(out);
    json.BeginObject();
    json.Member("format", "quilla-diary");
    json.Key("formatVersion").Int(kFormatVersion);
    json.Member("diary", model.name);
    // The export is complete only when the model recorded no problems.
    json.Key("complete").Bool(model.problems.empty());
    json.Key("problems").BeginArray();
    for (const std::string& p : model.problems) {
        json.String(p);
    }
    json.EndArray();

    json.Key("entries").BeginArray();
    for (const DiaryModel::Entry& entry : model.entries) {
        WriteEntry(json, entry, model.config);
    }
    json.EndArray();
    WriteTables(json, model);
    WriteConfig(json, model.config);
    WriteGraph(json, model.graph);
    WriteScratchPads(json, model.scratchPads);
    json.EndObject();
    return out;
}

void JsonDiaryWriter::WriteEntry(JsonStream& json, const DiaryModel::Entry& entry,
                                 const DiaryConfig& config)
{
    const EntryRecord& r = entry.record;
    json.BeginObject();
    json.Key("number").Int(entry.number);
    // A damaged text is exported as it is stored; the entry says so.
    json.Key("complete").Bool(entry.textsRead && entry.damage.empty());
    json.Key("problems").BeginArray();
    for (const std::string& p : entry.damage) {
        json.String(p);
    }
    json.EndArray();
    WriteTime(json, "dateTime", r.DateTime());
    json.Member("description", r.Description());
    WriteParameters(json, r);

    json.Key("bodyPainMap").BeginInlineArray();
    for (int i = 0; i < EntryRecord::kBodyRegions; ++i) {
        json.Int(r.BodyRegion(i));
    }
    json.EndArray();

    json.Key("ratings").BeginObject();
    for (int i = 0; i < EntryRecord::kRatingCount; ++i) {
        json.Key(EntryRecord::kRatingNames[static_cast<std::size_t>(i)]).Int(r.Rating(i));
    }
    json.EndObject();

    json.Key("measurements").BeginObject();
    json.Key("bodyTemperature").Float(r.Get(EntryRecord::kBodyTemperature));
    json.Key("outdoorTemperature").Float(r.Get(EntryRecord::kOutdoorTemperature));
    json.Key("indoorTemperature").Float(r.Get(EntryRecord::kIndoorTemperature));
    json.Key("outdoorHumidity").Int(r.Get(EntryRecord::kOutdoorHumidity));
    json.Key("indoorHumidity").Int(r.Get(EntryRecord::kIndoorHumidity));
    json.EndObject();

    json.Member("hasVoiceClip", r.HasVoice());
    WriteReadable(json, entry, config);

    // Texts are rich text as stored; null when they could not be read.
    // Beside each stored text, the text a reader sees (of a damaged one, what can still be read).
    auto text = [&](std::size_t i, bool plain) {
        if (!entry.textsRead) {
            json.Null();
        } else if (plain) {
            json.String(richtext::PlainText(
                            richtext::TextCheck::Readable(QString::fromUtf8(entry.texts[i])))
                            .toStdString());
        } else {
            json.String(entry.texts[i]);
        }
    };
    json.Key("text");
    text(0, false);
    json.Key("plainText");
    text(0, true);
    const std::array<std::string, 5> keys = DiaryTypeKeys(config);
    // The stored texts come first, then the plain ones, both under the keys from DiaryTypeKeys;
    // diary type i takes text index i + 1.
    for (const bool plain : {false, true}) {
        json.Key(plain ? "diaryTypePlainTexts" : "diaryTypeTexts").BeginObject();
        for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
            json.Key(keys[static_cast<std::size_t>(i)]);
            text(static_cast<std::size_t>(i + 1), plain);
        }
        json.EndObject();
    }

    // The pictures and objects of the texts: what they are, not their bytes (those are in the
    // texts).
    json.Key("pictures").BeginArray();
    // No pictures are listed when the texts were not read. For each picture, "text" names the text
    // it was found in: "text" for the main one, otherwise that diary type's key.
    for (std::size_t i = 0; entry.textsRead && i < entry.texts.size(); ++i) {
        for (const richtext::EmbeddedPicture& picture :
             richtext::PicturesIn(QString::fromUtf8(entry.texts[i]))) {
            json.BeginObject();
            if (i == 0) {
                json.Key("text").String("text");
            } else {
                json.Key("text").String(keys[i - 1]);
            }
            switch (picture.kind) {
            case richtext::EmbeddedPicture::Kind::Png:
                json.Member("kind", "png");
                break;
            case richtext::EmbeddedPicture::Kind::Jpeg:
                json.Member("kind", "jpeg");
                break;
            case richtext::EmbeddedPicture::Kind::Opaque:
                json.Member("kind", "other");
                break;
            }
            json.Member("bytes", static_cast<std::int64_t>(picture.bytes.size()));
            // Width and height are null when the picture's pixels are invalid or empty; "bytes" is
            // always given.
            const bool known = picture.pixels.isValid() && !picture.pixels.isEmpty();
            json.Key("width");
            known ? json.Int(picture.pixels.width()) : json.Null();
            json.Key("height");
            known ? json.Int(picture.pixels.height()) : json.Null();
            json.EndObject();
        }
    }
    json.EndArray();
    json.EndObject();
}

void JsonDiaryWriter::WriteTables(JsonStream& json, const DiaryModel& model)
{
    json.Key("reminders").BeginArray();
    for (const ReminderRecord& r : model.reminders) {
        json.BeginObject();
        json.Member("description", r.Description());
        json.Key("interval").Int(r.Interval());
        // Reminders marked deleted are still written, flagged by "markedDeleted". The interval
        // code is kept even when it has no name.
        if (r.Interval() < kIntervalNames.size()) {
            json.Member("intervalName", kIntervalNames[r.Interval()]);
        } else {
            json.Key("intervalName").Null();
        }
        WriteTime(json, "date", r.Date());
        WriteTime(json, "time", r.Time());
        json.Key("weekday").Int(r.Weekday());
        if (r.Weekday() < kWeekdayNames.size()) {
            json.Member("weekdayName", kWeekdayNames[r.Weekday()]);
        } else {
            json.Key("weekdayName").Null();
        }
        json.Member("occurrence", recurrence::FormatReminderOccurrence(r));
        json.Member("markedDeleted", r.Interval() == ReminderRecord::kDeletedMark);
        json.EndObject();
    }
    json.EndArray();

    json.Key("plannedItems").BeginArray();
    for (const PlannerRecord& p : model.plannedItems) {
        json.BeginObject();
        json.Member("description", p.Description());
        WriteTime(json, "date", p.Date());
        json.Member("done", p.Done());
        // Priority equal to kDeletedMark means the item is marked deleted, so it is never reported
        // as important; any other nonzero priority is important.
        const bool marked = p.Priority() == PlannerRecord::kDeletedMark;
        json.Member("important", p.Priority() != 0 && !marked);
        json.Member("markedDeleted", marked);
        json.EndObject();
    }
    json.EndArray();

    // kContactFields and AddressRecord::kFields line up index by index; the loop takes its count
    // from kContactFields.
    static constexpr std::array<const char*, 10> kContactFields = {
        "name",        "company", "address", "phoneHome", "phoneWork",
        "phoneMobile", "fax",     "email",   "webSite",   "miscellaneous"};
    json.Key("contacts").BeginArray();
    for (const AddressRecord& a : model.contacts) {
        json.BeginObject();
        const bool marked = a.IsMarkedDeleted();
        for (std::size_t i = 0; i < kContactFields.size(); ++i) {
            json.Member(kContactFields[i], a.Text(AddressRecord::kFields[i]));
        }
        json.Member("markedDeleted", marked);
        json.EndObject();
    }
    json.EndArray();

    json.Key("medications").BeginArray();
    for (const MedicationRecord& m : model.medications) {
        json.BeginObject();
        json.Member("name", m.Name());
        json.Member("dosage", m.Text(MedicationRecord::kDosage));
        json.Member("frequency", m.Text(MedicationRecord::kFrequency));
        json.Member("doctor", m.Text(MedicationRecord::kDoctor));
        // The issue date goes through WriteTime, so it carries an ISO form and its raw seconds.
        WriteTime(json, "dateIssued", m.Get(MedicationRecord::kDateIssued));
        json.EndObject();
    }
    json.EndArray();

    json.Key("ingredients").BeginArray();
    for (const IngredientRecord& n : model.ingredients) {
        json.BeginObject();
        json.Member("name", n.Name());
        json.Key("kilocalories").Float(n.Get(IngredientRecord::kKilocalories));
        json.Key("fat").Float(n.Get(IngredientRecord::kFat));
        json.Key("carbohydrate").Float(n.Get(IngredientRecord::kCarbohydrate));
        json.Key("protein").Float(n.Get(IngredientRecord::kProtein));
        json.EndObject();
    }
    json.EndArray();

    json.Key("recipes").BeginArray();
    for (const RecipeRecord& k : model.recipes) {
        WriteRecipe(json, k);
    }
    json.EndArray();

    json.Key("editedRecipeIngredients").BeginArray();
    for (const TempIngredientRecord& t : model.editedRecipeIngredients) {
        WriteTempIngredient(json, t);
    }
    json.EndArray();
}

void JsonDiaryWriter::WriteRecipe(JsonStream& json, const RecipeRecord& k)
{
    json.BeginObject();
    json.Member("name", k.Name());
    json.Member("description", k.Text(RecipeRecord::kDescription));
    json.Key("ingredientCount").Int(k.Get(RecipeRecord::kIngredientCount));
    json.Key("totalFat").Float(k.Get(RecipeRecord::kTotalFat));
    json.Key("totalCarbohydrate").Float(k.Get(RecipeRecord::kTotalCarbohydrate));
    json.Key("totalProtein").Float(k.Get(RecipeRecord::kTotalProtein));
    json.Key("totalWeight").Float(k.Get(RecipeRecord::kTotalWeight));
    json.Key("ingredients").BeginArray();
    // Only as many as the count says are meaningful; a damaged count is held to 0..30.
    for (int i = 0; i < k.UsableIngredientCount(); ++i) {
        WriteTempIngredient(json, k.Ingredient(i));
    }
    json.EndArray();
    json.Member("method", k.Text(RecipeRecord::kMethod));
    json.EndObject();
}

void JsonDiaryWriter::WriteConfig(JsonStream& json, const DiaryConfig& config)
{
    json.Key("configuration").BeginObject();
    json.Key("parameters").BeginObject();
    // kParameterNames and kParameterGroups must line up index by index. The loop takes its count
    // from kParameterNames, which is also what the JSON keys come from.
    for (std::size_t p = 0; p < kParameterNames.size(); ++p) {
        const DiaryConfig::Group g = kParameterGroups[p];
        const DiaryConfig::GroupLayout& layout = DiaryConfig::kGroups[g];
        json.Key(kParameterNames[p]).BeginObject();
        json.Member("enabled", config.Enabled(g));
        // A caption is written only for groups whose layout has one.
        if (layout.caption != DiaryConfig::kNone) {
            json.Member("caption", config.Caption(g));
        }
        // Spin1 to Spin3 and Choice1 to Choice3 must be contiguous in DiaryConfig::Group, because
        // the range tests and the subtractions depend on it. The difference gives the index of the
        // spin bounds or choice count.
        if (g >= DiaryConfig::Spin1 && g <= DiaryConfig::Spin3) {
            const int k = g - DiaryConfig::Spin1;
            json.Key("lowerBound").Int(config.SpinLow(k));
            json.Key("upperBound").Int(config.SpinHigh(k));
        }
        if (g >= DiaryConfig::Choice1 && g <= DiaryConfig::Choice3) {
            json.Key("namesInUse").Int(config.ChoiceCount(g - DiaryConfig::Choice1));
        }
        // Groups with value names get nameCount names, including any beyond those in use.
        if (layout.names != DiaryConfig::kNone) {
            json.Key("valueNames").BeginInlineArray();
            for (int i = 0; i < layout.nameCount; ++i) {
                json.String(config.ValueName(g, i));
            }
            json.EndArray();
        }
        json.EndObject();
    }
    json.EndObject();
    json.Key("shortcutTexts").BeginArray();
    for (int i = 0; i < DiaryConfig::kShortcutCount; ++i) {
        json.String(config.ShortcutText(i));
    }
    json.EndArray();
    json.Key("diaryTypeNames").BeginInlineArray();
    for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
        json.String(config.DiaryTypeName(i));
    }
    json.EndArray();
    json.EndObject();
}

void JsonDiaryWriter::WriteGraph(JsonStream& json, const GraphConfig& graph)
{
    json.Key("graphSettings").BeginObject();
    json.Member("background", Colour(graph.Background()));
    json.Key("parameterSeries").BeginObject();
    // Parameter series are keyed by the first kDiarySeriesCount parameter names, and each is
    // written with its type and width.
    for (int k = 0; k < GraphConfig::kDiarySeriesCount; ++k) {
        json.Key(kParameterNames[static_cast<std::size_t>(k)]);
        WriteStyle(json, graph.DiarySeries(k), true);
    }
    json.EndObject();
    json.Key("fibromyalgiaSeries").BeginObject();
    for (int k = 0; k < GraphConfig::kFibroSeriesCount; ++k) {
        const auto& layout = GraphConfig::kFibroSeries[static_cast<std::size_t>(k)];
        json.Key(layout.name);
        // A fibromyalgia series whose layout type is kAbsent is written without a type or width.
        WriteStyle(json, graph.FibroSeries(k), layout.type != GraphConfig::kAbsent);
    }
    json.EndObject();
    json.EndObject();
}

void JsonDiaryWriter::WriteScratchPads(JsonStream& json, const ScratchPadTable& pads)
{
    json.Key("scratchPads").BeginArray();
    // Every slot is written. An unset slot still has its name, with a null path.
    for (int slot = 0; slot < ScratchPadTable::kSlotCount; ++slot) {
        json.BeginObject();
        json.Member("name", pads.Name(slot));
        if (pads.IsUnset(slot)) {
            json.Key("path").Null();
        } else {
            json.Member("path", pads.Path(slot));
        }
        json.EndObject();
    }
    json.EndArray();
}

} // namespace quilla::ctl
