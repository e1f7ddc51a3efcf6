#include "DiaryWriter.h"

#include "JsonDiaryWriter.h"

namespace quilla::ctl {

std::unique_ptr<DiaryWriter> DiaryWriter::ForFormat(const std::string& format)
{
    if (format == "json") {
        return std::make_unique<JsonDiaryWriter>();
    }
    return nullptr;
}

} // namespace quilla::ctl
