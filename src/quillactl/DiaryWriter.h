#pragma once

// Turns a collected diary into one output document. Each output format is one writer.

#include "quillactl/DiaryModel.h"

#include <memory>
#include <string>
#include <vector>

namespace quilla::ctl {

class DiaryWriter
{
public:
    virtual ~DiaryWriter() = default;
    virtual std::string Write(const DiaryModel& model) const = 0;

    // Pictures a document links to as files of their own, named relative to `folder`.
    struct PictureFiles
    {
        std::string folder; // as the document names it: relative to the document's own folder
        std::vector<std::pair<std::string, std::string>> files; // file name, bytes
    };
    // Like Write(); a writer that links pictures adds them to `pictures` instead of putting them
    // inline. Writers without pictures of their own ignore it.
    virtual std::string WriteLinkingPictures(const DiaryModel& model, PictureFiles& pictures) const
    {
        (void)pictures;
        return Write(model);
    }

    // The writer of a format by its name ("json"); nullptr for an unknown format.
    static std::unique_ptr<DiaryWriter> ForFormat(const std::string& format);
};

} // namespace quilla::ctl
