/*
 * Checks the byte layouts the converter relies on. Each 380-byte old record becomes a 420-byte
 * one, whole records are converted and a trailing partial one is dropped, and the 2860-byte
 * configuration gains five type names. Further tests cover how a current index is told from an old
 * one and how the configuration path follows from the index path. Inputs come from Pattern, a
 * fixed filler with no zero bytes, so any zero in the output can only be a byte the converter
 * cleared.
 */
#include "upgrader/LegacyLayouts.h"

#include "upgrader/DiaryUpgrader.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace upgrader;

namespace {

std::string Pattern(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // Values run from 1 to 251 and are never 0. For example, seed 0 gives 1, 8 and 15 for i =
        // 0, 1 and 2.
        bytes[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) % 251 + 1);
    }
    return bytes;
}

// Index records of `size` bytes, each with the given version byte.
std::string Records(std::size_t count, std::size_t size, std::uint8_t version)
{
    std::string bytes = Pattern(count * size, 3);
    for (std::size_t k = 0; k < count; ++k) {
        // Offset 34 is the byte that ConvertRecord sets to 1 in the test below.
        bytes[k * size + 34] = static_cast<char>(version);
    }
    return bytes;
}

} // namespace

TEST(LegacyLayouts, EveryByteOfTheNewRecordComesFromItsOldPlaceOrIsZero)
{
    const std::string old = Pattern(380, 0);
    const std::string record = ConvertRecord(old);
    ASSERT_EQ(record.size(), 420u);
    // For example, new byte 315 must equal old byte 313 and new byte 415 must equal old byte 375,
    // while 310, 311, 368 to 407 and 409 to 411 must be zero.
    for (std::size_t at = 0; at < 420; ++at) {
        char expected = 0;
        if (at == 34) {
            expected = 1;
        } else if (at < 310) {
            expected = old[at];
        } else if (at >= 312 && at < 320) {
            expected = old[at - 2]; // ratings moved by two bytes
        } else if (at >= 320 && at < 368) {
            expected = old[at];
        } else if (at == 408) {
            expected = old[368];
        } else if (at >= 412) {
            expected = old[at - 40]; // voice clip offset and length
        }
        EXPECT_EQ(record[at], expected) << "byte " << at;
    }
}

TEST(LegacyLayouts, WholeOldRecordsAreConvertedAndATrailingPartOneDropped)
{
    const struct
    {
        std::size_t oldSize;
        std::size_t records;
    } cases[] = {{0, 0}, {379, 0}, {380, 1}, {1140, 3}, {1141, 3}, {1519, 3}, {1520, 4}};
    for (const auto& c : cases) {
        const std::string old = Pattern(c.oldSize, 1);
        const std::string index = ConvertIndex(old);
        ASSERT_EQ(index.size(), 420 * c.records) << c.oldSize;
        for (std::size_t k = 0; k < c.records; ++k) {
            EXPECT_EQ(index.substr(420 * k, 420), ConvertRecord(old.substr(380 * k, 380)));
        }
    }
}

TEST(LegacyLayouts, ConfigurationGainsTheFiveDefaultDiaryTypeNames)
{
    const std::string old = Pattern(2860, 5);
    const std::string config = ConvertConfig(old);
    ASSERT_EQ(config.size(), 3112u);
    EXPECT_EQ(config.substr(0, 2860), old);
    const char* names[] = {"Finance", "Drafts", "Journal", "E-mails", "Poetry"};
    for (std::size_t i = 0; i < 5; ++i) {
        std::string field(50, '\0');
        // Each name starts a zero-filled 50-byte field.
        field.replace(0, std::strlen(names[i]), names[i]);
        EXPECT_EQ(config.substr(2860 + 50 * i, 50), field);
    }
    // The names end at 3110; the last two bytes are zero.
    EXPECT_EQ(config.substr(3110), std::string(2, '\0'));
}

TEST(LegacyLayouts, AnIndexIsCurrentOnlyWithWhole420ByteRecordsAllOfVersionOne)
{
    std::string mixed = Records(3, 420, 1);
    // Clears only the second record's version byte.
    mixed[420 + 34] = 0;
    // 7980 bytes are 21 old or 19 new records: the version bytes decide.
    std::string oldLooksNew = Records(21, 380, 0);
    for (std::size_t k = 0; k < 19; ++k) {
        // Sets 1 at offset 34 of each would-be 420-byte record except record 7, so a single zero
        // version byte must be enough to rule the index not current.
        oldLooksNew[420 * k + 34] = k == 7 ? 0 : 1;
    }
    const struct
    {
        const char* name;
        std::string bytes;
        bool current;
    } cases[] = {
        {"empty", {}, false},
        {"three new records", Records(3, 420, 1), true},
        {"new size, version 0", Records(3, 420, 0), false},
        {"one record of another version", mixed, false},
        {"three old records", Records(3, 380, 0), false},
        {"new records and a stray byte", Records(3, 420, 1) + "z", false},
        {"7980 bytes of new records", Records(19, 420, 1), true},
        {"7980 bytes of old records", Records(21, 380, 0), false},
        {"7980 old bytes, most version bytes 1", oldLooksNew, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiaryUpgrader::IndexIsCurrent(c.bytes), c.current) << c.name;
    }
}

TEST(LegacyLayouts, ConfigurationPathFollowsTheDiaryNamingRule)
{
    const struct
    {
        const char* index;
        const char* config;
    } cases[] = {
        {"/home/u/Travel.qli", "/home/u/Travel/Travel.qlc"},
        {"/home/u/Travel.QLI", "/home/u/Travel/Travel.qlc"},
        {"/home/u.d/My Diary.qli", "/home/u.d/My Diary/My Diary.qlc"},
        {"Travel.qli", "Travel/Travel.qlc"},
    };
    // The configuration sits in a folder named after the index's stem, and the suffix is matched
    // regardless of case.
    for (const auto& c : cases) {
        const DiaryFiles files = DiaryFiles::For(c.index);
        EXPECT_TRUE(files.problem.empty()) << c.index;
        EXPECT_EQ(files.config, c.config);
    }
    // A path without the .qli suffix, or with nothing before it, gets a problem text.
    for (const char* bad : {"/home/u.d/Travel", "/home/u/.qli", "Travel"}) {
        EXPECT_FALSE(DiaryFiles::For(bad).problem.empty()) << bad;
    }
}
