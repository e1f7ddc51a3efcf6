#pragma once

// The diary module's page (page 1 of the main window): the list of the open diary's entries,
// one row per entry in date order, its search, the moves through it, and the selected entry
// shown below. From here entries are created, edited and deleted; each step takes its own
// short-lived storage object from the session. Every row's value is the position of its entry
// in the diary's index, good while the index is as it was read: when it changes elsewhere (an
// import, a restore) the list is read again. New, Edit and Delete are off while the diary is
// read-only.
//
// Search: "Apply" lists the entries of the whole diary that match; it then reads "Again",
// and each further press keeps only those rows shown that match what is chosen then; "Reset"
// lists every entry again.

#include "controls/CCustomDialog.h"
#include "entries/PlainTextCache.h"
#include "modulekit/ModulePage.h"
#include "session/TableStamp.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class CCustomListCtrl;
class CDiaryDatabase;
class CQuillaPDAvari;
class CQuillaPSView;
class DiarySession;
class EntryDraft;
class EntryRecord;
class EntrySearch;

class CQuillaDlgDiary : public CCustomDialog, public ModulePage
{
    Q_OBJECT
public:
    enum {
        IDD = 350,
        kNew = 2082,
        kDelete = 2051,
        kFirst = 2294,
        kLast = 2295,
        kPrevious = 2297,
        kNext = 2296,
        kEdit = 2058,
        kPrint = 2090,
        kSearchFrame = 2826,
        kSearchMode = 2828,
        kSearchText = 2829,
        kApply = 2830,
        kReset = 2832,
        kList = 2171,
        kViewer = 2833,
        kReport = 2834,
        kHelpCommand = 9001,
    };
    static constexpr const char* kListKey = "recordsList";
    static constexpr std::array<int, 9> kDefaultWidths = {110, 58, 66, 19, 19, 19, 19, 19, 19};

    explicit CQuillaDlgDiary(DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaDlgDiary() override;

    // ---- ModulePage -----------------------------------------------------------------------
    void Refill() override;
    void ShowCurrent() override;
    void SelectLast() override { SelectLastEntry(); }
    void ShowRow(int row) override { ShowEntry(row); }
    void ShowBanner(const QStringList& lines) override;

    // ---- Operations of the page --------------------------------------------------------------
    void FillEntryList();
    void SelectLastEntry();
    // Selects and shows the entry just stored (the last with its date, time and description).
    void SelectStoredEntry(const EntryRecord& stored);
    void ShowEntry(int row);

    // What the editor is handed before it runs; tests replace the run (the editor is modal).
    using EditorRun = std::function<int(CQuillaPDAvari& editor)>;
    static void SetEditorRunner(EditorRun run);

    CCustomListCtrl* List() const { return m_list; }
    CQuillaPSView* Viewer() const { return m_viewer; }
    int SearchMode() const { return m_searchMode; }
    bool Refining() const { return m_refine; }
    // The banner lines shown when the last entry was deleted.
    static QStringList Banner();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The session's diary was opened (fill, offer a kept draft) or closed (empty, disable).
    void Fill();
    void Empty();
    void OnEntriesChanged();
    void ApplyAccess();
    bool HasNoEntries() const;
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnPrint();
    void OnReport();
    void OnApply();
    void OnReset();
    void ClearSearch();
    void OnSearchModePicked(int mode);
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    void MoveTo(int row);
    void FillSearchModes();
    // A draft kept from an editor that closed without "Save": offered to go on with.
    void OfferKeptDraft();
    void OfferFirstEntryDraft(EntryDraft& draft);
    bool AskToGoOnWithDraft(const EntryDraft& draft);
    void ResetSearchEdit();
    bool DiaryOpen(bool tell);
    // Adds (and for an edit deletes the old entry), sorts and refills; false when storing failed.
    bool StoreEntry(CQuillaPDAvari& editor, const EntryRecord& base, std::int32_t replaced);
    bool PasswordForNewEntry(QString& password, std::array<QString, 3>& questions,
                             std::array<QString, 3>& answers);
    void FillAll(CDiaryDatabase& db, const EntrySearch& search);
    void Refine(CDiaryDatabase& db, const EntrySearch& search);
    QString PlainTextOf(CDiaryDatabase& db, int text);
    QString FoundWords() const;

    DiarySession& m_session;
    TableStamp m_listStamp; // the index the rows were read from
    CCustomListCtrl* m_list = nullptr;
    CQuillaPSView* m_viewer = nullptr;
    int m_searchMode = 0;
    QString m_searchText;
    bool m_refine = false;
    bool m_firstShow = true;
    bool m_filling = false;
    int m_shownRow = -1;
    PlainTextCache m_plainTexts;
};
