/*
 * Exercises DiarySession: selecting, opening, saving and restoring the current diary, and the
 * order of its opened and closed signals. Writes through the CDiaryDatabase objects that Storage()
 * hands out raise a per-table generation count. The changed signal is queued, so it arrives once
 * after the event loop turns and names the table. A TableStamp records a generation and then
 * reports itself stale after any later write, NoteAllChanged, reselection or deselection. A
 * read-only selection yields storage objects that read but do not write. Names from the diary's
 * configuration come in through LoadNames and are dropped on Deselect.
 */
#include "session/DiarySession.h"

#include "DiaryFixture.h"
#include "session/TableStamp.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QString>

namespace {

class DiarySessionTest : public DiaryTest
{
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // Installed after the base set-up and cleared before the base tear-down, so the default
        // never points at this fixture's reporter once the fixture is gone.
        StorageReporter::SetDefault(&reporter);
    }
    void TearDown() override
    {
        StorageReporter::SetDefault(nullptr);
        DiaryTest::TearDown();
    }
    QString Index() const { return QString::fromStdString(indexPath); }
    std::uint16_t ExtLoc() const { return static_cast<std::uint16_t>(indexPath.size() - 3); }

    // Adds a yearly reminder on that day through a storage object of the session.
    bool AddReminder(DiarySession& session, const std::string& text, std::int64_t date = 0)
    {
        CDiaryDatabase db = session.Storage();
        // Starts from a default record, so only the date and description set here are written.
        db.reminder = ReminderRecord();
        db.reminder.SetDate(date);
        db.reminder.SetDescription(text);
        // False when the storage refuses the write, as it does for a read-only diary.
        return db.AddReminder();
    }
};

TEST_F(DiarySessionTest, SelectOpenAndClose_TellThePagesInOrder)
{
    DiarySession session;
    QStringList heard;
    QObject::connect(&session, &DiarySession::opened, [&] { heard << "opened"; });
    QObject::connect(&session, &DiarySession::closed, [&] { heard << "closed"; });

    session.Select(Index(), ExtLoc(), QStringLiteral("Travel"));
    EXPECT_TRUE(session.IsSelected());
    EXPECT_FALSE(session.IsOpen());
    EXPECT_FALSE(session.IsAvailable()); // its password is still due
    session.MarkOpened();
    EXPECT_TRUE(session.IsAvailable());
    // A snapshot of the selection and its open state, which Restore brings back below after
    // another diary has been chosen.
    const DiarySession::State kept = session.Current();

    session.Select(Index() + QStringLiteral("x.qli"), ExtLoc(), QStringLiteral("Other"));
    session.Restore(kept);
    EXPECT_EQ(session.ShortName(), QStringLiteral("Travel"));
    EXPECT_TRUE(session.IsOpen());
    session.Deselect();
    EXPECT_FALSE(session.IsSelected());
    // The five expected signals check the order across both selections, the restore and the
    // deselect.
    EXPECT_EQ(heard, (QStringList{"closed", "opened", "closed", "opened", "closed"}));
}

TEST_F(DiarySessionTest, EveryWriteRaisesTheGeneration_AndTheChangeIsToldOncePerTurn)
{
    DiarySession session;
    session.Select(Index(), ExtLoc(), QStringLiteral("Travel"));
    session.MarkOpened();
    // Created after the selection and MarkOpened, so only changes from the writes below are
    // counted.
    QSignalSpy changes(&session, &DiarySession::changed);
    const std::uint64_t before = session.Generation(DiaryTable::Reminders);
    const std::uint64_t contacts = session.Generation(DiaryTable::Contacts);

    ASSERT_TRUE(AddReminder(session, "later", 1'800'000'000));
    // The later date is added first, so the table is out of date order when it is sorted.
    ASSERT_TRUE(AddReminder(session, "sooner", 1'700'000'000));
    {
        CDiaryDatabase db = session.Storage();
        ASSERT_TRUE(db.SortReminderTable()); // out of order: the table is rewritten
    }
    // Three writes in all, two additions and the sort's rewrite, so the result is before + 3;
    // Contacts is untouched.
    EXPECT_EQ(session.Generation(DiaryTable::Reminders), before + 3);
    EXPECT_EQ(session.Generation(DiaryTable::Contacts), contacts);
    EXPECT_EQ(changes.count(), 0) << "told only once the writing window is done";
    // The changed signal is queued; running the event loop delivers it once for all three writes.
    QCoreApplication::processEvents();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<DiaryTable>(), DiaryTable::Reminders);

    // Reading changes nothing.
    {
        CDiaryDatabase db = session.Storage();
        std::vector<ReminderRecord> all;
        ASSERT_TRUE(db.LoadReminders(all));
        EXPECT_EQ(all.size(), 2u);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);
    // Loading reminders neither raises the generation nor queues a signal.
    EXPECT_EQ(session.Generation(DiaryTable::Reminders), before + 3);
}

TEST_F(DiarySessionTest, StampsGoStaleOnAnyRewriteAndOnAnotherDiary)
{
    DiarySession session;
    session.Select(Index(), ExtLoc(), QStringLiteral("Travel"));
    TableStamp stamp(session, DiaryTable::Reminders);
    EXPECT_FALSE(stamp.IsCurrent()) << "a stamp never taken vouches for nothing";
    stamp.Take();
    EXPECT_TRUE(stamp.IsCurrent());
    ASSERT_TRUE(AddReminder(session, "a"));
    // Any write to Reminders through the session makes the stamp stale.
    EXPECT_FALSE(stamp.IsCurrent());

    stamp.Take();
    session.NoteAllChanged(); // a restore in place, an import through its own objects
    EXPECT_FALSE(stamp.IsCurrent());

    stamp.Take();
    session.Select(Index(), ExtLoc(), QStringLiteral("Travel")); // the same file chosen again
    EXPECT_FALSE(stamp.IsCurrent());
    stamp.Take();
    session.Deselect();
    EXPECT_FALSE(stamp.IsCurrent());
}

TEST_F(DiarySessionTest, ReadOnlyDiary_HandsOutObjectsThatWriteNothing)
{
    AddEntry(1700000000, "secret", "text");
    const auto before = Snapshot(folder);
    DiarySession session;
    // The fourth argument asks for read-only even though the files on disk are writable.
    session.Select(Index(), ExtLoc(), QStringLiteral("Travel"), true);
    EXPECT_TRUE(session.IsReadOnly());
    EXPECT_FALSE(session.ReadOnlyReason().isEmpty());
    {
        CDiaryDatabase db = session.Storage();
        EXPECT_TRUE(db.IsReadOnly());
        ASSERT_TRUE(db.FirstEntry(true));
        // Reading still works: the first entry and its password come back.
        EXPECT_EQ(db.entry.Password(), "secret");
    }
    EXPECT_FALSE(AddReminder(session, "a"));
    // The refused reminder left every file in the folder as it was.
    EXPECT_EQ(Snapshot(folder), before);

    // Selecting it without asking for read-only looks at the disk again.
    session.Select(Index(), ExtLoc(), QStringLiteral("Travel"));
    // With no read-only request and writable files, the diary is not read-only and the reason is
    // empty.
    EXPECT_FALSE(session.IsReadOnly());
    EXPECT_TRUE(session.ReadOnlyReason().isEmpty());
}

TEST_F(DiarySessionTest, NamesComeFromTheConfigurationAndGoWithTheDiary)
{
    {
        auto db = Open();
        // The configuration is written through the fixture's own storage object before any session
        // exists.
        ASSERT_TRUE(db->ReadConfig());
        db->config.SetShortcutText(0, "Slept well");
        db->config.SetShortcutText(4, "Walked");
        ASSERT_TRUE(db->WriteConfig());
    }
    DiarySession session;
    // Pain kind names exist without a selected diary: 1 through 6 give names and 7 gives an empty
    // string.
    EXPECT_EQ(session.PainKindName(1), QStringLiteral("Shooting"));
    EXPECT_EQ(session.PainKindName(6), QStringLiteral("Pinning"));
    EXPECT_TRUE(session.PainKindName(7).isEmpty());
    session.Select(Index(), ExtLoc(), QStringLiteral("Travel"));
    session.LoadNames();
    // Slots written as 0 and 4 read back as 1 and 5, so ShortcutText counts from 1; slot 6 was
    // never written and is empty.
    EXPECT_EQ(session.ShortcutText(1), QStringLiteral("Slept well"));
    EXPECT_EQ(session.ShortcutText(5), QStringLiteral("Walked"));
    EXPECT_TRUE(session.ShortcutText(6).isEmpty());
    session.Deselect();
    // Deselect drops the loaded names.
    EXPECT_TRUE(session.ShortcutText(1).isEmpty());
}

} // namespace
