// Voice clips on a computer without sound: recording says so and changes nothing, an edit
// keeps the entry's clip without adding to the voice file, and "Play Voice" extracts, plays
// and always removes the extracted file.

#include "EntriesTest.h"
#include "VoiceClips.h"
#include "controls/CCustomListCtrl.h"
#include "entries/CQuillaPPDiary.h"
#include "entries/CQuillaPPViewDiary.h"
#include "entries/CQuillaPSView.h"
#include "entries/EntryVoiceRecording.h"
#include "entries/VoiceLevelMeter.h"
#include "platform/MessageBox.h"
#include "platform/SoundPlayer.h"

#include <QTest>

using quilla::platform::MessageBox;
using quilla::platform::SoundPlayer;
using quilla::platform::SoundResult;

namespace {

// This program never reaches a real sound server, whatever the computer has.
const bool kNoSoundServer = qputenv("PULSE_SERVER", "unix:/nonexistent/quilla-no-sound");

} // namespace

class VoiceWithoutSoundTest : public EntriesTest
{
protected:
    // An entry whose clip is a stored 440 Hz tone, as a recording of the editor gives it.
    void AddWithClip(std::int64_t date, const std::string& description)
    {
        const QString recording = QString::fromStdString(folder) + QStringLiteral("/rec.wav");
        ASSERT_TRUE(voiceclips::WriteTone(recording, 440.0, 1.0));
        auto db = Open();
        db->ClearEntry();
        db->entry.SetPassword("secret");
        db->entry.SetDateTime(date);
        db->entry.SetDescription(description);
        db->entry.SetHasVoice(true);
        db->SetVoiceSource(recording.toStdString());
        ASSERT_TRUE(db->AddEntry());
        ASSERT_TRUE(db->SortEntries());
        ASSERT_FALSE(QFile::exists(recording)) << "the store takes the recording";
    }

    // Sound files left in the temporary folder (recordings, extracted clips).
    QStringList LeftBehind() const
    {
        QStringList files = temp.Files();
        files.removeIf([](const QString& f) { return !f.endsWith(QLatin1String(".wav")); });
        return files;
    }

    voiceclips::OwnTemporaryFolder temp;
};

TEST_F(VoiceWithoutSoundTest, RecordingWithoutAMicrophoneSaysSoAndTheEntryIsSavedWithoutAClip)
{
    ASSERT_TRUE(kNoSoundServer);
    NextEditor([](CQuillaPDAvari& editor) {
        CQuillaPPDiary* page = editor.DiaryPage();
        EXPECT_TRUE(page->Item(CQuillaPPDiary::kVoiceRecord)->isEnabled());
        EXPECT_FALSE(page->Item(CQuillaPPDiary::kVoiceListen)->isEnabled());
        EXPECT_FALSE(page->Item(CQuillaPPDiary::kVoiceClear)->isEnabled());
        page->Command(CQuillaPPDiary::kVoiceRecord);
        EXPECT_TRUE(Messages().last().contains(QStringLiteral("no sound input")))
            << Messages().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(page->Voice()->IsRecording());
        EXPECT_EQ(page->ItemText(CQuillaPPDiary::kVoiceRecord), QStringLiteral("Voice Recording"));
        EXPECT_EQ(page->Item(CQuillaPPDiary::kVoiceRecord)->toolTip(),
                  QStringLiteral("No microphone found"));
        EXPECT_FALSE(page->Item(CQuillaPPDiary::kVoiceListen)->isEnabled());
        EXPECT_FALSE(page->Voice()->Meter()->isVisible());
    });
    auto page = MakePage();
    page->Command(CQuillaDlgDiary::kNew);
    auto db = Open();
    db->current_index = 0;
    ASSERT_TRUE(db->ReadEntryRecord());
    EXPECT_FALSE(db->entry.HasVoice());
    EXPECT_EQ(db->VoiceFileSize(), 0u);
    EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(QLatin1Char(' ')).toStdString();
}

TEST_F(VoiceWithoutSoundTest, EditingWithoutRecordingKeepsTheClipAndAddsNoBytes)
{
    AddWithClip(Day(0), "Spoken");
    auto before = Open();
    before->current_index = 0;
    ASSERT_TRUE(before->ReadEntryRecord());
    const std::uint64_t size = before->VoiceFileSize();
    ASSERT_GT(size, 0u);

    NextEditor([](CQuillaPDAvari& editor) {
        editor.DiaryPage()->SetItemText(CQuillaPPDiary::kDescription, QStringLiteral("Said"));
    });
    auto page = MakePage();
    page->List()->SelectRow(0);
    page->Command(CQuillaDlgDiary::kEdit);

    auto after = Open();
    after->current_index = 0;
    ASSERT_TRUE(after->ReadEntryRecord());
    EXPECT_EQ(after->entry.Description(), "Said");
    EXPECT_TRUE(after->entry.HasVoice());
    EXPECT_EQ(after->entry.VoiceOffset(), before->entry.VoiceOffset());
    EXPECT_EQ(after->entry.VoiceLength(), before->entry.VoiceLength());
    EXPECT_EQ(after->VoiceFileSize(), size);
    EXPECT_NEAR(voiceclips::ClipFrequency(*after, 0), 440.0, 13.0);
}

TEST_F(VoiceWithoutSoundTest, PlayVoiceExtractsPlaysAndRemovesTheExtractedFileInEveryCase)
{
    AddWithClip(Day(0), "Spoken");
    auto page = MakePage();
    CQuillaPPViewDiary* text = page->Viewer()->DiaryPage();
    text->ChooseText(CQuillaPPViewDiary::kVoiceItem);

    // Played (through the sound seam): the clip decodes, and its file is gone at once.
    text->Command(CQuillaPPViewDiary::kPlayVoice);
    ASSERT_EQ(SoundPlayer::Requests().size(), 1u);
    EXPECT_EQ(SoundPlayer::Requests()[0].result, SoundResult::Played);
    EXPECT_FALSE(QFile::exists(SoundPlayer::Requests()[0].path));
    QTRY_COMPARE(text->ItemText(CQuillaPPViewDiary::kPlayVoice), QStringLiteral("Play Voice"));
    EXPECT_TRUE(Messages().isEmpty());

    // No sound output: said plainly, and nothing is left behind.
    SoundPlayer::SetSeamEnabled(false);
    text->Command(CQuillaPPViewDiary::kPlayVoice);
    SoundPlayer::SetSeamEnabled(true);
    EXPECT_TRUE(Messages().value(0).contains(QStringLiteral("no sound output")));
    EXPECT_EQ(text->ItemText(CQuillaPPViewDiary::kPlayVoice), QStringLiteral("Play Voice"));

    // A clip that cannot be decoded (a damaged voice file): the file's error, nothing left.
    const std::string voicePath = Open()->CompanionPath('v');
    WriteBytes(voicePath, std::string(ReadBytes(voicePath).size(), '\x5A'));
    MessageBox::ClearSeam();
    SoundPlayer::ClearSeam();
    text->Command(CQuillaPPViewDiary::kPlayVoice);
    ASSERT_EQ(SoundPlayer::Requests().size(), 1u);
    EXPECT_EQ(SoundPlayer::Requests()[0].result, SoundResult::FileError);
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_FALSE(QFile::exists(SoundPlayer::Requests()[0].path));
    EXPECT_EQ(text->ItemText(CQuillaPPViewDiary::kPlayVoice), QStringLiteral("Play Voice"));
    EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(QLatin1Char(' ')).toStdString();
}
