#pragma once

// The diary as one JSON document: entries with every field, every table, the configuration
// and the graph settings. Times are ISO 8601 local time plus the stored seconds.

#include "quillactl/DiaryWriter.h"

namespace quilla::ctl {

class JsonStream;

class JsonDiaryWriter : public DiaryWriter
{
public:
    // Changes whenever a member is renamed or removed, so scripts can tell.
    static constexpr int kFormatVersion = 1;

    std::string Write(const DiaryModel& model) const override;

private:
    static void WriteEntry(JsonStream& json, const DiaryModel::Entry& entry,
                           const DiaryConfig& config);
    static void WriteTables(JsonStream& json, const DiaryModel& model);
    static void WriteRecipe(JsonStream& json, const RecipeRecord& recipe);
    static void WriteConfig(JsonStream& json, const DiaryConfig& config);
    static void WriteGraph(JsonStream& json, const GraphConfig& graph);
    static void WriteScratchPads(JsonStream& json, const ScratchPadTable& pads);
    // "name" and "nameSeconds": the local time (null when it cannot be shown) and the
    // stored value.
    static void WriteTime(JsonStream& json, const std::string& name, std::int64_t seconds);
};

} // namespace quilla::ctl
