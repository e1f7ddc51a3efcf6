#include "DiaryFixture.h"

#include "WavFixtures.h"
#include "storage/voice/WavHeader.h"

using voicetest::Decode;
using voicetest::Decoded;
using voicetest::DataChunk;
using voicetest::FormatChunk;
using voicetest::RiffWave;
using voicetest::SineU8;
using voicetest::ToneSnrDb;

class VoiceStoreTest : public DiaryTest
{
protected:
    std::string Recording(const std::string& name)
    {
        const std::string path = folder + "/" + name;
        voicetest::WriteBytes(path, RiffWave({FormatChunk(1, 11025, 8), DataChunk(SineU8(11025, 440, 0.5, 0.5))}));
        return path;
    }
    bool AddWithVoice(CDiaryDatabase& db, const std::string& recording)
    {
        db.ClearEntry();
        db.entry.SetPassword("pw");
        db.SetEntryText(0, "spoken");
        db.entry.SetHasVoice(true);
        db.SetVoiceSource(recording);
        return db.AddEntry();
    }
};

TEST_F(VoiceStoreTest, StoredClipExtractsToTheSameCompressedFile)
{
    const std::string recording = Recording("rec.wav");
    auto db = Open();
    ASSERT_TRUE(AddWithVoice(*db, recording));
    EXPECT_FALSE(FileExists(recording)); // the recording is gone once its clip is stored
    const auto voiceSize = db->VoiceFileSize();
    EXPECT_GT(voiceSize, 0u);
    EXPECT_EQ(db->entry.VoiceOffset(), 0u);
    EXPECT_EQ(db->entry.VoiceLength(), voiceSize);

    auto reader = Open();
    ASSERT_TRUE(reader->FirstEntry(true));
    ASSERT_TRUE(reader->ExtractVoiceClip());
    const std::string clip = reader->ExtractedVoicePath();
    EXPECT_EQ(FileMode(clip), 0600u);
    EXPECT_TRUE(quilla::storage::IsGsmWav(clip));
    const Decoded decoded = Decode(clip);
    ASSERT_TRUE(decoded.ok);
    EXPECT_GT(ToneSnrDb(decoded.samples, decoded.rate, 440, 400), 10.0);

    // On disk the clip is masked: no RIFF header in the clear.
    EXPECT_EQ(::ReadBytes(db->CompanionPath('v')).find("RIFF"), std::string::npos);
    EXPECT_EQ(::ReadBytes(clip).size(), voiceSize);
    std::remove(clip.c_str());
}

TEST_F(VoiceStoreTest, KeepingTheClipOfAnEditedEntryAddsNoBytes)
{
    auto db = Open();
    ASSERT_TRUE(AddWithVoice(*db, Recording("rec.wav")));
    const auto size = db->VoiceFileSize();
    ASSERT_TRUE(db->FirstEntry(true));
    const auto offset = db->entry.VoiceOffset();
    const auto length = db->entry.VoiceLength();
    db->SetEntryText(0, "edited");
    db->keep_voice = true;
    ASSERT_TRUE(db->AddEntry());
    ASSERT_TRUE(db->DeleteEntry(0));
    EXPECT_EQ(db->VoiceFileSize(), size);
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_EQ(db->EntryText(0), "edited");
    EXPECT_EQ(db->entry.VoiceOffset(), offset);
    EXPECT_EQ(db->entry.VoiceLength(), length);
}

TEST_F(VoiceStoreTest, EntryWithoutVoiceExtractsNothing)
{
    AddEntry(1, "pw", "silent");
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_FALSE(db->ExtractVoiceClip());
    EXPECT_TRUE(db->ExtractedVoicePath().empty());
}

TEST_F(VoiceStoreTest, AFailedCompressionStoresTheEntryWithoutAClipAndKeepsTheRecording)
{
    const std::string broken = folder + "/broken.wav";
    WriteBytes(broken, "this is not a wave file");
    auto db = Open();
    // The buffer still points at some other clip: the new entry must not inherit it.
    db->ClearEntry();
    db->entry.SetVoice(1234, 99);
    db->entry.SetPassword("pw");
    db->entry.SetHasVoice(true);
    db->SetVoiceSource(broken);
    ASSERT_TRUE(db->AddEntry());
    EXPECT_TRUE(FileExists(broken));
    EXPECT_EQ(reporter.Texts(), (std::vector<std::string>{"Invalid parameter passed in mmioDescend"}));
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_FALSE(db->entry.HasVoice());
    EXPECT_EQ(db->entry.VoiceLength(), 0u);
    EXPECT_EQ(db->VoiceFileSize(), 0u);
}
