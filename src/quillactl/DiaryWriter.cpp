/*
 * Maps a format name to a new writer for that format; an unknown name gives nullptr.
 */
#include "quillactl/DiaryWriter.h"

#include "quillactl/IcsDiaryWriter.h"
#include "quillactl/JsonDiaryWriter.h"
#include "quillactl/ReadableDiaryWriter.h"
#include "quillactl/VcardDiaryWriter.h"

#include <ctime>

namespace quilla::ctl {

std::unique_ptr<DiaryWriter> DiaryWriter::ForFormat(const std::string& format)
{
    // Names are matched exactly and case-sensitively, so "JSON" gets nullptr; markdown, html and
    // text share one writer that is told its kind.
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
    if (format == "ics") {
        // The calendar writer is given the current time in seconds at the moment it is made.
        return std::make_unique<IcsDiaryWriter>(static_cast<std::int64_t>(std::time(nullptr)));
    }
    if (format == "vcard") {
        return std::make_unique<VcardDiaryWriter>();
    }
    return nullptr;
}

} // namespace quilla::ctl
