#pragma once

// What the encrypting layer knows of one open file of the diary; shared by the files that
// implement CryptFileSystem.

#include "cryptfs/CryptFileSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quilla::cryptfs {

struct CryptFileSystem::Handle
{
    std::string path;
    bool writable = false;
    bool hasHeader = false;
    FileHeader header;
    // A read-only view of a file whose interrupted write is still in its journal.
    std::unique_ptr<CipherOverlay> overlay;
    BlockJournal* journal = nullptr;

    // Files made here: the plaintext of the last block, not yet sealed while `heldDirty`.
    bool held = false;
    bool heldDirty = false;
    std::uint64_t heldIndex = 0;
    std::uint64_t plainSize = 0;
    std::vector<std::uint8_t> heldBlock;
};

} // namespace quilla::cryptfs
