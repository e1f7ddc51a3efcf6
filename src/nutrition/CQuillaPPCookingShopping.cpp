/*
 * Builds the shopping-list page: a two-column list of item names and amounts, filled from the
 * diary's ingredient table. Buttons and the Enter key add a typed item at the top, refill the
 * list, or print it. The list is filled at the first showing while a diary is selected. Reset
 * fills it again, which drops every item added by hand. Each ingredient row starts with the text
 * "<amount>" in its amount cell.
 */
#include "nutrition/CQuillaPPCookingShopping.h"

#include "controls/CCustomListCtrl.h"
#include "controls/CPrintListCtrl.h"
#include "dialogkit/TitledMessage.h"
#include "nutrition/NutritionTables.h"

#include <QLineEdit>
#include <QShowEvent>

CQuillaPPCookingShopping::CQuillaPPCookingShopping(DiarySession& session, QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent), m_tables(session)
{
    // The list control is created inside dialog item kList, and every later method works through
    // m_list.
    m_list = CCustomListCtrl::CreateIn(Item(kList));
    m_list->setAccessibleName(QStringLiteral("Shopping list"));
    m_list->SetFullRowSelect(true);
    m_list->InsertColumn(0, QStringLiteral("Item name"), 256);
    m_list->InsertColumn(1, QStringLiteral("Amount"), 196, Qt::AlignRight);

    OnCommand(kAdd, [this] { AddItem(); });
    OnCommand(kReset, [this] { Reset(); });
    OnCommand(kPrint, [this] { Print(); });
    // Enter in either edit adds the item, as the page's default button would.
    for (int id : {kItemName, kAmount}) {
        connect(Control<QLineEdit>(id), &QLineEdit::returnPressed, this, [this] { AddItem(); });
    }
    m_list->setFocus(Qt::OtherFocusReason);
}

void CQuillaPPCookingShopping::showEvent(QShowEvent* event)
{
    CCustomPropertyPage::showEvent(event);
    // m_notFilled stays true while no diary is selected, so a later showing with a diary still
    // fills the list. Once it is filled, later showings keep the rows added by hand.
    if (m_tables.DiarySelected() && m_notFilled) {
        Fill();
        m_notFilled = false;
    }
}

void CQuillaPPCookingShopping::Fill()
{
    if (!m_tables.DiarySelected()) {
        return;
    }
    // This also clears rows added by hand, so after Reset the list holds only the ingredient
    // table.
    m_list->DeleteAllRows();
    std::vector<ListRowData> rows;
    for (const IngredientRecord& r : m_tables.Ingredients()) {
        ListRowData row;
        row.texts = {QString::fromStdString(r.Name()), QStringLiteral("<amount>")};
        rows.push_back(std::move(row));
    }
    m_list->AppendRows(std::move(rows));
    for (int r = 0; r < m_list->GetRowCount(); ++r) {
        m_list->SetCellEdit(1, r, false, false, QStringLiteral("<amount>"));
    }
}

void CQuillaPPCookingShopping::AddItem()
{
    // The new row goes in at index 0 with the typed name and is then given the amount edit's text.
    // The edits are not cleared, so pressing Enter twice adds the item twice.
    m_list->InsertRow(0, ItemText(kItemName));
    m_list->SetCellText(0, 1, ItemText(kAmount));
}

void CQuillaPPCookingShopping::Reset()
{
    Fill();
    m_list->setFocus(Qt::OtherFocusReason);
}

void CQuillaPPCookingShopping::Print()
{
    // An empty list is refused with a warning, and nothing is printed.
    if (m_list->GetRowCount() == 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one item present in "
                                                 "order to print it!"));
        return;
    }
    // The printout exists only for this call and is attached to the page's own list control.
    CPrintListCtrl printout;
    printout.AttachList(m_list);
    printout.PrintList(this, QStringLiteral("Quilla (tm) Suite Shopping List"));
}
