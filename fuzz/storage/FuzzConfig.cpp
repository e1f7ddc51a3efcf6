// Configuration, graph settings and scratch pad table from fuzz input.

#include "FuzzDiary.h"

// The input is split into three pieces, which become the diary's 'c', 'g' and 't' files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto pieces = SplitInput(data, size, 3);
    FuzzDiary& diary = FuzzDiary::Instance();
    diary.Reset();
    diary.Put('c', pieces[0]);
    diary.Put('g', pieces[1]);
    diary.Put('t', pieces[2]);
    auto db = diary.Open(true);
    // Each accessor is called only after its read returns true. The values are thrown away: only a
    // crash or a sanitizer report counts here.
    if (db->ReadConfig()) {
        for (int g = 0; g < DiaryConfig::GroupCount; ++g) {
            const auto group = static_cast<DiaryConfig::Group>(g);
            db->config.Caption(group);
            // The fixed bounds 9, 3 and 5 in these loops are not taken from the configuration's
            // own counts.
            for (int i = 0; i < 9; ++i) {
                db->config.ValueName(group, i);
            }
        }
        for (int k = 0; k < 3; ++k) {
            db->config.SpinLow(k);
            db->config.ChoiceCount(k);
        }
        for (int i = 0; i < 5; ++i) {
            db->config.ShortcutText(i);
            db->config.DiaryTypeName(i);
        }
    }
    if (db->ReadGraphConfig()) {
        for (int k = 0; k < GraphConfig::kDiarySeriesCount; ++k) {
            db->graph_config.DiarySeries(k);
        }
        for (int k = 0; k < GraphConfig::kFibroSeriesCount; ++k) {
            db->graph_config.FibroSeries(k);
        }
    }
    // Every slot up to kSlotCount is asked for its name and path, whatever the table held.
    if (db->ReadScratchPads()) {
        for (int i = 0; i < ScratchPadTable::kSlotCount; ++i) {
            db->scratch_pads.Name(i);
            db->scratch_pads.Path(i);
        }
    }
    return 0;
}
