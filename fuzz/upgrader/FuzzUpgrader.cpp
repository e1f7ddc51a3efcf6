// Files from anywhere given to the converter as a diary of versions 3.0x. The input is the
// first byte (bit 0: there is a configuration file) and then the index, the configuration
// and the text file, separated as SplitInput says. What must hold: the check and the
// conversion agree; a diary the converter refuses is left byte for byte as it was; a
// converted one has whole 420-byte records of version 1 pointing at texts inside the text
// file, a 3112-byte configuration, the originals kept as ".bak", nothing else written; and a
// second run finds it converted and changes nothing.

#include "FuzzDiary.h"
#include "FuzzFolder.h"
#include "upgrader/DiaryUpgrader.h"
#include "upgrader/LegacyLayouts.h"

#include <cstdint>
#include <cstring>

using upgrader::DiaryUpgrader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzFolder folder("upgrader");
    if (size == 0) {
        return 0;
    }
    const bool withConfig = (data[0] & 1) != 0;
    const auto pieces = SplitInput(data + 1, size - 1, 3);
    folder.Clear();
    folder.Put("Old.qli", pieces[0]);
    if (withConfig) {
        folder.Put("Old/Old.qlc", pieces[1]);
    }
    folder.Put("Old/Old.qld", pieces[2]);
    const auto before = folder.Snapshot();
    const std::string index = folder / "Old.qli";

    DiaryUpgrader upgrader;
    const DiaryUpgrader::Result check = upgrader.Check(index);
    FuzzCheck(folder.Snapshot() == before, "a check changed a file");
    const DiaryUpgrader::Result convert = upgrader.Convert(index);
    FuzzCheck(check.verdict == convert.verdict, "the check and the conversion disagree");
    const auto after = folder.Snapshot();
    if (!convert.converted) {
        FuzzCheck(after == before, "a refused or failed conversion changed a file");
        FuzzCheck(!convert.message.empty(), "a refusal says nothing");
        return 0;
    }
    FuzzCheck(check.verdict == DiaryUpgrader::Verdict::NeedsConverting,
              "converted a diary the check did not take");
    FuzzCheck(check.entries == convert.entries, "the check and the conversion count differently");
    const std::string& converted = after.at("Old.qli");
    FuzzCheck(converted.size() == convert.entries * upgrader::kNewRecordSize,
              "the converted index is not the counted records");
    FuzzCheck(DiaryUpgrader::IndexIsCurrent(converted) || converted.empty(),
              "a converted record is not of version 1");
    const std::uint64_t textSize = pieces[2].size();
    for (std::size_t at = 0; at < converted.size(); at += upgrader::kNewRecordSize) {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::memcpy(&offset, converted.data() + at + 360, 4);
        std::memcpy(&length, converted.data() + at + 364, 4);
        FuzzCheck(std::uint64_t{offset} + length <= textSize, "a converted text lies outside");
    }
    FuzzCheck(after.at("Old.qli.bak") == before.at("Old.qli"), "the original index was not kept");
    std::size_t expected = before.size() + 1;
    if (withConfig) {
        FuzzCheck(after.at("Old/Old.qlc").size() == upgrader::kNewConfigSize,
                  "the configuration is not whole");
        FuzzCheck(after.at("Old/Old.qlc.bak") == before.at("Old/Old.qlc"),
                  "the original configuration was not kept");
        ++expected;
    }
    FuzzCheck(after.size() == expected, "the conversion wrote other files");
    FuzzCheck(after.at("Old/Old.qld") == before.at("Old/Old.qld"), "the texts changed");

    const DiaryUpgrader::Result again = upgrader.Convert(index);
    FuzzCheck(!again.converted && again.verdict == DiaryUpgrader::Verdict::AlreadyConverted,
              "a converted diary is converted again");
    FuzzCheck(folder.Snapshot() == after, "a second run changed a file");
    return 0;
}
