/*
 * Tests CompressToGsmWav, which turns a recording into a mono 8000 Hz GSM WAV clip, and
 * VoiceErrorMessage, which builds the warning text from an error code and the failing call's name.
 * Recordings are built byte by byte with the WavFixtures helpers or written through libsndfile,
 * then compressed inside a TempFolder. Each clip's header is checked with InspectWavFile and its
 * samples are decoded with libsndfile to measure the tones that survived. Bad recordings and
 * unwritable targets must fail with a fixed message, leave the source unchanged and, for bad
 * recordings and a full disk, leave no target file. The full-disk case runs in a death-test child
 * process under a file size limit.
 */
#include "storage/voice/VoiceCodec.h"

#include "TempFolder.h"
#include "WavFixtures.h"
#include "storage/voice/WavHeader.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quilla::storage;
using voicetest::Bytes;

namespace {

constexpr std::size_t kEdge = 800; // samples left out at each end when measuring a tone

// Number of samples a clip of `inputFrames` frames at `rate` should hold at 8000 Hz.
std::size_t ClipSamples(std::size_t inputFrames, int rate)
{
    // Rounds up. 100 frames at 11025 Hz give 800000 / 11025 = 72.56, so (800000 + 11024) / 11025 =
    // 73 samples. 22050 frames at 11025 Hz divide exactly to 16000.
    return (inputFrames * 8000 + static_cast<std::size_t>(rate) - 1) /
           static_cast<std::size_t>(rate);
}

// Checks the clip's layout and decodes it.
voicetest::Decoded DecodeClip(const std::string& path)
{
    // The header must show the GSM layout, and libsndfile must independently identify the file as
    // WAV with GSM 6.10 data, so a clip that only one of them accepts fails here.
    WavHeader header;
    EXPECT_EQ(InspectWavFile(path, header), WavHeaderStatus::Ok);
    EXPECT_EQ(header.formatTag, 49);
    EXPECT_EQ(header.channels, 1);
    EXPECT_EQ(header.sampleRate, 8000U);
    EXPECT_EQ(header.blockAlign, 65);
    EXPECT_TRUE(IsGsmWav(header));
    voicetest::Decoded decoded = voicetest::Decode(path);
    EXPECT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.format, SF_FORMAT_WAV | SF_FORMAT_GSM610);
    return decoded;
}

void ExpectSampleCount(const voicetest::Decoded& clip, std::size_t expected)
{
    // The clip ends in silence up to a whole block of 320 samples, and libsndfile writes the
    // blocks in pairs.
    EXPECT_GE(clip.samples.size(), expected);
    // For an expected 16000 samples, anything from 16000 up to 16639 passes.
    EXPECT_LT(clip.samples.size(), expected + 640);
}

bool Compress(const std::string& source, const std::string& target)
{
    VoiceCodecError error;
    const bool ok = CompressToGsmWav(source, target, error);
    // On failure the message and its detail are printed with the assertion, so the failing test
    // shows which call failed.
    EXPECT_TRUE(ok) << VoiceErrorMessage(error) << ": " << error.detail;
    return ok;
}

} // namespace

TEST(VoiceCodec, EightBitRecording_BecomesPrivateGsmClipOfTheSameTone)
{
    TempFolder folder;
    const std::string source = folder.File("QLV300.tmp");
    const std::string target = folder.File("QLX.wav");
    const Bytes samples = voicetest::SineU8(11025, 440.0, 2.0, 0.5);
    const Bytes recording =
        voicetest::RiffWave({voicetest::FormatChunk(1, 11025, 8), voicetest::DataChunk(samples)});
    voicetest::WriteBytes(source, recording);
    // The stale target is larger than any clip here and readable by others. The compressor must
    // replace it, content and mode alike.
    voicetest::WriteBytes(target, Bytes(5000, 0xEE)); // a stale file is replaced
    ::chmod(target.c_str(), 0644);

    ASSERT_TRUE(Compress(source, target));

    const voicetest::Decoded clip = DecodeClip(target);
    // 2 seconds at 11025 Hz is 22050 frames, so the expected clip holds 16000 samples.
    ExpectSampleCount(clip, ClipSamples(samples.size(), 11025));
    EXPECT_GT(voicetest::ToneSnrDb(clip.samples, 8000, 440.0, kEdge), 20.0);
    // The tone must keep its 0.5 amplitude within 0.1 after compression.
    EXPECT_NEAR(voicetest::ToneAmplitude(clip.samples, 8000, 440.0, kEdge), 0.5, 0.1);

    struct stat st = {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
    EXPECT_EQ(voicetest::ReadBytes(source), recording) << "the recording must only be read";
}

namespace {

struct SourceCase
{
    // Used as the test's name suffix through the generator below.
    const char* name;
    int format;
    int rate;
    // The number of tones sets the channel count.
    std::vector<double> tones; // one per channel
};

class SourceFormats : public testing::TestWithParam<SourceCase>
{
};

} // namespace

// Each channel's tone comes out at its share of the mono mix.
TEST_P(SourceFormats, AreMixedToMonoAt8000Hz)
{
    const SourceCase c = GetParam();
    constexpr double kAmplitude = 0.6;
    constexpr double kSeconds = 1.5;
    const int channels = static_cast<int>(c.tones.size());
    std::vector<std::vector<float>> tones;
    for (double f : c.tones) {
        tones.push_back(voicetest::Sine(c.rate, f, kSeconds, kAmplitude));
    }
    const std::size_t frames = tones[0].size();
    std::vector<float> interleaved;
    // Interleaves frame by frame: all channels' samples for frame i, then frame i + 1, as
    // multichannel audio is laid out.
    for (std::size_t i = 0; i < frames; ++i) {
        for (const auto& tone : tones) {
            interleaved.push_back(tone[i]);
        }
    }
    TempFolder folder;
    const std::string source = folder.File("source.wav");
    const std::string target = folder.File("clip.wav");
    voicetest::WriteSound(source, c.format, c.rate, channels, interleaved);

    ASSERT_TRUE(Compress(source, target));

    const voicetest::Decoded clip = DecodeClip(target);
    // For example, 1.5 seconds at 44100 Hz is 66150 frames, so 12000 samples are expected.
    ExpectSampleCount(clip, ClipSamples(frames, c.rate));
    for (double f : c.tones) {
        // In stereo each 0.6 tone should come out near 0.3 in the mono mix, within 0.072.
        EXPECT_NEAR(voicetest::ToneAmplitude(clip.samples, 8000, f, kEdge), kAmplitude / channels,
                    0.12 * kAmplitude)
            << f << " Hz";
    }
}

// The name generator returns each case's name field, so failures are reported as, for example,
// Encodings/SourceFormats.AreMixedToMonoAt8000Hz/Pcm16Stereo44100.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SourceFormats,
    testing::Values(
        SourceCase{"Pcm16Mono11025", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, {440.0}},
        SourceCase{"Pcm16Mono8000", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, {1000.0}},
        SourceCase{"Pcm16Stereo44100", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, {440.0, 1000.0}},
        SourceCase{"Pcm24Stereo48000", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, {300.0, 2000.0}},
        SourceCase{"Unsigned8Stereo22050", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 22050, {500.0, 800.0}},
        SourceCase{"FloatMono16000", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 16000, {1500.0}},
        SourceCase{"ImaAdpcmMono11025", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 11025, {700.0}},
        SourceCase{"ExtensiblePcm16Mono11025", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 11025, {440.0}}),
    [](const testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// Recorders put LIST, JUNK or fact chunks between the format and the samples, or after them.
TEST(VoiceCodec, DataChunkAmongOtherChunks_IsFound)
{
    const voicetest::Chunk format = voicetest::FormatChunk(1, 11025, 8);
    const Bytes samples = voicetest::SineU8(11025, 600.0, 1.0, 0.5);
    const voicetest::Chunk data = voicetest::DataChunk(samples);
    const voicetest::Chunk list{
        "LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 5, 0, 0, 0, 'Q', 'L', 'V', '3', 0}};
    const voicetest::Chunk junk{"JUNK", Bytes(27, 0)};
    const voicetest::Chunk fact{"fact", Bytes{0x11, 0x2B, 0, 0}};
    // The data chunk is found when other chunks come before it, when a chunk comes before the
    // format, and when a chunk follows the samples.
    const std::vector<std::pair<const char*, Bytes>> layouts = {
        {"ListBeforeData", voicetest::RiffWave({format, list, data})},
        {"JunkBeforeFormat", voicetest::RiffWave({junk, format, fact, list, data})},
        {"ListAfterData", voicetest::RiffWave({format, data, list})},
    };
    TempFolder folder;
    for (const auto& [name, bytes] : layouts) {
        SCOPED_TRACE(name);
        const std::string source = folder.File(std::string(name) + ".wav");
        const std::string target = folder.File(std::string(name) + ".gsm.wav");
        voicetest::WriteBytes(source, bytes);
        ASSERT_TRUE(Compress(source, target));
        const voicetest::Decoded clip = DecodeClip(target);
        ExpectSampleCount(clip, ClipSamples(samples.size(), 11025));
        EXPECT_GT(voicetest::ToneSnrDb(clip.samples, 8000, 600.0, kEdge), 20.0);
    }
}

// A recording cut off while being written still holds what was recorded.
TEST(VoiceCodec, DataChunkCutShort_KeepsTheSamplesPresent)
{
    const Bytes samples = voicetest::SineU8(11025, 440.0, 2.0, 0.5);
    Bytes recording =
        voicetest::RiffWave({voicetest::FormatChunk(1, 11025, 8), voicetest::DataChunk(samples)});
    // Keeps only the first 11025 sample bytes after the header while the header still claims two
    // seconds, so the clip should hold 8000 samples.
    recording.resize(44 + 11025); // one second of the two
    TempFolder folder;
    const std::string source = folder.File("cut.wav");
    const std::string target = folder.File("clip.wav");
    voicetest::WriteBytes(source, recording);

    ASSERT_TRUE(Compress(source, target));

    const voicetest::Decoded clip = DecodeClip(target);
    ExpectSampleCount(clip, 8000);
    EXPECT_GT(voicetest::ToneSnrDb(clip.samples, 8000, 440.0, kEdge), 20.0);
}

// With zero samples, the clip must still be a GSM WAV whose data size is 0, with no silence block
// padded in.
TEST(VoiceCodec, EmptyRecording_GivesAValidClipWithoutSamples)
{
    TempFolder folder;
    const std::string source = folder.File("empty.wav");
    const std::string target = folder.File("clip.wav");
    voicetest::WriteBytes(source, voicetest::RiffWave({voicetest::FormatChunk(1, 11025, 8),
                                                       voicetest::DataChunk({})}));

    ASSERT_TRUE(Compress(source, target));

    WavHeader header;
    ASSERT_EQ(InspectWavFile(target, header), WavHeaderStatus::Ok);
    EXPECT_TRUE(IsGsmWav(header));
    EXPECT_EQ(header.dataSize, 0U);
    const voicetest::Decoded clip = voicetest::Decode(target);
    EXPECT_TRUE(clip.ok);
    EXPECT_TRUE(clip.samples.empty());
}

// A 5 kHz hiss in an 11025 Hz recording lies above 8000 Hz's Nyquist frequency: it must be
// filtered out, not folded back to 3025 Hz.
TEST(VoiceCodec, ToneAboveClipBand_IsRemovedNotFolded)
{
    TempFolder folder;
    const std::string source = folder.File("hiss.wav");
    const std::string target = folder.File("clip.wav");
    voicetest::WriteSound(source, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 1,
                          voicetest::Sine(11025, 5000.0, 1.0, 0.5));

    ASSERT_TRUE(Compress(source, target));

    const voicetest::Decoded clip = DecodeClip(target);
    // The input tone is 0.5. Anything folded to 3025 Hz must stay below 0.005, at least a
    // hundredfold reduction.
    EXPECT_LT(voicetest::ToneAmplitude(clip.samples, 8000, 3025.0, kEdge), 0.005);
}

namespace {

struct BadSource
{
    const char* name;
    // When present, these bytes are written as the source.
    std::optional<Bytes> bytes; // none: the file is missing
    // The text VoiceErrorMessage must give for this source.
    const char* message;
};

std::vector<BadSource> BadSources()
{
    const Bytes samples = voicetest::SineU8(11025, 440.0, 0.2, 0.5);
    const Bytes good =
        voicetest::RiffWave({voicetest::FormatChunk(1, 11025, 8), voicetest::DataChunk(samples)});
    // A deterministic byte pattern, so a failure repeats the same way on every run.
    Bytes garbage(3000);
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<std::uint8_t>(i * 7919U + 13U);
    }
    // Swaps in the AIFF identifiers and leaves the rest of a valid file, so only the container's
    // identity is wrong.
    Bytes aiff = good;
    std::copy_n("FORM", 4, aiff.begin());
    std::copy_n("AIFF", 4, aiff.begin() + 8);
    // Cut partway through the header.
    const Bytes headerCut(good.begin(), good.begin() + 30);
    // Same samples under a different format chunk, to reach the format checks in acmFormatSuggest.
    const auto withFormat = [&](int channels, int rate, int bits, std::uint16_t tag) {
        return voicetest::RiffWave(
            {voicetest::FormatChunk(channels, rate, bits, tag), voicetest::DataChunk(samples)});
    };
    // A format chunk followed only by a LIST chunk, with no data chunk anywhere.
    const Bytes noData = voicetest::RiffWave(
        {voicetest::FormatChunk(1, 11025, 8), voicetest::Chunk{"LIST", Bytes(12, 0)}});

    return {
        {"Missing", std::nullopt, "Device handle is invalid in mmioDescend"},
        {"EmptyFile", Bytes{}, "Invalid parameter passed in mmioDescend"},
        {"Garbage", garbage, "Invalid parameter passed in mmioDescend"},
        {"Aiff", aiff, "Invalid parameter passed in mmioDescend"},
        {"HeaderCut", headerCut, "Error value out of range in mmioDescend"},
        {"NoDataChunk", noData, "Error value out of range in mmioDescend"},
        {"UnknownEncoding", withFormat(1, 11025, 8, 0x1234),
         "Function isn't supported in acmFormatSuggest"},
        {"NoChannels", withFormat(0, 11025, 8, 1), "Invalid parameter passed in acmFormatSuggest"},
        {"RateTooLow", withFormat(1, 500, 8, 1), "Invalid parameter passed in acmFormatSuggest"},
    };
}

} // namespace

// Whatever is wrong with the recording: the warning's text, no crash, the recording untouched
// and nothing left where the clip was to go (not even a stale file).
TEST(VoiceCodec, BadRecordings_AreReportedAndLeaveNoTarget)
{
    TempFolder folder;
    for (const BadSource& c : BadSources()) {
        SCOPED_TRACE(c.name);
        const std::string source = folder.File(std::string(c.name) + ".wav");
        const std::string target = folder.File(std::string(c.name) + ".clip");
        if (c.bytes) {
            voicetest::WriteBytes(source, *c.bytes);
        }
        // A stale target exists before each call and must be removed on failure.
        voicetest::WriteBytes(target, Bytes(100, 1));

        VoiceCodecError error;
        EXPECT_FALSE(CompressToGsmWav(source, target, error));
        EXPECT_EQ(VoiceErrorMessage(error), c.message) << error.detail;
        // Besides the fixed message, each failure must carry a non-empty detail.
        EXPECT_FALSE(error.detail.empty());
        EXPECT_FALSE(voicetest::Exists(target));
        if (c.bytes) {
            EXPECT_EQ(voicetest::ReadBytes(source), *c.bytes);
        }
    }
}

TEST(VoiceCodec, FolderAsRecording_IsReportedAsMissing)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.File("dir"));
    VoiceCodecError error;
    // A directory given as the source is reported like a missing file.
    EXPECT_FALSE(CompressToGsmWav(folder.File("dir"), folder.File("clip.wav"), error));
    EXPECT_EQ(VoiceErrorMessage(error), "Device handle is invalid in mmioDescend");
}

TEST(VoiceCodec, UnwritableTargets_AreReportedAsWriteFailures)
{
    TempFolder folder;
    const std::string source = folder.File("rec.wav");
    const Bytes recording =
        voicetest::RiffWave({voicetest::FormatChunk(1, 11025, 8),
                             voicetest::DataChunk(voicetest::SineU8(11025, 440.0, 0.3, 0.5))});
    voicetest::WriteBytes(source, recording);
    voicetest::WriteBytes(folder.File("plainfile"), Bytes(3, 0));
    std::filesystem::create_directory(folder.File("adir"));
    // A second name for the source file, to check that writing the clip over the recording is
    // refused through either name.
    ASSERT_EQ(::link(source.c_str(), folder.File("hardlink.wav").c_str()), 0);

    // Paths that cannot be created are reported as "Unknown error type", and a target that is the
    // source itself gets "Invalid parameter". In every case the recording must stay byte for byte
    // the same.
    std::vector<std::pair<std::string, const char*>> cases = {
        {folder.File("no-such-folder/clip.wav"), "Unknown error type in mmioWrite"},
        {folder.File("plainfile/clip.wav"), "Unknown error type in mmioWrite"},
        {folder.File("adir"), "Unknown error type in mmioWrite"},
        {source, "Invalid parameter passed in mmioWrite"},
        {folder.File("hardlink.wav"), "Invalid parameter passed in mmioWrite"},
    };
    // Permissions do not stop root, so this case only means something for other users.
    const std::string readOnly = folder.File("readonly");
    std::filesystem::create_directory(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    // Root's writes succeed despite mode 0555, so the read-only case is added only for other
    // users.
    if (::geteuid() != 0) {
        cases.emplace_back(readOnly + "/clip.wav", "Unknown error type in mmioWrite");
    }
    for (const auto& [target, message] : cases) {
        SCOPED_TRACE(target);
        VoiceCodecError error;
        EXPECT_FALSE(CompressToGsmWav(source, target, error));
        EXPECT_EQ(VoiceErrorMessage(error), message) << error.detail;
        EXPECT_EQ(voicetest::ReadBytes(source), recording);
    }
    // A target that names a directory must not be removed.
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("adir")));
}

// A full disk, whether it strikes among the samples or at the last block written on closing,
// is a failed write: reported, and no partial clip left behind. The child process gets a file
// size limit, which makes writes beyond it fail as they would on a full disk.
TEST(VoiceCodecDeathTest, FullDisk_IsReportedAndLeavesNoTarget)
{
    TempFolder folder;
    const std::string source = folder.File("rec.wav");
    const std::string target = folder.File("clip.wav");
    voicetest::WriteSound(source, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1,
                          voicetest::Sine(11025, 440.0, 3.0, 0.5));
    // An unlimited run first measures the clip's size. The limits below then fail the write early,
    // in the middle, and one byte short of the end.
    ASSERT_TRUE(Compress(source, target));
    const auto clipSize = static_cast<rlim_t>(voicetest::ReadBytes(target).size());
    ASSERT_TRUE(std::filesystem::remove(target));

    for (const rlim_t limit : {rlim_t{100}, clipSize / 2, clipSize - 1}) {
        SCOPED_TRACE(limit);
        const auto run = [&] {
            // With SIGXFSZ ignored, a write past the limit fails with an error the codec can
            // report instead of the signal ending the child.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit fsize{limit, limit};
            // Each failing check exits with its own code: 2 if the limit cannot be set, 3 on
            // success, 4 on the wrong message, 5 if a target is left. Exit 0 means all checks
            // held.
            if (::setrlimit(RLIMIT_FSIZE, &fsize) != 0) {
                ::_exit(2);
            }
            VoiceCodecError error;
            const bool ok = CompressToGsmWav(source, target, error);
            if (ok) {
                ::_exit(3);
            }
            if (VoiceErrorMessage(error) != "Unknown error type in mmioWrite") {
                ::_exit(4);
            }
            ::_exit(voicetest::Exists(target) ? 5 : 0);
        };
        // EXPECT_EXIT runs the lambda in a child process, so the file size limit and the signal
        // setting never reach the test process.
        EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
    }
}

TEST(VoiceCodec, ErrorMessages_FollowTheCodeTable)
{
    // Codes 1 to 12 and 512 have their own texts. -1, 0, 13 and 511 fall through to the unknown
    // text. Each text is followed directly by the failing call's name.
    const std::vector<std::pair<int, const char*>> texts = {
        {1, "Unspecified error in "},           {2, "Device ID out of range in "},
        {3, "Driver failed to enable in "},     {4, "Device already allocated in "},
        {5, "Device handle is invalid in "},    {6, "No device driver present in "},
        {7, "Memory allocation error in "},     {8, "Function isn't supported in "},
        {9, "Error value out of range in "},    {10, "Invalid flag passed in "},
        {11, "Invalid parameter passed in "},   {12, "Handle being already used in "},
        {512, "Operation is not possible in "}, {-1, "Unknown error type in "},
        {0, "Unknown error type in "},          {13, "Unknown error type in "},
        {511, "Unknown error type in "},
    };
    for (const auto& [code, text] : texts) {
        VoiceCodecError error;
        error.code = code;
        error.call = "acmStreamConvert";
        EXPECT_EQ(VoiceErrorMessage(error), std::string(text) + "acmStreamConvert") << code;
    }
}
