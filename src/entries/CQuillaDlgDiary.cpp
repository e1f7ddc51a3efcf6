/*
 * The diary page: a list with one row per entry, whose row value is the entry's position in the
 * index, beside a viewer for the selected entry. A search can narrow the list, and commands
 * create, edit, delete, print and report. Session signals drive it: opened fills, closed empties,
 * and an Entries change rereads the list. m_listStamp records the index state the rows were read
 * from and is checked before a row's position is trusted. m_plainTexts caches folded plain text by
 * position, so it is cleared whenever positions may move. Every save goes through StoreEntry.
 */
#include "entries/CQuillaDlgDiary.h"

#include "controls/CCustomListCtrl.h"
#include "dialogkit/BusyCursor.h"
#include "dialogkit/ModalRunner.h"
#include "dialogkit/TitledMessage.h"
#include "entries/CQuillaDlgHealthReport.h"
#include "entries/CQuillaPDAvari.h"
#include "entries/CQuillaPPViewDiary.h"
#include "entries/CQuillaPSView.h"
#include "entries/EntryDraft.h"
#include "entries/EntryPrinter.h"
#include "entries/EntryRows.h"
#include "entries/EntrySearch.h"
#include "entries/HealthReport.h"
#include "modulekit/ShellServices.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"
#include "platform/SettingsStore.h"
#include "richtext/RichText.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"
#include "storage/Cp1252.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QShowEvent>
#include <future>

using quilla::platform::MessageBox;
using quilla::platform::SettingsStore;

namespace {

// One runner, held in a function-local static, serves every diary window; it is empty until
// SetEditorRunner installs one.
CQuillaDlgDiary::EditorRun& EditorRunner()
{
    static CQuillaDlgDiary::EditorRun run;
    return run;
}

// Without an installed runner the editor goes through ModalRunner, which may in turn hand it to a
// queued test script.
int RunEditor(CQuillaPDAvari& editor)
{
    if (EditorRunner()) {
        return EditorRunner()(editor);
    }
    return ModalRunner::Exec(editor);
}

const QString kMustOpen = QStringLiteral("You must open or create a diary first!");

} // namespace

void CQuillaDlgDiary::SetEditorRunner(EditorRun run)
{
    EditorRunner() = std::move(run);
}

// The stamp is tied to the Entries table, the one whose changes move row positions.
CQuillaDlgDiary::CQuillaDlgDiary(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent, true), m_session(session),
      m_listStamp(session, DiaryTable::Entries)
{
    m_list = CCustomListCtrl::CreateIn(Item(kList));
    m_list->setAccessibleName(QStringLiteral("Entries"));
    m_viewer = CQuillaPSView::CreateIn(Item(kViewer), m_session);

    // Nine columns, so kDefaultWidths must hold at least nine widths. The first three are
    // left-aligned and the V and 1 to 5 columns are centred.
    const char* headers[] = {"Date", "Time", "Description", "V", "1", "2", "3", "4", "5"};
    for (int c = 0; c < 9; ++c) {
        m_list->InsertColumn(c, QString::fromLatin1(headers[c]), kDefaultWidths[c],
                             c < 3 ? Qt::AlignLeft : Qt::AlignHCenter);
    }
    m_list->SetFullRowSelect(true);
    m_list->SetLabelEditing(false);
    {
        BusyCursor wait;
        m_list->PersistColumnWidths(QLatin1String(kListKey), kDefaultWidths);
    }
    // m_filling keeps rows that change during a fill from being shown one by one. Comparing with
    // m_shownRow keeps an entry already on view from being read again.
    connect(m_list, &CCustomListCtrl::rowSelectionChanged, this, [this] {
        const int row = m_list->GetSelectedRow();
        if (!m_filling && row >= 0 && row != m_shownRow) {
            ShowEntry(row);
        }
    });

    // Accessible names for the navigation buttons and search controls, which carry no text of
    // their own.
    struct Named
    {
        int id;
        const char* name;
    };
    for (const Named& n : {Named{kFirst, "First entry"}, Named{kLast, "Last entry"},
                           Named{kPrevious, "Previous entry"}, Named{kNext, "Next entry"},
                           Named{kSearchMode, "Search for"}, Named{kSearchText, "Search string"}}) {
        Item(n.id)->setAccessibleName(QString::fromLatin1(n.name));
    }

    OnCommand(kNew, [this] { OnNew(); });
    OnCommand(kEdit, [this] { OnEdit(); });
    OnCommand(kDelete, [this] { OnDelete(); });
    OnCommand(kPrint, [this] { OnPrint(); });
    OnCommand(kReport, [this] { OnReport(); });
    OnCommand(kFirst, [this] { MoveFirst(); });
    OnCommand(kPrevious, [this] { MovePrevious(); });
    OnCommand(kNext, [this] { MoveNext(); });
    OnCommand(kLast, [this] { MoveLast(); });
    OnCommand(kApply, [this] { OnApply(); });
    OnCommand(kReset, [this] { OnReset(); });
    OnCommand(kHelpCommand, [] { ShellServices::ShowHelp(QStringLiteral("hlpDiary.html")); });
    // F1 opens the diary help; Ctrl+Delete runs the same command as the Delete button.
    AddAccelerator(QKeySequence(Qt::Key_F1), kHelpCommand);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Delete), kDelete);

    auto* modes = Control<QComboBox>(kSearchMode);
    // activated fires only for the user's pick, not for setCurrentIndex, so ClearSearch does not
    // come through here.
    connect(modes, &QComboBox::activated, this, [this](int mode) { OnSearchModePicked(mode); });
    FillSearchModes();

    connect(&m_session, &DiarySession::opened, this, &CQuillaDlgDiary::Fill);
    connect(&m_session, &DiarySession::closed, this, &CQuillaDlgDiary::Empty);
    connect(&m_session, &DiarySession::stateChanged, this, &CQuillaDlgDiary::ApplyAccess);
    connect(&m_session, &DiarySession::changed, this, [this](DiaryTable table) {
        if (table == DiaryTable::Entries) {
            OnEntriesChanged();
        }
    });
    // Called once here so the buttons match a read-only session before any stateChanged arrives.
    ApplyAccess();
}

// A diary whose index holds no whole record has no entry (and so no password yet).
bool CQuillaDlgDiary::HasNoEntries() const
{
    // A missing file, an empty one, or one shorter than EntryRecord::kSize all count as holding no
    // entry.
    const QFileInfo index(m_session.Path());
    return !index.exists() || index.size() < static_cast<qint64>(EntryRecord::kSize);
}

void CQuillaDlgDiary::ApplyAccess()
{
    // Only the three commands that write are switched off. Each of their handlers also checks
    // IsReadOnly, since Ctrl+Delete reaches OnDelete without the button.
    for (const int id : {kNew, kEdit, kDelete}) {
        Item(id)->setEnabled(!m_session.IsReadOnly());
    }
}

// After this window's own save or delete the stamp was already taken again, so IsCurrent holds and
// the list is not reread twice.
void CQuillaDlgDiary::OnEntriesChanged()
{
    // Entries added or removed elsewhere (an import, a restore): the rows' positions may name
    // other entries now, so the list is read again.
    if (!m_listStamp.IsCurrent() && m_session.IsAvailable()) {
        // A search in force would refine rows of the index before: every entry is listed.
        ClearSearch();
        Refill();
    }
}

CQuillaDlgDiary::~CQuillaDlgDiary()
{
    m_list->SaveColumnWidths();
}

// ---- Showing ------------------------------------------------------------------------------

void CQuillaDlgDiary::showEvent(QShowEvent* event)
{
    // Shows from the window system (restoring a minimised window) change nothing. Only shows made
    // by the program reach the steps below.
    CCustomDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    // Only the first show jumps to the newest entry. Later shows keep the user's place in the
    // list.
    if (m_firstShow) {
        m_firstShow = false;
        SelectLastEntry();
        m_list->setFocus();
    }
    // The diary's type names can change while the window is hidden, so the search modes are
    // rebuilt on every show.
    FillSearchModes();
}

void CQuillaDlgDiary::FillSearchModes()
{
    QStringList typeNames;
    if (m_session.IsSelected()) {
        // A read-only handle is enough to read the config. Without a diary, or with an unreadable
        // config, ModeTexts gets no type names.
        DiaryOptions peek;
        peek.readOnly = true;
        CDiaryDatabase db = m_session.Storage(peek);
        if (db.ReadConfig()) {
            for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
                typeNames << QString::fromStdString(db.config.DiaryTypeName(i));
            }
        }
    }
    auto* modes = Control<QComboBox>(kSearchMode);
    modes->clear();
    modes->addItems(EntrySearch::ModeTexts(typeNames));
    modes->setCurrentIndex(0);
    // The search field starts disabled with its placeholder until a mode that uses text is picked.
    ResetSearchEdit();
}

void CQuillaDlgDiary::ResetSearchEdit()
{
    auto* edit = Control<QLineEdit>(kSearchText);
    edit->setText(QLatin1String(EntrySearch::kPlaceholder));
    edit->setEnabled(false);
}

void CQuillaDlgDiary::OnSearchModePicked(int mode)
{
    Item(kSearchText)->setEnabled(EntrySearch::UsesText(mode));
}

// Runs when a diary opens. The cache is cleared first, since its positions belong to whatever
// diary was open before.
void CQuillaDlgDiary::Fill()
{
    setEnabled(true);
    m_plainTexts.Clear();
    FillSearchModes();
    FillEntryList();
    SelectLastEntry();
    m_list->setFocus();
    // The draft is offered last, so its editor opens over a filled list.
    OfferKeptDraft();
}

void CQuillaDlgDiary::OfferKeptDraft()
{
    // Nothing is asked and the draft file is left untouched.
    if (m_session.IsReadOnly()) {
        return; // nothing can be stored: the draft waits for a writable opening
    }
    EntryDraft draft(m_session.Path(), m_session.ExtLoc());
    if (!draft.Exists()) {
        return;
    }
    // A diary without entries has no password to open the draft with, so the user must type it
    // again.
    if (HasNoEntries()) {
        OfferFirstEntryDraft(draft);
        return;
    }
    // The draft's texts are protected with the diary password, which the entries hold.
    CDiaryDatabase db = m_session.Storage();
    // If the first entry cannot be read, the draft is left as it is for a later opening.
    if (!db.FirstEntry(true)) {
        return;
    }
    // A copy, because ReadEntry below overwrites db.entry.
    const EntryRecord first = db.entry;
    draft.SetPassword(QString::fromStdString(first.Password()));
    EntryEditorValues values;
    // A draft that does not read with the first entry's password stays on disk, and the user is
    // not asked.
    if (!draft.Read(values)) {
        return;
    }
    if (!AskToGoOnWithDraft(draft)) {
        return;
    }
    // An edit goes on only while the edited entry is still where it was.
    EntryRecord base = first;
    // The position is trusted only when the entry there still has the draft's original time. Say
    // the draft edited position 4 and an earlier entry was deleted since: position 4 now holds the
    // next entry, the times differ, and the draft becomes a new entry based on the first entry.
    if (values.position >= 0) {
        db.current_index = values.position;
        if (db.ReadEntry(true) && db.entry.DateTime() == values.originalTime) {
            base = db.entry;
        } else {
            values.position = -1;
            values.original = {};
        }
    }
    CQuillaPDAvari editor(values.position >= 0 ? QStringLiteral("Edit an entry")
                                               : QStringLiteral("Create a new entry"),
                          m_session, this);
    editor.SetPassword(QString::fromStdString(first.Password()));
    editor.TakeValues(values);
    // For an edit, StoreEntry deletes the old entry at values.position after adding the new one;
    // -1 adds without deleting.
    if (RunEditor(editor) == QDialog::Accepted && StoreEntry(editor, base, values.position)) {
        SelectStoredEntry(editor.Record());
    }
}

bool CQuillaDlgDiary::AskToGoOnWithDraft(const EntryDraft& draft)
{
    if (TitledMessage::Ask(this, QStringLiteral("An entry you were writing was not saved when its "
                                                "editor last closed. Do you want to go on "
                                                "writing it?\n\nNo discards it."))) {
        return true;
    }
    // No deletes the draft file, so it is not offered again.
    draft.Remove();
    return false;
}

// The first entry of a diary was being written: no entry holds the password yet, so the user
// types again the one chosen for it, which also opens the draft.
void CQuillaDlgDiary::OfferFirstEntryDraft(EntryDraft& draft)
{
    if (!AskToGoOnWithDraft(draft)) {
        return;
    }
    EntryEditorValues values;
    std::optional<NewDiaryPassword> typed;
    // The loop ends in one of three ways: the draft reads, the user gives no password, or the user
    // declines another try. The last two leave the draft file in place.
    for (;;) {
        TitledMessage::Inform(this, QStringLiteral("Type the password you chose for this diary "
                                                   "when you began that entry. The password is "
                                                   "case SeNsItIvE!"));
        typed = ShellServices::AskNewPassword(this, m_session);
        if (!typed || typed->password.isEmpty()) {
            TitledMessage::Inform(this, QStringLiteral("The unsaved entry is kept; it is offered "
                                                       "again the next time this diary opens."));
            return;
        }
        // The typed password is the draft's key; a successful Read is the only way out to the
        // editor.
        draft.SetPassword(typed->password);
        if (draft.Read(values)) {
            break;
        }
        if (!TitledMessage::Ask(this, QStringLiteral("This is not the password the unsaved entry "
                                                     "was begun with. Do you want to try "
                                                     "again?\n\nNo keeps the unsaved entry for "
                                                     "the next time this diary opens."))) {
            return;
        }
    }
    // No entry exists yet, so anything the draft says about an edited entry is dropped and a new
    // entry is made.
    values.position = -1;
    values.original = {};
    CQuillaPDAvari editor(QStringLiteral("Create a new entry"), m_session, this);
    editor.SetPassword(typed->password);
    editor.TakeValues(values);
    if (RunEditor(editor) != QDialog::Accepted) {
        return;
    }
    // The new entry takes the typed password and the three reset questions and answers from the
    // new-password window.
    EntryRecord base;
    base.SetPassword(typed->password.toStdString());
    for (std::size_t i = 0; i < 3; ++i) {
        base.SetQuestion(static_cast<int>(i), typed->questions[i].toStdString(),
                         typed->answers[i].toStdString());
    }
    // The typed password is overwritten with spaces once base and the editor hold their copies.
    typed->password.fill(QLatin1Char(' '));
    if (StoreEntry(editor, base, -1)) {
        // Only a stored entry marks the diary as having its first entry.
        m_session.MarkFirstEntryStored();
        SelectStoredEntry(editor.Record());
    }
}

// Runs when the diary closes. It drops the rows, the shown entry, the cache and the stamp, and
// rebuilds the search modes without type names.
void CQuillaDlgDiary::Empty()
{
    m_listStamp.Clear();
    m_list->DeleteAllRows();
    m_list->setEnabled(false);
    m_viewer->Clear();
    m_shownRow = -1;
    m_plainTexts.Clear();
    FillSearchModes();
}

// Fill without the draft offer and without moving the focus.
void CQuillaDlgDiary::Refill()
{
    m_plainTexts.Clear();
    FillSearchModes();
    FillEntryList();
    SelectLastEntry();
}

void CQuillaDlgDiary::ShowCurrent()
{
    ShowEntry(m_list->GetSelectedRow());
}

void CQuillaDlgDiary::ShowBanner(const QStringList& lines)
{
    // No row is on view any more, so selecting any row afterwards shows it.
    m_shownRow = -1;
    m_viewer->ShowBanner(lines);
}

QStringList CQuillaDlgDiary::Banner()
{
    return {QStringLiteral("Quilla Suite v3.10 - Copyright (C) Tessaly. All rights reserved."),
            QStringLiteral("= e-mail: ") +
                SettingsStore::ReadSettingString(QStringLiteral("SupportEmail")),
            QStringLiteral("= ") + SettingsStore::ReadSettingString(QStringLiteral("WebSiteUrl")),
            QStringLiteral("Enjoy!")};
}

void CQuillaDlgDiary::ShowEntry(int row)
{
    // Rows out of range, or a session with no diary selected, show nothing and leave m_shownRow as
    // it was.
    if (row < 0 || row >= m_list->GetRowCount() || !m_session.IsSelected()) {
        return;
    }
    // m_shownRow follows only a successful show, so a failed row is tried again when selected
    // next.
    if (m_viewer->ShowEntry(m_list->GetRowValue(row), FoundWords())) {
        m_shownRow = row;
    }
}

QString CQuillaDlgDiary::FoundWords() const
{
    // The search text goes to the viewer only while a refined text search is in force and the mode
    // is not DescriptionText; otherwise an empty string is passed.
    return m_refine && EntrySearch::UsesText(m_searchMode) &&
                   m_searchMode != EntrySearch::DescriptionText
               ? m_searchText
               : QString();
}

// ---- Filling -------------------------------------------------------------------------------

QString CQuillaDlgDiary::PlainTextOf(CDiaryDatabase& db, int text)
{
    // The cache key is the entry's position plus the text's index. A miss converts the stored rich
    // text to plain text, folds it and keeps it.
    if (const QString* cached = m_plainTexts.Find(db.current_index, text)) {
        return *cached;
    }
    QString folded =
        EntrySearch::Fold(quilla::richtext::PlainText(QString::fromStdString(db.EntryText(text))));
    m_plainTexts.Store(db.current_index, text, folded);
    return folded;
}

void CQuillaDlgDiary::FillEntryList()
{
    BusyCursor wait;
    // Set for the whole fill. Every path out of this method clears it again, the early return
    // included.
    m_filling = true;
    m_shownRow = -1;
    // A whole fill drops the rows and takes a new stamp even when no diary is selected, so an
    // empty list also counts as current.
    if (!m_refine) {
        m_list->DeleteAllRows();
    }
    if (!m_refine) {
        // A refinement keeps rows of the fill before; only a whole fill reads the index anew.
        m_listStamp.Take();
    }
    // No diary, or an index without a whole record: the list stays empty and disabled.
    if (!m_session.IsSelected() || HasNoEntries()) {
        m_list->setEnabled(false);
        m_filling = false;
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    m_plainTexts.Validate(m_session.Path(), QString::fromStdString(db.CompanionPath('d')));
    const EntrySearch search(m_searchMode, m_searchText);
    m_list->setEnabled(true);
    // Repainting is held back while rows are added or deleted, then allowed again in one step.
    m_list->setUpdatesEnabled(false);
    if (m_refine) {
        Refine(db, search);
    } else {
        FillAll(db, search);
    }
    m_list->setUpdatesEnabled(true);
    // The list stays enabled whenever the index counts entries. A search matching none of 12
    // entries leaves it empty but enabled, while a count of 0 disables it.
    if (m_list->GetRowCount() == 0 && !m_refine) {
        // Nothing could be read: the list stays empty and disabled.
        m_list->setEnabled(db.entry_count > 0);
    }
    m_list->EnsureVisible(m_list->GetRowCount() - 1);
    m_list->setFocus();
    m_filling = false;
}

void CQuillaDlgDiary::FillAll(CDiaryDatabase& db, const EntrySearch& search)
{
    std::vector<ListRowData> rows;
    // Modes that look only at a record's fields run in one pass; the matcher gets an empty string
    // for any text asked of it.
    if (!EntrySearch::NeedsTexts(search.Mode())) {
        db.ForEachEntry(false, [&] {
            // Matching happens inside the pass, since db.entry holds only the current record.
            if (search.Matches(db.entry, [](int) { return QString(); })) {
                rows.push_back({EntryRows::RowTexts(db.entry), db.current_index, false});
            }
            return true;
        });
        m_list->AppendRows(std::move(rows));
        return;
    }
    // Texts not seen before are turned into plain text on every core, then matched in order.
    struct Candidate
    {
        std::int32_t position;
        EntryRecord record;
        std::array<QString, EntryRecord::kTextCount> texts;      // folded plain text
        std::array<std::string, EntryRecord::kTextCount> stored; // as stored, until converted
        std::array<bool, EntryRecord::kTextCount> converted = {};
    };
    // AnyText needs every text of an entry; the other text modes need only text 0.
    const int lastText = search.Mode() == EntrySearch::AnyText ? EntryRecord::kTextCount - 1 : 0;
    std::vector<Candidate> candidates;
    // The index size divided by the record size is the number of records, the most candidates
    // there can be.
    candidates.reserve(
        static_cast<std::size_t>(QFileInfo(m_session.Path()).size() / EntryRecord::kSize));
    db.ForEachEntry(true, [&] {
        // Each candidate keeps its position and a copy of its record, because db.entry is reused
        // for the next record.
        Candidate c{db.current_index, db.entry, {}, {}, {}};
        for (int i = 0; i <= lastText; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // A cached text is used as is. An empty stored text leaves texts[k] empty and is never
            // converted.
            if (const QString* cached = m_plainTexts.Find(db.current_index, i)) {
                c.texts[k] = *cached;
            } else if (!db.entry_text[k].empty()) {
                // The storage refills its buffer for the next entry: take the bytes over.
                c.stored[k] = std::move(db.entry_text[k]);
                c.converted[k] = true;
            }
        }
        candidates.push_back(std::move(c));
        return true;
    });
    // Each call works only on its own range of candidates, so the two threads never touch the same
    // element. Stored bytes go from Cp1252 to UTF-8, then to folded plain text, and the stored
    // string's memory is freed.
    const auto convert = [&candidates](std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
            for (std::size_t k = 0; k < EntryRecord::kTextCount; ++k) {
                if (candidates[n].converted[k]) {
                    std::string& stored = candidates[n].stored[k];
                    candidates[n].texts[k] = EntrySearch::Fold(quilla::richtext::PlainText(
                        QString::fromStdString(quilla::storage::Utf8FromCp1252(stored))));
                    std::string().swap(stored);
                }
            }
        }
    };
    // The second half goes to a second thread while this one does the first. With 7 candidates,
    // the other thread takes 3 to 6 and this one 0 to 2. get() waits for it and passes on any
    // exception it threw.
    const std::size_t half = candidates.size() / 2;
    auto other = std::async(std::launch::async, convert, half, candidates.size());
    convert(0, half);
    other.get();
    // The cache is filled and matching done only after both halves finish, on this thread, in
    // index order, so rows keep the index's order.
    for (Candidate& c : candidates) {
        for (int i = 0; i <= lastText; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (c.converted[k]) {
                m_plainTexts.Store(c.position, i, c.texts[k]);
            }
        }
        if (search.Matches(c.record,
                           [&c](int i) { return c.texts[static_cast<std::size_t>(i)]; })) {
            rows.push_back({EntryRows::RowTexts(c.record), c.position, false});
        }
    }
    m_list->AppendRows(std::move(rows));
}

void CQuillaDlgDiary::Refine(CDiaryDatabase& db, const EntrySearch& search)
{
    const bool texts = EntrySearch::NeedsTexts(search.Mode());
    // Rows are walked from the last one back, so deleting a row never shifts a row not yet
    // visited.
    for (int row = m_list->GetRowCount() - 1; row >= 0; --row) {
        db.current_index = m_list->GetRowValue(row);
        // The full entry is read only when the mode looks at texts. A row whose entry cannot be
        // read is dropped.
        const bool read = texts ? db.ReadEntry(true) : db.ReadEntryRecord();
        const bool keep =
            read && search.Matches(db.entry, [&](int text) { return PlainTextOf(db, text); });
        if (!keep) {
            m_list->DeleteRow(row);
        }
    }
}

// ---- Search --------------------------------------------------------------------------------

void CQuillaDlgDiary::OnApply()
{
    // The first Apply does a whole fill, because m_refine is still false. Every later Apply,
    // labelled "Again", narrows the rows already listed. Apply "rain" lists 10 entries; Again with
    // "cold" keeps those of the 10 that also match "cold".
    SetItemText(kApply, QStringLiteral("Again"));
    m_searchMode = Control<QComboBox>(kSearchMode)->currentIndex();
    m_searchText = ItemText(kSearchText);
    FillEntryList();
    // Set after the fill, so the first search reads the whole index. Set before the selection, so
    // the viewer already gets the found words.
    m_refine = true;
    SelectLastEntry();
}

// Back to "All" with an empty search field and no refining: every entry is listed again.
void CQuillaDlgDiary::ClearSearch()
{
    // Only the controls and the search state are reset; the caller refills the list.
    Control<QComboBox>(kSearchMode)->setCurrentIndex(0);
    ResetSearchEdit();
    m_refine = false;
    SetItemText(kApply, QStringLiteral("Apply"));
    m_searchMode = 0;
    m_searchText = QLatin1String(EntrySearch::kPlaceholder);
}

void CQuillaDlgDiary::OnReset()
{
    ClearSearch();
    FillEntryList();
    SelectLastEntry();
}

// ---- Moving through the list ----------------------------------------------------------------

void CQuillaDlgDiary::MoveTo(int row)
{
    // Clearing the selection and m_shownRow lets the selection handler show the row even when it
    // was on view already.
    m_list->DeselectAll();
    m_shownRow = -1;
    m_list->SelectRow(row);
    m_list->EnsureVisible(row);
    // When the selection change did not show the row (for instance during a fill), it is shown
    // here.
    if (m_shownRow != row) {
        ShowEntry(row);
    }
}

void CQuillaDlgDiary::MoveFirst()
{
    if (m_list->GetRowCount() > 0) {
        MoveTo(0);
    }
}

void CQuillaDlgDiary::MovePrevious()
{
    const int count = m_list->GetRowCount();
    if (count > 0) {
        const int selected = m_list->GetSelectedRow();
        // With no selection, or the first row selected, the move goes to row 0.
        MoveTo(selected <= 0 ? 0 : selected - 1);
    }
}

void CQuillaDlgDiary::MoveNext()
{
    const int count = m_list->GetRowCount();
    if (count > 0) {
        const int selected = m_list->GetSelectedRow();
        // The last row stays last: with 5 rows and row 4 selected, the move stays on row 4. With
        // no selection it goes to row 0.
        MoveTo(selected < 0 ? 0 : std::min(selected + 1, count - 1));
    }
}

void CQuillaDlgDiary::MoveLast()
{
    SelectLastEntry();
}

void CQuillaDlgDiary::SelectStoredEntry(const EntryRecord& stored)
{
    // The list runs in date order: the stored entry is found from the end, where new entries
    // mostly are; the last one with its date, time and description.
    CDiaryDatabase db = m_session.Storage();
    // Rows whose record cannot be read are passed over.
    for (int row = m_list->GetRowCount() - 1; row >= 0; --row) {
        db.current_index = m_list->GetRowValue(row);
        if (!db.ReadEntryRecord()) {
            continue;
        }
        // Rows older than the stored entry cannot match in a list in date order, so the search
        // stops there.
        if (db.entry.DateTime() < stored.DateTime()) {
            break;
        }
        if (db.entry.DateTime() == stored.DateTime() &&
            db.entry.Description() == stored.Description()) {
            MoveTo(row);
            m_list->setFocus();
            return;
        }
    }
    // When no row matches, for example when the store failed, the newest entry is shown.
    SelectLastEntry();
}

void CQuillaDlgDiary::SelectLastEntry()
{
    if (m_list->GetRowCount() > 0) {
        MoveTo(m_list->GetRowCount() - 1);
    }
}

// ---- New, edit, delete ---------------------------------------------------------------------

bool CQuillaDlgDiary::DiaryOpen(bool tell)
{
    if (!m_session.IsSelected()) {
        if (tell) {
            TitledMessage::Warn(this, kMustOpen);
        }
        return false;
    }
    return true;
}

bool CQuillaDlgDiary::PasswordForNewEntry(QString& password, std::array<QString, 3>& questions,
                                          std::array<QString, 3>& answers)
{
    // A diary without entries has no password; one whose entries were all deleted has none
    // either, and must not get an empty one.
    if (m_session.NeedsPassword() || HasNoEntries()) {
        // Whatever the user cancels here, nothing is stored and the editor never opens.
        TitledMessage::Inform(this, QStringLiteral("You are creating a new diary and you must "
                                                   "specify a password for it. The password is "
                                                   "case SeNsItIvE!"));
        // A cancelled window, or an empty password, gives false.
        std::optional<NewDiaryPassword> typed = ShellServices::AskNewPassword(this, m_session);
        if (!typed || typed->password.isEmpty()) {
            return false;
        }
        password = typed->password;
        questions = typed->questions;
        answers = typed->answers;
        return true;
    }
    CDiaryDatabase db = m_session.Storage();
    // On failure the storage has already told the user why.
    if (!db.FirstEntry(true)) {
        return false; // the storage said why
    }
    password = QString::fromStdString(db.entry.Password());
    // The first entry's reset questions go with every entry, so that deleting the first entry
    // does not take the way to reset the password with it.
    for (int i = 0; i < 3; ++i) {
        questions[static_cast<std::size_t>(i)] = QString::fromStdString(db.entry.Question(i));
        answers[static_cast<std::size_t>(i)] = QString::fromStdString(db.entry.Answer(i));
    }
    return true;
}

void CQuillaDlgDiary::OnNew()
{
    if (!DiaryOpen(true) || m_session.IsReadOnly()) {
        return;
    }
    // The editor is built before the password is asked, but it runs only once a password is known.
    CQuillaPDAvari editor(QStringLiteral("Create a new entry"), m_session, this);
    QString password;
    std::array<QString, 3> questions, answers;
    // For a diary that already has entries, the password and reset questions come from the first
    // entry, so every entry carries the same ones.
    if (!PasswordForNewEntry(password, questions, answers)) {
        return;
    }
    editor.SetPassword(password);
    if (RunEditor(editor) != QDialog::Accepted) {
        return;
    }
    EntryRecord base;
    base.SetPassword(password.toStdString());
    for (int i = 0; i < 3; ++i) {
        base.SetQuestion(i, questions[static_cast<std::size_t>(i)].toStdString(),
                         answers[static_cast<std::size_t>(i)].toStdString());
    }
    // The local copy is overwritten with spaces once base holds the password.
    password.fill(QLatin1Char(' '));
    if (!StoreEntry(editor, base, -1)) {
        return;
    }
    // Called after every successful store, not only the first.
    m_session.MarkFirstEntryStored();
    SelectStoredEntry(editor.Record());
}

void CQuillaDlgDiary::OnEdit()
{
    if (!DiaryOpen(true) || m_session.IsReadOnly()) {
        return;
    }
    // Edit needs exactly the selected row; without one a plain box is shown.
    const int row = m_list->GetSelectedRow();
    if (row < 0) {
        MessageBox::Show(this, {QStringLiteral("You must have an entry selected in order to edit "
                                               "it!"),
                                QString(), quilla::platform::MessageIcon::None,
                                quilla::platform::MessageButtons::Ok, false});
        return;
    }
    const std::int32_t position = m_list->GetRowValue(row);
    CDiaryDatabase db = m_session.Storage();
    db.current_index = position;
    // An entry that cannot be read is not edited; the storage reports why.
    if (!db.ReadEntry(true)) {
        return;
    }
    // The old record passes its password, reset questions and voice clip on to StoreEntry.
    const EntryRecord old = db.entry;
    CQuillaPDAvari editor(QStringLiteral("Edit an entry"), m_session, this);
    // The editor opens on the text the viewer shows when it shows this entry.
    const CQuillaPPViewDiary* shown = m_viewer->DiaryPage();
    // The viewer's chosen text counts only when the viewer shows this very position. Any value
    // outside 1 to 5 opens the editor on its default text (0).
    const int chosen = shown->Position() == position ? shown->ChosenText() : 0;
    editor.SetEditPosition(position, chosen >= 1 && chosen <= 5 ? chosen : 0);
    if (RunEditor(editor) != QDialog::Accepted) {
        return;
    }
    if (StoreEntry(editor, old, position)) {
        SelectStoredEntry(editor.Record());
    }
}

bool CQuillaDlgDiary::StoreEntry(CQuillaPDAvari& editor, const EntryRecord& base,
                                 std::int32_t replaced)
{
    CDiaryDatabase db = m_session.Storage();
    // The new record starts from a cleared entry, takes the editor's fields, then the password and
    // reset questions of base.
    db.ClearEntry();
    db.entry = editor.Record();
    db.entry.SetPassword(base.Password());
    for (int i = 0; i < 3; ++i) {
        db.entry.SetQuestion(i, base.Question(i), base.Answer(i));
    }
    // A new recording is stored as the entry's clip (replacing an edited entry's old one);
    // without one an edited entry keeps its clip where it is stored, adding no bytes.
    const QString recording = editor.NewVoiceRecording();
    const bool newClip = !recording.isEmpty();
    // New entry with a recording: new clip, offset and length 0, source set. Edit without a
    // recording of an entry that has a clip: the clip is kept at its old offset and length.
    // Otherwise no voice.
    const bool keepClip = !newClip && replaced >= 0 && base.HasVoice();
    db.entry.SetHasVoice(newClip || keepClip);
    db.entry.SetVoice(keepClip ? base.VoiceOffset() : 0, keepClip ? base.VoiceLength() : 0);
    db.keep_voice = keepClip;
    if (newClip) {
        db.SetVoiceSource(QFile::encodeName(recording).toStdString());
    }
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        db.SetEntryText(i, editor.Text(i).toStdString());
    }
    // The steps run in order and stop at the first failure. The replaced entry is deleted only
    // after the new one was added, so a failed add leaves it in place.
    const bool stored =
        db.AddEntry() && (replaced < 0 || db.DeleteEntry(replaced)) && db.SortEntries();
    editor.EntryStored(stored);
    // The list is refilled whether or not the store worked, and the positions may have moved, so
    // the cache goes too.
    m_plainTexts.Clear();
    // A search in force would hide the new or moved entry: every entry is listed again.
    ClearSearch();
    FillEntryList();
    // Reached after any store attempt, successful or not.
    if (m_session.NeedsPassword()) {
        m_session.SetNeedsPassword(false);
    }
    return stored;
}

void CQuillaDlgDiary::OnDelete()
{
    const int count = m_list->GetRowCount();
    if (count == 0) {
        return;
    }
    // Plain boxes without title or icon for the cases where nothing is deleted.
    const auto say = [this](const char* text) {
        MessageBox::Show(this,
                         {QString::fromLatin1(text), QString(), quilla::platform::MessageIcon::None,
                          quilla::platform::MessageButtons::Ok, false});
    };
    if (m_list->GetSelectedCount() > 1) {
        say("You cannot delete more than one entry at a time!");
        return;
    }
    const int row = m_list->GetSelectedRow();
    if (row < 0) {
        say("You must have an entry selected in order to delete it!");
        return;
    }
    // A read-only session deletes nothing and gives no message.
    if (m_session.IsReadOnly()) {
        return;
    }
    if (!m_listStamp.IsCurrent()) {
        // The row was read from an index that has changed since: it may name another entry.
        ClearSearch();
        Refill();
        say("The list of entries has changed; please select the entry to delete again.");
        return;
    }
    // A confirmation is asked only when the deleteEntry setting is 1.
    if (SettingsStore::ReadSettingInt(QStringLiteral("deleteEntry")) == 1 &&
        !TitledMessage::Ask(this, QStringLiteral("Delete current entry?"))) {
        return;
    }
    const std::int32_t deleted = m_list->GetRowValue(row);
    CDiaryDatabase db = m_session.Storage();
    if (!db.DeleteEntry(deleted)) {
        return;
    }
    m_plainTexts.Clear();
    // The rows after the deleted entry move up one place in the index; a search in force
    // stays in force.
    m_list->DeleteRow(row);
    // Rows keeping positions 2, 5 and 7: deleting 5 leaves rows holding 2 and 6.
    for (int r = 0; r < m_list->GetRowCount(); ++r) {
        const int position = m_list->GetRowValue(r);
        if (position > deleted) {
            m_list->SetRowValue(r, position - 1);
        }
    }
    // The rows now match the index as it is.
    m_listStamp.Take();
    m_shownRow = -1;
    // An index left without entries shows the banner. Rows that remain show the newest. When a
    // search hid every remaining entry, the viewer is emptied.
    if (HasNoEntries()) {
        m_list->setEnabled(false);
        ShowBanner(Banner());
    } else if (m_list->GetRowCount() > 0) {
        SelectLastEntry();
    } else {
        m_viewer->Clear();
    }
    m_list->setFocus();
}

// ---- Printing ------------------------------------------------------------------------------

void CQuillaDlgDiary::OnPrint()
{
    if (!DiaryOpen(true) || m_list->GetRowCount() == 0) {
        return;
    }
    quilla::platform::PrintRequest request;
    // The print window offers "selection only" and starts with it chosen.
    request.offerSelection = true;
    request.selectionPreset = true;
    std::optional<quilla::platform::PrintTarget> target =
        quilla::platform::PrintService::Ask(this, request);
    if (!target) {
        return;
    }
    // Asked after the print window, so cancelling printing asks nothing.
    const bool bodyMap =
        TitledMessage::Ask(this, QStringLiteral("Print body pain map after each entry?"));
    BusyCursor wait;
    std::vector<std::int32_t> positions;
    // Positions are taken in list order, and only the selected rows when the user chose the
    // selection.
    for (int row = 0; row < m_list->GetRowCount(); ++row) {
        if (!target->SelectionOnly() || m_list->IsRowSelected(row)) {
            positions.push_back(m_list->GetRowValue(row));
        }
    }
    EntryPrinter printer(*target, m_viewer->DiaryPage()->ChosenText(), bodyMap);
    printer.PrintEntries(m_session, positions);
}

void CQuillaDlgDiary::OnReport()
{
    if (!DiaryOpen(true)) {
        return;
    }
    if (HasNoEntries()) {
        TitledMessage::Warn(this, QStringLiteral("You need entries in your diary to make a "
                                                 "health report!"));
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    // The record read before current_index is moved gives the first date; the last position gives
    // the last, as the index is sorted by date.
    if (!db.EntryCount() || db.entry_count <= 0 || !db.ReadEntryRecord()) {
        return;
    }
    const QDate first = QDateTime::fromSecsSinceEpoch(db.entry.DateTime()).date();
    db.current_index = db.entry_count - 1;
    if (!db.ReadEntryRecord()) {
        return;
    }
    const QDate last = QDateTime::fromSecsSinceEpoch(db.entry.DateTime()).date();
    CQuillaDlgHealthReport range(first, last, this);
    // The range window goes straight through ModalRunner, never through the editor runner.
    if (ModalRunner::Exec(range) != QDialog::Accepted) {
        return;
    }
    quilla::platform::FileDialogRequest request;
    request.title = QStringLiteral("Save the health report as");
    request.filter = QStringLiteral("PDF files (*.pdf)");
    // The suggested name holds the chosen dates in ISO form.
    request.initialName =
        QStringLiteral("Health report %1 to %2.pdf")
            .arg(range.From().toString(Qt::ISODate), range.To().toString(Qt::ISODate));
    request.defaultExtension = QStringLiteral("pdf");
    request.confirmOverwrite = true;
    const std::optional<quilla::platform::ChosenFile> chosen =
        quilla::platform::FileDialog::SaveFile(this, request);
    if (!chosen) {
        return;
    }
    bool written = false;
    {
        // The wait cursor covers only the writing, so the result box shows with the normal cursor.
        BusyCursor wait;
        written = HealthReport::WritePdf(m_session, range.From(), range.To(), chosen->path);
    }
    if (written) {
        TitledMessage::Inform(this, QStringLiteral("The health report was saved as %1.")
                                        .arg(QDir::toNativeSeparators(chosen->path)));
    } else {
        TitledMessage::Warn(this, QStringLiteral("The health report could not be written to "
                                                 "%1.")
                                      .arg(QDir::toNativeSeparators(chosen->path)));
    }
}
