/*
 * Checks that an index comes from version 3.00 or 3.01 and builds the converted index and
 * configuration bytes. OldIndexProblem examines each whole record and names the first one that
 * fails. ConvertIndex turns each old record into a new one through ConvertRecord, and
 * ConvertConfig appends the type names.
 */
#include "upgrader/LegacyLayouts.h"

#include <bit>
#include <cstring>

namespace upgrader {

// Read copies bytes straight into native integers, so the files' little-endian layout is read
// correctly only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the files are little-endian");
// 2860 + 5 × 50 + 2 = 3112: the appended names and the two zero bytes make up the new size
// exactly.
static_assert(kOldConfigSize + kDefaultTypeNames.size() * kTypeNameSize + 2 == kNewConfigSize);

namespace {

template <typename T> T Read(std::string_view record, std::size_t at)
{
    T value{};
    // memcpy needs no alignment, so a field at any offset can be read.
    std::memcpy(&value, record.data() + at, sizeof value); // little-endian, as the files are
    return value;
}

} // namespace

std::string OldIndexProblem(std::string_view oldIndex, std::uint64_t textFileSize)
{
    const std::size_t count = oldIndex.size() / kOldRecordSize;
    // Only a non-empty index shorter than 380 bytes is refused for its length; bytes after the
    // last whole record are not examined.
    if (count == 0 && !oldIndex.empty()) {
        return "it is " + std::to_string(oldIndex.size()) + " bytes long, less than one record (" +
               std::to_string(kOldRecordSize) + " bytes)";
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view record = oldIndex.substr(k * kOldRecordSize, kOldRecordSize);
        const std::string where = "record " + std::to_string(k + 1) + " (at byte " +
                                  std::to_string(k * kOldRecordSize) + ")";
        const auto version = static_cast<std::uint8_t>(record[kVersionOffset]);
        if (version != kOldVersion) {
            return where + " carries the version mark " + std::to_string(version);
        }
        const auto date = Read<std::int64_t>(record, kDateOffset);
        if (date < kEarliestDate || date > kLatestDate) {
            return where + " has no date a diary can hold";
        }
        // The sum is taken in 64 bits, so an offset of 4294967295 with a length of 1 gives
        // 4294967296 instead of wrapping to 0.
        const std::uint64_t end = std::uint64_t{Read<std::uint32_t>(record, kTextOffset)} +
                                  Read<std::uint32_t>(record, kTextLength);
        if (end > textFileSize) {
            return where + " points at a text beyond the end of the text file";
        }
    }
    return {};
}

std::string ConvertRecord(std::string_view oldRecord)
{
    // Starts all zero, so every byte that no move covers stays zero.
    std::string record(kNewRecordSize, '\0');
    for (const Move& move : kRecordMoves) {
        std::memcpy(record.data() + move.to, oldRecord.data() + move.from, move.size);
    }
    // The first move copies the old version byte along with the rest; here it is overwritten with
    // the current mark.
    record[kVersionOffset] = static_cast<char>(kCurrentVersion);
    return record;
}

std::string ConvertIndex(std::string_view oldIndex)
{
    const std::size_t count = oldIndex.size() / kOldRecordSize;
    std::string index;
    index.reserve(count * kNewRecordSize);
    for (std::size_t k = 0; k < count; ++k) {
        index += ConvertRecord(oldIndex.substr(k * kOldRecordSize, kOldRecordSize));
    }
    return index;
}

std::string ConvertConfig(std::string_view oldConfig)
{
    std::string config(oldConfig);
    for (const std::string_view name : kDefaultTypeNames) {
        // Each name is padded with zero bytes to a 50-byte field.
        std::string field(kTypeNameSize, '\0');
        field.replace(0, name.size(), name);
        config += field;
    }
    config.append(2, '\0');
    return config;
}

} // namespace upgrader
