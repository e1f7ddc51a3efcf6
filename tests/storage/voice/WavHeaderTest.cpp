/*
 * Checks that WAVE inspection walks the RIFF chunks to the data chunk and reports a status for
 * each layout. A table of byte layouts built with the fixtures covers extra chunks, odd padding,
 * zeroed sizes, cut files, missing or misordered chunks and non-RIFF input. The tests also show
 * that inspecting a file matches inspecting its bytes. A GSM 6.10 file written by libsndfile is
 * recognised, while a copy with its data cut by one byte is not.
 */
#include "storage/voice/WavHeader.h"

#include "TempFolder.h"
#include "WavFixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>

using namespace quilla::storage;
using voicetest::Bytes;
using voicetest::Chunk;

namespace {

// Filler chunk whose bytes differ from the 0x80 samples, so a data offset landing in filler fails
// the byte check.
Chunk Plain(const std::string& id, std::size_t size)
{
    return Chunk{id, Bytes(size, 0x41)};
}

const Bytes kSamples(101, 0x80); // odd, so the data chunk carries a pad byte

// Cuts a file to `size` bytes.
Bytes Truncated(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Expected status of a layout; offset and available size are compared only for Ok cases.
struct LayoutCase
{
    const char* name;
    Bytes bytes;
    WavHeaderStatus status;
    std::uint64_t dataOffset = 0; // checked when the status is Ok
    std::uint64_t dataAvailable = 0;
};

std::vector<LayoutCase> LayoutCases()
{
    const Chunk format = voicetest::FormatChunk(1, 11025, 8);
    const Chunk data = voicetest::DataChunk(kSamples);
    const Bytes plain = voicetest::RiffWave({format, data});
    Bytes riffSizeZero = plain;
    // Zeroes the RIFF size field at bytes 4 to 7; the expected Ok shows the walk does not depend
    // on it.
    riffSizeZero[4] = riffSizeZero[5] = riffSizeZero[6] = riffSizeZero[7] = 0;
    Bytes aiff = plain;
    // Overwrites the "RIFF" tag at the start, leaving everything else valid.
    std::copy_n("FORM", 4, aiff.begin());
    // The plain data offset is 12 for the RIFF header plus 24 for the format chunk plus 8 for the
    // data chunk header, which is 44. A 26-byte LIST adds 34. A 5-byte JUNK with its pad adds 14
    // and a 4-byte fact adds 12. A cut at byte 30 falls inside the format body (bytes 20 to 35),
    // and a cut at 40 falls inside the data chunk header. A 14-byte format chunk is shorter than
    // the 16 required.
    return {
        {"Plain", plain, WavHeaderStatus::Ok, 44, 101},
        {"ListBeforeData", voicetest::RiffWave({format, Plain("LIST", 26), data}),
         WavHeaderStatus::Ok, 44 + 34, 101},
        // An odd-sized chunk is followed by a pad byte that is not part of the next chunk.
        {"OddJunkBeforeFormat",
         voicetest::RiffWave({Plain("JUNK", 5), format, Plain("fact", 4), data}),
         WavHeaderStatus::Ok, 44 + 14 + 12, 101},
        {"RiffSizeLeftZero", riffSizeZero, WavHeaderStatus::Ok, 44, 101},
        {"DataCutShort", Truncated(plain, 44 + 60), WavHeaderStatus::Ok, 44, 60},
        {"DataBeforeFormat", voicetest::RiffWave({data, format}), WavHeaderStatus::NoFormatChunk},
        {"NoDataChunk", voicetest::RiffWave({format, Plain("LIST", 8)}),
         WavHeaderStatus::NoDataChunk},
        {"HeaderOnly", Truncated(plain, 12), WavHeaderStatus::NoDataChunk},
        {"CutInFormatChunk", Truncated(plain, 30), WavHeaderStatus::BrokenChunks},
        {"CutInChunkHeader", Truncated(plain, 40), WavHeaderStatus::BrokenChunks},
        {"FormatTooShort", voicetest::RiffWave({Plain("fmt ", 14), data}),
         WavHeaderStatus::BrokenChunks},
        {"Empty", Bytes{}, WavHeaderStatus::NotRiffWave},
        {"Aiff", aiff, WavHeaderStatus::NotRiffWave},
        {"Text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'},
         WavHeaderStatus::NotRiffWave},
    };
}

} // namespace

TEST(WavHeader, ChunkLayouts_AreWalkedToTheData)
{
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        WavHeader header;
        // ASSERT returns from the whole test, so a wrong status skips the remaining layouts.
        ASSERT_EQ(InspectWavBytes(c.bytes, header), c.status);
        if (c.status == WavHeaderStatus::Ok) {
            EXPECT_EQ(header.formatTag, kWaveFormatPcm);
            EXPECT_EQ(header.sampleRate, 11025U);
            EXPECT_EQ(header.bitsPerSample, 8);
            EXPECT_EQ(header.dataOffset, c.dataOffset);
            // dataSize stays the declared 101 even when the file is cut; dataAvailable reports
            // what is present, e.g. 60.
            EXPECT_EQ(header.dataSize, kSamples.size());
            EXPECT_EQ(header.dataAvailable, c.dataAvailable);
            // The byte at dataOffset must be a sample, which confirms the offset points into the
            // data.
            EXPECT_EQ(c.bytes[header.dataOffset], 0x80);
        }
    }
}

// Two 16-bit channels give block align 4. The 7-byte LIST takes 8 + 7 + 1 pad = 16 bytes, so data
// starts at 60.
TEST(WavHeader, Files_AreInspectedLikeBytes)
{
    TempFolder folder;
    const std::string path = folder.File("list.wav");
    voicetest::WriteBytes(
        path, voicetest::RiffWave({voicetest::FormatChunk(2, 22050, 16), Plain("LIST", 7),
                                   voicetest::DataChunk(Bytes(400, 0))}));
    WavHeader header;
    ASSERT_EQ(InspectWavFile(path, header), WavHeaderStatus::Ok);
    EXPECT_EQ(header.channels, 2);
    EXPECT_EQ(header.blockAlign, 4);
    EXPECT_EQ(header.dataOffset, 44U + 16U);
    EXPECT_EQ(header.fileSize, voicetest::ReadBytes(path).size());

    // A missing file is reported as CannotOpen instead of as a layout status.
    EXPECT_EQ(InspectWavFile(folder.File("missing.wav"), header), WavHeaderStatus::CannotOpen);
}

TEST(WavHeader, GsmClipFromLibsndfile_IsRecognisedAndACutOneIsNot)
{
    TempFolder folder;
    const std::string path = folder.File("gsm.wav");
    // 0.3 s at 8000 Hz is 2400 samples, the count the fact chunk must record.
    voicetest::WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1,
                          voicetest::Sine(8000, 500.0, 0.3, 0.5));
    WavHeader header;
    ASSERT_EQ(InspectWavFile(path, header), WavHeaderStatus::Ok);
    EXPECT_EQ(header.formatTag, kWaveFormatGsm610);
    EXPECT_EQ(header.channels, 1);
    EXPECT_EQ(header.sampleRate, 8000U);
    EXPECT_EQ(header.blockAlign, kGsm610BlockAlign);
    EXPECT_EQ(header.samplesPerBlock, kGsm610SamplesPerBlock);
    EXPECT_TRUE(header.hasFact);
    EXPECT_EQ(header.factSamples, 2400U);
    EXPECT_EQ(header.dataSize, 8U * kGsm610BlockAlign); // 2400 samples fill 8 blocks
    EXPECT_TRUE(IsGsmWav(path));

    Bytes bytes = voicetest::ReadBytes(path);
    // The data is cut one byte short: the header still parses, but IsGsmWav rejects the incomplete
    // data.
    bytes.resize(header.dataOffset + header.dataSize - 1);
    ASSERT_EQ(InspectWavBytes(bytes, header), WavHeaderStatus::Ok);
    EXPECT_FALSE(IsGsmWav(header));

    const std::string pcm = folder.File("pcm.wav");
    voicetest::WriteSound(pcm, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                          voicetest::Sine(8000, 500.0, 0.1, 0.5));
    // A 16-bit PCM file at the same rate is not taken for GSM.
    EXPECT_FALSE(IsGsmWav(pcm));
}
