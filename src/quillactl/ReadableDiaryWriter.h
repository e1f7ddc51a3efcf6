#pragma once

// The diary for reading anywhere: the entries in date order with their date, description,
// parameters by their configured names and their six texts, as Markdown, HTML or plain text.

#include "quillactl/DiaryWriter.h"

namespace quilla::ctl {

class ReadableDiaryWriter : public DiaryWriter
{
public:
    enum class Kind { Markdown, Html, Text };
    explicit ReadableDiaryWriter(Kind kind) : kind_(kind) {}
    std::string Write(const DiaryModel& model) const override;
    std::string WriteLinkingPictures(const DiaryModel& model,
                                     PictureFiles& pictures) const override;

private:
    std::string WriteWith(const DiaryModel& model, PictureFiles* pictures) const;

    Kind kind_;
};

} // namespace quilla::ctl
