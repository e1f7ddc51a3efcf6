/*
 * A report-style list built on QTreeView over a ListRowsModel, whose cells are drawn by a
 * ListCellDelegate. Rows, columns and cell kinds are all kept in the model. Edit, Combo and Spin
 * cells open one in-place editor at a time over the cell, either on a click on an already selected
 * row or with F2. The editor's result comes back through OnEditResult, which writes the model and
 * emits cellEdited. m_editor holds the open editor: EndEditing finishes it with a result, while
 * DropEditor throws it away when rows, columns or the whole model go away. Column widths are saved
 * under a key on destruction, and check boxes toggle on a click or Space.
 */
#include "controls/CCustomListCtrl.h"

#include "controls/CInPlaceCombo.h"
#include "controls/CInPlaceEdit.h"
#include "controls/CInPlaceSpin.h"
#include "controls/ListColumnWidths.h"
#include "controls/ListRowsModel.h"
#include "controls/SkinBackground.h"
#include "controls/SkinPalette.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kEmptyTextTop = 15; // below the header
constexpr int kEmptyBoxMargin = 10;
constexpr int kEmptyBoxPadding = 3;
constexpr int kMinEditWidth = 5;  // edit boxes need a column wider than 4 pixels
constexpr int kMinListWidth = 10; // drop-down lists and stepping editors need 10
// How long a spin square keeps its pressed look after a press, unless the mouse is released
// sooner.
constexpr int kSpinPressedMs = 150;

} // namespace

// Drawn centred near the top of the list while it has no rows.
const QString CCustomListCtrl::kEmptyText = QStringLiteral("There are no items to display");

CCustomListCtrl::CCustomListCtrl(QWidget* parent)
    : QTreeView(parent), m_model(new ListRowsModel(this)),
      m_delegate(new ListCellDelegate(m_model, this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt's own editing is off; cells are edited only by the editors that OpenEditor creates.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* head = header();
    head->setStretchLastSection(false);
    // A minimum of 0 lets a column be shrunk to nothing, and the width setters clamp negative
    // widths to 0.
    head->setMinimumSectionSize(0);
    head->setSectionsMovable(false);
    head->setSectionsClickable(true);
    head->setHighlightSections(false);

    // The list's own colours, copied from the skin once.
    QPalette colours = SkinPalette::Make(palette());
    const ListCellDelegate::Colours& skin = m_delegate->Palette();
    // Only the Active and Inactive groups are changed; the Disabled group keeps the skin palette's
    // colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, skin.listBackground);
        colours.setColor(group, QPalette::Text, skin.listText);
    }
    setPalette(colours);
    viewport()->setAutoFillBackground(true);

    // While a column is being resized the whole list is drawn again, and an open editor
    // would no longer lie over its cell.
    connect(head, &QHeaderView::sectionResized, this, [this] {
        EndEditing();
        viewport()->update();
    });
    connect(head, &QHeaderView::sectionClicked, this, &CCustomListCtrl::columnClicked);
    // This connection must come after setModel, because setModel replaces the selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CCustomListCtrl::rowSelectionChanged);
    // Scrolling gives the list the focus, which ends an open editor.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { TakeFocus(); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this] { TakeFocus(); });
    // These fire before rows, columns or the whole model go away, while the editor's cell still
    // exists. The editor is dropped without a result so that nothing is written into rows that
    // have moved.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { DropEditor(); });
    connect(m_model, &QAbstractItemModel::columnsAboutToBeRemoved, this, [this] { DropEditor(); });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { DropEditor(); });
}

CCustomListCtrl::~CCustomListCtrl()
{
    // The editor is dropped first so that no edit result or signal comes from a list that is being
    // destroyed; the widths are then saved under their key, if one is set.
    DropEditor();
    SaveColumnWidths();
}

CCustomListCtrl* CCustomListCtrl::CreateIn(QWidget* placeholder)
{
    // The list becomes a child of the placeholder and fills it through a layout with no margins;
    // the placeholder itself stays in place.
    auto* list = new CCustomListCtrl(placeholder);
    // The placeholder's name (from the label before it in the template) is the list's.
    list->setAccessibleName(placeholder->accessibleName());
    list->setAccessibleDescription(placeholder->accessibleDescription());
    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    return list;
}

// Columns

int CCustomListCtrl::InsertColumn(int column, const QString& headerText, int width,
                                  Qt::Alignment alignment)
{
    // The model reports failure with a negative index, in which case no width is set; a negative
    // width becomes 0.
    const int inserted = m_model->InsertColumn(column, headerText, alignment);
    if (inserted >= 0) {
        header()->resizeSection(inserted, std::max(width, 0));
    }
    return inserted;
}

bool CCustomListCtrl::DeleteColumn(int column)
{
    return m_model->RemoveColumn(column);
}

int CCustomListCtrl::GetColumnCount() const
{
    return m_model->ColumnCount();
}

int CCustomListCtrl::GetColumnWidth(int column) const
{
    // Any column out of range gives -1.
    if (column < 0 || column >= m_model->ColumnCount()) {
        return -1;
    }
    return header()->sectionSize(column);
}

bool CCustomListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_model->ColumnCount()) {
        return false;
    }
    header()->resizeSection(column, std::max(width, 0));
    return true;
}

QString CCustomListCtrl::GetColumnHeader(int column) const
{
    return m_model->Header(column);
}

Qt::Alignment CCustomListCtrl::GetColumnAlignment(int column) const
{
    return m_model->Alignment(column);
}

// Rows

int CCustomListCtrl::GetRowCount() const
{
    return m_model->RowCount();
}

int CCustomListCtrl::InsertRow(int row, const QString& text)
{
    return m_model->InsertRow(row, text);
}

int CCustomListCtrl::AppendRows(std::vector<ListRowData> rows)
{
    return m_model->AppendRows(std::move(rows));
}

bool CCustomListCtrl::DeleteRow(int row)
{
    return m_model->RemoveRow(row);
}

bool CCustomListCtrl::DeleteAllRows()
{
    // Always returns true.
    m_model->Clear();
    return true;
}

bool CCustomListCtrl::SetRowValue(int row, int value)
{
    return m_model->SetRowValue(row, value);
}

int CCustomListCtrl::GetRowValue(int row) const
{
    return m_model->RowValue(row);
}

bool CCustomListCtrl::SetCellText(int row, int column, const QString& text)
{
    return m_model->SetText(row, column, text);
}

QString CCustomListCtrl::GetCellText(int row, int column) const
{
    return m_model->Text(row, column);
}

// Cells edited in place

bool CCustomListCtrl::SetCellEdit(int column, int row, bool integerOnly, bool decimalOnly,
                                  const QString& text)
{
    // The text is only written when the cell exists and was changed; otherwise the && skips
    // SetText and the call returns false. Note that this method takes column before row, unlike
    // SetCellCombo and SetCellSpin.
    const bool changed = m_model->ChangeCell(row, column, [&](ListCell& cell) {
        cell.kind = ListCellKind::Edit;
        cell.integerOnly = integerOnly;
        cell.decimalOnly = decimalOnly;
    });
    return changed && m_model->SetText(row, column, text);
}

bool CCustomListCtrl::SetCellCombo(int chosenIndex, const QStringList& labels, int row, int column)
{
    QString text;
    // The shown text comes from the cell itself inside the change, so it reflects the new labels
    // and the chosen index.
    const bool changed = m_model->ChangeCell(row, column, [&](ListCell& cell) {
        cell.kind = ListCellKind::Combo;
        cell.labels = labels;
        cell.value = chosenIndex;
        text = cell.ComboText(chosenIndex);
    });
    return changed && m_model->SetText(row, column, text);
}

bool CCustomListCtrl::SetCellSpin(int labelOffset, int value, int row, int column,
                                  const QStringList& labels, int spinMin, int spinMax)
{
    QString text;
    const bool changed = m_model->ChangeCell(row, column, [&](ListCell& cell) {
        cell.kind = ListCellKind::Spin;
        cell.labelOffset = labelOffset;
        cell.value = value;
        cell.labels = labels;
        cell.spinMin = spinMin;
        cell.spinMax = spinMax;
        text = cell.SpinText(value);
    });
    return changed && m_model->SetText(row, column, text);
}

int CCustomListCtrl::GetCellValue(int row, int column) const
{
    const ListCell* cell = m_model->Cell(row, column);
    // A missing cell gives -1, which cannot be told apart from a stored value of -1.
    return cell != nullptr ? cell->value : -1;
}

const ListCell* CCustomListCtrl::GetCell(int row, int column) const
{
    return m_model->Cell(row, column);
}

// Selection

void CCustomListCtrl::SetSingleSelection(bool single)
{
    setSelectionMode(single ? QAbstractItemView::SingleSelection
                            : QAbstractItemView::ExtendedSelection);
}

bool CCustomListCtrl::SingleSelection() const
{
    return selectionMode() == QAbstractItemView::SingleSelection;
}

void CCustomListCtrl::SetFullRowSelect(bool on)
{
    m_fullRowSelect = on;
    m_delegate->SetFullRowSelect(on);
    viewport()->update();
}

std::vector<int> CCustomListCtrl::GetSelectedRows() const
{
    std::vector<int> rows;
    const QItemSelection selection = selectionModel()->selection();
    // The ranges can overlap, for example one per column, so the rows are sorted and duplicates
    // removed: the ranges 2–3 and 3–5 give 2, 3, 3, 4, 5, which becomes 2, 3, 4, 5.
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int CCustomListCtrl::GetSelectedRow() const
{
    const std::vector<int> rows = GetSelectedRows();
    // Returns the lowest selected row, which is not necessarily the current one.
    return rows.empty() ? -1 : rows.front();
}

int CCustomListCtrl::GetSelectedCount() const
{
    return static_cast<int>(GetSelectedRows().size());
}

bool CCustomListCtrl::IsRowSelected(int row) const
{
    return row >= 0 && row < m_model->RowCount() &&
           selectionModel()->isRowSelected(row, QModelIndex());
}

bool CCustomListCtrl::SelectRow(int row, bool select)
{
    // With no columns there is no index to select by.
    if (row < 0 || row >= m_model->RowCount() || m_model->ColumnCount() == 0) {
        return false;
    }
    const QModelIndex index = m_model->index(row, 0);
    if (!select) {
        selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    // In single-selection mode the row replaces the selection; otherwise it is added. The current
    // index then moves to that row without changing the selection again.
    const QItemSelectionModel::SelectionFlags how =
        SingleSelection() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select;
    selectionModel()->select(index, how | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return true;
}

void CCustomListCtrl::DeselectAll()
{
    clearSelection();
}

bool CCustomListCtrl::EnsureVisible(int row)
{
    if (row < 0 || row >= m_model->RowCount() || m_model->ColumnCount() == 0) {
        return false;
    }
    // Only up and down, as the list view does.
    const int across = horizontalScrollBar()->value();
    scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(across);
    return true;
}

// Check boxes

void CCustomListCtrl::SetCheckBoxes(bool on)
{
    m_model->SetCheckable(on);
    viewport()->update();
}

bool CCustomListCtrl::HasCheckBoxes() const
{
    return m_model->Checkable();
}

bool CCustomListCtrl::SetCheck(int row, bool checked)
{
    return m_model->SetChecked(row, checked);
}

bool CCustomListCtrl::GetCheck(int row) const
{
    return m_model->Checked(row);
}

void CCustomListCtrl::ToggleCheck(int row)
{
    const bool checked = !m_model->Checked(row);
    m_model->SetChecked(row, checked);
    // The signal is emitted even when SetChecked refuses the row.
    emit checkStateChanged(row, checked);
}

// Column widths

void CCustomListCtrl::PersistColumnWidths(const QString& key, std::span<const int> defaults)
{
    m_widthKey = key;
    // After Restore the key is kept, so SaveColumnWidths and the destructor write back to the same
    // place.
    ListColumnWidths::Restore(*this, key, defaults);
}

void CCustomListCtrl::SaveColumnWidths() const
{
    // Without a key, nothing is saved.
    if (!m_widthKey.isEmpty()) {
        ListColumnWidths::Save(*this, m_widthKey);
    }
}

QRect CCustomListCtrl::CellRect(int row, int column) const
{
    if (!m_model->IsValid(row, column)) {
        return {};
    }
    return visualRect(m_model->index(row, column));
}

QRect CCustomListCtrl::CheckBoxRect(int row) const
{
    const QRect cell = CellRect(row, 0);
    return cell.isEmpty() ? QRect() : ListCellDelegate::CheckBoxRect(cell);
}

// Drawing

void CCustomListCtrl::paintEvent(QPaintEvent* event)
{
    // The base class paints first. When there are no rows, the viewport is filled again and a
    // framed message is drawn over it. For example, in a 400-pixel viewport a 180-pixel text
    // starts at 110, and its box spans 100 to 300 across.
    QTreeView::paintEvent(event);
    if (m_model->RowCount() > 0) {
        return;
    }
    const ListCellDelegate::Colours& colours = m_delegate->Palette();
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), colours.listBackground);
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(kEmptyText);
    const QRect text((viewport()->width() - width) / 2, kEmptyTextTop, width, metrics.height());
    const QRect box =
        text.adjusted(-kEmptyBoxMargin, -kEmptyBoxPadding, kEmptyBoxMargin, kEmptyBoxPadding);
    SkinBackground::PaintFrame(painter, box, true);
    painter.setPen(colours.listText);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, kEmptyText);
}

// Editing in place

void CCustomListCtrl::mousePressEvent(QMouseEvent* event)
{
    // When a click opens an editor or toggles a check box, it is accepted here so that the base
    // class never changes the selection with it.
    if (event->button() == Qt::LeftButton && StartEditOnClick(event)) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CCustomListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && StartEditOnClick(event)) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    // rowDoubleClicked is only emitted when no editor was opened, after the base class has handled
    // the double click.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        emit rowDoubleClicked(index.row(), index.column());
    }
}

void CCustomListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the mouse ends a spin square's pressed look before its timer does.
    ClearSpinPressed();
    QTreeView::mouseReleaseEvent(event);
}

bool CCustomListCtrl::StartEditOnClick(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        return false;
    }
    const int row = index.row();
    // A click inside the check box toggles it without selecting the row or opening an editor.
    if (HasCheckBoxes() && index.column() == 0 && CheckBoxRect(row).contains(pos)) {
        ToggleCheck(row);
        return true;
    }
    // A click on a row that is not selected yet, or on column 0, only selects the row.
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0 ||
        !IsRowSelected(row) || index.column() == 0 || !m_labelEditing) {
        return false;
    }
    // The point is passed relative to the cell's top-left corner, so the stepping editor can tell
    // which square was clicked.
    return OpenEditor(index, event->position().toPoint() - visualRect(index).topLeft());
}

bool CCustomListCtrl::OpenEditorFromKeyboard()
{
    const QModelIndex current = currentIndex();
    if (!m_labelEditing || !current.isValid()) {
        return false;
    }
    const int row = current.row();
    // Column 0 never counts as editable.
    const auto editable = [this, row](int column) {
        const ListCell* cell = m_model->Cell(row, column);
        return column > 0 && cell != nullptr && cell->kind != ListCellKind::Plain;
    };
    int column = current.column();
    if (!editable(column)) {
        column = -1;
        // When the current column cannot be edited, the first editable column from the left is
        // used instead.
        for (int c = 1; c < m_model->columnCount(); ++c) {
            if (editable(c)) {
                column = c;
                break;
            }
        }
    }
    if (column < 0) {
        return false;
    }
    if (!IsRowSelected(row)) {
        SelectRow(row);
    }
    // No click point is passed, so a stepping editor opens without stepping.
    return OpenEditor(m_model->index(row, column), std::nullopt);
}

bool CCustomListCtrl::OpenEditor(const QModelIndex& clicked, std::optional<QPoint> inCell)
{
    const ListCell* known = m_model->Cell(clicked.row(), clicked.column());
    if (known == nullptr || known->kind == ListCellKind::Plain) {
        return false;
    }
    const int width = columnWidth(clicked.column());
    // An Edit cell needs a column at least 5 pixels wide, while Combo and Spin cells need 10: a
    // column 8 pixels wide opens an edit box but not a drop-down list.
    if (width < (known->kind == ListCellKind::Edit ? kMinEditWidth : kMinListWidth)) {
        return false;
    }
    // A persistent index follows its cell while EndEditing runs the previous editor's result,
    // which may insert or remove rows. If the cell is gone, the click still counts as handled.
    const QPersistentModelIndex target(clicked);
    // At most one editor: the previous one ends first (and its owner may change the rows).
    EndEditing();
    if (!target.isValid()) {
        return true;
    }
    const QModelIndex index = target;
    // A copy of the cell is taken because later changes to the model may move or free the stored
    // cell.
    const ListCell cell = *m_model->Cell(index.row(), index.column());
    // Scrolling first makes visualRect return the cell's place as it is on screen.
    scrollTo(index);
    QRect place = visualRect(index);
    const ListCellDelegate::Colours& colours = m_delegate->Palette();
    auto result = [this, target](bool hasText, const QString& text, int value) {
        OnEditResult(target, hasText, text, value);
    };
    // The end of the edit: the editor is no longer the open one, and its result is stored.
    auto ended = [this, result](QWidget* ending) {
        return [this, ending, result](bool hasText, const QString& text, int value) {
            if (m_editor == ending) {
                m_editor = nullptr;
            }
            result(hasText, text, value);
        };
    };

    QWidget* editor = nullptr;
    switch (cell.kind) {
    case ListCellKind::Edit: {
        if (HasCheckBoxes()) {
            // With check boxes on, the edit box is drawn 2 pixels lower at the top and 1 pixel
            // higher at the bottom.
            place.adjust(0, 2, 0, -1);
        }
        // When both flags are set, integerOnly wins.
        const CInPlaceEdit::Filter filter = cell.integerOnly   ? CInPlaceEdit::Filter::IntegerOnly
                                            : cell.decimalOnly ? CInPlaceEdit::Filter::DecimalOnly
                                                               : CInPlaceEdit::Filter::None;
        auto* edit =
            new CInPlaceEdit(viewport(), m_model->Text(index.row(), index.column()), filter);
        edit->setAlignment(m_model->Alignment(index.column()) | Qt::AlignVCenter);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, colours.editorBackground);
        palette.setColor(QPalette::Text, colours.editorText);
        edit->setPalette(palette);
        connect(edit, &CInPlaceEdit::finished, this, ended(edit));
        editor = edit;
        break;
    }
    case ListCellKind::Combo: {
        auto* combo = new CInPlaceCombo(viewport(), cell.labels, cell.value);
        // The dropped-down list is a window of its own and would not take the skin's colours.
        combo->view()->window()->setPalette(palette());
        combo->view()->setPalette(palette());
        // chosen sends a choice straight to OnEditResult while the list stays open; finished later
        // clears m_editor and passes its own result.
        connect(combo, &CInPlaceCombo::chosen, this, result);
        connect(combo, &CInPlaceCombo::finished, this, ended(combo));
        editor = combo;
        break;
    }
    case ListCellKind::Spin: {
        auto* spin = new CInPlaceSpin(viewport(), cell);
        // The pressed look is kept in the model for the delegate to draw. Only one square is
        // pressed at a time, and the look clears after kSpinPressedMs or on mouse release,
        // whichever comes first.
        connect(spin, &CInPlaceSpin::squarePressed, this, [this, target] {
            ClearSpinPressed();
            if (target.isValid() &&
                m_model->ChangeCell(target.row(), target.column(),
                                    [](ListCell& c) { c.spinPressed = true; })) {
                m_pressedSpin = target;
                QTimer::singleShot(kSpinPressedMs, this, [this] { ClearSpinPressed(); });
            }
        });
        connect(spin, &CInPlaceSpin::finished, this, ended(spin));
        editor = spin;
        break;
    }
    // The cell is read again after EndEditing, so it may have become plain in the meantime.
    case ListCellKind::Plain:
        return false;
    }

    editor->setFont(font());
    // A screen reader says which cell is being changed: the column, then the row.
    editor->setAccessibleName(m_model->Header(index.column()));
    editor->setAccessibleDescription(m_model->Text(index.row(), 0));
    editor->setGeometry(place);
    m_editor = editor;
    editor->show();
    // The focus reason tells a click apart from a keyboard opening.
    editor->setFocus(inCell ? Qt::MouseFocusReason : Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<CInPlaceEdit*>(editor)) {
        edit->selectAll();
    } else if (auto* combo = qobject_cast<CInPlaceCombo*>(editor)) {
        combo->showPopup();
    } else if (auto* spin = qobject_cast<CInPlaceSpin*>(editor)) {
        // The click that opened the stepping editor already steps it.
        if (inCell) {
            spin->Click(*inCell);
        }
    }
    return true;
}

void CCustomListCtrl::OnEditResult(const QPersistentModelIndex& target, bool hasText,
                                   const QString& text, int value)
{
    // Nothing happens if the row or column was removed while the editor was open.
    if (!target.isValid()) {
        return;
    }
    const int row = target.row();
    const int column = target.column();
    const ListCell* cell = m_model->Cell(row, column);
    if (cell == nullptr) {
        return;
    }
    // The kind is read again from the model, because it may differ from the one the editor was
    // opened for.
    switch (cell->kind) {
    case ListCellKind::Plain:
        return;
    case ListCellKind::Edit:
        // A cancelled edit leaves the cell as it was.
        if (hasText) {
            m_model->SetText(row, column, text);
            emit cellEdited(row, column, text, -1);
        }
        return;
    case ListCellKind::Combo:
        // A value of -1 means no choice was made, and the text is handled separately; the signal
        // is emitted once, with the model's current text and value.
        if (value != -1) {
            m_model->ChangeCell(row, column, [value](ListCell& c) { c.value = value; });
        }
        if (hasText) {
            m_model->SetText(row, column, text);
        }
        if (hasText || value != -1) {
            emit cellEdited(row, column, m_model->Text(row, column), GetCellValue(row, column));
        }
        return;
    case ListCellKind::Spin:
        // A spin result always stores its value and emits both signals, even when there is no
        // text.
        m_model->ChangeCell(row, column, [value](ListCell& c) { c.value = value; });
        if (hasText) {
            m_model->SetText(row, column, text);
        }
        emit cellEdited(row, column, m_model->Text(row, column), value);
        emit spinStepped(row, value);
        return;
    }
}

void CCustomListCtrl::EndEditing()
{
    // m_editor is read once here and cleared afterwards, whatever Finish does. A widget that is
    // none of the three editor types is left alone.
    QWidget* editor = m_editor;
    if (auto* edit = qobject_cast<CInPlaceEdit*>(editor)) {
        edit->Finish();
    } else if (auto* combo = qobject_cast<CInPlaceCombo*>(editor)) {
        combo->Finish();
    } else if (auto* spin = qobject_cast<CInPlaceSpin*>(editor)) {
        spin->Finish();
    }
    m_editor = nullptr;
}

void CCustomListCtrl::DropEditor()
{
    // The edited cell is going away: the editor goes without a result.
    if (QWidget* editor = m_editor) {
        m_editor = nullptr;
        // Disconnecting first keeps any later signal from this editor away from OnEditResult, and
        // deleteLater lets the editor finish handling an event it may still be in.
        editor->disconnect(this);
        editor->hide();
        editor->deleteLater();
    }
}

void CCustomListCtrl::ClearSpinPressed()
{
    if (m_pressedSpin.isValid()) {
        m_model->ChangeCell(m_pressedSpin.row(), m_pressedSpin.column(),
                            [](ListCell& c) { c.spinPressed = false; });
    }
    // The index is reset even when its cell is already gone.
    m_pressedSpin = QPersistentModelIndex();
}

void CCustomListCtrl::TakeFocus()
{
    EndEditing();
    // Scrolling or the wheel ends the open editor before the list moves, because the editor would
    // no longer lie over its cell.
    setFocus(Qt::OtherFocusReason);
}

void CCustomListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && HasCheckBoxes() && currentIndex().isValid() &&
        event->modifiers() == Qt::NoModifier) {
        // Space ticks or clears the focused row, and every selected row with it.
        const int focused = currentIndex().row();
        const bool checked = !m_model->Checked(focused);
        std::vector<int> rows = GetSelectedRows();
        if (std::find(rows.begin(), rows.end(), focused) == rows.end()) {
            rows.push_back(focused);
        }
        for (const int row : rows) {
            if (m_model->Checked(row) != checked) {
                m_model->SetChecked(row, checked);
                emit checkStateChanged(row, checked);
            }
        }
        event->accept();
        return;
    }
    // If no editor can be opened, F2 goes on to the base class.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier &&
        OpenEditorFromKeyboard()) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CCustomListCtrl::wheelEvent(QWheelEvent* event)
{
    TakeFocus();
    QTreeView::wheelEvent(event);
}
