#pragma once

// The rows of a report list: texts column by column, the owner's value per row, the check
// state, and the in-place editing kind of the cells that have one. Rows live in one vector
// and a batch of rows arrives with a single insertion, so lists of a hundred thousand rows
// fill quickly.

#include "controls/ListCell.h"
#include "controls/ListRowData.h"

#include <QAbstractTableModel>
#include <vector>

class ListRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { CellKindRole = Qt::UserRole + 1, RowValueRole };

    explicit ListRowsModel(QObject* parent = nullptr);

    // Columns. InsertColumn gives the new column's index, or -1 for a negative index; an
    // index past the end appends.
    int InsertColumn(int column, const QString& header, Qt::Alignment alignment);
    bool RemoveColumn(int column);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    QString Header(int column) const;
    Qt::Alignment Alignment(int column) const; // Qt::AlignLeft, AlignRight or AlignHCenter

    // Rows. InsertRow gives the new row's index, or -1 for a negative index or a list without
    // columns; an index past the end appends.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int InsertRow(int row, const QString& text);
    // Appends the rows in one step; gives the index of the first. Texts beyond the columns
    // are dropped, missing ones are empty.
    int AppendRows(std::vector<ListRowData> rows);
    bool RemoveRow(int row);
    void Clear();

    bool IsValid(int row, int column) const;
    QString Text(int row, int column) const; // empty for an invalid cell
    bool SetText(int row, int column, const QString& text);
    int RowValue(int row) const; // 0 for an invalid row
    bool SetRowValue(int row, int value);
    bool Checked(int row) const;
    bool SetChecked(int row, bool checked);
    // Whether column 0 offers a check box (lists with check boxes).
    void SetCheckable(bool checkable);
    bool Checkable() const { return m_checkable; }

    // The cell's editing descriptor; a plain cell has a shared default one. nullptr for an
    // invalid cell.
    const ListCell* Cell(int row, int column) const;
    // Changes the descriptor (creating the row's descriptors on first use) and repaints.
    // Gives false for an invalid cell.
    template <class Change> bool ChangeCell(int row, int column, Change change)
    {
        ListCell* cell = MutableCell(row, column);
        if (cell == nullptr) {
            return false;
        }
        change(*cell);
        CellChanged(row, column);
        return true;
    }
    void CellChanged(int row, int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Column
    {
        QString header;
        Qt::Alignment alignment;
    };
    struct Row
    {
        QStringList texts;
        std::vector<ListCell> cells; // empty until a cell of the row gets an editing kind
        int value = 0;
        bool checked = false;
    };

    ListCell* MutableCell(int row, int column);
    void RowChanged(int row);

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    bool m_checkable = false;
};
