#pragma once

// The file the voice codec writes, handed to libsndfile as virtual I/O so that every write,
// seek and close is seen here: a full disk during the last header update is caught as surely
// as one in the middle of the samples, whatever the library makes of it.

#include <sndfile.h>
#include <string>

namespace quilla::storage {

class VoiceTargetFile
{
public:
    VoiceTargetFile() = default;
    VoiceTargetFile(const VoiceTargetFile&) = delete;
    VoiceTargetFile& operator=(const VoiceTargetFile&) = delete;
    ~VoiceTargetFile();

    // Creates or truncates `path`, readable and writable by the user only.
    bool Create(const std::string& path);
    // Closes the file; false when closing or any earlier operation failed.
    bool Close();
    bool Failed() const { return m_errno != 0; }
    int Errno() const { return m_errno; }

    // The callbacks for sf_open_virtual; the user data is this object.
    static SF_VIRTUAL_IO& VirtualIo();

private:
    static sf_count_t Length(void* self);
    static sf_count_t Seek(sf_count_t offset, int whence, void* self);
    static sf_count_t Read(void* buffer, sf_count_t count, void* self);
    static sf_count_t Write(const void* buffer, sf_count_t count, void* self);
    static sf_count_t Tell(void* self);
    void Fail();

    int m_fd = -1;
    int m_errno = 0;
};

} // namespace quilla::storage
