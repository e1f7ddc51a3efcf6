/*
 * Prepare turns parsed cards into what the table will receive. It collects the keys of the
 * contacts already stored, then for each card lists the characters the table cannot hold, as the
 * card had them. It fits the card to the field widths with FitToTable and only then takes its key,
 * so two cards that differ only past a field's width count as the same contact. Each card, its
 * notes and its unstorable lines go to either the fresh or the duplicate side of the plan, so the
 * caller can drop the duplicates together with their notes.
 */
#include "contacts/ContactImport.h"

#include "storage/Cp1252.h"

#include <QSet>

using quilla::storage::Cp1252FromUtf8;
using quilla::storage::Utf8FromCp1252;

QStringList ContactImport::FitToTable(ContactFields& contact)
{
    QStringList changed;
    for (int f = 0; f < ContactFields::kFieldCount; ++f) {
        // The field is converted to Windows-1252, one byte per character, and the width is counted
        // in those stored bytes. Converting back yields the text as the table holds it, so
        // comparing it with the input catches both cuts and replaced characters.
        const std::string utf8 = contact[f].toStdString();
        std::string stored = Cp1252FromUtf8(utf8);
        const auto limit = static_cast<std::size_t>(ContactFields::Limit(f));
        // With a width of 5, "Müller" stores as six bytes, is cut to "Mülle", differs from the
        // input, and its label is returned.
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

QString ContactImport::UnstorableCharacters(const QString& text)
{
    QString found;
    QSet<QString> seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is two UTF-16 units: looked at whole.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, units);
        // Together with the loop's own increment, this steps past the second unit of a surrogate
        // pair.
        i += units - 1;
        std::string stored;
        // A zero character is dropped by the table, not stored as "?": no loss worth a word.
        if (character.at(0) != QChar(0) &&
            !quilla::storage::Cp1252FromUtf8Exact(character.toStdString(), stored) &&
            !seen.contains(character)) {
            // seen lists a character once, however often it repeats in the text.
            seen.insert(character);
            found += character;
        }
    }
    return found;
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
    // The card is taken by value because FitToTable rewrites the copy that goes into the plan.
    for (ContactFields contact : cards) {
        QStringList lost;
        // Unstorable characters are gathered before fitting, because after FitToTable they have
        // already become "?".
        for (int f = 0; f < ContactFields::kFieldCount; ++f) {
            const QString characters = UnstorableCharacters(contact[f]);
            if (!characters.isEmpty()) {
                QStringList each;
                // The found characters are split back one by one, with a surrogate pair kept
                // whole, so the note can show them apart.
                for (qsizetype i = 0; i < characters.size(); ++i) {
                    const qsizetype units = characters.at(i).isHighSurrogate() ? 2 : 1;
                    each << characters.mid(i, units);
                    i += units - 1;
                }
                lost << ContactFields::Label(f) + QStringLiteral(" (") +
                            each.join(QLatin1Char(' ')) + QLatin1Char(')');
            }
        }
        const QString cardName = contact[ContactFields::kName].trimmed().isEmpty()
                                     ? QStringLiteral("(no name)")
                                     : contact[ContactFields::kName].trimmed();
        const QStringList changed = FitToTable(contact);
        const QString key = Key(contact);
        // The key is checked before it is inserted. Of two equal cards in one file, the first is
        // fresh and the second a duplicate; a card matching a stored contact is a duplicate from
        // the start.
        const bool duplicate = known.contains(key);
        known.insert(key);
        if (!changed.isEmpty()) {
            const QString name = contact[ContactFields::kName].isEmpty()
                                     ? QStringLiteral("(no name)")
                                     : contact[ContactFields::kName];
            (duplicate ? plan.duplicateNotes : plan.notes)
                << name + QStringLiteral(": ") + changed.join(QStringLiteral(", "));
        }
        if (!lost.isEmpty()) {
            (duplicate ? plan.duplicateUnstorable : plan.unstorable)
                << cardName + QStringLiteral(": ") + lost.join(QStringLiteral(", "));
        }
        (duplicate ? plan.duplicates : plan.fresh).push_back(contact);
    }
    return plan;
}
