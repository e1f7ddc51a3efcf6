/*
 * Runs the whole analysis. It reads the records or takes them ready, builds the daily series over
 * the range, tests every pairing, and keeps the significant findings with the test count and the
 * reading problems.
 */
#include "insights/Insights.h"

#include "insights/SeriesBuilder.h"

namespace quilla::insights {

InsightsReport Insights::Analyse(CDiaryDatabase& db, const DayRange& range,
                                 const CorrelationSearch::Options& options)
{
    return Analyse(DiaryRecords::Read(db), range, options);
}

InsightsReport Insights::Analyse(const DiaryRecords& records, const DayRange& range,
                                 const CorrelationSearch::Options& options)
{
    InsightsReport report;
    report.series =
        SeriesBuilder::Build(records.entries, records.config, records.medications, range);
    std::vector<Finding> tests = CorrelationSearch::TestAll(report.series, options);
    // Counted before Significant filters, because the correction covers every test that was run.
    report.tests = tests.size();
    report.findings = CorrelationSearch::Significant(std::move(tests), options.alpha);
    report.problems = records.problems;
    return report;
}

} // namespace quilla::insights
