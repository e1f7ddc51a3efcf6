/*
 * Runs the dialog that imports a version 2 diary. SetSource records the chosen .iql file and
 * enables Start. Start then runs V2Import::Run on the session's diary with the typed password.
 * When the import reports that the open diary has no password yet, Start asks for a new one
 * through ShellServices, packs it and its security questions into an EntryRecord, and runs the
 * import a second time with that record. Any failure disables Start until the password is edited;
 * a success shows the counts, including skipped duplicates, and tells the session that everything
 * changed.
 */
#include "tools/CQuillaDlgImportV2.h"

#include "dialogkit/BusyCursor.h"
#include "dialogkit/TitledMessage.h"
#include "modulekit/ShellServices.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/OpeningAnimation.h"
#include "session/DiarySession.h"
#include "tools/V2Import.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>

CQuillaDlgImportV2::CQuillaDlgImportV2(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_session(session)
{
    // Stays disabled until SetSource receives a path.
    if (QWidget* start = Item(kStart)) {
        start->setEnabled(false);
    }
    OnCommand(kChooseSource, [this] { ChooseSource(); });
    // A refused password disables Start; typing another one makes it worth trying again.
    if (auto* password = Control<QLineEdit>(kPassword)) {
        // textEdited fires only when the user types, not on setText. Start comes back only when a
        // source is already set.
        connect(password, &QLineEdit::textEdited, this, [this] {
            if (QWidget* start = Item(kStart)) {
                start->setEnabled(!m_source.isEmpty());
            }
        });
    }
    OnCommand(kStart, [this] { Start(); });
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

void CQuillaDlgImportV2::SetSource(const QString& path)
{
    m_source = path;
    SetItemText(kSourceText, QDir::toNativeSeparators(path));
    if (QWidget* start = Item(kStart)) {
        start->setEnabled(!path.isEmpty());
    }
}

void CQuillaDlgImportV2::ChooseSource()
{
    // Does nothing without a selected, writable diary; Start refuses under the same conditions.
    if (!m_session.IsSelected() || m_session.IsReadOnly()) {
        return;
    }
    quilla::platform::FileDialogRequest request;
    request.title = QStringLiteral("Specify your diary index file");
    request.filter = QStringLiteral("Quilla v2.x files (*.iql)|*.iql|");
    request.defaultExtension = QStringLiteral("iql");
    // The dialog accepts only an existing file.
    request.mustExist = true;
    if (const auto chosen = quilla::platform::FileDialog::OpenFile(this, request)) {
        SetSource(chosen->path);
    }
}

bool CQuillaDlgImportV2::Start()
{
    auto* password = Control<QLineEdit>(kPassword);
    // Start is public, so it checks the source, the field and the diary itself.
    if (m_source.isEmpty() || password == nullptr || !m_session.IsSelected() ||
        m_session.IsReadOnly()) {
        return false;
    }
    SetItemText(kStatus, QStringLiteral("Converting diary entries..."));
    // Paints the status line before the import blocks the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    V2ImportResult result;
    // Captures result by reference, so both runs fill the same V2ImportResult. The password is
    // read from the field at each call.
    const auto run = [&](const EntryRecord* newDiaryPassword) {
        BusyCursor busy;
        return V2Import::Run(m_session.Path().toStdString(), m_source.toStdString(),
                             password->text().toStdString(), result, newDiaryPassword);
    };
    // The first attempt passes no new-password record.
    bool ok = run(nullptr);
    bool choseNewPassword = false;
    // Only the missing-password case gets a second attempt; every other failure goes straight to
    // the error report below.
    if (!ok && result.needsPassword) {
        // A diary without entries has no password yet: the imported entries get the one the
        // user chooses now, as a first new entry would.
        TitledMessage::Inform(this, QStringLiteral("Your diary has no entries yet, so it has no "
                                                   "password. Specify the password that will "
                                                   "protect it and the imported entries. The "
                                                   "password is case SeNsItIvE!"));
        std::optional<NewDiaryPassword> chosen = ShellServices::AskNewPassword(this, m_session);
        // A cancelled dialog or an empty password stops here with the first run's error in the
        // status line; Start is left enabled.
        if (!chosen || chosen->password.isEmpty()) {
            SetItemText(kStatus, QString::fromStdString(result.error));
            return false;
        }
        EntryRecord base;
        base.SetPassword(chosen->password.toStdString());
        // Copies each of the kQuestionCount question and answer pairs at the same index.
        for (int i = 0; i < EntryRecord::kQuestionCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            base.SetQuestion(i, chosen->questions[at].toStdString(),
                             chosen->answers[at].toStdString());
        }
        // Overwrites the chosen password's characters in place once base holds its copy.
        chosen->password.fill(QLatin1Char(' '));
        ok = run(&base);
        choseNewPassword = true;
        // The record's password is cleared after the second run, whatever its outcome.
        base.SetPassword({});
    }
    if (!ok) {
        const QString text = QString::fromStdString(result.error);
        SetItemText(kStatus, text);
        // A refused password gets a plain box without an icon; every other error gets a titled
        // warning.
        if (result.wrongPassword) {
            // Shown with the program's default title.
            quilla::platform::MessageBox::Show(this, {text, QString(),
                                                      quilla::platform::MessageIcon::None,
                                                      quilla::platform::MessageButtons::Ok, false});
        } else {
            TitledMessage::Warn(this, text);
        }
        if (QWidget* start = Item(kStart)) {
            // Start stays disabled until the password field is edited (see the connection in the
            // constructor).
            start->setEnabled(false);
        }
        return false;
    }
    if (auto* progress = Control<QProgressBar>(kProgress)) {
        // There is no step-by-step progress: the bar jumps straight to full, range 0 to 1 with
        // value 1.
        progress->setRange(0, 1);
        progress->setValue(1);
    }
    QString status = QStringLiteral("Successfully converted %1 entries, %2 reminders, %3 "
                                    "planners!")
                         .arg(result.entries)
                         .arg(result.reminders)
                         .arg(result.planners);
    // The skipped counts are appended only when at least one item was skipped.
    if (result.skippedEntries + result.skippedReminders + result.skippedPlanners > 0) {
        status += QStringLiteral(" Already in your diary, so skipped: %1 entries, %2 reminders, "
                                 "%3 planners.")
                      .arg(result.skippedEntries)
                      .arg(result.skippedReminders)
                      .arg(result.skippedPlanners);
    }
    SetItemText(kStatus, status);
    if (QWidget* start = Item(kStart)) {
        start->setEnabled(false);
    }
    // Marked only when a new password was chosen and at least one entry was actually imported.
    if (result.entries > 0 && choseNewPassword) {
        // The diary has entries, hence the password just chosen, now: as after its first entry.
        m_session.MarkFirstEntryStored();
    }
    // Written through storage objects of the import's own: every window reads its table again.
    m_session.NoteAllChanged();
    return true;
}
