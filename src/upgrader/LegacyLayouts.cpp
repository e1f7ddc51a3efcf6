#include "upgrader/LegacyLayouts.h"

#include <cstring>

namespace upgrader {

static_assert(kOldConfigSize + kDefaultTypeNames.size() * kTypeNameSize + 2 == kNewConfigSize);

std::string ConvertRecord(std::string_view oldRecord)
{
    std::string record(kNewRecordSize, '\0');
    for (const Move& move : kRecordMoves) {
        std::memcpy(record.data() + move.to, oldRecord.data() + move.from, move.size);
    }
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
        std::string field(kTypeNameSize, '\0');
        field.replace(0, name.size(), name);
        config += field;
    }
    config.append(2, '\0');
    return config;
}

} // namespace upgrader
