// The companion reads every file of a diary it is given: check and export must cope with any
// bytes in any of them.

#include "FuzzDiary.h"
#include "quillactl/DiaryChecker.h"
#include "quillactl/DiaryCollector.h"
#include "quillactl/DiaryWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char letters[] = {'\0', 'd', 'v', 'r', 'p', 'a', 'k',
                                   'n',  'x', 'm', 'c', 'g', 't'};
    const auto pieces = SplitInput(data, size, sizeof letters);
    FuzzDiary& diary = FuzzDiary::Instance();
    diary.Reset();
    for (std::size_t i = 0; i < sizeof letters; ++i) {
        if (!pieces[i].empty() || i == 0) {
            diary.Put(letters[i], pieces[i]);
        }
    }
    auto db = diary.Open(true);
    quilla::ctl::DiaryChecker checker(*db);
    checker.Run();
    quilla::ctl::DiaryCollector collector(*db);
    const auto model = collector.Collect("Fuzz");
    quilla::ctl::DiaryWriter::ForFormat("json")->Write(model);
    return 0;
}
