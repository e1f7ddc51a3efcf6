/*
 * Tests storing a voice recording with a diary entry. Recording writes a short 8-bit WAV into the
 * fixture folder. AddWithVoice hands it to SetVoiceSource before AddEntry, which compresses it
 * into the 'v' companion file and records an offset and length in the entry. A second database on
 * the same files then extracts the clip as a GSM WAV and decodes it to check the tone. Other tests
 * check that keeping the clip of an edited entry reuses its bytes, and that a failed compression
 * or file step keeps the recording. The last test uses FailingFileSystem to fail each file step of
 * an add in turn.
 */
#include "DiaryFixture.h"
#include "FailingFileSystem.h"
#include "WavFixtures.h"
#include "storage/voice/WavHeader.h"

#include <filesystem>

using voicetest::DataChunk;
using voicetest::Decode;
using voicetest::Decoded;
using voicetest::FormatChunk;
using voicetest::RiffWave;
using voicetest::SineU8;
using voicetest::ToneSnrDb;

class VoiceStoreTest : public DiaryTest
{
protected:
    // Half a second of a 440 Hz tone at half amplitude, 8-bit PCM mono at 11025 Hz, built byte by
    // byte.
    std::string Recording(const std::string& name)
    {
        const std::string path = folder + "/" + name;
        voicetest::WriteBytes(
            path, RiffWave({FormatChunk(1, 11025, 8), DataChunk(SineU8(11025, 440, 0.5, 0.5))}));
        return path;
    }
    // ClearEntry runs first so no voice offset or length from an earlier entry is carried into the
    // new one. The helper returns AddEntry's result instead of asserting, so the failure-injection
    // test can inspect a failed add.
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

    // A second database object reads what the first stored, so the extraction depends only on the
    // files on disk.
    auto reader = Open();
    ASSERT_TRUE(reader->FirstEntry(true));
    ASSERT_TRUE(reader->ExtractVoiceClip());
    const std::string clip = reader->ExtractedVoicePath();
    EXPECT_EQ(FileMode(clip), 0600u);
    EXPECT_TRUE(quilla::storage::IsGsmWav(clip));
    const Decoded decoded = Decode(clip);
    ASSERT_TRUE(decoded.ok);
    // The decoded clip must still carry the 440 Hz tone at least 10 dB above everything else,
    // measured without 400 samples at each end.
    EXPECT_GT(ToneSnrDb(decoded.samples, decoded.rate, 440, 400), 10.0);

    // On disk the clip is masked: no RIFF header in the clear.
    EXPECT_EQ(::ReadBytes(db->CompanionPath('v')).find("RIFF"), std::string::npos);
    // The extracted file has exactly the stored length, so the stored bytes are the whole clip
    // file, unmasked on extraction.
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
    // keep_voice makes the edited copy point at the existing clip. After the original entry 0 is
    // deleted, the voice file has the same size and the edited entry has the same offset and
    // length, so the clip was referenced, not copied.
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
    // AddEntry here is the fixture's helper and stores an entry without voice. Extraction then
    // fails and leaves the extracted path empty.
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
    // Offset 1234 and length 99 stand for a clip left in the buffer. After the failed compression
    // the entry has no voice flag, length 0, and the voice file stays empty.
    db->entry.SetVoice(1234, 99);
    db->entry.SetPassword("pw");
    db->entry.SetHasVoice(true);
    db->SetVoiceSource(broken);
    ASSERT_TRUE(db->AddEntry());
    EXPECT_TRUE(FileExists(broken));
    // The warning is the same text the codec gives for a source that is not a wave file.
    EXPECT_EQ(reporter.Texts(),
              (std::vector<std::string>{"Invalid parameter passed in mmioDescend"}));
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_FALSE(db->entry.HasVoice());
    EXPECT_EQ(db->entry.VoiceLength(), 0u);
    EXPECT_EQ(db->VoiceFileSize(), 0u);
}

// The recording is the only copy of the user's words until the entry holding its clip is
// stored: a failure at any file step (a full disk) keeps it, and a failed add leaves the diary
// exactly as it was.
TEST_F(VoiceStoreTest, AFailedAddKeepsTheRecordingAndTheDiary)
{
    FailingFileSystem fs;
    std::string recording;
    // Rebuilds the folder from nothing, so every run starts from the same diary with one entry, a
    // fresh recording and an empty reporter.
    const auto reset = [&] {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        AddEntry(10, "pw", "first");
        recording = Recording("rec.wav");
        reporter.Clear();
    };
    // Each database is opened with the failing file system, so every file operation it makes is
    // counted and can be made to fail.
    const auto open = [&] {
        return std::make_unique<CDiaryDatabase>(0, indexPath,
                                                static_cast<std::uint16_t>(indexPath.size() - 3),
                                                DiaryOptions{false, &reporter, &fs});
    };
    // The FailAt(0) run must succeed and is used only to count the file steps through Seen. Each
    // later run fails at step n, from 1 to that count.
    reset();
    fs.FailAt(0);
    ASSERT_TRUE(AddWithVoice(*open(), recording));
    const int steps = fs.Seen();

    int failedAdds = 0;
    for (int n = 1; n <= steps; ++n) {
        reset();
        const auto before = Snapshot(folder);
        fs.FailAt(n);
        auto db = open();
        const bool ok = AddWithVoice(*db, recording);
        ASSERT_TRUE(fs.Failed()) << "step " << n;
        // There are three accepted outcomes. A failed add must leave every file exactly as before.
        // An add saved without the clip must keep the recording's bytes. An add that stored its
        // clip must have removed the recording, except on the final step.
        if (!ok) {
            ++failedAdds;
            EXPECT_EQ(Snapshot(folder), before) << "step " << n;
        } else if (!db->entry.HasVoice()) {
            // The clip could not be stored: the entry is saved without it, the recording stays.
            EXPECT_EQ(::ReadBytes(recording), before.at(recording)) << "step " << n;
        } else if (n != steps) {
            EXPECT_FALSE(FileExists(recording)) << "step " << n;
        }
    }
    // At least one injected failure must make the whole add fail, so the rollback branch is
    // actually exercised.
    EXPECT_GT(failedAdds, 0);
}
