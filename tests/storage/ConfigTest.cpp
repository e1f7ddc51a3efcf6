/*
 * Checks the diary's companion settings files. These are the main configuration ('c'), the graph
 * configuration ('g') and the scratch-pad table ('t'). A new diary gets default files, which are
 * compared byte by byte at fixed offsets and through the accessors. A configuration file that is
 * too short is replaced by full defaults on read. Writing a graph record leaves any bytes after it
 * alone. Scratch-pad paths that the Windows-1252 table cannot hold fall back to the diary's own
 * pad files, and no file is ever created at the damaged path.
 */
#include "DiaryFixture.h"

#include <algorithm>
#include <vector>

class ConfigTest : public DiaryTest
{
};

TEST_F(ConfigTest, NewDiaryGetsADefaultConfigurationFile)
{
    auto db = Open();
    ASSERT_TRUE(db->ReadConfig());
    const std::string bytes = ReadBytes(db->CompanionPath('c'));
    // The size is asserted first so that every offset in the table below lies inside the file,
    // since substr throws when its start is past the end.
    ASSERT_EQ(bytes.size(), 3112u);
    struct Field
    {
        std::size_t offset;
        std::string text;
    };
    // Each pair gives an offset and the exact bytes expected there. std::string(ptr, n) keeps the
    // embedded zero bytes that a plain literal would cut off. "\x01" and "Copulation" are split
    // because a hex escape would otherwise swallow the following hex digit C.
    const Field fields[] = {
        {0, "\x01"},
        {1, std::string("Depressed\0", 10)},
        {91, std::string("Excellent\0", 10)},
        {107, "Fatigue"},
        {122, "Exhausted"},
        {168, "Dream"},
        {259, "Shape"},
        {334, "\x01Menstruus"},
        {350, "\x01"
              "Copulation"},
        {382, std::string("\0no name", 8)},
        {433, "Spin 1 Name"},
        {456, "spin 1 1"},
        {829, "Sunny"},
        {905, "Combo 1"},
        {920, "\x02"},
        {1072, "\x04"},
        {1224, "\x06"},
        {1225, "combo 3 1"},
        {1360, "text for hotkey1"},
        {2860, "Finance"},
        {3060, "Poetry"},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(bytes.substr(f.offset, f.text.size()), f.text) << "offset " << f.offset;
    }
    EXPECT_FALSE(db->config.Enabled(DiaryConfig::Spin1));
    EXPECT_EQ(db->config.SpinLow(0), -3);
    EXPECT_EQ(db->config.SpinHigh(2), 3);
    EXPECT_EQ(db->config.ValueName(DiaryConfig::Mood, 6), "Excellent");
    EXPECT_EQ(db->config.ChoiceCount(1), 4);
}

// Shows that the whole record, not only the missing tail, goes back to defaults. The caption
// changed inside the kept 1000 bytes reverts just as the type name beyond them does.
TEST_F(ConfigTest, TruncatedConfigurationIsCompletedWithDefaultsEverywhere)
{
    auto db = Open();
    ASSERT_TRUE(db->ReadConfig());
    db->config.SetCaption(DiaryConfig::Fatigue, "Tiredness"); // inside the first 1000 bytes
    db->config.SetDiaryTypeName(4, "Verses");                 // beyond them
    ASSERT_TRUE(db->WriteConfig());
    const std::string path = db->CompanionPath('c');
    WriteBytes(path, ReadBytes(path).substr(0, 1000));

    auto again = Open();
    ASSERT_TRUE(again->ReadConfig());
    // Reading the short file writes the full-size default file back.
    EXPECT_EQ(ReadBytes(path).size(), 3112u);
    EXPECT_EQ(again->config.Caption(DiaryConfig::Fatigue), "Fatigue");
    EXPECT_EQ(again->config.DiaryTypeName(4), "Poetry");
}

TEST_F(ConfigTest, WritesKeepBytesBeyondTheRecord)
{
    auto db = Open();
    const std::string path = db->CompanionPath('g');
    ASSERT_TRUE(db->ReadGraphConfig());
    // Four extra bytes follow the 432-byte record.
    WriteBytes(path, ReadBytes(path) + "tail");
    db->graph_config.SetBackground(QuillaRgb(1, 2, 3));
    ASSERT_TRUE(db->WriteGraphConfig());
    const std::string bytes = ReadBytes(path);
    // 432 bytes of record plus "tail" make 436, so the write replaced only the record.
    EXPECT_EQ(bytes.size(), 436u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x02\x03\x00", 4));
    EXPECT_EQ(bytes.substr(432), "tail");
}

TEST_F(ConfigTest, GraphDefaultsFollowTheSeriesTables)
{
    auto db = Open();
    ASSERT_TRUE(db->ReadGraphConfig());
    const GraphConfig& g = db->graph_config;
    EXPECT_EQ(g.Background(), QuillaRgb(196, 196, 196));
    EXPECT_EQ(g.DiarySeries(0), (SeriesStyle{true, QuillaRgb(255, 0, 0), SeriesStyle::Line, 1}));
    EXPECT_EQ(g.DiarySeries(1), (SeriesStyle{true, QuillaRgb(0, 255, 0), SeriesStyle::Bar, 1}));
    EXPECT_EQ(g.DiarySeries(16), (SeriesStyle{false, QuillaRgb(0, 64, 0), SeriesStyle::Point, 1}));
    EXPECT_EQ(g.FibroSeries(0), (SeriesStyle{false, QuillaRgb(255, 0, 0), SeriesStyle::Bar, 1}));
    EXPECT_EQ(g.FibroSeries(25).colour, QuillaRgb(223, 0, 223));
    const std::string bytes = ReadBytes(db->CompanionPath('g'));
    // The stored bytes of the series are compared with fixed values as well as through the
    // accessors, so the file layout is pinned too.
    EXPECT_EQ(bytes.substr(4, 12), std::string("\x01\0\0\0\xFF\0\0\0\0\x01\0\0", 12));
    EXPECT_EQ(bytes.substr(312, 4), std::string("\0\0\0\0", 4)); // "Thinking" visible at 312: off
    EXPECT_EQ(bytes.substr(316, 4), std::string("\0\0\xFF\0", 4));
}

TEST_F(ConfigTest, ScratchPadsPointAtTheDiarysOwnFiles)
{
    auto db = Open();
    ASSERT_TRUE(db->ReadScratchPads());
    EXPECT_EQ(db->scratch_pads.Name(0), "Pad 0");
    EXPECT_EQ(db->scratch_pads.Path(0), diaryDir + "/Travel.ql0");
    EXPECT_EQ(db->scratch_pads.Name(8), "<not set>");
    EXPECT_TRUE(db->scratch_pads.IsUnset(5));
    const std::string bytes = ReadBytes(db->CompanionPath('t'));
    // Slot 5 is unset, and its 260-byte path field in the table row holds asterisks only.
    EXPECT_EQ(bytes.substr(5 * 290 + 30, 260), std::string(260, '*'));

    EXPECT_FALSE(FileExists(diaryDir + "/Travel.ql3"));
    // Asking for the size of a missing pad file creates the file empty and returns 0. Once the
    // file holds "notes", the size is 5.
    EXPECT_EQ(db->ScratchPadTextSize(3), 0u);
    EXPECT_TRUE(FileExists(diaryDir + "/Travel.ql3"));
    WriteBytes(diaryDir + "/Travel.ql3", "notes");
    EXPECT_EQ(db->ScratchPadTextSize(3), 5u);
    EXPECT_EQ(db->ScratchPadTextSize(6), 0u); // an unset slot names no file to create
    EXPECT_TRUE(reporter.reports.empty());
}

// The table stores paths in Windows-1252, at most 259 bytes. Where that loses characters the
// default pads still use the diary's own files, and no file is ever made at the damaged path.
TEST_F(ConfigTest, PadPathsTheTableCannotHoldFallBackToTheDiarysOwnFiles)
{
    // Each case names a diary and a slot and may store a path into that slot first. It then says
    // whether the diary's own pad file is expected, or some other path, or no file at all.
    struct Case
    {
        const char* what;
        std::string diaryName; // the index file is <folder>/<diaryName>.qli
        int slot;
        std::string setPath;  // stored into the slot before use; empty: the default
        bool usesOwnPad;      // else: `expected`
        std::string expected; // "" : no file at all
    };
    // The default pad path is folder/name/name.ql0, which is folder + 2n + 6 bytes long. With a
    // 20-byte folder, n = (262 - 20 - 6) / 2 = 118, and the path comes to 262 bytes, past the
    // 259-byte limit. The minimum of 10 keeps the name usable when the folder path is long.
    const std::string longName(std::max<int>(10, (262 - static_cast<int>(folder.size()) - 6) / 2),
                               'L');
    const std::vector<Case> cases = {
        {"plain folder", "Travel", 0, "", true, ""},
        {"Cyrillic diary name", "Дневник", 1, "", true, ""},
        {"path cut at 259 bytes", longName, 2, "", true, ""},
        {"own path set by the user", "Travel", 3, folder + "/mine.txt", false,
         folder + "/mine.txt"},
        {"user slot with a lost character", "Travel", 6, folder + "/Ж.txt", false, ""},
        {"user slot cut short", "Travel", 7, folder + "/" + std::string(300, 'x'), false, ""},
        {"user slot of their own", "Travel", 8, folder + "/own.txt", false, folder + "/own.txt"},
    };
    for (const Case& c : cases) {
        const std::string index = folder + "/" + c.diaryName + ".qli";
        // Built directly rather than through Open so that each case can use its own diary name.
        CDiaryDatabase db(0, index, static_cast<std::uint16_t>(index.size() - 3),
                          {false, &reporter, nullptr});
        ASSERT_TRUE(db.ReadScratchPads()) << c.what;
        // Writing and reading back makes the test see the path as the table actually stored it,
        // after conversion and cutting.
        if (!c.setPath.empty()) {
            db.scratch_pads.SetPath(c.slot, c.setPath);
            ASSERT_TRUE(db.WriteScratchPads()) << c.what;
            ASSERT_TRUE(db.ReadScratchPads()) << c.what;
        }
        const std::string stored = db.scratch_pads.Path(c.slot);
        const std::string own = db.CompanionPath(static_cast<char>('0' + c.slot));
        const std::string expected = c.usesOwnPad ? own : c.expected;
        EXPECT_EQ(db.ScratchPadPath(c.slot), expected) << c.what;
        // Called only for its side effect, which creates the pad file when it is missing.
        db.ScratchPadTextSize(c.slot);
        if (!expected.empty()) {
            EXPECT_TRUE(FileExists(expected)) << c.what;
        }
        // Where the stored path was damaged, it differs from the resolved one, and no file may
        // appear at the stored path.
        if (stored != expected) {
            EXPECT_FALSE(FileExists(stored)) << c.what << ": a file was made at " << stored;
        }
    }
    // The table keeps its format: the Cyrillic name is stored as "?" in Windows-1252.
    const std::string cyrillic = folder + "/Дневник.qli";
    CDiaryDatabase db(0, cyrillic, static_cast<std::uint16_t>(cyrillic.size() - 3),
                      {false, &reporter, nullptr});
    ASSERT_TRUE(db.ReadScratchPads());
    EXPECT_EQ(db.scratch_pads.Path(0),
              folder + "/" + std::string(7, '?') + "/" + std::string(7, '?') + ".ql0");
    // Storing a converted path leaves the table's size unchanged.
    EXPECT_EQ(ReadBytes(db.CompanionPath('t')).size(), ScratchPadTable::kSize);
}
