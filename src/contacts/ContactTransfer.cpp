/*
 * Export writes every contact it is given to one vCard file the user names, through QSaveFile, so
 * the target is replaced only when commit succeeds. Import reads a chosen vCard file under a size
 * cap and parses it. It plans the cards against the contacts stored now, asks whether to skip
 * duplicates and whether to accept characters stored as "?", then appends, sorts and reports.
 * Import returns true once a write to the table was attempted, and false whenever nothing was
 * written.
 */
#include "contacts/ContactTransfer.h"

#include "contacts/ContactImport.h"
#include "contacts/ContactTable.h"
#include "dialogkit/TitledMessage.h"
#include "platform/FileDialog.h"
#include "platform/FileErrorMessage.h"
#include "platform/PrivateFile.h"
#include "session/DiarySession.h"
#include "vcard/VCard.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace quilla::platform;

namespace {

const QString kFilter = QStringLiteral("vCard files (*.vcf)|*.vcf;*.vcard|All files (*.*)|*.*||");
constexpr int kListedLines = 12;

// The first lines of a list, then how many more there are.
QString Listed(const QStringList& lines)
{
    // This keeps long dialogs short: given 15 lines, 12 are shown and then "... and 3 more".
    QStringList shown = lines.mid(0, kListedLines);
    if (lines.size() > kListedLines) {
        shown << QStringLiteral("... and %1 more").arg(lines.size() - kListedLines);
    }
    return shown.join(QLatin1Char('\n'));
}

} // namespace

bool ContactTransfer::Export(QWidget* parent, const std::vector<ContactFields>& contacts)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Export contacts as vCards");
    request.filter = kFilter;
    request.initialName = QStringLiteral("Contacts.vcf");
    request.defaultExtension = QStringLiteral("vcf");
    request.confirmOverwrite = true;
    const std::optional<ChosenFile> chosen = FileDialog::SaveFile(parent, request);
    if (!chosen) {
        return false;
    }
    QSaveFile file(chosen->path);
    // The file is restricted right after opening, before any contact is written; either failure is
    // reported as a failure to create.
    if (!file.open(QIODevice::WriteOnly) || !PrivateFile::Restrict(file)) {
        FileErrorMessage::Show(parent, chosen->path, file.errorString(),
                               FileErrorMessage::Action::Create);
        return false;
    }
    const QByteArray bytes = VCard::Write(contacts);
    // A short write or a failed commit leaves any earlier file at the path as it was, since
    // QSaveFile puts its temporary file in place only on commit.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        FileErrorMessage::Show(parent, chosen->path, file.errorString(),
                               FileErrorMessage::Action::Write);
        return false;
    }
    TitledMessage::Inform(parent, contacts.size() == 1
                                      ? QStringLiteral("1 contact was exported to %1.")
                                            .arg(QFileInfo(chosen->path).fileName())
                                      : QStringLiteral("%1 contacts were exported to %2.")
                                            .arg(contacts.size())
                                            .arg(QFileInfo(chosen->path).fileName()));
    return true;
}

bool ContactTransfer::Import(QWidget* parent, DiarySession& session)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Import contacts from vCards");
    request.filter = kFilter;
    request.initialName = QStringLiteral("*.vcf");
    request.mustExist = true;
    const std::optional<ChosenFile> chosen = FileDialog::OpenFile(parent, request);
    if (!chosen) {
        return false;
    }
    const QString fileName = QFileInfo(chosen->path).fileName();
    // A path that does not exist passes this check and then fails at open, which reports it.
    if (QFileInfo(chosen->path).exists() && !QFileInfo(chosen->path).isFile()) {
        // A device or a pipe: reading it would never end, or never begin.
        TitledMessage::Warn(
            parent, QStringLiteral("%1 is not a file; nothing was imported.").arg(fileName));
        return false;
    }
    QFile file(chosen->path);
    if (!file.open(QIODevice::ReadOnly)) {
        FileErrorMessage::Show(parent, chosen->path, file.errorString());
        return false;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileBytes) {
        TitledMessage::Warn(parent, QStringLiteral("The file %1 is too large to be an address "
                                                   "book; nothing was imported.")
                                        .arg(fileName));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FileErrorMessage::Show(parent, chosen->path, file.errorString(),
                               FileErrorMessage::Action::Read);
        return false;
    }
    QStringList warnings;
    // Parser warnings are kept and reported only together with a successful import.
    const std::vector<ContactFields> cards = VCard::Read(bytes, &warnings);
    if (cards.empty()) {
        TitledMessage::Warn(parent, QStringLiteral("The file %1 holds no vCards; nothing was "
                                                   "imported.")
                                        .arg(fileName));
        return false;
    }

    CDiaryDatabase db = session.Storage();
    // The stored contacts are loaded now, so duplicates are judged against the table as it is at
    // import time.
    ContactImport::Plan plan = ContactImport::Prepare(cards, ContactTable::Load(db));
    std::vector<ContactFields> adding = plan.fresh;
    QStringList notes = plan.notes;
    int skipped = 0;
    if (!plan.duplicates.empty()) {
        QStringList names;
        for (const ContactFields& c : plan.duplicates) {
            names << c[ContactFields::kName] +
                         (c[ContactFields::kEmail].isEmpty()
                              ? QString()
                              : QStringLiteral(" <%1>").arg(c[ContactFields::kEmail]));
        }
        // Yes skips every duplicate; No appends the duplicates after the fresh cards, along with
        // their notes.
        if (TitledMessage::Ask(parent,
                               QStringLiteral("%1 of the %2 contacts in %3 are already in the "
                                              "address book (same name and e-mail):\n%4\n\n"
                                              "Skip them?")
                                   .arg(plan.duplicates.size())
                                   .arg(cards.size())
                                   .arg(fileName, Listed(names)))) {
            skipped = static_cast<int>(plan.duplicates.size());
        } else {
            adding.insert(adding.end(), plan.duplicates.begin(), plan.duplicates.end());
            notes += plan.duplicateNotes;
        }
    }
    QStringList unstorable = plan.unstorable;
    // Unstorable lines of skipped duplicates are left out, because those cards are not stored.
    if (skipped == 0) {
        unstorable += plan.duplicateUnstorable;
    }
    // No here cancels the whole import, fresh cards included.
    if (!unstorable.isEmpty() &&
        !TitledMessage::Ask(parent,
                            QStringLiteral("The address book cannot store some characters of "
                                           "these contacts in %1; each would be stored as "
                                           "\"?\":\n%2\n\nImport them anyway? (No imports "
                                           "nothing.)")
                                .arg(fileName, Listed(unstorable)))) {
        TitledMessage::Inform(parent, QStringLiteral("Nothing was imported."));
        return false;
    }
    // cards is not empty, so this point is reached only when every card was a duplicate and the
    // user chose to skip them.
    if (adding.empty()) {
        TitledMessage::Inform(parent, QStringLiteral("Nothing was imported: every contact in "
                                                     "%1 is already in the address book.")
                                          .arg(fileName));
        return false;
    }
    // AddAndSort may fail after some of the cards are already stored and sorted in; no report is
    // shown in that case.
    const bool written = ContactTable::AddAndSort(db, adding);
    if (!written) {
        return true; // the storage object has reported the failure; the list shows what is there
    }
    // For two cards from a.vcf this reads "2 contacts were imported from a.vcf.", followed by the
    // skipped count, the cut fields and the parser warnings, each only when present.
    QString report =
        adding.size() == 1
            ? QStringLiteral("1 contact was imported from %1.").arg(fileName)
            : QStringLiteral("%1 contacts were imported from %2.").arg(adding.size()).arg(fileName);
    if (skipped > 0) {
        report += QStringLiteral(" %1 already present were skipped.").arg(skipped);
    }
    if (!notes.isEmpty()) {
        report += QStringLiteral("\n\nThese fields did not fit the address book and were cut "
                                 "(or held characters it cannot store):\n") +
                  Listed(notes);
    }
    if (!warnings.isEmpty()) {
        report +=
            QStringLiteral("\n\nThe file %1 is not complete:\n").arg(fileName) + Listed(warnings);
    }
    TitledMessage::Inform(parent, report);
    return true;
}
