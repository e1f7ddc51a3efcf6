// vCard files from anywhere. What must hold besides "no crash": every card read gives phone,
// e-mail and web fields that fit the address book; exporting what was read and reading it
// back gives the same contacts (after the first round, which may only tidy them); and an
// import never stores "?" in place of a character without listing it first.

#include "FuzzFolder.h"
#include "contacts/ContactImport.h"
#include "vcard/VCard.h"

#include <cstdint>

namespace {

bool IsPrefixOf(const QString& part, QString whole)
{
    whole.remove(QChar(0)); // the table drops zero characters
    return whole.startsWith(part);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList warnings;
    const std::vector<ContactFields> cards = VCard::Read(file, &warnings);
    for (const ContactFields& card : cards) {
        for (const int field :
             {ContactFields::kPhoneHome, ContactFields::kPhoneWork, ContactFields::kPhoneMobile,
              ContactFields::kFax, ContactFields::kEmail, ContactFields::kWebSite}) {
            FuzzCheck(card[field].size() <= ContactFields::Limit(field),
                      "a phone, e-mail or web field longer than the book holds");
        }
    }

    const std::vector<ContactFields> once = VCard::Read(VCard::Write(cards));
    FuzzCheck(once.size() == cards.size(), "an exported contact does not read back");
    const std::vector<ContactFields> twice = VCard::Read(VCard::Write(once));
    FuzzCheck(twice == once, "exporting and importing again changes a contact");

    const ContactImport::Plan plan = ContactImport::Prepare(cards, {});
    FuzzCheck(plan.fresh.size() + plan.duplicates.size() == cards.size(),
              "the import lost or made up a contact");
    qsizetype withUnstorable = 0;
    for (const ContactFields& card : cards) {
        bool unstorable = false;
        for (const QString& text : card.text) {
            unstorable = unstorable || !ContactImport::UnstorableCharacters(text).isEmpty();
        }
        withUnstorable += unstorable ? 1 : 0;
        ContactFields stored = card;
        ContactImport::FitToTable(stored);
        for (int f = 0; f < ContactFields::kFieldCount; ++f) {
            FuzzCheck(stored[f].size() <= ContactFields::Limit(f), "a field longer than its limit");
            // Without a character listed as unstorable, fitting only ever cuts.
            FuzzCheck(unstorable || IsPrefixOf(stored[f], card[f]),
                      "a character was replaced without being listed");
        }
    }
    FuzzCheck(plan.unstorable.size() + plan.duplicateUnstorable.size() == withUnstorable,
              "a contact with characters the book cannot store was not listed");
    return 0;
}
