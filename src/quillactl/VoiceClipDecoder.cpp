/*
 * Decodes a voice clip held in memory into a 16-bit PCM WAVE also held in memory, through
 * libsndfile's virtual I/O. MemoryFile serves both the source clip and the growing target as a
 * byte string with a cursor, reached through one shared callback table. Sndfile closes each handle
 * when it leaves scope. ToPcmWave opens the reader, checks the header's counts, copies frames in
 * blocks to a writer, and takes the target bytes only after the writer has been closed.
 */
#include "quillactl/VoiceClipDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sndfile.h>
#include <vector>

namespace quilla::ctl {

namespace {

// A file in memory for libsndfile: read from a clip, or written into a string.
struct MemoryFile
{
    std::string bytes;
    sf_count_t position = 0;

    static sf_count_t Length(void* self) { return Of(self).Size(); }
    // SEEK_SET falls through to a base of 0; a target before the start is refused with -1, while
    // one past the end is allowed and later reads return 0.
    static sf_count_t Seek(sf_count_t offset, int whence, void* self)
    {
        MemoryFile& f = Of(self);
        sf_count_t base = 0;
        if (whence == SEEK_CUR) {
            base = f.position;
        } else if (whence == SEEK_END) {
            base = f.Size();
        }
        if (base + offset < 0) {
            return -1;
        }
        f.position = base + offset;
        return f.position;
    }
    static sf_count_t Read(void* buffer, sf_count_t count, void* self)
    {
        MemoryFile& f = Of(self);
        // Clamped at zero because a seek past the end leaves position above the size.
        const sf_count_t n = std::max<sf_count_t>(0, std::min(count, f.Size() - f.position));
        if (n > 0) {
            std::memcpy(buffer, f.bytes.data() + f.position, static_cast<std::size_t>(n));
            f.position += n;
        }
        return n;
    }
    static sf_count_t Write(const void* buffer, sf_count_t count, void* self)
    {
        MemoryFile& f = Of(self);
        const auto end = static_cast<std::size_t>(f.position + count);
        // Writing after a seek past the end fills the gap with zero bytes.
        if (f.bytes.size() < end) {
            f.bytes.resize(end, '\0');
        }
        std::memcpy(f.bytes.data() + f.position, buffer, static_cast<std::size_t>(count));
        f.position += count;
        return count;
    }
    static sf_count_t Tell(void* self) { return Of(self).position; }

    static SF_VIRTUAL_IO& Io()
    {
        // One static table serves every MemoryFile; the instance arrives through the user-data
        // pointer.
        static SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
        return io;
    }

private:
    static MemoryFile& Of(void* self) { return *static_cast<MemoryFile*>(self); }
    sf_count_t Size() const { return static_cast<sf_count_t>(bytes.size()); }
};

struct SndfileCloser
{
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

} // namespace

bool VoiceClipDecoder::ToPcmWave(std::string_view gsmWave, std::string& pcmWave, std::string& error)
{
    MemoryFile source{std::string(gsmWave)};
    SF_INFO in{};
    const Sndfile reader(sf_open_virtual(&MemoryFile::Io(), SFM_READ, &in, &source));
    if (!reader) {
        error = std::string("the clip is no sound file libsndfile reads: ") + sf_strerror(nullptr);
        return false;
    }
    // Rejecting zero channels also keeps the buffer size and the division by channels below
    // meaningful.
    if (in.channels < 1 || in.samplerate < 1 || in.frames > kMaxFrames) {
        error = "the clip's header names " + std::to_string(in.frames) + " samples in " +
                std::to_string(in.channels) + " channels at " + std::to_string(in.samplerate) +
                " Hz, which no recording has";
        return false;
    }
    MemoryFile target;
    SF_INFO out{};
    out.channels = in.channels;
    out.samplerate = in.samplerate;
    out.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    {
        const Sndfile writer(sf_open_virtual(&MemoryFile::Io(), SFM_WRITE, &out, &target));
        if (!writer) {
            error = std::string("libsndfile cannot write a WAVE file: ") + sf_strerror(nullptr);
            return false;
        }
        std::vector<short> buffer(4096 * static_cast<std::size_t>(in.channels));
        // The buffer holds 4096 frames whatever the channel count: with 2 channels it is 8192
        // shorts, and frames is 4096.
        const sf_count_t frames = static_cast<sf_count_t>(buffer.size()) / in.channels;
        sf_count_t got = 0;
        while ((got = sf_readf_short(reader.get(), buffer.data(), frames)) > 0) {
            if (sf_writef_short(writer.get(), buffer.data(), got) != got) {
                error = std::string("libsndfile failed writing the WAVE file: ") +
                        sf_strerror(writer.get());
                return false;
            }
        }
        // A read count of zero ends the loop both at the end of the clip and on a decode error, so
        // the reader's error state tells them apart.
        if (sf_error(reader.get()) != SF_ERR_NO_ERROR) {
            error = std::string("the clip's samples do not decode: ") + sf_strerror(reader.get());
            return false;
        }
    } // closing the writer completes the header
    pcmWave = std::move(target.bytes);
    return true;
}

} // namespace quilla::ctl
