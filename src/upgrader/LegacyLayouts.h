#pragma once

// The record layouts the converter knows: the index records of versions 3.00 and 3.01 (380
// bytes) and of the current version (420 bytes), and the configuration file before and after
// the diary type names were added. Plain bytes, little-endian, no Quilla code behind them, so
// the converter needs nothing of the main program.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace upgrader {

inline constexpr std::size_t kOldRecordSize = 380;
inline constexpr std::size_t kNewRecordSize = 420;
// The only version mark of a diary: one byte in every index record.
inline constexpr std::size_t kVersionOffset = 34;
inline constexpr std::uint8_t kCurrentVersion = 1;

// What tells an index of versions 3.00 and 3.01 from any other file, record by record: the
// version byte was not yet set (zero), the date is one a diary can hold, and the main text lies
// inside the diary's text file.
inline constexpr std::uint8_t kOldVersion = 0;
inline constexpr std::size_t kDateOffset = 224;            // int64, seconds since 1970
inline constexpr std::size_t kTextOffset = 360;            // uint32, in the text file
inline constexpr std::size_t kTextLength = 364;            // uint32
inline constexpr std::int64_t kEarliestDate = -5364662400; // 1800-01-01
inline constexpr std::int64_t kLatestDate = 7258118399;    // 2199-12-31 23:59:59

inline constexpr std::size_t kOldConfigSize = 2860;
inline constexpr std::size_t kNewConfigSize = 3112;
inline constexpr std::size_t kTypeNameSize = 50;
inline constexpr std::array<std::string_view, 5> kDefaultTypeNames = {
    "Finance", "Drafts", "Journal", "E-mails", "Poetry"};

// Where an old record's pieces go in the new one.
struct Move
{
    std::size_t from;
    std::size_t size;
    std::size_t to;
};
inline constexpr std::array<Move, 5> kRecordMoves = {{
    {0, 310, 0},    // password, version, questions, date, description, parameters, body map
    {310, 8, 312},  // ratings "OPL Morning" to "Eyesight"
    {320, 48, 320}, // temperature, ratings, humidity, main text offset and length
    {368, 1, 408},  // voice flag
    {372, 8, 412},  // voice clip offset and length
}};

// Why the index is not one of versions 3.00 and 3.01 (naming the first record that gives it
// away), or empty when every whole record looks like one; `textFileSize` is the length of the
// diary's text file. An empty index is one (a diary without entries); bytes that do not make
// up one whole record are not.
std::string OldIndexProblem(std::string_view oldIndex, std::uint64_t textFileSize);

// The 420-byte record for one 380-byte old record (version byte 1, no extra texts).
std::string ConvertRecord(std::string_view oldRecord);
// Every whole old record of an index, converted; a trailing partial record is dropped.
std::string ConvertIndex(std::string_view oldIndex);
// The old configuration with the five default diary type names appended.
std::string ConvertConfig(std::string_view oldConfig);

} // namespace upgrader
