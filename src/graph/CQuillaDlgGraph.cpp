/*
 * Runs the graph page: the constructor builds the entry list, the canvas and the data selector,
 * and wires the commands and signals. Refill reads every diary entry into the list, with each
 * entry's index position as the row value. Selection changes, showing the page and Refill copy the
 * selected rows' index positions into m_plotted and post one QLSDrawGraph message, which
 * customEvent turns into Draw. Draw builds a GraphPlot from the open storage and the selector's
 * index and hands it to the canvas. m_filling mutes selection handling while rows are rebuilt, and
 * m_redrawPending keeps at most one drawing request waiting.
 */
#include "graph/CQuillaDlgGraph.h"

#include "controls/CCustomListCtrl.h"
#include "dialogkit/BusyCursor.h"
#include "graph/GraphCanvas.h"
#include "graph/GraphEntryRows.h"
#include "graph/GraphPlotBuilder.h"
#include "messages/RegisteredMessages.h"
#include "modulekit/ShellServices.h"
#include "platform/AppIdentity.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace quilla::platform;

const QString CQuillaDlgGraph::kDocumentName = QStringLiteral("Quilla (tm) Suite Graph");

CQuillaDlgGraph::CQuillaDlgGraph(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent, true), m_session(session),
      m_listStamp(session, DiaryTable::Entries)
{
    m_list = CCustomListCtrl::CreateIn(Item(kList));
    m_list->setAccessibleName(QStringLiteral("Entries to graph"));
    m_list->SetLabelEditing(false);
    m_list->SetFullRowSelect(true);
    m_list->SetSingleSelection(false);
    const char* const headers[] = {"Date", "Time", "Description", "V", "1", "2", "3", "4", "5"};
    // The nine headers line up with the nine default widths; the columns from the fourth on, the
    // voice and text marks, are centred.
    for (int c = 0; c < int(kDefaultWidths.size()); ++c) {
        m_list->InsertColumn(c, QLatin1String(headers[c]), kDefaultWidths[std::size_t(c)],
                             c >= 3 ? Qt::AlignHCenter : Qt::AlignLeft);
    }
    m_list->PersistColumnWidths(QLatin1String(kListKey), kDefaultWidths);

    QWidget* placeholder = Item(kPlaceholder);
    m_canvas = new GraphCanvas(placeholder);
    auto* layout = new QVBoxLayout(placeholder);
    // Zero margins let the canvas fill the whole placeholder.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_canvas);

    DataSelector()->setAccessibleName(QStringLiteral("Data kind"));
    ResetDataSelector();

    OnCommand(kPrint, [this] { Print(); });
    OnCommand(kSaveImage, [this] { SaveImage(); });
    OnCommand(kClipboard, [this] { m_canvas->CopyToClipboard(); });
    OnCommand(kHelpCommand, [] { ShellServices::ShowHelp(QStringLiteral("hlpGraph.html")); });
    AddAccelerator(QKeySequence(Qt::Key_F1), kHelpCommand);
    connect(m_list, &CCustomListCtrl::rowSelectionChanged, this,
            &CQuillaDlgGraph::OnSelectionChanged);
    connect(DataSelector(), &QComboBox::activated, this, [this] { Draw(); });
    connect(m_canvas, &GraphCanvas::pointActivated, this, &CQuillaDlgGraph::OpenEntry);
    connect(&m_session, &DiarySession::closed, this, &CQuillaDlgGraph::Empty);
    // A stale stamp matters only while rows are shown, so an empty list is left alone here.
    connect(&m_session, &DiarySession::changed, this, [this](DiaryTable table) {
        // Entries added or removed elsewhere: the rows may name other entries now.
        if (table == DiaryTable::Entries && m_list->GetRowCount() > 0 && !m_listStamp.IsCurrent() &&
            m_session.IsAvailable()) {
            Refill();
        }
    });
}

bool CQuillaDlgGraph::HasNoEntries() const
{
    // Reads the diary file at the session's path: a missing file, or one shorter than a single
    // entry record, counts as no entries, so Refill never opens storage for it.
    const QFileInfo index(m_session.Path());
    return !index.exists() || index.size() < static_cast<qint64>(EntryRecord::kSize);
}

QComboBox* CQuillaDlgGraph::DataSelector() const
{
    return Control<QComboBox>(kDataKind);
}

void CQuillaDlgGraph::ResetDataSelector()
{
    QComboBox* selector = DataSelector();
    selector->clear();
    selector->addItems({QStringLiteral("Diary Data"), QStringLiteral("Fibromyalgia Data")});
    selector->setCurrentIndex(0);
}

void CQuillaDlgGraph::Empty()
{
    // m_filling stays set while rows are deleted, so any selection signal this raises does not
    // rebuild m_plotted.
    m_listStamp.Clear();
    m_filling = true;
    m_list->DeleteAllRows();
    m_filling = false;
    m_plotted.clear();
    m_canvas->Clear();
}

void CQuillaDlgGraph::Refill()
{
    m_filling = true;
    m_list->DeleteAllRows();
    // The stamp is taken before the entries are read, so a change made after this point leaves it
    // out of date and the changed handler refills.
    m_listStamp.Take();
    if (m_session.IsSelected() && !HasNoEntries()) {
        BusyCursor wait;
        CDiaryDatabase db = m_session.Storage();
        std::vector<ListRowData> rows;
        db.ForEachEntry(false, [&] {
            // The row value is the entry's index position; TakePlottedEntries reads it back, so
            // the plot follows diary positions, not row numbers.
            rows.push_back({GraphEntryRows::RowTexts(db.entry), db.current_index, false});
            return true;
        });
        m_list->AppendRows(std::move(rows));
    }
    // Cleared before the last row is selected, so that selection is handled like any other.
    m_filling = false;
    // Opening the page shows the newest entry at once.
    if (m_list->GetRowCount() > 0) {
        m_list->SelectRow(m_list->GetRowCount() - 1);
        m_list->EnsureVisible(m_list->GetRowCount() - 1);
    }
    // The drawing is asked for explicitly as well; the pending flag in AskForRedraw folds this
    // request and any from the selection signal into one drawing.
    TakePlottedEntries();
    AskForRedraw();
}

void CQuillaDlgGraph::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show made by the application resets the data kind to its first item and redraws.
    if (event->spontaneous()) {
        return;
    }
    ResetDataSelector();
    TakePlottedEntries();
    AskForRedraw();
}

void CQuillaDlgGraph::customEvent(QEvent* event)
{
    if (const auto message = RegisteredMessages::Decode(event)) {
        if (message->name == QLatin1String("QLSDrawGraph")) {
            // Cleared before drawing, so a request made while Draw runs posts a fresh message.
            m_redrawPending = false;
            Draw();
        }
        // Every decoded registered message ends here, including ones with other names; only other
        // events reach the base class.
        return;
    }
    CCustomDialog::customEvent(event);
}

void CQuillaDlgGraph::AskForRedraw()
{
    // A run of selection changes (a drag over the rows) asks for one drawing, not one each.
    if (m_redrawPending) {
        return;
    }
    m_redrawPending = true;
    RegisteredMessages::Post(this, QStringLiteral("QLSDrawGraph"));
}

void CQuillaDlgGraph::TakePlottedEntries()
{
    if (!m_session.IsSelected()) {
        return;
    }
    m_plotted.clear();
    for (int row : m_list->GetSelectedRows()) {
        m_plotted.push_back(m_list->GetRowValue(row));
    }
}

void CQuillaDlgGraph::OnSelectionChanged()
{
    if (m_filling) {
        return;
    }
    // With every row deselected the last drawing stays on screen.
    if (m_list->GetSelectedCount() == 0) {
        return;
    }
    TakePlottedEntries();
    AskForRedraw();
}

void CQuillaDlgGraph::Draw()
{
    // With no diary selected or nothing plotted, the canvas keeps what it shows.
    if (!m_session.IsSelected() || m_plotted.empty()) {
        return;
    }
    GraphBuild build;
    {
        // The inner scope ends the busy cursor and the storage handle before any warning box
        // appears.
        BusyCursor wait;
        CDiaryDatabase db = m_session.Storage();
        build = BuildGraphPlot(db, m_plotted, DataSelector()->currentIndex());
    }
    for (const GraphMessage& message : build.messages) {
        MessageBox::Warn(this, message.text, message.titled ? AppIdentity::AppTitle() : QString());
    }
    if (build.plot) {
        m_canvas->Draw(*build.plot);
    } else {
        // The old curves would now stand under the new data kind's name: nothing is shown.
        m_canvas->Clear();
    }
}

void CQuillaDlgGraph::Print()
{
    std::optional<PrintTarget> target = PrintService::Ask(this, PrintRequest{});
    if (!target) {
        return;
    }
    QPrinter& printer = target->BeginDocument(kDocumentName);
    // On failure the begun document is aborted before the warning is shown.
    if (!m_canvas->PrintOn(printer)) {
        printer.abort();
        MessageBox::Warn(this, QStringLiteral("The graph could not be printed."),
                         AppIdentity::AppTitle());
    }
}

void CQuillaDlgGraph::SaveImage()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Export graph to PNG");
    request.filter = QStringLiteral("PNG files (*.png)|*.png||");
    request.initialName = QStringLiteral("*.png");
    request.defaultExtension = QStringLiteral("png");
    request.confirmOverwrite = true;
    const std::optional<ChosenFile> chosen = FileDialog::SaveFile(this, request);
    if (!chosen) {
        return;
    }
    // A picture that could not be written is said so, rather than passed over in silence.
    if (!m_canvas->SavePicture(chosen->path)) {
        MessageBox::Warn(this, QStringLiteral("Unable to save the graph to %1!").arg(chosen->path),
                         AppIdentity::AppTitle());
    }
}

void CQuillaDlgGraph::OpenEntry(int entryIndex)
{
    ShellServices::ShowEntry(this, entryIndex);
}
