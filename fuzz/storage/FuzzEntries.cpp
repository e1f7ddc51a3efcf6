// Entry index, text file and voice file from fuzz input: every reader and the rewrites that
// read all entries must cope without crashing.

#include "FuzzDiary.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto pieces = SplitInput(data, size, 3);
    FuzzDiary& diary = FuzzDiary::Instance();
    diary.Reset();
    diary.Put('\0', pieces[0]);
    diary.Put('d', pieces[1]);
    diary.Put('v', pieces[2]);

    auto db = diary.Open(true);
    db->ForEachEntry(true, [&] {
        for (int i = 0; i < EntryRecord::kTextCount; ++i) {
            db->EntryText(i);
        }
        db->entry.Password();
        db->entry.Question(2);
        return true;
    });
    for (bool ok = db->FirstEntry(false); ok; ok = db->NextEntry(false)) {
    }
    db->current_index = 0;
    for (bool ok = db->ReadEntryRecord(); ok; ok = db->NextEntryRecord()) {
    }

    auto writer = diary.Open(false);
    CompactionResult result;
    writer->CompactTextFile(result);
    writer->ChangePassword("fuzz");
    writer->SortEntries();
    if (writer->FirstEntry(true) && writer->ExtractVoiceClip()) {
        std::remove(writer->ExtractedVoicePath().c_str());
    }
    return 0;
}
