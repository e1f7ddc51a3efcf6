// Text conversion: any UTF-8 input converts without harm, and stored bytes survive a round trip.

#include "storage/Cp1252.h"

#include <cstdlib>
#include <string>

using namespace quilla::storage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string stored = Cp1252FromUtf8(input);
    if (stored.find('\0') != std::string::npos) {
        std::abort();
    }
    std::string noZeros = input;
    std::erase(noZeros, '\0');
    if (Cp1252FromUtf8(Utf8FromCp1252(noZeros)) != noZeros) {
        std::abort();
    }
    CompareNoCaseCp1252(input, stored);
    return 0;
}
