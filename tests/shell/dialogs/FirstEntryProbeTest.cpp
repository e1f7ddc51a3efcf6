/*
 * Checks that FirstEntryProbe::Read looks at a diary's first entry and tells an empty diary from a
 * damaged or missing one, and that it never touches a file. Each case rebuilds the fixture, shapes
 * the index or text file, snapshots the folder, probes, and then compares both the reported state
 * and the snapshot. Later tests take a readable record and pass it to PasswordMatches, Questions
 * and HasResetQuestion.
 */
#include "shell/dialogs/FirstEntryProbe.h"

#include "DialogTest.h"
#include "appstate/AppState.h"

namespace {

using State = FirstEntryProbe::State;

class FirstEntryProbeTest : public DialogTest
{
};

} // namespace

TEST_F(FirstEntryProbeTest, DiaryWithoutEntries_IsToldApartFromADamagedFirstEntry)
{
    // One row per shape of folder: a label for failure output, the setup that builds the shape and
    // the state the probe must report.
    struct Case
    {
        const char* what;
        std::function<void()> make;
        State expected;
    };
    const std::vector<Case> cases = {
        {"no index file", [] {}, State::NoEntries},
        {"empty index file", [this] { WriteBytes(indexPath, ""); }, State::NoEntries},
        {"index shorter than one record",
         [this] { WriteBytes(indexPath, std::string(100, '\x01')); }, State::Unreadable},
        {"first entry of another format version",
         [this] {
             AddThreeEntries();
             std::string bytes = ReadBytes(indexPath);
             // Overwrites one byte of the first record, which the case label names as its format
             // version; the probe must reject the record rather than call the diary empty.
             bytes[34] = 7;
             WriteBytes(indexPath, bytes);
         },
         State::Unreadable},
        {"first entry's text beyond the text file",
         [this] {
             AddThreeEntries();
             PointTextPastTheEnd(indexPath, 0);
         },
         State::Unreadable},
        {"readable diary", [this] { AddThreeEntries(); }, State::Ok},
    };
    for (const Case& c : cases) {
        // TearDown then SetUp gives each case a fresh temporary folder, so files from an earlier
        // case cannot reach this snapshot.
        TearDown();
        SetUp();
        c.make();
        const auto files = Snapshot(folder);
        const FirstEntryProbe::Result result = FirstEntryProbe::Read(session);
        EXPECT_EQ(result.state, c.expected) << c.what;
        // Only read: nothing is created or changed.
        EXPECT_EQ(Snapshot(folder), files) << c.what;
        // With no index the folder is empty before probing and must stay so, which shows the probe
        // does not create the file; in every other case the index was written beforehand.
        EXPECT_EQ(FileExists(indexPath), !files.empty()) << c.what;
    }
}

TEST_F(FirstEntryProbeTest, NoSelectedDiary_IsUnreadableNotEmpty)
{
    // A deselected session has no folder to read, and the probe must not treat that as a diary
    // that merely has no entries.
    session.Deselect();
    EXPECT_EQ(FirstEntryProbe::Read(session).state, State::Unreadable);
}

TEST_F(FirstEntryProbeTest, ReadableDiary_GivesPasswordAndQuestionsInClear)
{
    // Only the middle pair is complete; the third has a question but no answer, yet Questions
    // still returns it, and the first slot comes back as an empty QString.
    AddSecuredEntry(1'700'000'000, "Zebra 29", {{{"", ""}, {"Pet?", "Rex"}, {"Town?", ""}}}, "x");
    const FirstEntryProbe::Result first = FirstEntryProbe::Read(session);
    ASSERT_EQ(first.state, State::Ok);
    EXPECT_TRUE(FirstEntryProbe::PasswordMatches(first.record, QStringLiteral("Zebra 29")));
    EXPECT_EQ(FirstEntryProbe::Questions(first.record),
              (std::array<QString, 3>{QString(), QStringLiteral("Pet?"), QStringLiteral("Town?")}));
    EXPECT_TRUE(FirstEntryProbe::HasResetQuestion(first.record));
}

// The diary holds "??????"; what a user types in another script is not that.
TEST_F(FirstEntryProbeTest, CharactersADiaryCannotStore_NeverMatch)
{
    AddSecuredEntry(1'700'000'000, std::string(6, '?'), {}, "x");
    const FirstEntryProbe::Result first = FirstEntryProbe::Read(session);
    ASSERT_EQ(first.state, State::Ok);
    EXPECT_TRUE(FirstEntryProbe::PasswordMatches(first.record, QString(6, QLatin1Char('?'))));
    // Text the diary cannot store must not match the stored question marks, not even when only one
    // character of six is such a character.
    EXPECT_FALSE(FirstEntryProbe::PasswordMatches(first.record, QStringLiteral("ЖЖЖЖЖЖ")));
    EXPECT_FALSE(FirstEntryProbe::PasswordMatches(first.record, QStringLiteral("?????Ж")));
}
