#include "cryptfs/SecretBytes.h"

#include <new>
#include <sodium.h>
#include <utility>

namespace quilla::cryptfs {

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

SecretBytes::SecretBytes(std::size_t size) : size_(size)
{
    if (!SodiumReady()) {
        throw std::bad_alloc();
    }
    // sodium_malloc locks the pages (sodium_mlock) and puts guard pages around them.
    bytes_ = static_cast<std::uint8_t*>(sodium_malloc(size == 0 ? 1 : size));
    if (bytes_ == nullptr) {
        throw std::bad_alloc();
    }
    sodium_memzero(bytes_, size == 0 ? 1 : size);
}

SecretBytes::~SecretBytes()
{
    Release();
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept
{
    if (this != &other) {
        Release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void SecretBytes::Shrink(std::size_t n)
{
    if (n < size_) {
        sodium_memzero(bytes_ + n, size_ - n);
        size_ = n;
    }
}

void SecretBytes::Release()
{
    if (bytes_ != nullptr) {
        // sodium_free wipes the bytes and unlocks the pages before it gives them back.
        sodium_free(bytes_);
        bytes_ = nullptr;
        size_ = 0;
    }
}

} // namespace quilla::cryptfs
