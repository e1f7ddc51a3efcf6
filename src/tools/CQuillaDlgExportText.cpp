/*
 * Runs the export-to-text dialog. The constructor selects the first table and keeps Start disabled
 * until SetDestination receives a non-empty path, from ChooseDestination or from a caller. Start
 * opens the session's storage read-only and has TextExport::Build render the chosen table into one
 * string, while a callback drives the progress bar and status line. Only then does
 * TextExport::Write receive the whole text. A failure in either step leaves a reason in the status
 * line and shows a warning; a success disables Start again.
 */
#include "tools/CQuillaDlgExportText.h"

#include "dialogkit/BusyCursor.h"
#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/TitledMessage.h"
#include "platform/FileDialog.h"
#include "platform/OpeningAnimation.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProgressBar>

CQuillaDlgExportText::CQuillaDlgExportText(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_session(session)
{
    if (auto* combo = Control<QComboBox>(kTable)) {
        combo->setCurrentIndex(0);
    }
    if (QWidget* start = Item(kStart)) {
        start->setEnabled(false);
    }
    OnCommand(kChooseDestination, [this] { ChooseDestination(); });
    OnCommand(kStart, [this] { Start(); });
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

void CQuillaDlgExportText::SetDestination(const QString& path)
{
    m_destination = path;
    if (QWidget* start = Item(kStart)) {
        // An empty path keeps Start disabled.
        start->setEnabled(!path.isEmpty());
    }
}

void CQuillaDlgExportText::SelectTable(TextExport::Table table)
{
    if (auto* combo = Control<QComboBox>(kTable)) {
        // The enum value is cast straight to a combo row (and back in Start), so the row order
        // must follow TextExport::Table.
        combo->setCurrentIndex(static_cast<int>(table));
    }
}

void CQuillaDlgExportText::ChooseDestination()
{
    quilla::platform::FileDialogRequest request;
    request.title = QStringLiteral("Specify the export file");
    request.filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*||");
    request.defaultExtension = QStringLiteral("txt");
    request.initialName = QStringLiteral("*.txt");
    // The file dialog asks before an existing file is chosen for replacement.
    request.confirmOverwrite = true;
    if (const auto chosen = quilla::platform::FileDialog::SaveFile(this, request)) {
        SetDestination(chosen->path);
    }
}

bool CQuillaDlgExportText::Start()
{
    // Without a selected diary there is nothing to read, so nothing is attempted.
    if (m_destination.isEmpty() || !m_session.IsSelected()) {
        return false;
    }
    const auto* combo = Control<QComboBox>(kTable);
    // A missing combo falls back to index 0, the first table.
    const auto table = static_cast<TextExport::Table>(combo != nullptr ? combo->currentIndex() : 0);
    // Indexed by the same table value, so the order of these words must follow TextExport::Table.
    static const char* kWhat[] = {"reminder", "planner", "contact"};
    auto* progress = Control<QProgressBar>(kProgress);
    MessageBoxStorageReporter reporter(this);
    DiaryOptions options;
    // The export only reads the diary; storage problems appear as message boxes from the reporter.
    options.readOnly = true;
    options.reporter = &reporter;
    std::string text;
    bool built = false;
    {
        BusyCursor busy;
        // The storage object lives only inside this scope and is closed before the text file is
        // written.
        CDiaryDatabase db = m_session.Storage(options);
        built = TextExport::Build(db, table, text, [&](int done, int total) {
            if (progress != nullptr) {
                // Build reports the total on each call, so the range is set again every time.
                progress->setRange(0, total);
                progress->setValue(done);
            }
            SetItemText(kStatus, QStringLiteral("Exporting %1 %2")
                                     .arg(QLatin1String(kWhat[static_cast<int>(table)]))
                                     .arg(done - 1));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    std::string error;
    // Write runs only when Build succeeded. The reason shown is Write's error, or a fixed text
    // when Build failed.
    if (!built || !TextExport::Write(m_destination.toStdString(), text, error)) {
        const QString why = built ? QString::fromStdString(error)
                                  : QStringLiteral("the diary's table cannot be read");
        SetItemText(kStatus, QStringLiteral("Nothing was exported: %1").arg(why));
        TitledMessage::Warn(this,
                            QStringLiteral("%1 cannot be written: %2").arg(m_destination, why));
        return false;
    }
    SetItemText(kStatus, QStringLiteral("Exported to %1").arg(m_destination));
    if (QWidget* start = Item(kStart)) {
        // Disabled after a success until a new destination is set.
        start->setEnabled(false);
    }
    return true;
}
