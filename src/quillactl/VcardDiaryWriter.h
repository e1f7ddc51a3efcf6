#pragma once

// The diary's contacts as one vCard file, written by the same writer as the contacts page's
// export, so the two give the same cards. Contacts marked deleted are left out.

#include "quillactl/DiaryWriter.h"

namespace quilla::ctl {

class VcardDiaryWriter : public DiaryWriter
{
public:
    std::string Write(const DiaryModel& model) const override;
};

} // namespace quilla::ctl
