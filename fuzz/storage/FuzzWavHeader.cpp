// Voice clips come out of diary files: the header walk must cope with any bytes.

#include "storage/voice/WavHeader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quilla::storage::WavHeader header;
    quilla::storage::InspectWavBytes(std::span<const std::uint8_t>(data, size), header);
    quilla::storage::IsGsmWav(header);
    return 0;
}
