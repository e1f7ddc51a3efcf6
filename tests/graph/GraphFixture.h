#pragma once

// A diary in a temporary folder, opened as the main window would have it, with helpers that
// add entries with chosen parameters and change the diary's configuration and graph
// settings.

#include "DiaryFixture.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <functional>
#include <memory>

class GraphFixture : public DiaryTest
{
public:
    // Makes only the diary series k visible, drawn as type.
    static void OnlyDiarySeries(GraphConfig& graph, int k, std::uint8_t type);

protected:
    void SetUp() override;
    void TearDown() override;

    // Adds an entry at the time given and sets its record's fields; gives its index position
    // (entries are added in date order, so the positions follow the calls).
    int AddEntryWith(std::int64_t date, const std::function<void(EntryRecord&)>& set = {});
    // Changes the configuration and the graph settings (both start from the defaults).
    void Configure(const std::function<void(DiaryConfig&, GraphConfig&)>& change);

    // 14 December 2026 at 09:05 local time, plus d days.
    static std::int64_t Day(int d);

    std::unique_ptr<quilla::platform::PlatformTestMode> platform;
    // The diary of the folder, open.
    DiarySession session;
};
