#pragma once

// A key or another secret in libsodium's guarded memory: locked in RAM so that it never goes to
// swap, fenced by guard pages, and wiped when the object goes away. Move-only, so that a secret
// is never copied into ordinary memory by accident.

#include <cstddef>
#include <cstdint>

namespace quilla::cryptfs {

// Makes libsodium ready; false when it cannot run on this machine.
bool SodiumReady();

class SecretBytes
{
public:
    // `size` zeroed bytes; throws std::bad_alloc when guarded memory cannot be had.
    explicit SecretBytes(std::size_t size);
    ~SecretBytes();
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    std::uint8_t* data() { return bytes_; }
    const std::uint8_t* data() const { return bytes_; }
    std::size_t size() const { return size_; }
    // Only the first `n` bytes count (a normalised answer may come out shorter than its room).
    void Shrink(std::size_t n);

private:
    void Release();

    std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace quilla::cryptfs
