/*
 * Moves the ten contact texts between ContactFields and AddressRecord field by field.
 * AddressRecord::kFields gives each field's record slot and length limit, and kLabels gives the
 * name the list shows.
 */
#include "vcard/ContactFields.h"

namespace {

// Listed in the order of the Field enum, which Label indexes.
constexpr std::array<const char*, ContactFields::kFieldCount> kLabels = {
    "Name",           "Company", "Address", "Phone (home)", "Phone (work)",
    "Phone (mobile)", "Fax",     "e-mail",  "WWW site",     "Miscellaneous"};

} // namespace

int ContactFields::Limit(int field)
{
    // field must lie in 0 to kFieldCount - 1, since kFields is indexed without a check.
    return static_cast<int>(AddressRecord::kFields[static_cast<std::size_t>(field)].maxChars);
}

QString ContactFields::Label(int field)
{
    return QString::fromLatin1(kLabels[static_cast<std::size_t>(field)]);
}

ContactFields ContactFields::FromRecord(const AddressRecord& record)
{
    ContactFields contact;
    for (int f = 0; f < kFieldCount; ++f) {
        contact[f] = QString::fromStdString(
            record.Text(AddressRecord::kFields[static_cast<std::size_t>(f)]));
    }
    return contact;
}

AddressRecord ContactFields::ToRecord() const
{
    AddressRecord record;
    for (int f = 0; f < kFieldCount; ++f) {
        record.SetText(AddressRecord::kFields[static_cast<std::size_t>(f)],
                       (*this)[f].toStdString());
    }
    return record;
}
