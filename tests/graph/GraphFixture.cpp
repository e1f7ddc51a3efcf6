/*
 * Prepares each graph test by starting a test platform mode, making the fixture's reporter the
 * default storage reporter, and selecting the diary's index in the session and marking it opened;
 * TearDown undoes these in reverse order. AddEntryWith and Configure each open the database, read
 * a record, let a callback change it in memory and write it back, checking every read and write.
 */
#include "GraphFixture.h"

#include "dialogkit/ModalRunner.h"
#include "modulekit/ShellServices.h"

#include <QDateTime>

using namespace quilla::platform;

void GraphFixture::SetUp()
{
    // The base fixture runs first so the diary folder and indexPath exist before the session
    // selects them.
    DiaryTest::SetUp();
    platform = std::make_unique<PlatformTestMode>();
    StorageReporter::SetDefault(&reporter);
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
    session.MarkOpened();
}

void GraphFixture::TearDown()
{
    // Clearing the shell services drops any entry shower a test installed, whose lambda may
    // capture objects that die with the test.
    ShellServices::Clear();
    StorageReporter::SetDefault(nullptr);
    session.Deselect();
    // The platform mode is reset only after the session is deselected, the reverse of the order
    // SetUp built them in.
    platform.reset();
    DiaryTest::TearDown();
}

std::int64_t GraphFixture::Day(int d)
{
    return QDateTime(QDate(2026, 12, 14).addDays(d), QTime(9, 5)).toSecsSinceEpoch();
}

int GraphFixture::AddEntryWith(std::int64_t date, const std::function<void(EntryRecord&)>& set)
{
    AddEntry(date, "secret", "text");
    auto db = Open();
    // Called for its effect on entry_count, which the next line reads; the new entry is taken to
    // be the last one, so entries must be added in date order.
    db->EntryCount();
    const int position = db->entry_count - 1;
    db->current_index = position;
    // The record is read before the callback runs, so fields the callback leaves alone keep the
    // values AddEntry stored; an empty callback just rewrites the record unchanged.
    EXPECT_TRUE(db->ReadEntryRecord());
    if (set) {
        set(db->entry);
    }
    EXPECT_TRUE(db->WriteEntryRecord(position));
    return position;
}

void GraphFixture::Configure(const std::function<void(DiaryConfig&, GraphConfig&)>& change)
{
    auto db = Open();
    // ASSERT_TRUE returns from this void helper on failure, so a failed read leaves both settings
    // unchanged and unwritten.
    ASSERT_TRUE(db->ReadConfig());
    ASSERT_TRUE(db->ReadGraphConfig());
    change(db->config, db->graph_config);
    ASSERT_TRUE(db->WriteConfig());
    ASSERT_TRUE(db->WriteGraphConfig());
}

void GraphFixture::OnlyDiarySeries(GraphConfig& graph, int k, std::uint8_t type)
{
    for (int n = 0; n < GraphConfig::kDiarySeriesCount; ++n) {
        SeriesStyle style = graph.DiarySeries(n);
        style.visible = n == k;
        // Only series k takes the new type; every other series keeps its own type and is only
        // hidden.
        style.type = n == k ? type : style.type;
        graph.SetDiarySeries(n, style);
    }
}
