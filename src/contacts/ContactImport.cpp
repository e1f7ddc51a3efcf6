#include "contacts/ContactImport.h"

#include "storage/Cp1252.h"

#include <QSet>

using quilla::storage::Cp1252FromUtf8;
using quilla::storage::Utf8FromCp1252;

QStringList ContactImport::FitToTable(ContactFields& contact)
{
    QStringList changed;
    for (int f = 0; f < ContactFields::kFieldCount; ++f) {
        const std::string utf8 = contact[f].toStdString();
        std::string stored = Cp1252FromUtf8(utf8);
        const auto limit = static_cast<std::size_t>(ContactFields::Limit(f));
        if (stored.size() > limit) {
            stored.resize(limit);
        }
        const QString kept = QString::fromStdString(Utf8FromCp1252(stored));
        if (kept != contact[f]) {
            changed << ContactFields::Label(f);
            contact[f] = kept;
        }
    }
    return changed;
}

QString ContactImport::Key(const ContactFields& contact)
{
    return contact[ContactFields::kName].trimmed().toCaseFolded() + QLatin1Char('\n') +
           contact[ContactFields::kEmail].trimmed().toCaseFolded();
}

ContactImport::Plan ContactImport::Prepare(const std::vector<ContactFields>& cards,
                                           const std::vector<ContactFields>& existing)
{
    Plan plan;
    QSet<QString> known;
    for (const ContactFields& contact : existing) {
        known.insert(Key(contact));
    }
    for (ContactFields contact : cards) {
        const QStringList changed = FitToTable(contact);
        const QString key = Key(contact);
        const bool duplicate = known.contains(key);
        known.insert(key);
        if (!changed.isEmpty()) {
            const QString name = contact[ContactFields::kName].isEmpty()
                                     ? QStringLiteral("(no name)")
                                     : contact[ContactFields::kName];
            (duplicate ? plan.duplicateNotes : plan.notes)
                << name + QStringLiteral(": ") + changed.join(QStringLiteral(", "));
        }
        (duplicate ? plan.duplicates : plan.fresh).push_back(contact);
    }
    return plan;
}
