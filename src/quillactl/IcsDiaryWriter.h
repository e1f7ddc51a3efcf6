#pragma once

// The diary's reminders and planned items as one iCalendar file (RFC 5545) that calendar
// programs import: each reminder a repeating event, with an alarm where Quilla rings (weekly
// and daily reminders, at their time of day), each planned item a to-do on its day with its
// priority and done mark. Reminders and items marked deleted, and the few that Quilla never
// shows (an unknown interval or weekday, a date no calendar holds), are left out.

#include "quillactl/DiaryWriter.h"

#include <cstdint>

namespace quilla::ctl {

class IcsDiaryWriter : public DiaryWriter
{
public:
    // `stampSeconds` is the moment the calendar is made (its DTSTAMP), given so that a test
    // gets the same bytes every time.
    explicit IcsDiaryWriter(std::int64_t stampSeconds) : stamp_(stampSeconds) {}

    std::string Write(const DiaryModel& model) const override;

    // PRIORITY of a planned item: 1 (high) for "Important", 5 (medium) for "Normal".
    static constexpr int kImportantPriority = 1;
    static constexpr int kNormalPriority = 5;

private:
    std::int64_t stamp_;
};

} // namespace quilla::ctl
