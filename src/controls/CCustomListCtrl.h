#pragma once

// The report list every module shows its records in: columns with header, width and
// alignment; rows of texts with a user value each; cells that are edited in place as free
// text, as a choice from a drop-down list or as a stepped value; optional check boxes; the
// skin's colours; "There are no items to display" while empty; column widths kept in the
// settings under the owning window's key.
//
// Rows and columns count from 0. Operations on a row or column out of range do nothing and
// give false, 0 or -1.
//
// Editing in place: a click selects a row; a click on an edit, combo or spin cell of a row
// that is already selected opens the cell's editor (never for column 0). Every ended edit
// stores its result in the cell and is told through cellEdited; a stepped cell is told
// through spinStepped as well.

#include "controls/ListCell.h"
#include "controls/ListCellDelegate.h"
#include "controls/ListRowData.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>
#include <optional>
#include <span>
#include <vector>

class ListRowsModel;

class CCustomListCtrl : public QTreeView
{
    Q_OBJECT
public:
    static const QString kEmptyText; // "There are no items to display"

    explicit CCustomListCtrl(QWidget* parent = nullptr);
    ~CCustomListCtrl() override;

    // A list filling a placeholder of a dialog template (a "custom" control).
    static CCustomListCtrl* CreateIn(QWidget* placeholder);

    // Columns. InsertColumn gives the column's index or -1; an index past the end appends.
    int InsertColumn(int column, const QString& header, int width,
                     Qt::Alignment alignment = Qt::AlignLeft);
    bool DeleteColumn(int column);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const; // -1 for an invalid column
    bool SetColumnWidth(int column, int width);
    QString GetColumnHeader(int column) const;
    Qt::Alignment GetColumnAlignment(int column) const; // AlignLeft, AlignRight or AlignHCenter

    // Rows.
    int GetRowCount() const;
    // Inserts a row with the text in column 0; gives its index or -1 (negative index, or a
    // list without columns). An index past the end appends.
    int InsertRow(int row, const QString& text);
    // Appends many rows at once (one model insertion); gives the first new row's index.
    int AppendRows(std::vector<ListRowData> rows);
    bool DeleteRow(int row);
    bool DeleteAllRows();
    bool SetRowValue(int row, int value);
    int GetRowValue(int row) const; // 0 for an invalid row
    bool SetCellText(int row, int column, const QString& text);
    QString GetCellText(int row, int column) const; // empty for an invalid cell

    // Cells edited in place (argument order as owners know it).
    bool SetCellEdit(int column, int row, bool integerOnly, bool decimalOnly, const QString& text);
    bool SetCellCombo(int chosenIndex, const QStringList& labels, int row, int column);
    bool SetCellSpin(int labelOffset, int value, int row, int column, const QStringList& labels,
                     int spinMin, int spinMax);
    // The chosen index of a combo cell or the value of a spin cell; -1 for an invalid cell.
    int GetCellValue(int row, int column) const;
    // The cell's descriptor, nullptr for an invalid cell.
    const ListCell* GetCell(int row, int column) const;
    // Whether clicks open editors at all (on by default).
    void SetLabelEditing(bool on) { m_labelEditing = on; }
    bool LabelEditing() const { return m_labelEditing; }
    // The open in-place editor, or nullptr.
    QWidget* ActiveEditor() const { return m_editor; }
    // Ends the open editor as losing the focus would.
    void EndEditing();

    // Selection: multiple selection by default; whole-row highlighting off by default.
    void SetSingleSelection(bool single);
    bool SingleSelection() const;
    void SetFullRowSelect(bool on);
    bool FullRowSelect() const { return m_fullRowSelect; }
    std::vector<int> GetSelectedRows() const; // ascending
    int GetSelectedRow() const;               // the first selected row or -1
    int GetSelectedCount() const;
    bool IsRowSelected(int row) const;
    // Selects (and focuses) or deselects a row; in single selection the others go.
    bool SelectRow(int row, bool select = true);
    void DeselectAll();
    bool EnsureVisible(int row);

    // Check boxes in front of every row.
    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const;
    bool SetCheck(int row, bool checked);
    bool GetCheck(int row) const;

    // Column widths under the window's key ("recordsList" or "recordsList %02d"): each
    // column's width is read now (the default for a column missing from defaults is its
    // current width) and written back when the list is destroyed.
    void PersistColumnWidths(const QString& key, std::span<const int> defaults);
    void SaveColumnWidths() const;

    ListRowsModel* Model() const { return m_model; }
    const ListCellDelegate::Colours& Colours() const { return m_delegate->Palette(); }
    // The cell's place in the viewport's coordinates (empty for an invalid cell).
    QRect CellRect(int row, int column) const;
    // The check box square of a row, in the viewport's coordinates.
    QRect CheckBoxRect(int row) const;

signals:
    void rowSelectionChanged();
    // The user ticked or cleared a row's check box.
    void checkStateChanged(int row, bool checked);
    // An in-place edit ended with a result; text is the cell's new text, value the chosen
    // index or stepped value (-1 for edit cells).
    void cellEdited(int row, int column, const QString& text, int value);
    // A spin cell stepped (also when it stayed at its limit): the owner's "QLSNotifySpin",
    // with the row as first and the new value as second parameter.
    void spinStepped(int row, int value);
    // A double click that opened no editor.
    void rowDoubleClicked(int row, int column);
    void columnClicked(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Handles a left click or double click; true when it was taken (check box, editor).
    bool StartEditOnClick(QMouseEvent* event);
    // inCell: where a click landed in the cell; none when opened from the keyboard.
    bool OpenEditor(const QModelIndex& clicked, std::optional<QPoint> inCell);
    // F2: the editor of the focused cell, or of the first editable cell of the focused row.
    bool OpenEditorFromKeyboard();
    void OnEditResult(const QPersistentModelIndex& cell, bool hasText, const QString& text,
                      int value);
    void DropEditor();
    void ToggleCheck(int row);
    void ClearSpinPressed();
    void TakeFocus();

    ListRowsModel* m_model;
    ListCellDelegate* m_delegate;
    QPointer<QWidget> m_editor;
    bool m_labelEditing = true;
    bool m_fullRowSelect = false;
    QPersistentModelIndex m_pressedSpin;
    QString m_widthKey;
};
