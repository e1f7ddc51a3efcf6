#pragma once

// Which bytes of the text file the current entries point at; the rest are dead bytes left by
// edited and deleted entries until the text file is compacted.

#include <cstdint>
#include <vector>

namespace quilla::ctl {

class TextUsage
{
public:
    explicit TextUsage(std::uint64_t textFileSize) : size_(textFileSize) {}

    // A text of an entry; the part beyond the end of the file is not counted.
    void Use(std::uint64_t offset, std::uint64_t length);

    // Bytes of the file that some text covers (overlaps counted once).
    std::uint64_t UsedBytes() const;
    std::uint64_t DeadBytes() const { return size_ - UsedBytes(); }

private:
    std::uint64_t size_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans_; // [begin, end)
};

} // namespace quilla::ctl
