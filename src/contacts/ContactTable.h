#pragma once

// A diary's contacts table as lists of ContactFields, over the storage object's address
// operations. Each call opens and closes the files it needs.

#include "storage/CDiaryDatabase.h"
#include "vcard/ContactFields.h"

#include <optional>
#include <vector>

class ContactTable
{
public:
    // Every contact in table order (position i is element i).
    static std::vector<ContactFields> Load(CDiaryDatabase& db);
    // The contact at a position, or nothing when it does not read back.
    static std::optional<ContactFields> Read(CDiaryDatabase& db, int position);
    // Appends the contacts, then sorts the table by name; false when a write failed (the
    // storage object has said why).
    static bool AddAndSort(CDiaryDatabase& db, const std::vector<ContactFields>& contacts);
};
