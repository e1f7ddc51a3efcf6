/*
 * Test helpers for WAVE handling. They build RIFF files byte by byte: PutLe and PutId append
 * fields, FormatChunk and DataChunk make chunks, and RiffWave wraps the chunks with sizes and
 * padding. They also generate sines, read and write raw files, and write and decode sound through
 * libsndfile. A least-squares fit of one known-frequency sinusoid backs both ToneAmplitude and
 * ToneSnrDb. No state is shared between calls.
 */
#include "WavFixtures.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sndfile.h>
#include <stdexcept>
#include <sys/stat.h>

namespace voicetest {
namespace {

// Appends the low `bytes` bytes of `value`, least significant first; 0x12345678 with 2 bytes
// appends 0x78 then 0x56, and higher bytes are dropped.
void PutLe(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Appends the characters only, with no length or terminator; callers pass four-character ids.
void PutId(Bytes& out, const std::string& id)
{
    out.insert(out.end(), id.begin(), id.end());
}

} // namespace

// The body is built first so the RIFF size field can hold the length of everything after it:
// "WAVE" plus each chunk's 8-byte header, body and pad. A single 5-byte chunk gives 4 + 8 + 5 + 1
// = 18.
Bytes RiffWave(const std::vector<Chunk>& chunks)
{
    Bytes body;
    PutId(body, "WAVE");
    for (const Chunk& chunk : chunks) {
        PutId(body, chunk.id);
        // The size field holds the unpadded body length; the pad byte after an odd body is not
        // counted in it.
        PutLe(body, static_cast<std::uint32_t>(chunk.body.size()), 4);
        body.insert(body.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2 != 0) {
            body.push_back(0);
        }
    }
    Bytes out;
    PutId(out, "RIFF");
    PutLe(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Chunk FormatChunk(int channels, int rate, int bits, std::uint16_t tag)
{
    // Block align is channels times bytes per sample, with bits rounded up to whole bytes: 2
    // channels of 16 bits give 4, and 1 channel of 12 bits gives 2.
    const int blockAlign = channels * ((bits + 7) / 8);
    Chunk chunk{"fmt ", {}};
    // Tag, channels, rate, byte rate (rate times block align, e.g. 22050 × 4 = 88200), block align
    // and bits give a 16-byte body.
    PutLe(chunk.body, tag, 2);
    PutLe(chunk.body, static_cast<std::uint32_t>(channels), 2);
    PutLe(chunk.body, static_cast<std::uint32_t>(rate), 4);
    PutLe(chunk.body, static_cast<std::uint32_t>(rate * blockAlign), 4);
    PutLe(chunk.body, static_cast<std::uint32_t>(blockAlign), 2);
    PutLe(chunk.body, static_cast<std::uint32_t>(bits), 2);
    return chunk;
}

Chunk DataChunk(Bytes samples)
{
    return Chunk{"data", std::move(samples)};
}

std::vector<float> Sine(int rate, double frequency, double seconds, double amplitude)
{
    // The sample count is rounded to nearest, so 0.3 s at 8000 Hz gives 2400. Each phase is
    // computed from the index rather than accumulated, so there is no drift.
    const auto count = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency *
                                                         static_cast<double>(i) / rate));
    }
    return out;
}

Bytes SineU8(int rate, double frequency, double seconds, double amplitude)
{
    Bytes out;
    for (float s : Sine(rate, frequency, seconds, amplitude)) {
        // Maps -1..1 onto 1..255 around 128; amplitudes within 1 keep every value in a byte.
        out.push_back(static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * s)));
    }
    return out;
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    // `trunc` replaces any existing file. A failed open or a failed write both leave the stream
    // failed and throw.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened yields an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    struct stat st = {};
    // lstat counts a symbolic link as existing even when its target is missing.
    return ::lstat(path.c_str(), &st) == 0;
}

void WriteSound(const std::string& path, int format, int rate, int channels,
                const std::vector<float>& interleaved)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error(std::string("libsndfile cannot write: ") + sf_strerror(nullptr));
    }
    // Frames are whole groups of `channels` samples; a trailing partial frame is not written.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    sf_close(file);
    if (written != frames) {
        throw std::runtime_error("short write to " + path);
    }
}

Decoded Decode(const std::string& path)
{
    Decoded decoded;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // An unopenable file returns ok false with every field zero.
        return decoded;
    }
    decoded.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(file, decoded.samples.data(), info.frames);
    sf_close(file);
    // ok holds only when every frame the header announced was read.
    decoded.ok = got == info.frames;
    decoded.format = info.format;
    decoded.rate = info.samplerate;
    decoded.channels = info.channels;
    return decoded;
}

namespace {

// Holds the fitted amplitude, the fitted tone's energy and the signal's energy over the same span.
struct Fit
{
    double amplitude = 0.0;
    double tonePower = 0.0;
    double totalPower = 0.0;
};

// Least-squares fit of one sinusoid of known frequency (and no DC) to the middle of the signal.
Fit FitTone(std::span<const float> samples, int rate, double frequency, std::size_t skip)
{
    Fit fit;
    // Too short a span returns zeros; ToneSnrDb then gives log10 of 0, which is minus infinity.
    if (samples.size() <= 2 * skip) {
        return fit;
    }
    double ss = 0.0;
    double sc = 0.0;
    double cc = 0.0;
    double xs = 0.0;
    double xc = 0.0;
    for (std::size_t i = skip; i < samples.size() - skip; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        const double s = std::sin(phase);
        const double c = std::cos(phase);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        xs += samples[i] * s;
        xc += samples[i] * c;
        fit.totalPower += static_cast<double>(samples[i]) * samples[i];
    }
    // Solves the 2×2 normal equations for x ≈ a·sin + b·cos by Cramer's rule.
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det;
    const double b = (xc * ss - xs * sc) / det;
    // a·sin + b·cos is one sinusoid of amplitude √(a² + b²).
    fit.amplitude = std::hypot(a, b);
    // For a least-squares fit, the fitted tone's energy equals its inner product with the signal,
    // a·xs + b·xc.
    fit.tonePower = a * xs + b * xc;
    return fit;
}

} // namespace

double ToneAmplitude(std::span<const float> samples, int rate, double frequency, std::size_t skip)
{
    return FitTone(samples, rate, frequency, skip).amplitude;
}

double ToneSnrDb(std::span<const float> samples, int rate, double frequency, std::size_t skip)
{
    const Fit fit = FitTone(samples, rate, frequency, skip);
    // The residual is floored so a perfect fit gives a large finite ratio rather than dividing by
    // zero. Energies are sums, not means, which does not change their ratio.
    const double rest = std::max(fit.totalPower - fit.tonePower, 1e-30);
    return 10.0 * std::log10(fit.tonePower / rest);
}

} // namespace voicetest
