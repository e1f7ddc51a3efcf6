/*
 * Records the byte spans that entries' texts occupy in the text file, clipped to the file's size,
 * and totals their union by sorting a copy of the spans.
 */
#include "quillactl/TextUsage.h"

#include <algorithm>

namespace quilla::ctl {

void TextUsage::Use(std::uint64_t offset, std::uint64_t length)
{
    if (length == 0 || offset >= size_) {
        return;
    }
    spans_.emplace_back(offset, offset + std::min(length, size_ - offset));
}

std::uint64_t TextUsage::UsedBytes() const
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans = spans_;
    std::sort(spans.begin(), spans.end());
    std::uint64_t used = 0;
    std::uint64_t reached = 0; // end of the bytes already counted
    for (const auto& [begin, end] : spans) {
        // Counting starts past the bytes already covered: spans [0,10) and [5,20) give 10, then 20
        // - 10 = 10, so 20 in all.
        const std::uint64_t from = std::max(begin, reached);
        if (end > from) {
            used += end - from;
        }
        reached = std::max(reached, end);
    }
    return used;
}

} // namespace quilla::ctl
