#include "quillactl/DiaryWriter.h"

#include "quillactl/JsonDiaryWriter.h"
#include "quillactl/ReadableDiaryWriter.h"

namespace quilla::ctl {

std::unique_ptr<DiaryWriter> DiaryWriter::ForFormat(const std::string& format)
{
    if (format == "json") {
        return std::make_unique<JsonDiaryWriter>();
    }
    if (format == "markdown") {
        return std::make_unique<ReadableDiaryWriter>(ReadableDiaryWriter::Kind::Markdown);
    }
    if (format == "html") {
        return std::make_unique<ReadableDiaryWriter>(ReadableDiaryWriter::Kind::Html);
    }
    if (format == "text") {
        return std::make_unique<ReadableDiaryWriter>(ReadableDiaryWriter::Kind::Text);
    }
    return nullptr;
}

} // namespace quilla::ctl
