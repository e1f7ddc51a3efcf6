// Recording in the entry editor on the virtual sound card: what is recorded is what is stored,
// the elapsed time on the button, Clear and a second recording, a new recording replacing an
// edited entry's clip, the question when leaving the page, Discard, and a microphone that goes
// away mid-recording.

#include "EntriesTest.h"
#include "RecordingSkinReporter.h"
#include "VoiceClips.h"
#include "controls/CCustomListCtrl.h"
#include "entries/CQuillaPPDiary.h"
#include "entries/EntryVoiceRecording.h"
#include "entries/VoiceLevelMeter.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SoundPlayer.h"
#include "platform/VoiceRecorder.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using quilla::platform::Clock;
using quilla::platform::MessageAnswer;
using quilla::platform::MessageBox;
using quilla::platform::VoiceRecorder;

namespace {

// Every helper reaches the voice controls through the editor's diary page, so they all act on the
// same recorder the page owns.
CQuillaPPDiary* Page(CQuillaPDAvari& editor)
{
    return editor.DiaryPage();
}

// The record button's label doubles as the clock: while recording it ends in " seconds", otherwise
// it reads "Voice Recording".
QString RecordText(CQuillaPDAvari& editor)
{
    return Page(editor)->ItemText(CQuillaPPDiary::kVoiceRecord);
}

// Starts a recording and waits until the microphone delivers.
void StartRecording(CQuillaPDAvari& editor)
{
    VoiceRecorder* recorder = Page(editor)->Voice()->Recorder();
    // The spy is made before the command, so a level sent during the start itself is not missed.
    QSignalSpy levels(recorder, &VoiceRecorder::levelChanged);
    Page(editor)->Command(CQuillaPPDiary::kVoiceRecord);
    ASSERT_TRUE(Page(editor)->Voice()->IsRecording()) << "the recording did not start";
    // wait() only sees signals after it begins, so count() also accepts a level that arrived
    // during the Record command.
    ASSERT_TRUE(levels.wait(5000) || levels.count() > 0) << "no samples came";
}

// Records `hz` for about a second and stops.
void Record(CQuillaPDAvari& editor, double hz)
{
    // The tone object lives until the function returns, so it spans the start, the 1.2 s wait and
    // the stop; 8.0 leaves room beyond that wait.
    virtualsound::Tone tone(hz, 8.0);
    StartRecording(editor);
    QTest::qWait(1200);
    // The same command toggles: pressed again, it stops the recording.
    Page(editor)->Command(CQuillaPPDiary::kVoiceRecord);
    ASSERT_FALSE(Page(editor)->Voice()->IsRecording());
    ASSERT_TRUE(Page(editor)->Voice()->HasRecording());
}

} // namespace

// Each test gets a temporary folder of its own through TMPDIR, and is skipped when no virtual
// sound card can be had.
class VoiceRecordingTest : public EntriesTest
{
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        if (const QString why = virtualsound::Unavailable(); !why.isEmpty()) {
            // The base SetUp has already run, so the skip leaves the fixture in its usual state
            // for TearDown.
            GTEST_SKIP() << "No virtual sound card: " << why.toStdString();
        }
    }

    int Entries()
    {
        // A fresh database is opened each time, so the count is what is on disk, not what an
        // editor holds.
        auto db = Open();
        // EntryCount() fills the entry_count field, which is read on the next line.
        db->EntryCount();
        return db->entry_count;
    }

    std::unique_ptr<CDiaryDatabase> Entry(int position)
    {
        auto db = Open();
        db->current_index = position;
        // EXPECT rather than ASSERT, since ASSERT_* can only be used in functions returning void.
        EXPECT_TRUE(db->ReadEntryRecord());
        return db;
    }

    // Sound files left in the temporary folder (recordings, extracted clips).
    QStringList LeftBehind() const
    {
        QStringList files = temp.Files();
        // Only .wav files count, so other files in the folder do not fail a test.
        files.removeIf([](const QString& f) { return !f.endsWith(QLatin1String(".wav")); });
        return files;
    }

    // As a member it lives as long as the fixture object, so TMPDIR points at its folder through
    // SetUp, the test and TearDown.
    voiceclips::OwnTemporaryFolder temp;
    // The windows paint while the tests wait for sound; this skin-less program says so quietly.
    ScopedRecordingReporter skinMessages;
};

TEST_F(VoiceRecordingTest, ARecordedToneIsStoredAsAClipThatSoundsTheSame)
{
    // The lambda drives the editor that the kNew command below opens; its checks run while that
    // editor is showing.
    NextEditor([](CQuillaPDAvari& editor) {
        CQuillaPPDiary* page = Page(editor);
        virtualsound::Tone tone(1000.0, 8.0);
        StartRecording(editor);
        EXPECT_TRUE(RecordText(editor).endsWith(QStringLiteral(" seconds")))
            << RecordText(editor).toStdString();
        EXPECT_FALSE(page->Item(CQuillaPPDiary::kVoiceListen)->isEnabled());
        EXPECT_FALSE(page->Item(CQuillaPPDiary::kVoiceClear)->isEnabled());
        VoiceLevelMeter* meter = page->Voice()->Meter();
        EXPECT_TRUE(meter->isVisible());
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(meter);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Recording level"));
        EXPECT_EQ(access->role(), QAccessible::ProgressBar);
        // QTRY_VERIFY polls, giving the meter time to rise from its floor.
        QTRY_VERIFY(meter->value() > 50); // a half-scale tone: some 42 dB above the floor
        QTest::qWait(1200);

        page->Command(CQuillaPPDiary::kVoiceRecord);
        // After the stop, Record is disabled, so a second recording needs Clear first.
        EXPECT_EQ(RecordText(editor), QStringLiteral("Voice Recording"));
        EXPECT_FALSE(page->Item(CQuillaPPDiary::kVoiceRecord)->isEnabled());
        EXPECT_TRUE(page->Item(CQuillaPPDiary::kVoiceListen)->isEnabled());
        EXPECT_TRUE(page->Item(CQuillaPPDiary::kVoiceClear)->isEnabled());
        EXPECT_FALSE(meter->isVisible());

        // Listen plays in the background and gives its name back at the end.
        page->Command(CQuillaPPDiary::kVoiceListen);
        // The sound seam records the request, so exactly one Listen is seen and checked against
        // the recorder's own file.
        ASSERT_EQ(quilla::platform::SoundPlayer::Requests().size(), 1u);
        EXPECT_EQ(quilla::platform::SoundPlayer::Requests()[0].path,
                  page->Voice()->Recorder()->FilePath());
        QTRY_COMPARE(page->ItemText(CQuillaPPDiary::kVoiceListen), QStringLiteral("Listen"));
    });
    auto page = MakePage();
    page->Command(CQuillaDlgDiary::kNew);

    auto db = Entry(0);
    ASSERT_TRUE(db->entry.HasVoice());
    // The first clip in an empty voice file starts at 0 and, as the next check shows, fills the
    // whole file.
    EXPECT_EQ(db->entry.VoiceOffset(), 0u);
    EXPECT_EQ(db->entry.VoiceLength(), db->VoiceFileSize());
    // 30 Hz either side of 1000 Hz allows for the 8-bit, 11025 Hz storage.
    EXPECT_NEAR(voiceclips::ClipFrequency(*db, 0), 1000.0, 30.0);
    EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(Messages().size() <= 1) << Messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(VoiceRecordingTest, TheButtonShowsTheElapsedTimeInMinutesAndSeconds)
{
    // Worked cases: under a minute the seconds are two digits (7 gives "07 seconds"); 60 starts "1
    // minute 00 seconds"; 125 is 2 minutes and 5 seconds, plural and zero-padded.
    const struct
    {
        int seconds;
        const char* text;
    } texts[] = {{7, "07 seconds"},
                 {59, "59 seconds"},
                 {60, "1 minute 00 seconds"},
                 {75, "1 minute 15 seconds"},
                 {125, "2 minutes 05 seconds"}};
    for (const auto& t : texts) {
        EXPECT_EQ(EntryVoiceRecording::ElapsedText(t.seconds), QString::fromLatin1(t.text));
    }

    NextEditor(
        [](CQuillaPDAvari& editor) {
            // The clock is fixed, then moved 75 s on, so the label reaches "1 minute 15 seconds"
            // without waiting that long.
            Clock::SetNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
            StartRecording(editor);
            Clock::Advance(75);
            QTRY_COMPARE_WITH_TIMEOUT(RecordText(editor), QStringLiteral("1 minute 15 seconds"),
                                      3000);
        },
        false);
    auto page = MakePage();
    page->Command(CQuillaDlgDiary::kNew);
    // The editor ends without storing anything, so no entry exists.
    EXPECT_EQ(Entries(), 0);
}

TEST_F(VoiceRecordingTest, ClearThenASecondRecordingStoresTheSecond)
{
    NextEditor([](CQuillaPDAvari& editor) {
        CQuillaPPDiary* page = Page(editor);
        Record(editor, 440.0);
        const QString first = page->Voice()->Recorder()->FilePath();
        page->Command(CQuillaPPDiary::kVoiceClear);
        // Clear deletes the first recording's file at once.
        EXPECT_FALSE(QFile::exists(first));
        EXPECT_TRUE(page->Item(CQuillaPPDiary::kVoiceRecord)->isEnabled());
        EXPECT_FALSE(page->Item(CQuillaPPDiary::kVoiceListen)->isEnabled());
        EXPECT_FALSE(page->Item(CQuillaPPDiary::kVoiceClear)->isEnabled());
        Record(editor, 1000.0);
    });
    auto page = MakePage();
    page->Command(CQuillaDlgDiary::kNew);
    auto db = Entry(0);
    ASSERT_TRUE(db->entry.HasVoice());
    EXPECT_NEAR(voiceclips::ClipFrequency(*db, 0), 1000.0, 30.0);
}

TEST_F(VoiceRecordingTest, RecordingAnewReplacesTheClipOfAnEditedEntry)
{
    // Two editors are queued: the first serves kNew, the second the kEdit below.
    NextEditor([](CQuillaPDAvari& editor) { Record(editor, 440.0); });
    NextEditor([](CQuillaPDAvari& editor) { Record(editor, 1000.0); });
    auto page = MakePage();
    page->Command(CQuillaDlgDiary::kNew);
    // The size after the first clip is where an appended second clip must begin.
    const std::uint64_t size = Open()->VoiceFileSize();
    // 440 Hz gets a narrower tolerance than 1000 Hz.
    EXPECT_NEAR(voiceclips::ClipFrequency(*Entry(0), 0), 440.0, 13.0);
    page->List()->SelectRow(0);
    page->Command(CQuillaDlgDiary::kEdit);

    auto db = Entry(0);
    ASSERT_TRUE(db->entry.HasVoice());
    EXPECT_EQ(db->entry.VoiceOffset(), size) << "the new clip follows the old one";
    EXPECT_NEAR(voiceclips::ClipFrequency(*db, 0), 1000.0, 30.0);
}

TEST_F(VoiceRecordingTest, LeavingThePageDuringARecordingAsksAndNoRecordsOn)
{
    NextEditor([this](CQuillaPDAvari& editor) {
        StartRecording(editor);
        const QString recording = Page(editor)->Voice()->Recorder()->FilePath();
        // Answering No keeps the page and the recording: the page index stays 0.
        MessageBox::QueueAnswer(MessageAnswer::No);
        editor.SetActivePage(1);
        EXPECT_EQ(editor.ActiveIndex(), 0);
        EXPECT_TRUE(Page(editor)->Voice()->IsRecording());
        ASSERT_FALSE(MessageBox::Shown().empty());
        EXPECT_EQ(MessageBox::Shown().back().text,
                  QStringLiteral("You are still recording voice! Do you wish to abort the "
                                 "recording and discard recorded data?"));
        EXPECT_EQ(MessageBox::Shown().back().caption, QStringLiteral("Quilla Suite v3.10"));
        // Counting the questions so far shows the second attempt asks exactly once more.
        const std::size_t asked = MessageBox::Shown().size();

        MessageBox::QueueAnswer(MessageAnswer::Yes);
        editor.SetActivePage(1);
        EXPECT_EQ(editor.ActiveIndex(), 1);
        EXPECT_EQ(MessageBox::Shown().size(), asked + 1);
        EXPECT_FALSE(Page(editor)->Voice()->IsRecording());
        EXPECT_FALSE(Page(editor)->Voice()->HasRecording());
        // Yes both stops the recording and deletes its file, leaving the page as if nothing had
        // been recorded.
        EXPECT_FALSE(QFile::exists(recording));
        EXPECT_EQ(RecordText(editor), QStringLiteral("Voice Recording"));
        EXPECT_TRUE(Page(editor)->Item(CQuillaPPDiary::kVoiceRecord)->isEnabled());
        EXPECT_FALSE(Page(editor)->Item(CQuillaPPDiary::kVoiceListen)->isEnabled());
        EXPECT_TRUE(LeftBehind().isEmpty());
    });
    auto page = MakePage();
    page->Command(CQuillaDlgDiary::kNew);
    // The entry is still saved, but without a clip.
    EXPECT_FALSE(Entry(0)->entry.HasVoice());
}

TEST_F(VoiceRecordingTest, DiscardDropsTheRecordingAndFreesTheMicrophone)
{
    // Captured by reference; the lambda runs during the kNew command below, while `dropped` is
    // still in scope.
    QString dropped;
    NextEditor(
        [&dropped](CQuillaPDAvari& editor) {
            StartRecording(editor);
            dropped = Page(editor)->Voice()->Recorder()->FilePath();
        },
        false);
    // Recording in the next editor works only if the dropped one let go of the microphone.
    NextEditor([](CQuillaPDAvari& editor) { Record(editor, 1000.0); });
    auto page = MakePage();
    page->Command(CQuillaDlgDiary::kNew);
    EXPECT_FALSE(dropped.isEmpty());
    EXPECT_FALSE(QFile::exists(dropped));
    // The first kNew stores no entry and no voice bytes; the second uses the queued recording
    // editor.
    EXPECT_EQ(Entries(), 0);
    EXPECT_EQ(Open()->VoiceFileSize(), 0u);
    page->Command(CQuillaDlgDiary::kNew);
    EXPECT_TRUE(Entry(0)->entry.HasVoice());
}

TEST_F(VoiceRecordingTest, AMicrophoneThatGoesAwayKeepsWhatWasRecordedAndSaysSo)
{
    struct Restore
    {
        // The destructor runs at the end of the test even when an ASSERT leaves the lambda early,
        // so the microphone is always put back for later tests.
        ~Restore() { EXPECT_TRUE(virtualsound::RestoreMicrophone()); }
    } restore;
    NextEditor([](CQuillaPDAvari& editor) {
        virtualsound::Tone tone(1000.0, 8.0);
        StartRecording(editor);
        QTest::qWait(1200);
        ASSERT_TRUE(virtualsound::RemoveMicrophone());
        // A device that vanishes may take a while to be noticed, hence the 10 s limit.
        QTRY_VERIFY_WITH_TIMEOUT(!Page(editor)->Voice()->IsRecording(), 10000);
        QTRY_VERIFY(!Messages().isEmpty());
        // The message starts by saying the recording stopped and goes on to say that what was
        // recorded is kept.
        EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("The recording stopped.")));
        EXPECT_TRUE(Messages().last().contains(QStringLiteral("is kept")));
        EXPECT_TRUE(Page(editor)->Item(CQuillaPPDiary::kVoiceListen)->isEnabled());
        EXPECT_EQ(RecordText(editor), QStringLiteral("Voice Recording"));
    });
    auto page = MakePage();
    page->Command(CQuillaDlgDiary::kNew);
    auto db = Entry(0);
    ASSERT_TRUE(db->entry.HasVoice());
    // The stored clip is the tone recorded before the microphone went away.
    EXPECT_NEAR(voiceclips::ClipFrequency(*db, 0), 1000.0, 30.0);
}
