/*
 * A page for the ingredient table: it lists each ingredient's values per 100 g and adds, deletes
 * or loads default ingredients. As fat, carbohydrate or protein are typed, RecomputeKilocalories
 * fills the energy field from them. Add writes the typed ingredient and Delete removes the
 * selected row through the table position stored in it. Both then call RefreshList, which also
 * runs on show and when the table goes stale elsewhere. Delete checks m_listStamp first, so a row
 * read from a changed table is never deleted.
 */
#include "nutrition/CQuillaPPCookingIngredients.h"

#include "controls/CCustomListCtrl.h"
#include "controls/ListColumnWidths.h"
#include "dialogkit/BusyCursor.h"
#include "dialogkit/TitledMessage.h"
#include "nutrition/DefaultIngredients.h"
#include "nutrition/EnergyRule.h"
#include "nutrition/FormFields.h"
#include "nutrition/NutritionTables.h"
#include "platform/SettingsStore.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QShowEvent>
#include <array>

namespace {

// Default widths of the five columns, in insertion order.
constexpr std::array<int, 5> kWidths = {96, 40, 80, 48, 64};

QString OneDecimal(float value)
{
    return QString::asprintf("%0.1f", static_cast<double>(value));
}

} // namespace

CQuillaPPCookingIngredients::CQuillaPPCookingIngredients(DiarySession& session, QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent), m_tables(session),
      m_listStamp(session, DiaryTable::Ingredients)
{
    m_list = CCustomListCtrl::CreateIn(Item(kList));
    m_list->setAccessibleName(QStringLiteral("Ingredients"));
    m_list->SetLabelEditing(false);
    m_list->SetFullRowSelect(true);
    m_list->InsertColumn(0, QStringLiteral("Ingredient name"), kWidths[0]);
    m_list->InsertColumn(1, QStringLiteral("Fat"), kWidths[1], Qt::AlignRight);
    m_list->InsertColumn(2, QStringLiteral("Carbohydrate"), kWidths[2], Qt::AlignRight);
    m_list->InsertColumn(3, QStringLiteral("Protein"), kWidths[3], Qt::AlignRight);
    m_list->InsertColumn(4, QStringLiteral("KCalories"), kWidths[4], Qt::AlignRight);
    m_list->PersistColumnWidths(QLatin1String(ListColumnWidths::kIngredientsList), kWidths);

    // Every numeric field starts at 0.
    for (int id : {kFat, kCarbohydrate, kProtein, kKilocalories}) {
        FormFields::PutNumber(*this, id, 0.0f);
    }
    // A change to any of the three nutrients overwrites the energy field with the rule's value.
    for (int id : {kFat, kCarbohydrate, kProtein}) {
        FormFields::WatchNumber(*this, id, [this] { RecomputeKilocalories(); });
    }
    // The energy field has no callback, so a value typed into it directly stays until a nutrient
    // changes.
    FormFields::WatchNumber(*this, kKilocalories, {});

    OnCommand(kAdd, [this] { Add(); });
    OnCommand(kDelete, [this] { Delete(); });
    OnCommand(kGenerateDefault, [this] { GenerateDefault(); });
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Return), kAdd);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Enter), kAdd);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Delete), kDelete);
    connect(&session, &DiarySession::stateChanged, this, &CQuillaPPCookingIngredients::ApplyAccess);
    connect(&session, &DiarySession::changed, this, [this, &session](DiaryTable table) {
        // Rereads only when the ingredient table changed, this list is stale and the session is
        // available.
        if (table == DiaryTable::Ingredients && !m_listStamp.IsCurrent() && session.IsAvailable()) {
            RefreshList();
        }
    });
    ApplyAccess();
}

void CQuillaPPCookingIngredients::ApplyAccess()
{
    // The list itself stays visible and selectable while the diary is read-only.
    for (const int id : {kAdd, kDelete, kGenerateDefault}) {
        Item(id)->setEnabled(!m_tables.Session().IsReadOnly());
    }
}

void CQuillaPPCookingIngredients::Empty()
{
    m_list->DeleteAllRows();
    // Clearing the stamp marks the list as not read from the diary.
    m_listStamp.Clear();
}

void CQuillaPPCookingIngredients::showEvent(QShowEvent* event)
{
    CCustomPropertyPage::showEvent(event);
    RefreshList();
}

void CQuillaPPCookingIngredients::RefreshList()
{
    if (!m_tables.DiarySelected()) {
        return;
    }
    m_list->DeleteAllRows();
    std::vector<ListRowData> rows;
    m_listStamp.Take();
    const std::vector<IngredientRecord> table = m_tables.Ingredients();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const IngredientRecord& r = table[i];
        ListRowData row;
        row.texts = {QString::fromStdString(r.Name()), OneDecimal(r.Get(IngredientRecord::kFat)),
                     OneDecimal(r.Get(IngredientRecord::kCarbohydrate)),
                     OneDecimal(r.Get(IngredientRecord::kProtein)),
                     OneDecimal(r.Get(IngredientRecord::kKilocalories))};
        // The row value keeps the ingredient's position, which Delete passes to storage.
        row.value = static_cast<int>(i);
        rows.push_back(std::move(row));
    }
    m_list->AppendRows(std::move(rows));
}

void CQuillaPPCookingIngredients::RecomputeKilocalories()
{
    // NumberOr0 treats a blank or unreadable field as zero, so a partly filled form still gives a
    // value. The result is shown to one decimal.
    const float kcal = EnergyRule::Kilocalories(FormFields::NumberOr0(*this, kFat),
                                                FormFields::NumberOr0(*this, kCarbohydrate),
                                                FormFields::NumberOr0(*this, kProtein));
    SetItemText(kKilocalories, OneDecimal(kcal));
}

void CQuillaPPCookingIngredients::Add()
{
    float fat = 0, carbohydrate = 0, protein = 0, kcal = 0;
    // All four fields must read as numbers. The first one that fails stops the add with the form
    // left as typed.
    if (!FormFields::TakeNumber(*this, kFat, fat) ||
        !FormFields::TakeNumber(*this, kCarbohydrate, carbohydrate) ||
        !FormFields::TakeNumber(*this, kProtein, protein) ||
        !FormFields::TakeNumber(*this, kKilocalories, kcal)) {
        return;
    }
    if (m_tables.DiarySelected()) {
        // The kilocalories come from the field as it stands, typed or computed. The table is
        // sorted only when the add succeeds.
        CDiaryDatabase db = m_tables.Storage();
        db.ingredient = EnergyRule::MakeIngredient(ItemText(kName).toStdString(), fat, carbohydrate,
                                                   protein, kcal);
        if (db.AddIngredient()) {
            db.SortIngredients();
        }
    }
    // The form is reset even when no diary is selected, and focus returns to the name for the next
    // entry.
    SetItemText(kName, QString());
    for (int id : {kFat, kCarbohydrate, kProtein, kKilocalories}) {
        FormFields::PutNumber(*this, id, 0.0f);
    }
    RefreshList();
    Item(kName)->setFocus(Qt::OtherFocusReason);
}

void CQuillaPPCookingIngredients::Delete()
{
    const int row = m_list->GetSelectedRow();
    // -1 means no row is selected.
    if (row < 0) {
        TitledMessage::Warn(
            this, QStringLiteral("You must have an ingredient selected in order to delete it!"));
        return;
    }
    if (!m_listStamp.IsCurrent()) {
        // The row was read from a table that has changed since: it may name another one now.
        RefreshList();
        TitledMessage::Warn(this, QStringLiteral("The list of ingredients has changed; please "
                                                 "select the ingredient to delete again."));
        return;
    }
    // The setting "deleteIngredient" defaults to 1, which asks for confirmation first. Any other
    // stored value deletes without asking.
    if (quilla::platform::SettingsStore::ReadSettingInt(QStringLiteral("deleteIngredient"), 1) ==
            1 &&
        !TitledMessage::Ask(this, QStringLiteral("Are you sure you wish to delete %1?")
                                      .arg(m_list->GetCellText(row, 0)))) {
        return;
    }
    {
        CDiaryDatabase db = m_tables.Storage();
        db.DeleteIngredient(m_list->GetRowValue(row));
    }
    RefreshList();
}

void CQuillaPPCookingIngredients::GenerateDefault()
{
    if (!m_tables.DiarySelected()) {
        return;
    }
    {
        const BusyCursor busy;
        CDiaryDatabase db = m_tables.Storage();
        // Adds the defaults in order, stopping at the first add that fails. Ingredients added
        // before it stay.
        for (const IngredientRecord& r : DefaultIngredients::Records()) {
            db.ingredient = r;
            if (!db.AddIngredient()) {
                break;
            }
        }
        // Sorts once after the whole batch, even when the loop stopped early.
        db.SortIngredients();
    }
    RefreshList();
}
