#pragma once

// The diary's scratch pads, 2610 bytes: nine slots of a 30-byte name and a 260-byte path.

#include "storage/ByteLayout.h"

#include <array>
#include <string>

class ScratchPadTable : public quilla::storage::FixedRecord<2610>
{
public:
    static constexpr int kSlotCount = 9;
    static constexpr int kDefaultPads = 5;
    static constexpr std::size_t kSlotSize = 290;
    static constexpr std::size_t kNameSize = 30;
    static constexpr std::size_t kPathSize = 260;

    std::string Name(int slot) const { return Text(NameField(slot)); }
    void SetName(int slot, std::string_view utf8) { SetText(NameField(slot), utf8); }
    std::string Path(int slot) const { return Text(PathField(slot)); }
    void SetPath(int slot, std::string_view utf8) { SetText(PathField(slot), utf8); }
    // False when a stored path may have lost characters on its way into the table: it holds
    // "?" (what a character outside Windows-1252 becomes) or fills the field (cut short).
    static bool PathStoredWhole(const std::string& storedUtf8);
    // A slot without a pad has its path filled with asterisks.
    bool IsUnset(int slot) const;
    void SetUnset(int slot);

    // Slots 0..4 become "Pad 0".."Pad 4" with the diary's own pad files; slots 5..8 unset.
    void ApplyDefaults(const std::array<std::string, kDefaultPads>& padPaths);

private:
    static quilla::storage::TextField NameField(int slot)
    {
        return {kSlotSize * static_cast<std::size_t>(slot), kNameSize};
    }
    static quilla::storage::TextField PathField(int slot)
    {
        return {kSlotSize * static_cast<std::size_t>(slot) + kNameSize, kPathSize};
    }
};

static_assert(ScratchPadTable::kSlotCount * ScratchPadTable::kSlotSize == ScratchPadTable::kSize);
static_assert(ScratchPadTable::kNameSize + ScratchPadTable::kPathSize ==
              ScratchPadTable::kSlotSize);
