/*
 * Tests the settings store against a real INI file in a temporary directory, along with the codec
 * that reads and writes such files and the table of known settings. The fixture points
 * SettingsStore at its own path in SetUp and clears it in TearDown, so each test starts from an
 * empty profile. FileText flushes before reading so pending writes are on disk, and WriteFile
 * flushes after writing so the store rereads the changed file. kExpectedDefaults lists each
 * setting with its default, and it is also used to check that the table holds exactly these names.
 * Values are written under [300 Settings], and other sections of a hand-edited file are kept.
 */
#include "platform/SettingsStore.h"

#include "platform/IniCodec.h"
#include "platform/SettingsTable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <variant>

using namespace quilla::platform;

namespace {

class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("Quilla.ini"));
        SettingsStore::SetFilePath(path_);
    }
    // An empty path hands the choice of file back to the store's default location, so no later
    // test keeps using this fixture's temporary file.
    void TearDown() override { SettingsStore::SetFilePath(QString()); }

    QString FileText() const
    {
        // Writes pending changes first, so the text below reflects every write made so far.
        SettingsStore::Flush();
        QFile file(path_);
        // A missing file reads as empty text, which the tests take to mean nothing was written.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void WriteFile(const QByteArray& text) const
    {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        SettingsStore::Flush(); // picks up the file changed behind the store's back
    }

    QTemporaryDir dir_;
    QString path_;
};

using Default = std::variant<int, const char*>;

// Every setting of the program with the default a fresh profile must give.
const std::vector<std::pair<const char*, Default>> kExpectedDefaults = {
    {"OpenLastDiary", 0},
    {"DiaryFile", ""},
    {"ExtLoc", 0},
    {"shortFile", ""},
    {"AlwaysOnTop", 0},
    {"MinimizeOnLoad", 0},
    {"MinimizeLocation", 0},
    {"LoadAtWinStartup", 0},
    {"ExitOption", 0},
    {"PasswordCheck", 0},
    {"afterRestore", 0},
    {"FirstShow", 0},
    {"TipsStartup", 0},
    {"TipsFilePos", 0},
    {"TipsTimeStamp", ""},
    {"ShowReminderOnStart", 0},
    {"RemindersShow", 0},
    {"RemindersDays", 1},
    {"RemindersSound", 0},
    {"RemindersSoundFile", "..."},
    {"deleteEntry", 1},
    {"deleteReminder", 1},
    {"deletePlanner", 1},
    {"deleteContacts", 1},
    {"deleteRecipe", 1},
    {"deleteIngredient", 1},
    {"randomSkin", 0},
    {"whichSkin", "Quilla Windows"},
    {"Print Head Size", 10},
    {"Print Body Size", 12},
    {"Print Head Font", "Arial"},
    {"Print Body Font", "Arial"},
    {"Print List Size", 10},
    {"Print List Font", "Arial"},
    {"Font Name", "Arial"},
    {"Font Size", 12},
    {"Font Color Red", 0},
    {"Font Color Green", 0},
    {"Font Color Blue", 0},
    {"AutoCorrect", 1},
    {"CaseSensitive", 1},
    {"CatchDoubledWords", 1},
    {"IgnoreAllCapsWords", 0},
    {"IgnoreCapitalizedWords", 0},
    {"IgnoreDomainNames", 1},
    {"IgnoreMixedCaseWords", 1},
    {"IgnoreWordsWithDigits", 1},
    {"PhoneticSuggestions", 0},
    {"TypographicalSuggestions", 1},
    {"AutoSpelling", 1},
    {"WebSiteUrl", "https://quilla.example.org/"},
    {"ForumUrl", "https://quilla.example.org/forum/"},
    {"WishListUrl", "https://quilla.example.org/forum/wish-list/"},
    {"CommunityUrl", "https://quilla.example.org/forum/users/"},
    {"BugReportUrl", "https://quilla.example.org/forum/bug-reports/"},
    {"SupportEmail", "support@quilla.example"},
};

} // namespace

TEST_F(SettingsStoreTest, FreshProfile_GivesEveryDefaultAndTheTableHasExactlyTheseSettings)
{
    QSet<QString> expectedNames;
    // Each expected entry must exist in the table with the matching type, int or text, and reading
    // it from the empty profile must give the listed default.
    for (const auto& [name, value] : kExpectedDefaults) {
        const QString key = QString::fromLatin1(name);
        expectedNames.insert(key);
        const SettingDefinition* setting = SettingsTable::Find(key);
        ASSERT_NE(setting, nullptr) << name;
        if (std::holds_alternative<int>(value)) {
            EXPECT_EQ(setting->type, SettingType::Int) << name;
            EXPECT_EQ(SettingsStore::ReadSettingInt(key), std::get<int>(value)) << name;
        } else {
            EXPECT_EQ(setting->type, SettingType::Text) << name;
            EXPECT_EQ(SettingsStore::ReadSettingString(key),
                      QString::fromLatin1(std::get<const char*>(value)))
                << name;
        }
    }
    // Comparing the name sets catches extra or missing settings; the size check then catches a
    // name the table lists twice, which a set would collapse into one.
    QSet<QString> tableNames;
    for (const SettingDefinition& setting : SettingsTable::All()) {
        tableNames.insert(QString::fromLatin1(setting.name));
    }
    EXPECT_EQ(tableNames, expectedNames);
    EXPECT_EQ(SettingsTable::All().size(), kExpectedDefaults.size()) << "a name appears twice";
    // Reading never writes: the profile stays empty.
    EXPECT_TRUE(FileText().isEmpty());
}

TEST_F(SettingsStoreTest, KeysWithSpaces_AreWrittenLiterallyUnderTheSectionAndReadBack)
{
    SettingsStore::WriteSettingString(QStringLiteral("Print Head Font"),
                                      QStringLiteral("Times New Roman"));
    // recordsList 00 is not in the table (see the ColumnKey test), so it is read back with an
    // explicit default of 80.
    SettingsStore::WriteSettingInt(QStringLiteral("recordsList 00"), 123);
    SettingsStore::WriteSettingInt(QStringLiteral("RemindersDays"), -7);

    const QString text = FileText();
    // The header comes first, with nothing written before it.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[300 Settings]\n"))) << text.toStdString();
    // Spaces in keys and values are written as typed, with no escaping or quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("\nPrint Head Font=Times New Roman\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nrecordsList 00=123\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nRemindersDays=-7\n")));

    EXPECT_EQ(SettingsStore::ReadSettingString(QStringLiteral("Print Head Font")),
              QStringLiteral("Times New Roman"));
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("recordsList 00"), 80), 123);
    // A column key that was never written falls back to the default the caller passes.
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("recordsList 01"), 80), 80);
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("RemindersDays")), -7);
}

TEST_F(SettingsStoreTest, HandWrittenFile_IsReadWithItsSpacesAndOtherSectionsKept)
{
    // The file mixes a comment line, other sections (one with a slash in its name), a blank line,
    // CRLF endings and spaces around "=", and the store must read through all of them.
    WriteFile("; written by hand\n[Other]\nFont Size=99\n[Other/Sub Part]\nKeep=3\n\n"
              "[300 Settings]\r\n"
              "Print Body Font = Courier New\r\nrecordsList 03=77\nFont Size=14\n");
    // Spaces around "=" are trimmed from both key and value, so "Print Body Font " still matches
    // its key.
    EXPECT_EQ(SettingsStore::ReadSettingString(QStringLiteral("Print Body Font")),
              QStringLiteral("Courier New"));
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("recordsList 03"), 50), 77);
    // Only [300 Settings] is read, so the 99 under [Other] is a different setting and 14 is
    // returned.
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("Font Size")), 14);

    // After a write, the other sections must come back unchanged, including [Other]'s own Font
    // Size of 99.
    SettingsStore::WriteSettingInt(QStringLiteral("Font Size"), 16);
    const QString text = FileText();
    EXPECT_TRUE(text.contains(QStringLiteral("[Other]\nFont Size=99\n"))) << text.toStdString();
    // A section whose name holds "/" keeps its name and its values, write after write.
    EXPECT_TRUE(text.contains(QStringLiteral("[Other/Sub Part]\nKeep=3\n"))) << text.toStdString();
    // A second write shows the slash-named section survives being reread and rewritten, not just a
    // single pass.
    SettingsStore::WriteSettingInt(QStringLiteral("Font Size"), 17);
    EXPECT_TRUE(FileText().contains(QStringLiteral("[Other/Sub Part]\nKeep=3\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[300 Settings]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nFont Size=16\n")));
}

TEST_F(SettingsStoreTest, UnreadableValues_GiveTheDefault)
{
    // Non-numbers, a value too large for int and an empty value all fall back to the table
    // default; the line without "=" and the line without a name sit among them.
    WriteFile("[300 Settings]\nRemindersDays=abc\nFont Size=99999999999\nFirstShow=\n"
              "garbage line\n=no name\n");
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("RemindersDays")), 1);
    // 99999999999 is outside the int range, so the default 12 is returned rather than a wrapped
    // number.
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("Font Size")), 12);
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("FirstShow")), 0);
    // A text value that exists but is empty is a value, not a missing one.
    WriteFile("[300 Settings]\nwhichSkin=\n");
    EXPECT_EQ(SettingsStore::ReadSettingString(QStringLiteral("whichSkin")), QString());
}

TEST_F(SettingsStoreTest, StoreNeverFails_OnUnwritableFileOrUnstorableName)
{
    // In the settings map a slash separates section from key, so such a name is neither stored nor
    // found: the read gives the caller's 5 and the file stays empty.
    SettingsStore::WriteSettingInt(QStringLiteral("a/b"), 1);
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("a/b"), 5), 5);
    EXPECT_TRUE(FileText().isEmpty());

    // A folder under /proc that can't be created: writing and flushing must not crash, and reads
    // still give the table defaults.
    SettingsStore::SetFilePath(QStringLiteral("/proc/no-such-folder/Quilla.ini"));
    SettingsStore::WriteSettingString(QStringLiteral("DiaryFile"), QStringLiteral("/x.qli"));
    SettingsStore::Flush();
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("deleteEntry")), 1);
}

TEST_F(SettingsStoreTest, DefaultLocation_IsTheVendorFolderOfTheUserConfiguration)
{
    // With no path set, the environment variable decides next; it is cleared first so the platform
    // default shows.
    SettingsStore::SetFilePath(QString());
    qunsetenv("QUILLA_SETTINGS_FILE");
    EXPECT_TRUE(SettingsStore::FilePath().endsWith(QStringLiteral("/Tessaly/Quilla.ini")))
        << SettingsStore::FilePath().toStdString();
    // When the variable is set, its value is used as the path unchanged.
    qputenv("QUILLA_SETTINGS_FILE", path_.toUtf8());
    EXPECT_EQ(SettingsStore::FilePath(), path_);
    qunsetenv("QUILLA_SETTINGS_FILE");
}

TEST_F(SettingsStoreTest, ChangesReachTheFileWhenTheProgramEnds)
{
    QProcess child;
    // Runs this test binary again with --write-setting, so the value is set in a separate process
    // that then exits; the file holds it only if changes are written out when a program ends.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--write-setting"), path_, QStringLiteral("whichSkin"),
                 QStringLiteral("Autumn Leaves")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(FileText().contains(QStringLiteral("\nwhichSkin=Autumn Leaves\n")));
    // FileText's flush also rereads the file the child changed, so this process's store returns
    // the new value.
    EXPECT_EQ(SettingsStore::ReadSettingString(QStringLiteral("whichSkin")),
              QStringLiteral("Autumn Leaves"));
}

TEST(IniCodecTest, AwkwardValues_RoundTrip)
{
    // Values an INI file could mangle: empty, surrounding spaces, backslashes, line breaks,
    // quotes, INI special characters and non-ASCII letters.
    const QStringList values = {
        QString(),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("C:\\Docs\\Travel.qli"),
        QStringLiteral("two\nlines\r\n"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("\""),
        QStringLiteral("a=b;c#d [e]"),
        QStringLiteral("Zoë Ærøskøbing ✓"),
    };
    QSettings::SettingsMap map;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Keys take the group/key form, with the section before the slash.
        map.insert(QStringLiteral("300 Settings/Value %1").arg(i), values[i]);
    }
    // A key with no section and one two levels deep check that keys outside a single section
    // survive too.
    map.insert(QStringLiteral("TopLevel"), QStringLiteral("x"));
    map.insert(QStringLiteral("Backup/Places/Last Folder"), QStringLiteral("/home/ann"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(IniCodec::Write(buffer, map));
    buffer.seek(0);
    QSettings::SettingsMap back;
    ASSERT_TRUE(IniCodec::Read(buffer, back));
    // Equal sizes show no key was lost or added; the loop then compares each value as text.
    ASSERT_EQ(back.size(), map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        EXPECT_EQ(back.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    }
}

TEST(SettingsTableTest, ColumnKey_PutsTheTwoDigitColumnAfterTheListKey)
{
    // The column comes out as two digits after a space; a %02d already in the list key is filled
    // in rather than appended to.
    EXPECT_EQ(SettingsTable::ColumnKey(QStringLiteral("recordsList"), 0),
              QStringLiteral("recordsList 00"));
    EXPECT_EQ(SettingsTable::ColumnKey(QStringLiteral("plannerList %02d"), 7),
              QStringLiteral("plannerList 07"));
    EXPECT_EQ(SettingsTable::ColumnKey(QStringLiteral("addressList"), 12),
              QStringLiteral("addressList 12"));
    // Column keys are built at run time and are not table entries, so Find returns null for them.
    EXPECT_EQ(SettingsTable::Find(QStringLiteral("recordsList 00")), nullptr);
}
