#pragma once

// The insights of a diary over a range of days: its daily series and what goes with what.
// One call, for the command line, the Insights window and the health report alike.

#include "insights/CorrelationSearch.h"
#include "insights/DailySeries.h"
#include "insights/DayRange.h"
#include "insights/DiaryRecords.h"

#include <string>
#include <vector>

namespace quilla::insights {

struct InsightsReport
{
    SeriesSet series;
    std::vector<Finding> findings; // q < alpha only, strongest first
    std::size_t tests = 0;         // pairings tested, the count the correction is made for
    std::vector<std::string> problems;
};

class Insights
{
public:
    static InsightsReport Analyse(CDiaryDatabase& db, const DayRange& range,
                                  const CorrelationSearch::Options& options = {});
    static InsightsReport Analyse(const DiaryRecords& records, const DayRange& range,
                                  const CorrelationSearch::Options& options = {});
};

} // namespace quilla::insights
