/*
 * A fixed table of every program setting with its type and default. The Int and Text helpers build
 * each entry and fill the default of the other type with 0 or an empty text, so every entry has a
 * non-null textDefault. All hands out the whole table. Find looks a name up in it. ColumnKey
 * builds the names of list column widths, which have no entries in the table.
 */
#include "platform/SettingsTable.h"

#include <array>

namespace quilla::platform {
namespace {

// Builds an Int entry whose text default is the empty literal, so textDefault is never a null
// pointer.
constexpr SettingDefinition Int(const char* name, int value)
{
    return {name, SettingType::Int, value, ""};
}

// Builds a Text entry whose int default is 0.
constexpr SettingDefinition Text(const char* name, const char* value)
{
    return {name, SettingType::Text, 0, value};
}

// The element type and the count are deduced from the initialisers. All returns the entries in
// this order. Find stops at the first match, so an entry whose name is repeated would never be
// returned.
constexpr std::array kSettings{
    Int("OpenLastDiary", 0),
    Text("DiaryFile", ""),
    Int("ExtLoc", 0),
    Text("shortFile", ""),
    Int("AlwaysOnTop", 0),
    Int("MinimizeOnLoad", 0),
    Int("MinimizeLocation", 0),
    Int("LoadAtWinStartup", 0),
    Int("ExitOption", 0),
    Int("PasswordCheck", 0),
    Int("afterRestore", 0),
    Int("FirstShow", 0),
    Int("TipsStartup", 0),
    Int("TipsFilePos", 0),
    Text("TipsTimeStamp", ""),
    Int("ShowReminderOnStart", 0),
    Int("RemindersShow", 0),
    Int("RemindersDays", 1),
    Int("RemindersSound", 0),
    Text("RemindersSoundFile", "..."),
    Int("deleteEntry", 1),
    Int("deleteReminder", 1),
    Int("deletePlanner", 1),
    Int("deleteContacts", 1),
    Int("deleteRecipe", 1),
    Int("deleteIngredient", 1),
    Int("randomSkin", 0),
    Text("whichSkin", "Quilla Windows"),
    Int("Print Head Size", 10),
    Int("Print Body Size", 12),
    Text("Print Head Font", "Arial"),
    Text("Print Body Font", "Arial"),
    Int("Print List Size", 10),
    Text("Print List Font", "Arial"),
    Text("Font Name", "Arial"),
    Int("Font Size", 12),
    Int("Font Color Red", 0),
    Int("Font Color Green", 0),
    Int("Font Color Blue", 0),
    Int("AutoCorrect", 1),
    Int("CaseSensitive", 1),
    Int("CatchDoubledWords", 1),
    Int("IgnoreAllCapsWords", 0),
    Int("IgnoreCapitalizedWords", 0),
    Int("IgnoreDomainNames", 1),
    Int("IgnoreMixedCaseWords", 1),
    Int("IgnoreWordsWithDigits", 1),
    Int("PhoneticSuggestions", 0),
    Int("TypographicalSuggestions", 1),
    Int("AutoSpelling", 1),
    // The maker's addresses the Tools page and About open (web pages, the support mail).
    Text("WebSiteUrl", "https://quilla.example.org/"),
    Text("ForumUrl", "https://quilla.example.org/forum/"),
    Text("WishListUrl", "https://quilla.example.org/forum/wish-list/"),
    Text("CommunityUrl", "https://quilla.example.org/forum/users/"),
    Text("BugReportUrl", "https://quilla.example.org/forum/bug-reports/"),
    Text("SupportEmail", "support@quilla.example"),
};

} // namespace

std::span<const SettingDefinition> SettingsTable::All()
{
    // The span points into static storage and stays valid for the whole run.
    return kSettings;
}

const SettingDefinition* SettingsTable::Find(const QString& name)
{
    // A linear scan with an exact, case-sensitive comparison: "fontsize" does not find "Font
    // Size". The returned pointer refers to the static array.
    for (const SettingDefinition& setting : kSettings) {
        if (name == QLatin1String(setting.name)) {
            return &setting;
        }
    }
    return nullptr;
}

QString SettingsTable::ColumnKey(const QString& listKey, int column)
{
    // The column gets at least two digits with leading zeros: 3 gives "03", 12 gives "12", 123
    // gives "123".
    const QString number = QStringLiteral("%1").arg(column, 2, 10, QLatin1Char('0'));
    // The key holds the literal characters "%02d" as a placeholder; no printf formatting takes
    // place.
    if (listKey.contains(QStringLiteral("%02d"))) {
        // The copy is needed because replace works in place and listKey is const. Every occurrence
        // is replaced: "grid %02d" with column 5 gives "grid 05".
        return QString(listKey).replace(QStringLiteral("%02d"), number);
    }
    // Without a placeholder, a space and the number are appended: "recordsList" with column 0
    // gives "recordsList 00".
    return listKey + QLatin1Char(' ') + number;
}

} // namespace quilla::platform
