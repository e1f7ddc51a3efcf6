/*
 * The nutrition page hosts one CQuillaPSCooking sheet in its sheet placeholder and keeps it in
 * step with the session. Opening a diary enables the page and, if the page is on screen, refreshes
 * the cookbook, the ingredients and the daily list. Closing a diary empties them, and every time
 * the page is shown the cookbook is refreshed again.
 */
#include "nutrition/CQuillaDlgCooking.h"

#include "controls/CCustomListCtrl.h"
#include "modulekit/ShellServices.h"
#include "nutrition/CQuillaPPCookingCookbook.h"
#include "nutrition/CQuillaPPCookingDaily.h"
#include "nutrition/CQuillaPPCookingIngredients.h"
#include "nutrition/CQuillaPSCooking.h"
#include "session/DiarySession.h"

#include <QComboBox>
#include <QListWidget>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

CQuillaDlgCooking::CQuillaDlgCooking(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_sheet(new CQuillaPSCooking(session))
{
    setAccessibleName(QStringLiteral("Nutrition"));
    QWidget* place = Item(kSheetPlace);
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sheet->EmbedIn(place);
    // addWidget makes the placeholder the sheet's parent, so the sheet is deleted along with the
    // placeholder.
    layout->addWidget(m_sheet);
    m_sheet->show();

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 opens the cookbook help only while focus is on this page or one of its children.
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this,
            [] { ShellServices::ShowHelp(QStringLiteral("hlpCookbook.html")); });
    connect(&session, &DiarySession::opened, this, &CQuillaDlgCooking::Fill);
    connect(&session, &DiarySession::closed, this, &CQuillaDlgCooking::Empty);
}

void CQuillaDlgCooking::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    m_sheet->Cookbook()->Refresh();
}

void CQuillaDlgCooking::Fill()
{
    setEnabled(true);
    // A hidden page skips the work; showEvent brings the cookbook up to date once the page is
    // shown.
    if (isVisible()) {
        m_sheet->Cookbook()->Refresh();
        m_sheet->Ingredients()->RefreshList();
        m_sheet->Daily()->Fill();
    }
}

void CQuillaDlgCooking::Empty()
{
    // Nothing of the closed diary stays on show; the shopping list is the user's own and stays.
    m_sheet->Cookbook()->Empty();
    m_sheet->Ingredients()->Empty();
    m_sheet->Daily()->List()->DeleteAllRows();
}

void CQuillaDlgCooking::SelectTab(int tab)
{
    m_sheet->SetActivePage(tab);
}
