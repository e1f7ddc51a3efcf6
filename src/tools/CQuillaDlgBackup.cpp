/*
 * Runs the backup dialog. The constructor looks up the open diary through BackupPlaces, sums the
 * sizes of its files for the status line and sizes the progress bar by the number of files. Start
 * stays disabled until SetDestination records a folder. Start then picks StartPlain (BackupMaker
 * copies the files into the folder) or StartSealed (BackupArchive writes one passphrase-protected
 * file), depending on the seal checkbox. Both paths first run FinishInterruptedChange, record a
 * successful copy on the diary's BackupShelf, and end in Finish, which reports the outcome and
 * empties the progress bar. With no diary (an empty session path), every backup attempt is
 * refused.
 */
#include "tools/CQuillaDlgBackup.h"

#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "dialogkit/BusyCursor.h"
#include "dialogkit/TitledMessage.h"
#include "platform/FileDialog.h"
#include "platform/OpeningAnimation.h"
#include "session/DiarySession.h"
#include "tools/BackupPlaces.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>

using namespace quilla::backup;
using quilla::storage::FileSystem;

CQuillaDlgBackup::CQuillaDlgBackup(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_session(session)
{
    // DiaryOf gives nothing for an empty session path, so every later use of m_diary first checks
    // that it holds a value.
    m_diary = BackupPlaces::DiaryOf(m_session.Path());
    std::uint64_t total = 0;
    if (m_diary) {
        for (const DiaryFile& f : m_diary->Files()) {
            const QFileInfo info(QString::fromStdString(f.path));
            // A listed file that is missing on disk adds zero instead of failing, so the total
            // covers only the files present now.
            total += info.exists() ? static_cast<std::uint64_t>(info.size()) : 0;
        }
    }
    SetItemText(kStatus, TotalLine(total));
    if (auto* progress = Control<QProgressBar>(kProgress)) {
        // With a diary, the range is its file count, so the per-file done value that the copy's
        // callback sets fills the bar after the last file.
        progress->setRange(0, m_diary ? static_cast<int>(m_diary->Files().size()) : 15);
        progress->setValue(0);
    }
    if (QWidget* start = Item(kStart)) {
        // Stays disabled until SetDestination enables it.
        start->setEnabled(false);
    }
    OnCommand(kChooseDestination, [this] { ChooseDestination(); });
    OnCommand(kStart, [this] { Start(); });
    if (auto* seal = Control<QCheckBox>(kSeal)) {
        connect(seal, &QCheckBox::toggled, this, [this] { ShowSealing(); });
    }
    // Called once directly so the passphrase fields match the checkbox's starting state before any
    // toggle.
    ShowSealing();
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

QString CQuillaDlgBackup::TotalLine(std::uint64_t bytes)
{
    // Integer division: 1234 bytes gives "1 KB", and anything under 1024 bytes shows 0 KB.
    return QStringLiteral("Total backup size: %1 bytes (%2 KB)").arg(bytes).arg(bytes / 1024);
}

QString CQuillaDlgBackup::Status() const
{
    return ItemText(kStatus);
}

void CQuillaDlgBackup::ShowSealing()
{
    const auto* seal = Control<QCheckBox>(kSeal);
    // A missing checkbox counts as unchecked, so the passphrase fields stay disabled.
    const bool sealed = seal != nullptr && seal->isChecked();
    for (const int id : {kPassphrase, kPassphraseAgain}) {
        if (QWidget* w = Item(id)) {
            w->setEnabled(sealed);
        }
    }
}

void CQuillaDlgBackup::SetDestination(const QString& folder)
{
    // cleanPath drops trailing separators and "." parts before JoinPath builds file paths from the
    // folder. Native separators are used only for display.
    m_destination = QDir::cleanPath(folder);
    SetItemText(kDestination, QDir::toNativeSeparators(m_destination));
    if (QWidget* start = Item(kStart)) {
        // A destination alone is not enough: Start stays off when there is no diary to copy.
        start->setEnabled(m_diary.has_value());
    }
}

void CQuillaDlgBackup::ChooseDestination()
{
    // The folder chooser opens at the diary's parent folder, or at the home folder when there is
    // no diary.
    const QString from = m_diary ? QString::fromStdString(m_diary->Parent()) : QDir::homePath();
    const std::optional<QString> chosen = quilla::platform::FileDialog::ChooseFolder(
        this, QStringLiteral("Choose destination directory"), from);
    if (chosen) {
        SetDestination(*chosen);
    }
}

bool CQuillaDlgBackup::Start()
{
    // Start is public, so it checks for a diary and a destination itself instead of relying on the
    // button being disabled.
    if (!m_diary || m_destination.isEmpty()) {
        return false;
    }
    const auto* seal = Control<QCheckBox>(kSeal);
    // Same rule as ShowSealing: with no checkbox, a plain copy is made.
    return seal != nullptr && seal->isChecked() ? StartSealed() : StartPlain();
}

void CQuillaDlgBackup::FinishInterruptedChange()
{
    // A read-only diary is copied as it lies: nothing may be written to it.
    if (!m_session.IsReadOnly()) {
        // Dereferences m_diary; both callers reach this only after Start has checked that it holds
        // a value.
        BackupPlaces::FinishInterruptedChange(*m_diary);
    }
}

bool CQuillaDlgBackup::StartPlain()
{
    std::string why;
    // The destination is checked before anything touches the diary. A refusal shows BackupMaker's
    // reason and changes nothing.
    if (!BackupMaker::FolderAllowed(*m_diary, m_destination.toStdString(), why)) {
        TitledMessage::Warn(this, QString::fromStdString(why));
        return false;
    }
    // Runs after the folder check and before the copy, so a refused folder leaves the diary
    // untouched and the copy sees a finished state.
    FinishInterruptedChange();
    auto* progress = Control<QProgressBar>(kProgress);
    BackupMaker maker(FileSystem::Default(), FileSystem::Default());
    const QString into = QDir::toNativeSeparators(m_destination);
    // Captures the progress bar and the native destination text by value; the third argument (the
    // total) is not used.
    maker.SetProgress([this, progress, into](const std::string& shortName, int done, int) {
        SetItemText(
            kStatus,
            QStringLiteral("Copying %1 to %2").arg(QString::fromStdString(shortName), into));
        if (progress != nullptr) {
            progress->setValue(done);
        }
        // Shown while the copy runs; the window takes no input meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    BackupManifest manifest;
    std::string failed;
    std::string error;
    bool ok = false;
    {
        // The busy cursor lasts only for the copy; the scope closes before any message box
        // appears.
        BusyCursor busy;
        ok = maker.BackupToFolder(*m_diary, m_destination.toStdString(), manifest, failed, error);
    }
    if (ok) {
        // Only a completed backup is recorded on the shelf, under the path of its index copy
        // NAME.qli in the destination.
        BackupPlaces::ShelfOf(*m_diary).Remember(
            JoinPath(m_destination.toStdString(), m_diary->Name() + ".qli"));
    }
    // The failure text is always built, but Finish shows it only when ok is false.
    Finish(ok, QString::fromStdString(BackupMaker::FailureText(failed, error)));
    if (ok && !maker.Warnings().empty()) {
        // Told now, not first at a restore: the copy holds these files as they are.
        QString text = QStringLiteral("The backup was made, but these files of the diary are "
                                      "damaged (they are in the backup as they are):");
        // Each damaged file goes on its own line, after a dash.
        for (const std::string& w : maker.Warnings()) {
            text += QStringLiteral("\n- ") + QString::fromStdString(w);
        }
        TitledMessage::Warn(this, text);
    }
    return ok;
}

bool CQuillaDlgBackup::StartSealed()
{
    auto* pass = Control<QLineEdit>(kPassphrase);
    auto* again = Control<QLineEdit>(kPassphraseAgain);
    if (pass == nullptr || again == nullptr) {
        return false;
    }
    // QString::size counts UTF-16 code units, so this minimum is measured in those units rather
    // than in bytes.
    if (pass->text().size() < kMinPassphrase) {
        TitledMessage::Warn(this, QStringLiteral("Please type a passphrase of at least %1 "
                                                 "characters.")
                                      .arg(kMinPassphrase));
        return false;
    }
    // Checked after the length test, so a short passphrase is reported as too short even when the
    // two differ.
    if (pass->text() != again->text()) {
        TitledMessage::Warn(this, QStringLiteral("The two passphrases differ. Please type the "
                                                 "same passphrase twice."));
        return false;
    }
    // Runs only after both passphrase checks pass, so a rejected passphrase leaves the diary
    // untouched.
    FinishInterruptedChange();
    const std::string archive =
        JoinPath(m_destination.toStdString(), m_diary->Name() + BackupArchive::kExtension);
    SetItemText(kStatus, QStringLiteral("Sealing %1").arg(QString::fromStdString(archive)));
    // Lets the "Sealing" line paint before Write blocks the event loop; user input stays excluded.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    BackupManifest manifest;
    std::string error;
    BackupArchive::Outcome outcome;
    {
        BusyCursor busy;
        // A local copy that is overwritten with zero bytes as soon as Write returns.
        std::string passphrase = pass->text().toStdString();
        outcome =
            BackupArchive::Write(*m_diary, archive, passphrase, KeyCost::Moderate(),
                                 FileSystem::Default(), FileSystem::Default(), manifest, error);
        std::fill(passphrase.begin(), passphrase.end(), '\0');
    }
    // Both fields are emptied whatever the outcome, so another attempt needs the passphrase typed
    // twice again.
    pass->clear();
    again->clear();
    // Every outcome other than Ok counts as a failure; the text in error is what Finish shows.
    const bool ok = outcome == BackupArchive::Outcome::Ok;
    if (ok) {
        BackupPlaces::ShelfOf(*m_diary).Remember(archive);
    }
    Finish(ok, QString::fromStdString(error));
    return ok;
}

void CQuillaDlgBackup::Finish(bool ok, const QString& detail)
{
    const QString result = ok ? QStringLiteral("Successfully backed up your files!")
                              : QStringLiteral("AN ERROR HAS OCCURED!");
    // On failure the detail is appended to the status line after a space.
    SetItemText(kStatus, ok ? result : result + QStringLiteral(" ") + detail);
    if (auto* progress = Control<QProgressBar>(kProgress)) {
        // Emptied after success and after failure alike.
        progress->setValue(0);
    }
    if (ok) {
        if (QWidget* start = Item(kStart)) {
            // After a success, Start stays disabled until choosing a folder again calls
            // SetDestination.
            start->setEnabled(false);
        }
        TitledMessage::Inform(
            this, result + QStringLiteral("\n\nPlease note that only the pre-set scratch pad "
                                          "files are backed up! You must backup your own "
                                          "scratch pad files manually!"));
    } else {
        // On failure the detail is shown again in the warning, together with the assurance that
        // the older backup is unchanged.
        TitledMessage::Warn(this, result + QStringLiteral("\n\n") + detail +
                                      QStringLiteral("\n\nAn older backup in that folder was "
                                                     "left as it was."));
    }
}
