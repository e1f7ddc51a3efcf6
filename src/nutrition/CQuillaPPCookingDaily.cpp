/*
 * A check list of every ingredient, then every recipe, each with an editable gram amount. Compute
 * adds up the ticked rows into the result line. Fill rebuilds the rows whenever the page is shown
 * or either table goes stale. Each row's value is a position in its own table, and m_ingredients
 * marks where ingredient rows end and recipe rows begin. Compute refills instead of totalling when
 * either stamp is stale, so positions from an old read are never looked up.
 */
#include "nutrition/CQuillaPPCookingDaily.h"

#include "controls/CCustomListCtrl.h"
#include "controls/ListColumnWidths.h"
#include "nutrition/DailyTally.h"
#include "session/DiarySession.h"

#include <QShowEvent>
#include <array>

namespace {

// Default widths of the six columns, the last being the editable amount.
constexpr std::array<int, 6> kWidths = {96, 64, 110, 80, 96, 64};

QString OneDecimal(float value)
{
    return QString::asprintf("%0.1f", static_cast<double>(value));
}

} // namespace

CQuillaPPCookingDaily::CQuillaPPCookingDaily(DiarySession& session, QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent), m_tables(session),
      m_ingredientStamp(session, DiaryTable::Ingredients),
      m_recipeStamp(session, DiaryTable::Recipes)
{
    m_list = CCustomListCtrl::CreateIn(Item(kList));
    m_list->setAccessibleName(QStringLiteral("Ingredients and recipes"));
    m_list->SetSingleSelection(true);
    m_list->SetFullRowSelect(true);
    m_list->SetCheckBoxes(true);
    const char* headers[] = {"Ingredient name", "Fat/100 g",       "Carbohydrate/100 g",
                             "Protein/100 g",   "KCalories/100 g", "Amount (g)"};
    for (int c = 0; c < 6; ++c) {
        m_list->InsertColumn(c, QLatin1String(headers[c]), kWidths[static_cast<std::size_t>(c)],
                             c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    m_list->PersistColumnWidths(QLatin1String(ListColumnWidths::kDailyList), kWidths);
    // Stays until the first Compute replaces it.
    SetItemText(kResult, QStringLiteral("Nothing selected!"));

    // Ticking a row or editing an amount recomputes the whole tally from scratch.
    connect(m_list, &CCustomListCtrl::checkStateChanged, this, [this] { Compute(); });
    connect(m_list, &CCustomListCtrl::cellEdited, this, [this] { Compute(); });
    m_list->setFocus(Qt::OtherFocusReason);
    connect(&session, &DiarySession::changed, this, [this, &session](DiaryTable table) {
        // The rows are rebuilt only for the two tables they are read from, and only while they are
        // stale and the session is available.
        if ((table == DiaryTable::Ingredients || table == DiaryTable::Recipes) && !RowsCurrent() &&
            session.IsAvailable()) {
            Fill();
        }
    });
}

bool CQuillaPPCookingDaily::RowsCurrent() const
{
    return m_ingredientStamp.IsCurrent() && m_recipeStamp.IsCurrent();
}

void CQuillaPPCookingDaily::showEvent(QShowEvent* event)
{
    CCustomPropertyPage::showEvent(event);
    Fill();
}

void CQuillaPPCookingDaily::Fill()
{
    if (!m_tables.DiarySelected()) {
        return;
    }
    // m_filling stops Compute from running on signals that the rebuild causes while the rows are
    // half built.
    m_filling = true;
    m_ingredientStamp.Take();
    m_recipeStamp.Take();
    m_list->DeleteAllRows();
    m_ingredients = 0;
    m_recipes = 0;
    std::vector<ListRowData> rows;
    const std::vector<IngredientRecord> ingredients = m_tables.Ingredients();
    for (std::size_t i = 0; i < ingredients.size(); ++i) {
        const IngredientRecord& r = ingredients[i];
        ListRowData row;
        row.texts = {QString::fromStdString(r.Name()),
                     OneDecimal(r.Get(IngredientRecord::kFat)),
                     OneDecimal(r.Get(IngredientRecord::kCarbohydrate)),
                     OneDecimal(r.Get(IngredientRecord::kProtein)),
                     OneDecimal(r.Get(IngredientRecord::kKilocalories)),
                     QString()};
        // Ingredient rows carry their index in the ingredient table.
        row.value = static_cast<int>(i);
        rows.push_back(std::move(row));
    }
    m_ingredients = static_cast<int>(rows.size());
    const std::vector<RecipeRecord> recipes = m_tables.Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        ListRowData row;
        // Recipe rows leave the per-100 g cells empty. Their values come from the recipe in
        // DailyTally::AddRecipe.
        row.texts = {QString::fromStdString(recipes[i].Name()),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString()};
        // Recipe positions restart at 0. For example, with 3 ingredients, row 4 holds recipe
        // position 1.
        row.value = static_cast<int>(i);
        rows.push_back(std::move(row));
    }
    m_recipes = static_cast<int>(recipes.size());
    m_list->AppendRows(std::move(rows));
    // Every row, ingredient or recipe, gets the same amount-column cell setup, starting from "0".
    for (int r = 0; r < m_list->GetRowCount(); ++r) {
        m_list->SetCellEdit(kAmountColumn, r, false, true, QStringLiteral("0"));
    }
    m_filling = false;
}

void CQuillaPPCookingDaily::Compute()
{
    if (m_filling) {
        return;
    }
    if (!RowsCurrent()) {
        Fill(); // the rows stood for positions of tables that have changed since
        return;
    }
    DailyTally tally;
    // Bounded by both the rebuilt counts and the actual row count. Rows at or past m_ingredients
    // are looked up as recipes.
    for (int r = 0; r < m_ingredients + m_recipes && r < m_list->GetRowCount(); ++r) {
        if (!m_list->GetCheck(r)) {
            continue;
        }
        // The amount is read only for ticked rows.
        const float amount = DailyTally::Amount(m_list->GetCellText(r, kAmountColumn));
        const int position = m_list->GetRowValue(r);
        if (r < m_ingredients) {
            // A position that gives no record is skipped, not counted as zero.
            if (const auto ingredient = m_tables.Ingredient(position)) {
                tally.AddIngredient(*ingredient, amount);
            }
        } else if (const auto recipe = m_tables.Recipe(position)) {
            tally.AddRecipe(*recipe, amount);
        }
    }
    SetItemText(kResult, tally.ResultLine());
}
