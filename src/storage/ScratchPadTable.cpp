/*
 * Checks stored pad paths for lost characters and manages the asterisk marker that flags a slot
 * without a pad. ApplyDefaults writes every slot in turn: the first five get a name and a path,
 * the rest are marked unset.
 */
#include "storage/ScratchPadTable.h"

#include <algorithm>
#include <cstdio>

bool ScratchPadTable::PathStoredWhole(const std::string& storedUtf8)
{
    if (storedUtf8.find('?') != std::string::npos) {
        return false;
    }
    // Every stored character is one byte: the field's last usable byte reached means cut.
    std::size_t characters = 0;
    for (const char c : storedUtf8) {
        // Only UTF-8 lead bytes are counted and continuation bytes (top bits 10) are skipped, so a
        // two-byte "é" counts once.
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    // With kPathSize 260, a path of 259 characters or more counts as cut and one of 258 as whole.
    return characters < kPathSize - 1;
}

bool ScratchPadTable::IsUnset(int slot) const
{
    const auto f = PathField(slot);
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(f.offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(f.offset + f.size),
                       [](std::uint8_t b) { return b == '*'; });
}

void ScratchPadTable::SetUnset(int slot)
{
    const auto f = PathField(slot);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(f.offset), f.size,
                static_cast<std::uint8_t>('*'));
}

void ScratchPadTable::ApplyDefaults(const std::array<std::string, kDefaultPads>& padPaths)
{
    char name[16];
    for (int slot = 0; slot < kDefaultPads; ++slot) {
        std::snprintf(name, sizeof name, "Pad %i", slot);
        SetName(slot, name);
        SetPath(slot, padPaths[static_cast<std::size_t>(slot)]);
    }
    for (int slot = kDefaultPads; slot < kSlotCount; ++slot) {
        SetName(slot, "<not set>");
        SetUnset(slot);
    }
}
