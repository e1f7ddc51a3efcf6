/*
 * Parses the chunk layout of a RIFF WAVE file through one template walker that reads by offset, so
 * a byte span and an open file share the same parser. Walk checks the twelve-byte preamble, then
 * steps from chunk header to chunk header, bounded by the real size, filling WavHeader from "fmt "
 * and "fact" chunks and stopping at the "data" chunk. InspectWavBytes and InspectWavFile only
 * supply the reader and the size. IsGsmWav then judges a filled header, and WavHeaderStatusText
 * turns a status into words for tools.
 */
#include "storage/voice/WavHeader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::storage {
namespace {

constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint32_t kMinFormatSize = 16;
// Enough of a format chunk for the 18-byte description plus a WAVE_FORMAT_EXTENSIBLE tail.
constexpr std::size_t kFormatBytesRead = 40;

std::uint16_t Le16(const std::uint8_t* p)
{
    // Little-endian: bytes 0x40, 0x1F give 0x1F40, which is 8000.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool IdIs(const std::uint8_t* p, const char (&id)[5])
{
    return std::memcmp(p, id, 4) == 0;
}

void ReadFormat(const std::uint8_t* p, std::uint32_t size, WavHeader& header)
{
    header.formatChunkSize = size;
    header.formatTag = Le16(p);
    header.channels = Le16(p + 2);
    header.sampleRate = Le32(p + 4);
    header.bytesPerSecond = Le32(p + 8);
    header.blockAlign = Le16(p + 12);
    header.bitsPerSample = Le16(p + 14);
    // Each optional field is read only when the declared chunk size reaches it; otherwise it stays
    // 0 from the reset in Walk.
    if (size >= 18) {
        header.extraSize = Le16(p + 16);
    }
    if (size >= 20 && header.extraSize >= 2) {
        header.samplesPerBlock = Le16(p + 18);
    }
    // The extensible form names the real encoding in the first two bytes of its sub-format GUID.
    if (header.formatTag == kWaveFormatExtensible && size >= 26 && header.extraSize >= 8) {
        header.subFormatTag = Le16(p + 24);
    }
}

// Walks the chunks through `read(offset, buffer, count) -> bytes read`.
template <typename Reader>
WavHeaderStatus Walk(std::uint64_t fileSize, Reader read, WavHeader& header)
{
    // The reset means fields the walk never reached read as 0 whatever status is returned.
    header = WavHeader{};
    header.fileSize = fileSize;

    std::array<std::uint8_t, 12> riff{};
    if (read(0, riff.data(), riff.size()) != riff.size() || !IdIs(riff.data(), "RIFF") ||
        !IdIs(riff.data() + 8, "WAVE")) {
        return WavHeaderStatus::NotRiffWave;
    }
    // The RIFF size is not trusted: recorders that stop abruptly leave it 0 or too large, so the
    // walk is bounded by the file itself.
    const std::uint64_t end = fileSize;
    std::uint64_t pos = riff.size();
    bool haveFormat = false;
    // A walk that reaches exactly the end of the file without a "data" chunk falls through to
    // NoDataChunk.
    while (pos < end) {
        // Fewer than 8 bytes left cannot hold a chunk header, so trailing stray bytes count as
        // broken.
        if (end - pos < kChunkHeaderSize) {
            return WavHeaderStatus::BrokenChunks;
        }
        std::array<std::uint8_t, kChunkHeaderSize> chunk{};
        if (read(pos, chunk.data(), chunk.size()) != chunk.size()) {
            return WavHeaderStatus::BrokenChunks;
        }
        const std::uint32_t size = Le32(chunk.data() + 4);
        const std::uint64_t body = pos + kChunkHeaderSize;
        const std::uint64_t bodyAvailable = end - body;

        // The data chunk is tested before the size check so a cut-off recording is still found: a
        // declared size of 100000 with 4000 bytes left gives dataAvailable 4000.
        if (IdIs(chunk.data(), "data")) {
            if (!haveFormat) {
                return WavHeaderStatus::NoFormatChunk;
            }
            header.dataOffset = body;
            header.dataSize = size;
            header.dataAvailable = std::min<std::uint64_t>(size, bodyAvailable);
            return WavHeaderStatus::Ok;
        }
        // Every chunk other than "data" must lie wholly inside the file.
        if (size > bodyAvailable) {
            return WavHeaderStatus::BrokenChunks;
        }
        if (IdIs(chunk.data(), "fmt ")) {
            if (size < kMinFormatSize) {
                return WavHeaderStatus::BrokenChunks;
            }
            std::array<std::uint8_t, kFormatBytesRead> format{};
            // At most 40 bytes are read; a longer format chunk's tail is ignored but still skipped
            // by its size.
            const std::size_t want = std::min<std::size_t>(size, format.size());
            if (read(body, format.data(), want) != want) {
                return WavHeaderStatus::BrokenChunks;
            }
            ReadFormat(format.data(), size, header);
            haveFormat = true;
        } else if (IdIs(chunk.data(), "fact") && size >= 4) {
            std::array<std::uint8_t, 4> samples{};
            if (read(body, samples.data(), samples.size()) == samples.size()) {
                header.hasFact = true;
                header.factSamples = Le32(samples.data());
            }
        }
        // The pad byte keeps chunks on even offsets: a 7-byte chunk at body 20 is followed by the
        // next at 28.
        pos = body + size + (size & 1U);
    }
    return WavHeaderStatus::NoDataChunk;
}

class FileReader
{
public:
    explicit FileReader(int fd) : m_fd(fd) {}
    std::size_t operator()(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const
    {
        std::size_t done = 0;
        while (done < count) {
            // pread leaves the descriptor's offset alone; a short or failed read returns fewer
            // bytes, which Walk treats as a broken chunk.
            const ssize_t got =
                ::pread(m_fd, buffer + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    int m_fd;
};

} // namespace

WavHeaderStatus InspectWavBytes(std::span<const std::uint8_t> bytes, WavHeader& header)
{
    // Reads beyond the span return 0 bytes, and reads that cross its end are cut to what remains.
    auto read = [bytes](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
        if (offset >= bytes.size()) {
            return std::size_t{0};
        }
        const std::size_t n = std::min<std::size_t>(count, bytes.size() - offset);
        std::memcpy(buffer, bytes.data() + offset, n);
        return n;
    };
    return Walk(bytes.size(), read, header);
}

WavHeaderStatus InspectWavFile(const std::string& path, WavHeader& header)
{
    // The header is cleared even when the file cannot be opened.
    header = WavHeader{};
    // Non-blocking so that a FIFO in the way is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return WavHeaderStatus::CannotOpen;
    }
    struct stat st = {};
    WavHeaderStatus status = WavHeaderStatus::CannotOpen;
    // Directories, FIFOs and devices give CannotOpen without being read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        status = Walk(static_cast<std::uint64_t>(st.st_size), FileReader(fd), header);
    }
    ::close(fd);
    return status;
}

bool IsGsmWav(const WavHeader& header)
{
    // For example, a data size of 650 bytes is 10 blocks of 320 samples, 3200 samples or 0.4 s at
    // 8000 Hz; a file cut short fails through dataAvailable.
    return header.formatTag == kWaveFormatGsm610 && header.channels == 1 &&
           header.sampleRate == 8000 && header.blockAlign == kGsm610BlockAlign &&
           header.samplesPerBlock == kGsm610SamplesPerBlock &&
           header.dataAvailable == header.dataSize && header.dataSize % kGsm610BlockAlign == 0;
}

bool IsGsmWav(const std::string& path)
{
    WavHeader header;
    return InspectWavFile(path, header) == WavHeaderStatus::Ok && IsGsmWav(header);
}

const char* WavHeaderStatusText(WavHeaderStatus status)
{
    switch (status) {
    case WavHeaderStatus::Ok:
        return "a RIFF WAVE file";
    case WavHeaderStatus::CannotOpen:
        return "the file is missing or unreadable";
    case WavHeaderStatus::NotRiffWave:
        return "not a RIFF WAVE file";
    case WavHeaderStatus::BrokenChunks:
        return "a chunk is cut off or malformed";
    case WavHeaderStatus::NoFormatChunk:
        return "no format chunk before the data";
    case WavHeaderStatus::NoDataChunk:
        return "no data chunk";
    }
    // Reached only for a value outside the enum's named members.
    return "unknown";
}

} // namespace quilla::storage
