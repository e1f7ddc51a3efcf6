#pragma once

// How each fixed-record table of a diary is stored and named.

#include <cstddef>

namespace quilla::storage {

struct TableKind
{
    char letter;             // companion file letter; '\0' for the entry index itself
    std::size_t recordSize;
    const char* tempPrefix;  // names the temporary file of a rewrite
    const char* nextMessage; // shown when Next cannot read a record inside the table
};

inline constexpr TableKind kEntryIndexTable{'\0', 420, "QLE", "next: current_index"};
inline constexpr TableKind kReminderTable{'r', 68, "QLR", "next(reminder): reminder_index"};
inline constexpr TableKind kPlannerTable{'p', 60, "QLP", "next(planner): planner_index"};
inline constexpr TableKind kAddressTable{'a', 850, "QLA", "next(address): address_index"};
inline constexpr TableKind kCookingTable{'k', 3760, "QLK", "next(cooking): cooking_index"};
inline constexpr TableKind kIngredientTable{'n', 48, "QLI", "next(ingredients): ingredients_index"};
inline constexpr TableKind kTempIngredientTable{'x', 52, "QLT", "next(ingredients_temp): ingredients_temp_index"};
inline constexpr TableKind kMedicationTable{'m', 108, "QLM", "next(medication): medication_index"};

} // namespace quilla::storage
