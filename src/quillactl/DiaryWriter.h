#pragma once

// Turns a collected diary into one output document. Each output format is one writer.

#include "quillactl/DiaryModel.h"

#include <memory>
#include <string>

namespace quilla::ctl {

class DiaryWriter
{
public:
    virtual ~DiaryWriter() = default;
    virtual std::string Write(const DiaryModel& model) const = 0;

    // The writer of a format by its name ("json"); nullptr for an unknown format.
    static std::unique_ptr<DiaryWriter> ForFormat(const std::string& format);
};

} // namespace quilla::ctl
