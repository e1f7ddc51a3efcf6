/*
 * Writes the diary's contacts that are not marked deleted as one vCard document, converting each
 * record to contact fields first.
 */
#include "quillactl/VcardDiaryWriter.h"

#include "vcard/VCard.h"

namespace quilla::ctl {

std::string VcardDiaryWriter::Write(const DiaryModel& model) const
{
    std::vector<ContactFields> contacts;
    for (const AddressRecord& record : model.contacts) {
        if (!record.IsMarkedDeleted()) {
            contacts.push_back(ContactFields::FromRecord(record));
        }
    }
    return VCard::Write(contacts).toStdString();
}

} // namespace quilla::ctl
