/*
 * Converts a WAVE recording into a mono 8000 Hz GSM 6.10 clip by running the steps of a
 * Compression object in a fixed order. It inspects the header, opens the source with libsndfile,
 * creates the target through VoiceTargetFile's virtual I/O, then reads, downmixes, resamples and
 * encodes, and finally closes and re-checks the clip. Each step stores its name in m_step before
 * work that may throw, so Run can attribute an exception to it. Every failure goes through Fail
 * into the caller's VoiceCodecError, and CompressToGsmWav removes the target whenever the chain
 * fails.
 */
#include "storage/voice/VoiceCodec.h"

#include "storage/voice/VoiceResampler.h"
#include "storage/voice/VoiceTargetFile.h"
#include "storage/voice/WavHeader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quilla::storage {
namespace {

constexpr int kClipRate = 8000;
// Frames per read; the frame, mono, clip and PCM buffers are all sized from it.
constexpr sf_count_t kFramesPerRead = 4096;

// These codes are the keys of VoiceErrorMessage's switch; kUnknown matches no case there and so
// gets the "Unknown error type" text.
constexpr int kUnspecified = 1;
constexpr int kInvalidHandle = 5;
constexpr int kNoMemory = 7;
constexpr int kNotSupported = 8;
constexpr int kOutOfRange = 9;
constexpr int kInvalidParameter = 11;
constexpr int kUnknown = -1;

// String literals, so the pointers kept in m_step stay valid for the whole program.
constexpr const char* kDescend = "mmioDescend";
constexpr const char* kSuggest = "acmFormatSuggest";
constexpr const char* kOpen = "acmStreamOpen";
constexpr const char* kPrepare = "acmStreamPrepareHeader";
constexpr const char* kConvert = "acmStreamConvert";
constexpr const char* kWrite = "mmioWrite";
constexpr const char* kClose = "acmStreamClose";

struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Encodings libsndfile decodes from WAVE files. A source it refuses in one of these is broken;
// in any other it is simply not supported.
bool KnownEncoding(std::uint16_t tag)
{
    // Consulted only after sf_open has refused the source. A refused file with a listed tag is
    // reported as broken (11), while a tag not listed here is reported as unsupported (8).
    switch (tag) {
    case 0x0001: // PCM
    case 0x0002: // Microsoft ADPCM
    case 0x0003: // IEEE float
    case 0x0006: // A-law
    case 0x0007: // mu-law
    case 0x0011: // IMA ADPCM
    case 0x0031: // GSM 6.10
    case 0x0055: // MPEG layer 3
        return true;
    default:
        return false;
    }
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa = {};
    struct stat sb = {};
    // Compares device and inode, so two different paths to one file match. If either stat fails,
    // for example because the target does not exist yet, the result is false.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::int16_t ToPcm16(float sample)
{
    // 1.0 scales to 32768 and is clamped to 32767, -1.0 gives -32768, and 0.5 gives 16384.
    const float scaled = std::nearbyint(sample * 32768.0F);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
}

// One compression, with the state its failure paths share.
class Compression
{
public:
    // Only references are stored, so the paths and the error must outlive the object;
    // CompressToGsmWav keeps it in an inner block.
    Compression(const std::string& source, const std::string& target, VoiceCodecError& error)
        : m_sourcePath(source), m_targetPath(target), m_error(error)
    {
    }

    bool Run();

private:
    bool CheckSource();
    bool OpenSource();
    bool OpenTarget();
    bool Convert();
    bool WriteClip(const std::vector<float>& samples);
    bool Finish();
    bool Fail(int code, const char* call, std::string detail);
    bool FailWrite(const char* otherwiseCall);

    const std::string& m_sourcePath;
    const std::string& m_targetPath;
    VoiceCodecError& m_error;
    // An exception thrown before OpenSource is therefore reported under "mmioDescend".
    const char* m_step = kDescend;
    WavHeader m_header;

    // Zeroed, as libsndfile expects of the SF_INFO passed to an open for reading.
    SF_INFO m_sourceInfo{};
    SndfilePtr m_source;
    VoiceTargetFile m_file; // outlives m_target, which writes through it
    SndfilePtr m_target;
    std::vector<std::int16_t> m_pcm;
};

bool Compression::Fail(int code, const char* call, std::string detail)
{
    m_error.code = code;
    m_error.call = call;
    m_error.detail = std::move(detail);
    return false;
}

// A failed write of the target is reported as such whichever step noticed it.
bool Compression::FailWrite(const char* otherwiseCall)
{
    // An I/O failure of the target file takes precedence, so a full disk is reported as -1 in
    // mmioWrite and not as the encoder's generic error.
    if (m_file.Failed()) {
        return Fail(kUnknown, kWrite, std::strerror(m_file.Errno()));
    }
    const char* reason = sf_strerror(m_target.get());
    return Fail(kUnspecified, otherwiseCall, reason != nullptr ? reason : "");
}

bool Compression::CheckSource()
{
    const WavHeaderStatus status = InspectWavFile(m_sourcePath, m_header);
    // The damaged statuses fall out of the switch to the final Fail with code 9, as would any
    // status not listed here.
    switch (status) {
    case WavHeaderStatus::Ok:
        return true;
    case WavHeaderStatus::CannotOpen:
        return Fail(kInvalidHandle, kDescend, "the recording is missing or unreadable");
    case WavHeaderStatus::NotRiffWave:
        return Fail(kInvalidParameter, kDescend, "the recording is not a RIFF WAVE file");
    case WavHeaderStatus::BrokenChunks:
    case WavHeaderStatus::NoFormatChunk:
    case WavHeaderStatus::NoDataChunk:
        break;
    }
    return Fail(kOutOfRange, kDescend,
                std::string("the recording is damaged: ") + WavHeaderStatusText(status));
}

bool Compression::OpenSource()
{
    m_step = kSuggest;
    m_source.reset(sf_open(m_sourcePath.c_str(), SFM_READ, &m_sourceInfo));
    if (!m_source) {
        // sf_error with a null handle returns the error of the failed open.
        const int reason = sf_error(nullptr);
        // In an extensible WAVE the real encoding lies in the subformat tag.
        const std::uint16_t tag = m_header.formatTag == kWaveFormatExtensible
                                      ? m_header.subFormatTag
                                      : m_header.formatTag;
        const bool unsupported = reason == SF_ERR_UNSUPPORTED_ENCODING || !KnownEncoding(tag);
        return Fail(unsupported ? kNotSupported : kInvalidParameter, kSuggest,
                    sf_error_number(reason));
    }
    const int major = m_sourceInfo.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) {
        return Fail(kInvalidParameter, kSuggest, "the recording is not a WAVE file");
    }
    // These limits match the resampler's constructor, which would otherwise throw. At least one
    // channel also keeps Convert's averaging from dividing by zero; a zero-channel source is
    // reported as "unusable format: 0 channels, 44100 Hz".
    if (m_sourceInfo.channels < 1 || m_sourceInfo.samplerate < VoiceResampler::kMinRate ||
        m_sourceInfo.samplerate > VoiceResampler::kMaxRate) {
        return Fail(kInvalidParameter, kSuggest,
                    "unusable format: " + std::to_string(m_sourceInfo.channels) + " channels, " +
                        std::to_string(m_sourceInfo.samplerate) + " Hz");
    }
    return true;
}

bool Compression::OpenTarget()
{
    m_step = kWrite;
    if (!m_file.Create(m_targetPath)) {
        return Fail(kUnknown, kWrite, std::strerror(m_file.Errno()));
    }
    m_step = kOpen;
    SF_INFO info{};
    info.samplerate = kClipRate;
    info.channels = 1;
    // A WAVE container holding GSM 6.10 at kClipRate, mono.
    info.format = SF_FORMAT_WAV | SF_FORMAT_GSM610;
    // libsndfile writes through VoiceTargetFile's callbacks, with m_file passed as their user
    // data.
    m_target.reset(sf_open_virtual(&VoiceTargetFile::VirtualIo(), SFM_WRITE, &info, &m_file));
    if (!m_target) {
        // A failure to write the header while opening surfaces here as an I/O error of the file.
        if (m_file.Failed()) {
            return Fail(kUnknown, kWrite, std::strerror(m_file.Errno()));
        }
        return Fail(kUnspecified, kOpen, sf_strerror(nullptr));
    }
    return true;
}

bool Compression::WriteClip(const std::vector<float>& samples)
{
    if (samples.empty()) {
        return true;
    }
    // The earlier reserve in Convert covers chunks of up to kFramesPerRead samples without
    // reallocating.
    m_pcm.resize(samples.size());
    std::transform(samples.begin(), samples.end(), m_pcm.begin(), ToPcm16);
    const auto count = static_cast<sf_count_t>(m_pcm.size());
    // A short write, or an I/O error that the encoder did not return, both end the conversion.
    if (sf_writef_short(m_target.get(), m_pcm.data(), count) != count || m_file.Failed()) {
        return FailWrite(kConvert);
    }
    return true;
}

bool Compression::Convert()
{
    // A bad_alloc while the buffers and the resampler's tables are allocated is reported as code 7
    // in "acmStreamPrepareHeader".
    m_step = kPrepare;
    const auto channels = static_cast<std::size_t>(m_sourceInfo.channels);
    // Holds interleaved frames: sample c of frame i sits at i * channels + c.
    std::vector<float> frames(static_cast<std::size_t>(kFramesPerRead) * channels);
    std::vector<float> mono(static_cast<std::size_t>(kFramesPerRead));
    std::vector<float> clip;
    clip.reserve(static_cast<std::size_t>(kFramesPerRead));
    m_pcm.reserve(static_cast<std::size_t>(kFramesPerRead));
    VoiceResampler resampler(m_sourceInfo.samplerate, kClipRate);

    m_step = kConvert;
    for (;;) {
        const sf_count_t got = sf_readf_float(m_source.get(), frames.data(), kFramesPerRead);
        // A short read without an error marks the end of the data, so a data chunk cut short is
        // encoded as far as it goes.
        if (got < 0 || (got < kFramesPerRead && sf_error(m_source.get()) != SF_ERR_NO_ERROR)) {
            return Fail(kUnspecified, kConvert, sf_strerror(m_source.get()));
        }
        if (got == 0) {
            break;
        }
        const auto n = static_cast<std::size_t>(got);
        for (std::size_t i = 0; i < n; ++i) {
            float sum = 0.0F;
            // Channels are averaged: a stereo frame of 0.5 and 0.1 becomes 0.3.
            for (std::size_t c = 0; c < channels; ++c) {
                sum += frames[i * channels + c];
            }
            mono[i] = sum / static_cast<float>(channels);
        }
        // Push appends, so the clip is cleared before each call to hold only the new output.
        clip.clear();
        resampler.Push(std::span<const float>(mono.data(), n), clip);
        if (!WriteClip(clip)) {
            return false;
        }
    }
    clip.clear();
    // Flushes the samples the resampler still holds for its kernel's tail.
    resampler.Finish(clip);
    return WriteClip(clip);
}

bool Compression::Finish()
{
    m_step = kClose;
    // sf_close writes the last partial block and the final sizes into the header.
    const int closed = sf_close(m_target.release());
    // I/O failures are checked before the close result, and if the file has already failed, Close
    // is not called at all.
    if (m_file.Failed() || !m_file.Close()) {
        return Fail(kUnknown, kWrite, std::strerror(m_file.Errno()));
    }
    if (closed != 0) {
        return Fail(kUnspecified, kClose, sf_error_number(closed));
    }
    // The clip goes into the diary next: make sure it is whole before anyone relies on it.
    if (!IsGsmWav(m_targetPath)) {
        return Fail(kUnknown, kWrite, "the written clip is incomplete");
    }
    return true;
}

bool Compression::Run()
{
    try {
        // The chain stops at the first step that returns false.
        return CheckSource() && OpenSource() && OpenTarget() && Convert() && Finish();
    } catch (const std::bad_alloc&) {
        return Fail(kNoMemory, m_step, "out of memory");
    } catch (const std::exception& e) {
        return Fail(kUnspecified, m_step, e.what());
    }
}

} // namespace

bool CompressToGsmWav(const std::string& sourcePath, const std::string& targetPath,
                      VoiceCodecError& error)
{
    // Clears the caller's error, so no field is left over from an earlier call.
    error = VoiceCodecError{};
    // Checked before the target is opened, because creating the target truncates it and would
    // destroy the recording.
    if (SameFile(sourcePath, targetPath)) {
        error.code = kInvalidParameter;
        error.call = kWrite;
        error.detail = "the clip would overwrite the recording";
        return false;
    }
    bool ok = false;
    {
        // The inner block destroys the Compression, releasing its handles, before the target is
        // unlinked.
        Compression compression(sourcePath, targetPath, error);
        ok = compression.Run();
    }
    if (!ok) {
        ::unlink(targetPath.c_str());
    }
    return ok;
}

std::string VoiceErrorMessage(const VoiceCodecError& error)
{
    // Kept for any code the switch does not list, e.g. -1 with "mmioWrite" gives "Unknown error
    // type in mmioWrite".
    const char* text = "Unknown error type in ";
    switch (error.code) {
    case 1:
        text = "Unspecified error in ";
        break;
    case 2:
        text = "Device ID out of range in ";
        break;
    case 3:
        text = "Driver failed to enable in ";
        break;
    case 4:
        text = "Device already allocated in ";
        break;
    case 5:
        text = "Device handle is invalid in ";
        break;
    case 6:
        text = "No device driver present in ";
        break;
    case 7:
        text = "Memory allocation error in ";
        break;
    case 8:
        text = "Function isn't supported in ";
        break;
    case 9:
        text = "Error value out of range in ";
        break;
    case 10:
        text = "Invalid flag passed in ";
        break;
    case 11:
        text = "Invalid parameter passed in ";
        break;
    case 12:
        text = "Handle being already used in ";
        break;
    case 512:
        text = "Operation is not possible in ";
        break;
    default:
        break;
    }
    return text + error.call;
}

} // namespace quilla::storage
