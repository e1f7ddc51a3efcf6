#pragma once

// The graph page (template 375), module page 6: the diary's entries in a list above, the
// command buttons and the data selector beside it, and the graph of the selected entries
// below. The main window fills the list ("QLSListTrnsfr", through Refill) and asks for
// drawings ("QLSDrawGraph"); selecting rows asks for a drawing too. Deselecting every row
// leaves the last drawing on screen. The rows stand for index positions: when the entries
// change elsewhere the list is read again.

#include "controls/CCustomDialog.h"
#include "modulekit/ModulePage.h"
#include "session/TableStamp.h"

#include <array>
#include <vector>

class CCustomListCtrl;
class DiarySession;
class GraphCanvas;
class QComboBox;

class CQuillaDlgGraph : public CCustomDialog, public ModulePage
{
    Q_OBJECT
public:
    enum {
        IDD = 375,
        kPrint = 2849,
        kSaveImage = 2850,
        kClipboard = 2851,
        kGraph = 2852,
        kPlaceholder = 2857,
        kList = 2859,
        kDataKind = 2867,
        kHelpCommand = 9001,
    };
    static constexpr const char* kListKey = "graphRecordsList";
    static constexpr std::array<int, 9> kDefaultWidths = {110, 58, 66, 19, 19, 19, 19, 19, 19};
    static const QString kDocumentName; // "Quilla (tm) Suite Graph"

    explicit CQuillaDlgGraph(DiarySession& session, QWidget* parent = nullptr);

    // ModulePage
    // Fills the list with every entry of the diary in index order and selects the last one.
    void Refill() override;

    // Takes the selected rows' entries and draws them now.
    void Draw();
    // Asks for a drawing by posting "QLSDrawGraph" to the page itself.
    void AskForRedraw();
    // The index positions of the selected rows, in list order.
    const std::vector<int>& PlottedEntries() const { return m_plotted; }

    CCustomListCtrl* List() const { return m_list; }
    GraphCanvas* Canvas() const { return m_canvas; }
    QComboBox* DataSelector() const;

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void Empty();
    bool HasNoEntries() const;
    void TakePlottedEntries();
    void OnSelectionChanged();
    void ResetDataSelector();
    void Print();
    void SaveImage();
    void OpenEntry(int entryIndex);

    DiarySession& m_session;
    TableStamp m_listStamp;
    CCustomListCtrl* m_list = nullptr;
    GraphCanvas* m_canvas = nullptr;
    std::vector<int> m_plotted;
    bool m_filling = false;
    bool m_redrawPending = false;
};
