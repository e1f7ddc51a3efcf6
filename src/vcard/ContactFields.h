#pragma once

// One contact as the address book page works with it: the ten texts of a contacts record in
// record order, with the longest text each field holds and the names the list shows.

#include "storage/AddressRecord.h"

#include <QString>
#include <array>

struct ContactFields
{
    enum Field {
        kName,
        kCompany,
        kAddress,
        kPhoneHome,
        kPhoneWork,
        kPhoneMobile,
        kFax,
        kEmail,
        kWebSite,
        kMiscellaneous,
        kFieldCount
    };

    std::array<QString, kFieldCount> text;

    QString& operator[](int field) { return text[static_cast<std::size_t>(field)]; }
    const QString& operator[](int field) const { return text[static_cast<std::size_t>(field)]; }
    bool operator==(const ContactFields&) const = default;

    // The longest text of a field, in characters.
    static int Limit(int field);
    // The field's name as the list's column header shows it ("Phone (home)").
    static QString Label(int field);

    static ContactFields FromRecord(const AddressRecord& record);
    AddressRecord ToRecord() const;
};
