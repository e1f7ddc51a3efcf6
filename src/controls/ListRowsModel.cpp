/*
 * Holds a report list's columns and rows as a flat table model for Qt views. Each row keeps one
 * text per column, an owner value, a check flag, and a cells vector. That vector stays empty while
 * all of the row's cells are plain and otherwise holds one ListCell per column. Column and row
 * inserts and removals keep both sizes equal to the column count. Every change is announced
 * through insert, remove, reset or dataChanged signals, so views repaint.
 */
#include "controls/ListRowsModel.h"

#include <algorithm>

namespace {

const ListCell& PlainCell()
{
    static const ListCell plain;
    return plain;
}

Qt::Alignment HorizontalOnly(Qt::Alignment alignment)
{
    // Right wins over centre, and anything else, such as justify, becomes left: AlignRight |
    // AlignHCenter gives AlignRight.
    if (alignment & Qt::AlignRight) {
        return Qt::AlignRight;
    }
    if (alignment & Qt::AlignHCenter) {
        return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

} // namespace

ListRowsModel::ListRowsModel(QObject* parent) : QAbstractTableModel(parent)
{
}

int ListRowsModel::InsertColumn(int column, const QString& header, Qt::Alignment alignment)
{
    if (column < 0) {
        return -1;
    }
    // A position past the end appends. The return value is where the column actually went.
    column = std::min(column, ColumnCount());
    beginInsertColumns(QModelIndex(), column, column);
    m_columns.insert(m_columns.begin() + column, Column{header, HorizontalOnly(alignment)});
    for (Row& row : m_rows) {
        row.texts.insert(column, QString());
        // Rows without cells stay that way, since an empty cells vector already means every cell
        // is plain.
        if (!row.cells.empty()) {
            row.cells.insert(row.cells.begin() + column, ListCell());
        }
    }
    endInsertColumns();
    return column;
}

bool ListRowsModel::RemoveColumn(int column)
{
    if (column < 0 || column >= ColumnCount()) {
        return false;
    }
    beginRemoveColumns(QModelIndex(), column, column);
    m_columns.erase(m_columns.begin() + column);
    for (Row& row : m_rows) {
        row.texts.removeAt(column);
        if (!row.cells.empty()) {
            row.cells.erase(row.cells.begin() + column);
        }
    }
    endRemoveColumns();
    return true;
}

QString ListRowsModel::Header(int column) const
{
    return column >= 0 && column < ColumnCount() ? m_columns[column].header : QString();
}

Qt::Alignment ListRowsModel::Alignment(int column) const
{
    return column >= 0 && column < ColumnCount() ? m_columns[column].alignment : Qt::AlignLeft;
}

int ListRowsModel::InsertRow(int row, const QString& text)
{
    // Without columns there is no column 0 to hold the text, so the insert fails.
    if (row < 0 || m_columns.empty()) {
        return -1;
    }
    row = std::min(row, RowCount());
    Row fresh;
    fresh.texts.resize(ColumnCount());
    fresh.texts[0] = text;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(m_rows.begin() + row, std::move(fresh));
    endInsertRows();
    return row;
}

int ListRowsModel::AppendRows(std::vector<ListRowData> rows)
{
    const int first = RowCount();
    // An empty batch succeeds and returns the current count without any signal. A non-empty batch
    // with no columns fails.
    if (rows.empty() || m_columns.empty()) {
        return rows.empty() ? first : -1;
    }
    const qsizetype columns = ColumnCount();
    // One insert signal covers the whole batch: with 3 rows, appending 2 announces rows 3 to 4 and
    // returns 3.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    m_rows.reserve(m_rows.size() + rows.size());
    for (ListRowData& data : rows) {
        Row row;
        row.texts = std::move(data.texts);
        // Texts are padded with empty strings or cut to the column count, so every row is as wide
        // as the table.
        if (row.texts.size() != columns) {
            row.texts.resize(columns);
        }
        row.value = data.value;
        row.checked = data.checked;
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
    return first;
}

bool ListRowsModel::RemoveRow(int row)
{
    if (row < 0 || row >= RowCount()) {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return true;
}

void ListRowsModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    // The rows go, but the columns and the check mode stay.
    m_rows.shrink_to_fit();
    endResetModel();
}

bool ListRowsModel::IsValid(int row, int column) const
{
    return row >= 0 && row < RowCount() && column >= 0 && column < ColumnCount();
}

QString ListRowsModel::Text(int row, int column) const
{
    return IsValid(row, column) ? m_rows[row].texts.at(column) : QString();
}

bool ListRowsModel::SetText(int row, int column, const QString& text)
{
    if (!IsValid(row, column)) {
        return false;
    }
    m_rows[row].texts[column] = text;
    if (column == 1 && m_checkable) {
        // Column 1 decides the colours of the whole row in lists with check boxes.
        RowChanged(row);
    } else {
        CellChanged(row, column);
    }
    return true;
}

int ListRowsModel::RowValue(int row) const
{
    return row >= 0 && row < RowCount() ? m_rows[row].value : 0;
}

bool ListRowsModel::SetRowValue(int row, int value)
{
    if (row < 0 || row >= RowCount()) {
        return false;
    }
    // No dataChanged is emitted, so views are not told about the new value.
    m_rows[row].value = value;
    return true;
}

bool ListRowsModel::Checked(int row) const
{
    return row >= 0 && row < RowCount() && m_rows[row].checked;
}

bool ListRowsModel::SetChecked(int row, bool checked)
{
    if (row < 0 || row >= RowCount()) {
        return false;
    }
    // Only a real change repaints the row, whose check box and colours depend on this flag.
    if (m_rows[row].checked != checked) {
        m_rows[row].checked = checked;
        RowChanged(row);
    }
    return true;
}

void ListRowsModel::SetCheckable(bool checkable)
{
    if (m_checkable == checkable) {
        return;
    }
    m_checkable = checkable;
    // One whole-table dataChanged covers the check boxes and row colours. An empty table has no
    // valid indexes to send.
    if (!m_rows.empty() && !m_columns.empty()) {
        emit dataChanged(index(0, 0), index(RowCount() - 1, ColumnCount() - 1));
    }
}

const ListCell* ListRowsModel::Cell(int row, int column) const
{
    if (!IsValid(row, column)) {
        return nullptr;
    }
    const Row& r = m_rows[row];
    // Rows without cells share one static plain cell, so valid positions never give null and the
    // result is read-only.
    return r.cells.empty() ? &PlainCell() : &r.cells[column];
}

ListCell* ListRowsModel::MutableCell(int row, int column)
{
    if (!IsValid(row, column)) {
        return nullptr;
    }
    Row& r = m_rows[row];
    // The first change to any cell of a row allocates cells for all its columns. Nothing is
    // emitted here, so callers call CellChanged or RowChanged after editing. The pointer is only
    // good until rows or columns are inserted or removed.
    if (r.cells.empty()) {
        r.cells.resize(m_columns.size());
    }
    return &r.cells[column];
}

void ListRowsModel::CellChanged(int row, int column)
{
    if (IsValid(row, column)) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}

void ListRowsModel::RowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount() - 1));
}

int ListRowsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no rows, which keeps the model flat.
    return parent.isValid() ? 0 : RowCount();
}

int ListRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !IsValid(index.row(), index.column())) {
        return {};
    }
    const Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.texts.at(index.column());
    case Qt::TextAlignmentRole:
        // Columns store only horizontal alignment; vertical centring is added for every cell.
        return QVariant::fromValue(m_columns[index.column()].alignment | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (m_checkable && index.column() == 0) {
            return row.checked ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case CellKindRole:
        return static_cast<int>(row.cells.empty() ? ListCellKind::Plain
                                                  : row.cells[index.column()].kind);
    case RowValueRole:
        return row.value;
    default:
        return {};
    }
}

bool ListRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !IsValid(index.row(), index.column())) {
        return false;
    }
    if (role == Qt::CheckStateRole) {
        if (!m_checkable || index.column() != 0) {
            return false;
        }
        // Any state other than Qt::Checked, including partially checked, unchecks the row.
        return SetChecked(index.row(), value.toInt() == Qt::Checked);
    }
    if (role == Qt::EditRole || role == Qt::DisplayRole) {
        return SetText(index.row(), index.column(), value.toString());
    }
    return false;
}

Qt::ItemFlags ListRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // ItemIsEditable is never set, so views do not open editors of their own.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkable && index.column() == 0) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount()) {
        // Vertical headers and out-of-range sections fall back to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return m_columns[section].header;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(m_columns[section].alignment | Qt::AlignVCenter);
    }
    return {};
}
