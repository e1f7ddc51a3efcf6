/*
 * Runs the restore dialog for the open diary. The constructor finds the diary's set, fills the
 * list from its backup shelf and wires the buttons to Check, RestoreBeside and RestoreInPlace.
 * m_entries and the list widget are kept row for row, so Chosen maps the current row straight to
 * an entry: Fill rebuilds both, and AddBackup puts a picked file at the front of both. Each
 * restore opens and checks the chosen backup once through CheckChosen, which fills the caller's
 * BackupRestore, then hands that same object to RestoreInto to write it out. m_partial carries the
 * user's consent to leave out damaged files from the check into the restore.
 */
#include "tools/CQuillaDlgRestore.h"

#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "backup/BackupRestore.h"
#include "backup/DiaryPlacement.h"
#include "dialogkit/BusyCursor.h"
#include "dialogkit/TitledMessage.h"
#include "platform/FileDialog.h"
#include "platform/OpeningAnimation.h"
#include "session/DiarySession.h"
#include "tools/BackupPlaces.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <ctime>

using namespace quilla::backup;
using quilla::storage::FileSystem;

CQuillaDlgRestore::CQuillaDlgRestore(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_session(session)
{
    // When no diary set can be found here, Fill shows an empty list and both restores return false
    // at once.
    m_diary = BackupPlaces::DiaryOf(m_session.Path());
    // Fill reads m_diary, so it has to come after the assignment above.
    Fill();
    OnCommand(kOther, [this] {
        quilla::platform::FileDialogRequest request;
        request.title = QStringLiteral("Choose a backup");
        // Pairs of label and pattern separated by bars and closed by a double bar. The first pair
        // covers both backup kinds.
        request.filter = QStringLiteral("Backups (*.qli *.qlsealed)|*.qli;*.qlsealed|All files "
                                        "(*.*)|*.*||");
        request.mustExist = true;
        // A cancelled dialog gives no value, so nothing is added.
        if (const auto chosen = quilla::platform::FileDialog::OpenFile(this, request)) {
            AddBackup(chosen->path);
        }
    });
    OnCommand(kCheck, [this] { Check(); });
    OnCommand(kRestoreBeside, [this] { RestoreBeside(); });
    OnCommand(kRestoreInPlace, [this] { RestoreInPlace(); });
    // A read-only diary is not replaced; a copy beside it can still be made.
    if (QWidget* inPlace = Item(kRestoreInPlace); inPlace != nullptr && m_session.IsReadOnly()) {
        // RestoreInPlace tests IsReadOnly again itself, so calling it directly also does nothing
        // for a read-only diary.
        inPlace->setEnabled(false);
    }
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

// Builds one list row. A created time of 0 or less shows "date unknown". Sealed takes precedence
// over automatic. A negative entry count means the count is not known yet. The size is whole
// kilobytes by integer division, so 5000 bytes shows as 4 KB.
QString CQuillaDlgRestore::Describe(const ShelfEntry& e)
{
    const QString when =
        e.created > 0
            ? QDateTime::fromSecsSinceEpoch(e.created).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
            : QStringLiteral("date unknown");
    const QString kind = e.sealed      ? QStringLiteral("sealed")
                         : e.automatic ? QStringLiteral("automatic")
                                       : QStringLiteral("by hand");
    const QString entries = e.entries < 0 ? QStringLiteral("entries shown once opened")
                                          : QStringLiteral("%1 entries").arg(e.entries);
    // The first arg fills %1 to %3, and each later arg fills the lowest marker left. An example
    // row is "2026-01-05 08:30  -  automatic  -  12 entries  -  40 KB  -  C:\...".
    return QStringLiteral("%1  -  %2  -  %3  -  %4 KB  -  %5")
        .arg(when, kind, entries)
        .arg(e.bytes / 1024)
        .arg(QDir::toNativeSeparators(QString::fromStdString(e.path)));
}

void CQuillaDlgRestore::Fill()
{
    // Cleared first, so a missing diary leaves the list empty instead of showing stale rows.
    m_entries.clear();
    if (m_diary) {
        m_entries = BackupPlaces::ShelfOf(*m_diary).List();
    }
    auto* list = Control<QListWidget>(kList);
    // Without the list control the entries are still loaded, but no rows or status are shown.
    if (list == nullptr) {
        return;
    }
    list->clear();
    for (const ShelfEntry& e : m_entries) {
        list->addItem(Describe(e));
    }
    if (!m_entries.empty()) {
        // Row 0 is preselected, so Chosen has a backup as soon as one exists.
        list->setCurrentRow(0);
    }
    SetItemText(kStatus, m_entries.empty()
                             ? QStringLiteral("No backup of this diary was found. "
                                              "Choose one with \"Another backup...\".")
                             : QStringLiteral("Choose a backup."));
}

// Chosen bounds-checks the row. A row outside the entries therefore ends in "Please choose a
// backup first" instead of a bad index.
void CQuillaDlgRestore::Select(int row)
{
    if (auto* list = Control<QListWidget>(kList)) {
        list->setCurrentRow(row);
    }
}

// Builds an entry from the file itself, and its date is the file's modification time. A plain
// diary is read through CheckDiary for its entry count and size. A sealed archive gets only its
// file size, because its contents need the passphrase. The same path picked twice gets two rows.
void CQuillaDlgRestore::AddBackup(const QString& path)
{
    ShelfEntry e;
    e.path = path.toStdString();
    e.sealed = BackupArchive::LooksLikeArchive(e.path);
    const QFileInfo info(path);
    e.created = info.lastModified().toSecsSinceEpoch();
    if (!e.sealed) {
        const DiaryCheckResult read = CheckDiary(e.path);
        e.entries = read.entries;
        e.bytes = read.bytes;
    } else {
        e.bytes = static_cast<std::uint64_t>(info.size());
    }
    // Inserted at the front of both the vector and the list, so row k still names m_entries[k].
    m_entries.insert(m_entries.begin(), e);
    if (auto* list = Control<QListWidget>(kList)) {
        list->insertItem(0, Describe(e));
        list->setCurrentRow(0);
    }
}

QString CQuillaDlgRestore::Status() const
{
    return ItemText(kStatus);
}

// The pointer is into m_entries. Fill or AddBackup can change the vector, so it must not be kept
// across either.
const ShelfEntry* CQuillaDlgRestore::Chosen() const
{
    const auto* list = Control<QListWidget>(kList);
    const int row = list != nullptr ? list->currentRow() : -1;
    return row >= 0 && row < static_cast<int>(m_entries.size()) ? &m_entries[row] : nullptr;
}

bool CQuillaDlgRestore::Check()
{
    return CheckChosen(false);
}

// quiet hides only the success message; failures always warn. Without `opened`, a local
// BackupRestore is checked and thrown away. The partial-restore question is asked only when
// `opened` is given, that is, during a restore. A plain Check with damaged files falls through to
// the general failure.
bool CQuillaDlgRestore::CheckChosen(bool quiet, BackupRestore* opened)
{
    const ShelfEntry* chosen = Chosen();
    if (chosen == nullptr) {
        TitledMessage::Warn(this, QStringLiteral("Please choose a backup first."));
        return false;
    }
    const auto* pass = Control<QLineEdit>(kPassphrase);
    DiaryCheckResult result;
    BackupRestore::Outcome outcome;
    BackupRestore own;
    // The caller's object keeps what Open derived from the passphrase, so RestoreTo can use it
    // without opening the backup again.
    BackupRestore& restore = opened != nullptr ? *opened : own;
    {
        BusyCursor busy;
        std::string passphrase = pass != nullptr ? pass->text().toStdString() : std::string();
        outcome = restore.Open(chosen->path, passphrase, result);
        // The std::string copy of the passphrase is overwritten once Open has used it.
        std::fill(passphrase.begin(), passphrase.end(), '\0');
    }
    if (outcome == BackupRestore::Outcome::Refused && result.OnlyDamagedFiles() &&
        opened != nullptr) {
        // Only some files are damaged: the rest can come back if the user wants it.
        QString text = QStringLiteral("These files of the backup are damaged:");
        for (const FileProblem& p : result.damaged) {
            text += QStringLiteral("\n- ") + QString::fromStdString(p.text);
        }
        text += QStringLiteral("\n\nRestore the rest of the diary without them?");
        if (TitledMessage::Ask(this, text)) {
            // Returns true although the outcome was Refused. The caller then restores, and
            // RestoreInto passes m_partial on as request.partial.
            m_partial = true;
            return true;
        }
        // Declining sets the status line only, with no warning box.
        SetItemText(kStatus, QStringLiteral("Nothing was restored."));
        return false;
    }
    if (outcome != BackupRestore::Outcome::Ok) {
        QString text = QStringLiteral("This backup cannot be restored:");
        // Every outcome that is not Ok ends here and lists result.problems, both in the status
        // line and in a warning.
        for (const std::string& p : result.problems) {
            text += QStringLiteral("\n- ") + QString::fromStdString(p);
        }
        SetItemText(kStatus, text);
        TitledMessage::Warn(this, text);
        return false;
    }
    // For example, 120 entries of 2,560,000 bytes give "The backup is whole: 120 entries, 2500
    // KB."
    const QString text = QStringLiteral("The backup is whole: %1 entries, %2 KB.")
                             .arg(result.entries)
                             .arg(result.bytes / 1024);
    SetItemText(kStatus, text);
    if (!quiet) {
        TitledMessage::Inform(this, text);
    }
    return true;
}

// Writes the already opened backup to folder/name. `replace` is false for a copy beside the diary
// and true for a restore in place. On failure the status line and a warning show the text that
// FailureText builds from `failed` and `error`.
bool CQuillaDlgRestore::RestoreInto(BackupRestore& opened, const std::string& folder,
                                    const std::string& name, bool replace)
{
    RestoreRequest request;
    request.destFolder = folder;
    request.destName = name;
    request.replace = replace;
    request.partial = m_partial;
    DiaryCheckResult result;
    std::string failed;
    std::string error;
    BackupRestore::Outcome outcome;
    {
        BusyCursor busy;
        outcome = opened.RestoreTo(request, FileSystem::Default(), result, failed, error);
    }
    if (outcome != BackupRestore::Outcome::Ok) {
        const QString text =
            QStringLiteral("Nothing was restored: %1")
                .arg(QString::fromStdString(BackupMaker::FailureText(failed, error)));
        SetItemText(kStatus, text);
        TitledMessage::Warn(this, text);
        return false;
    }
    return true;
}

bool CQuillaDlgRestore::RestoreBeside()
{
    if (!m_diary) {
        return false;
    }
    // A name of its own beside the diary: "Travel restored 2026-12-14", then " (2)"...
    const QString stamp = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QDir parent(QString::fromStdString(m_diary->Parent()));
    QString name =
        QStringLiteral("%1 restored %2").arg(QString::fromStdString(m_diary->Name()), stamp);
    // A name counts as taken if either its index file or a bare entry of that name exists. Each
    // retry rebuilds the name from the base, so the suffixes go (2), (3) instead of piling up.
    for (int n = 2; parent.exists(name + QStringLiteral(".qli")) || parent.exists(name); ++n) {
        name = QStringLiteral("%1 restored %2 (%3)")
                   .arg(QString::fromStdString(m_diary->Name()), stamp)
                   .arg(n);
    }
    BackupRestore opened;
    // Reset before each check, so consent given for an earlier backup does not carry over.
    m_partial = false;
    // The && order means RestoreInto runs only after the check passed.
    if (!CheckChosen(true, &opened) ||
        !RestoreInto(opened, m_diary->Parent(), name.toStdString(), false)) {
        return false;
    }
    // The index file of the new diary, returned by RestoredPath.
    m_restored = parent.filePath(name + QStringLiteral(".qli"));
    const QString text = QStringLiteral("The backup was restored as the diary %1. Open it with "
                                        "\"Open diary\" to look at it.")
                             .arg(QDir::toNativeSeparators(m_restored));
    SetItemText(kStatus, text);
    TitledMessage::Inform(this, text);
    return true;
}

bool CQuillaDlgRestore::RestoreInPlace(bool confirmed)
{
    // Tested here as well as by the disabled button, because tests and callers can reach this
    // method directly.
    if (!m_diary || m_session.IsReadOnly()) {
        return false;
    }
    if (!confirmed &&
        !TitledMessage::Ask(this, QStringLiteral("The diary as it is now will be replaced by the "
                                                 "chosen backup. It is kept as an automatic "
                                                 "backup first.\n\nContinue?"))) {
        return false;
    }
    BackupRestore opened;
    m_partial = false;
    // The check comes before the current diary is kept, so a backup that cannot be opened leaves
    // no new automatic backup behind.
    if (!CheckChosen(true, &opened)) {
        return false;
    }
    // The diary as it is now is kept first; without that copy nothing is replaced.
    BackupPlaces::FinishInterruptedChange(*m_diary);
    const BackupShelf shelf = BackupPlaces::ShelfOf(*m_diary);
    std::string failed;
    std::string error;
    bool kept = false;
    {
        BusyCursor busy;
        FileSystem& fs = FileSystem::Default();
        const std::string root = BackupPlaces::Root().toStdString();
        // Each in-place restore gets its own automatic folder, named from the current time.
        const std::string folder = shelf.AutomaticFolder(std::time(nullptr));
        BackupManifest manifest;
        BackupMaker maker(fs, fs);
        // The directories are made level by level: root, then shelf, then the new folder. The
        // first failure stops the chain with `error` set, and BackupToFolder runs only when all
        // three exist.
        kept = fs.MakeDirectory(root, error) && fs.MakeDirectory(shelf.Folder(), error) &&
               fs.MakeDirectory(folder, error) &&
               maker.BackupToFolder(*m_diary, folder, manifest, failed, error);
    }
    if (!kept) {
        const QString text =
            QStringLiteral("The diary could not be kept as a backup first, so it was not "
                           "replaced: %1")
                .arg(QString::fromStdString(BackupMaker::FailureText(failed, error)));
        SetItemText(kStatus, text);
        TitledMessage::Warn(this, text);
        return false;
    }
    // The diary's own folder and name with replace set to true write the backup over the open
    // diary.
    if (!RestoreInto(opened, m_diary->Parent(), m_diary->Name(), true)) {
        return false;
    }
    // Every table of the diary is another one now: every window reads it again.
    m_session.NoteAllChanged();
    // Sent after the session is marked changed, so pages that react to the signal read the new
    // tables.
    emit diaryReplaced();
    const QString text = QStringLiteral("The backup has replaced the diary. The diary as it was "
                                        "is kept among the automatic backups.");
    SetItemText(kStatus, text);
    TitledMessage::Inform(this, text);
    // Reloads the list from the shelf as it now stands. This also selects row 0 and resets the
    // status line.
    Fill();
    return true;
}
