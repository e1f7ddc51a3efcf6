/*
 * Each call works through the storage object's current address: address_index names the position,
 * and address holds the record read or written.
 */
#include "contacts/ContactTable.h"

std::vector<ContactFields> ContactTable::Load(CDiaryDatabase& db)
{
    std::vector<ContactFields> contacts;
    if (db.AddressFileSize() == 0 || !db.AddressCount()) {
        return contacts;
    }
    const std::int32_t count = db.address_count;
    contacts.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        db.address_index = i;
        if (!db.ReadAddress()) {
            // A failed read ends the list early, but the elements still match positions 0 to n-1.
            break;
        }
        contacts.push_back(ContactFields::FromRecord(db.address));
    }
    return contacts;
}

std::optional<ContactFields> ContactTable::Read(CDiaryDatabase& db, int position)
{
    db.address_index = position;
    // A negative position reads nothing; the index is set before the check in either case.
    if (position < 0 || !db.ReadAddress()) {
        return std::nullopt;
    }
    return ContactFields::FromRecord(db.address);
}

bool ContactTable::AddAndSort(CDiaryDatabase& db, const std::vector<ContactFields>& contacts)
{
    // ok records a failed write, but the sort still runs: SortAddresses stands first in the
    // return, so the && cannot skip it.
    bool ok = true;
    for (const ContactFields& contact : contacts) {
        db.address = contact.ToRecord();
        if (!db.AddAddress()) {
            ok = false;
            break;
        }
    }
    // What was added is sorted in even when a later write failed.
    return db.SortAddresses() && ok;
}
