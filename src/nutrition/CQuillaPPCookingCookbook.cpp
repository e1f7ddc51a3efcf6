/*
 * Three nutrition-sheet pages over the diary: a cookbook that composes, saves, shows, deletes and
 * prints recipes, and the two lists below it. A recipe is composed in the working set, the diary's
 * temporary ingredient table. AddIngredient and RemoveIngredient write that table and
 * RefreshWorkingList shows it again. Save turns the working set and the form into a new recipe,
 * and View fills the form and list from a saved one. Each list keeps a TableStamp taken when it
 * was filled. Commands check it through StillCurrent before using a row or index as a table
 * position, and the session's changed signal reads a list again once its stamp is stale.
 */
#include "nutrition/CQuillaPPCookingCookbook.h"

#include "controls/CCustomListCtrl.h"
#include "controls/ListColumnWidths.h"
#include "dialogkit/TitledMessage.h"
#include "nutrition/EnergyRule.h"
#include "nutrition/FormFields.h"
#include "nutrition/NutritionTables.h"
#include "nutrition/RecipeComposer.h"
#include "nutrition/RecipePrintout.h"
#include "platform/AppIdentity.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"
#include "platform/SettingsStore.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <array>

using namespace quilla::platform;

namespace {

// Default widths of the six list columns, in header order. PersistColumnWidths gets them as well.
constexpr std::array<int, 6> kWidths = {84, 72, 56, 56, 56, 56};

QString OneDecimal(float value)
{
    // One decimal place, for example 12.345 gives "12.3".
    return QString::asprintf("%0.1f", static_cast<double>(value));
}

QString Grams(float value)
{
    // Same rounding as OneDecimal with a grams suffix, for example 150 gives "150.0 g.".
    return QString::asprintf("%0.1f g.", static_cast<double>(value));
}

// Builds the six cells of a list row in header order: name, quantity, fat, carbohydrate, protein,
// kilocalories.
ListRowData RowOf(const QString& name, float amount, float fat, float carbohydrate, float protein,
                  float kcal)
{
    ListRowData row;
    row.texts = {name,
                 Grams(amount),
                 OneDecimal(fat),
                 OneDecimal(carbohydrate),
                 OneDecimal(protein),
                 OneDecimal(kcal)};
    return row;
}

} // namespace

CQuillaPPCookingCookbook::CQuillaPPCookingCookbook(DiarySession& session, QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent), m_tables(session),
      m_recipeStamp(session, DiaryTable::Recipes), m_choiceStamp(session, DiaryTable::Ingredients),
      m_workingStamp(session, DiaryTable::RecipeIngredients)
{
    m_list = CCustomListCtrl::CreateIn(Item(kList));
    m_list->setAccessibleName(QStringLiteral("Recipe ingredients"));
    m_list->SetLabelEditing(false);
    m_list->SetSingleSelection(true);
    m_list->SetFullRowSelect(true);
    // Column 0 holds the ingredient name and is left aligned. The five numeric columns are right
    // aligned.
    const char* headers[] = {"Ingredient name", "Quantity", "Fat",
                             "Carbohydrate",    "Protein",  "KCalories"};
    for (int c = 0; c < 6; ++c) {
        m_list->InsertColumn(c, QLatin1String(headers[c]), kWidths[static_cast<std::size_t>(c)],
                             c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    // Uses the stored widths under this list's key, with kWidths as the defaults.
    m_list->PersistColumnWidths(QLatin1String(ListColumnWidths::kIngredientsInRecipeList), kWidths);

    FormFields::Limit(Control<QPlainTextEdit>(kDescription), kDescriptionLimit);
    FormFields::Limit(Control<QPlainTextEdit>(kMethod), kMethodLimit);
    FormFields::PutNumber(*this, kAmount, 0.0f);
    // No callback: the amount has nothing derived from it and is only read by AddIngredient.
    FormFields::WatchNumber(*this, kAmount, {});
    Control<QPlainTextEdit>(kDescription)->setTabChangesFocus(true);
    Control<QPlainTextEdit>(kMethod)->setTabChangesFocus(true);

    OnCommand(kAddIngredient, [this] { AddIngredient(); });
    OnCommand(kRemoveIngredient, [this] { RemoveIngredient(); });
    OnCommand(kSave, [this] { Save(); });
    OnCommand(kDelete, [this] { Delete(); });
    OnCommand(kNew, [this] { NewRecipe(); });
    OnCommand(kPrint, [this] { Print(); });
    // Return and keypad Enter are separate keys, so both get a Ctrl binding to Save.
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Return), kSave);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Enter), kSave);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Delete), kDelete);
    // Commands kPasteFirst to kPasteFirst+4 are bound to Alt+1 to Alt+5. PasteShortcut gets n from
    // 0 to 4.
    for (int n = 0; n < 5; ++n) {
        OnCommand(kPasteFirst + n, [this, n] { PasteShortcut(n); });
        AddAccelerator(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + n)),
                       kPasteFirst + n);
    }
    connect(RecipeList(), &QListWidget::currentRowChanged, this, [this](int row) {
        // RefreshRecipeList and Empty set m_refreshing while they clear and refill the list, so
        // the row changes this causes do not open a recipe. A row of -1 means no selection.
        if (!m_refreshing && row >= 0) {
            View(row);
        }
    });
    connect(&session, &DiarySession::stateChanged, this, &CQuillaPPCookingCookbook::ApplyAccess);
    // Only a stale stamp causes a reread. The changed signal for the working-set table is not
    // handled here.
    connect(&session, &DiarySession::changed, this, [this, &session](DiaryTable table) {
        if (!session.IsAvailable()) {
            return;
        }
        if (table == DiaryTable::Recipes && !m_recipeStamp.IsCurrent()) {
            RefreshRecipeList();
        } else if (table == DiaryTable::Ingredients && !m_choiceStamp.IsCurrent()) {
            RefreshIngredientChoice();
        }
    });
    ApplyAccess();
}

CQuillaPPCookingCookbook::~CQuillaPPCookingCookbook()
{
    // The working set is scratch: it goes with the page at the end of the program.
    m_tables.EmptyWorkingSet();
}

// Runs once at construction and again on each session state change. The recipe list, Print and New
// stay usable while the diary is read-only.
void CQuillaPPCookingCookbook::ApplyAccess()
{
    for (const int id : {kAddIngredient, kRemoveIngredient, kSave, kDelete}) {
        Item(id)->setEnabled(!m_tables.Session().IsReadOnly());
    }
}

// On a stale stamp all three lists are read again, not only the stale one, so that every displayed
// position matches the diary before the user chooses again.
bool CQuillaPPCookingCookbook::StillCurrent(const TableStamp& stamp)
{
    if (stamp.IsCurrent()) {
        return true;
    }
    Refresh();
    TitledMessage::Warn(this, QStringLiteral("The recipes or ingredients have changed; please "
                                             "choose again."));
    return false;
}

void CQuillaPPCookingCookbook::Empty()
{
    m_list->DeleteAllRows();
    // Guards the recipe list's row-change handler while the rows go, as in RefreshRecipeList.
    m_refreshing = true;
    RecipeList()->clear();
    m_refreshing = false;
    IngredientChoice()->clear();
    // Clearing the stamps marks every list as not read from the diary.
    m_recipeStamp.Clear();
    m_choiceStamp.Clear();
    m_workingStamp.Clear();
}

QComboBox* CQuillaPPCookingCookbook::IngredientChoice() const
{
    return Control<QComboBox>(kIngredient);
}

QListWidget* CQuillaPPCookingCookbook::RecipeList() const
{
    return Control<QListWidget>(kRecipes);
}

void CQuillaPPCookingCookbook::showEvent(QShowEvent* event)
{
    CCustomPropertyPage::showEvent(event);
    // Each time the page is shown, all three lists are read from the diary again.
    Refresh();
}

void CQuillaPPCookingCookbook::Refresh()
{
    RefreshRecipeList();
    RefreshIngredientChoice();
    RefreshWorkingList();
}

void CQuillaPPCookingCookbook::RefreshIngredientChoice()
{
    if (!m_tables.DiarySelected()) {
        return;
    }
    QComboBox* choice = IngredientChoice();
    // Each combo index equals the ingredient's position in the table. AddIngredient passes
    // currentIndex straight to m_tables.Ingredient.
    choice->clear();
    m_choiceStamp.Take();
    for (const IngredientRecord& r : m_tables.Ingredients()) {
        choice->addItem(QString::fromStdString(r.Name()));
    }
    // With no ingredients, "n/a" keeps the combo from being empty. Its index 0 has no ingredient
    // behind it, so AddIngredient finds no record.
    if (choice->count() == 0) {
        choice->addItem(QStringLiteral("n/a"));
    }
    choice->setCurrentIndex(0);
}

void CQuillaPPCookingCookbook::RefreshRecipeList()
{
    QListWidget* recipes = RecipeList();
    m_refreshing = true;
    recipes->clear();
    m_recipeStamp.Take();
    for (const RecipeRecord& r : m_tables.Recipes()) {
        recipes->addItem(QString::fromStdString(r.Name()));
    }
    // Leaves no recipe selected after a refill, so Delete and Print need a fresh choice.
    recipes->setCurrentRow(-1);
    m_refreshing = false;
}

// Row 0 is always the totals row and entry i sits in row i+1. RemoveIngredient relies on this.
// Example: with entries of 100 g and 50 g, row 0 shows "150.0 g.".
void CQuillaPPCookingCookbook::ShowEntries(const std::vector<TempIngredientRecord>& entries)
{
    m_list->DeleteAllRows();
    std::vector<ListRowData> rows;
    const RecipeComposer::Totals t = RecipeComposer::Sum(entries);
    rows.push_back(RowOf(QStringLiteral("TOTALS:"), t.amount, t.fat, t.carbohydrate, t.protein,
                         t.kilocalories));
    for (const TempIngredientRecord& e : entries) {
        rows.push_back(RowOf(
            QString::fromStdString(e.Name()), e.Get(TempIngredientRecord::kAmount),
            e.Get(TempIngredientRecord::kFat), e.Get(TempIngredientRecord::kCarbohydrate),
            e.Get(TempIngredientRecord::kProtein), e.Get(TempIngredientRecord::kKilocalories)));
    }
    m_list->AppendRows(std::move(rows));
}

void CQuillaPPCookingCookbook::RefreshWorkingList()
{
    if (!m_tables.DiarySelected()) {
        return;
    }
    // The stamp is taken whenever the working set is shown, so StillCurrent(m_workingStamp) refers
    // to what is on screen.
    m_workingStamp.Take();
    ShowEntries(m_tables.WorkingSet());
}

void CQuillaPPCookingCookbook::AddIngredient()
{
    float amount = 0;
    // The amount is read first. If it is not a valid number, the ingredient choice is not checked.
    if (!FormFields::TakeNumber(*this, kAmount, amount) || !StillCurrent(m_choiceStamp)) {
        return;
    }
    const std::optional<IngredientRecord> ingredient =
        m_tables.Ingredient(IngredientChoice()->currentIndex());
    // No ingredient at that position, such as the "n/a" placeholder. The list is shown again and
    // the amount reset instead of adding anything.
    if (!ingredient) {
        RefreshWorkingList();
        FormFields::PutNumber(*this, kAmount, 0.0f);
        return;
    }
    // The limit is checked against the working set's current size, before the new entry is
    // written.
    if (!RecipeComposer::HasRoomFor(m_tables.WorkingSet().size())) {
        MessageBox::Show(this,
                         {QStringLiteral("You cannot add more than 30 ingredients to a recipe!"),
                          AppIdentity::AppTitle(), MessageIcon::None, MessageButtons::Ok, false});
        return;
    }
    {
        // EnergyRule::Portion builds the entry from the ingredient and the weighed amount. The
        // block ends the storage handle before the working list is read back.
        CDiaryDatabase db = m_tables.Storage();
        db.temp_ingredient = EnergyRule::Portion(*ingredient, amount);
        db.AddTempIngredient();
    }
    RefreshWorkingList();
    FormFields::PutNumber(*this, kAmount, 0.0f);
}

void CQuillaPPCookingCookbook::RemoveIngredient()
{
    const int row = m_list->GetSelectedRow();
    // Rejects both no selection (-1) and row 0, the totals row, which has no entry behind it.
    if (row <= 0) {
        TitledMessage::Warn(
            this, QStringLiteral("You must have an ingredient selected in order to delete it!"));
        return;
    }
    if (!StillCurrent(m_workingStamp)) {
        return;
    }
    // A viewed recipe is shown while the working set is empty: there is nothing to remove.
    if (static_cast<std::size_t>(row - 1) < m_tables.WorkingSet().size()) {
        // List row r maps to working-set index r-1 because of the totals row on top.
        CDiaryDatabase db = m_tables.Storage();
        db.DeleteTempIngredient(row - 1);
    }
    RefreshWorkingList();
}

void CQuillaPPCookingCookbook::Save()
{
    // An empty name refuses the save before the working set is read.
    const QString name = ItemText(kName);
    if (name.isEmpty()) {
        TitledMessage::Warn(
            this, QStringLiteral("You don't have a recipe name! You cannot save your recipe!"));
        return;
    }
    // A snapshot of the working set. An empty recipe is saved only if the user confirms.
    const std::vector<TempIngredientRecord> entries = m_tables.WorkingSet();
    if (entries.empty() &&
        !TitledMessage::Ask(
            this, QStringLiteral(
                      "You have no ingredients! Are you sure you wish to save your recipe?"))) {
        return;
    }
    // Checked after the questions. If the diary cannot be written, Save returns without writing or
    // refreshing.
    if (!m_tables.Writable()) {
        return;
    }
    {
        CDiaryDatabase db = m_tables.Storage();
        // Always builds and adds a new recipe; an existing recipe with the same name is not
        // replaced. Recipes are sorted only when the add succeeds.
        db.recipe = RecipeComposer::Build(name.toStdString(),
                                          FormFields::Text(*this, kDescription).toStdString(),
                                          FormFields::Text(*this, kMethod).toStdString(), entries);
        if (db.AddRecipe()) {
            db.SortRecipes();
        }
    }
    // The refill drops the selection, so the saved recipe is not opened.
    RefreshRecipeList();
}

void CQuillaPPCookingCookbook::View(int index)
{
    // A stale list means the clicked row may name another recipe now. The list is read again
    // instead of showing anything.
    if (!m_recipeStamp.IsCurrent()) {
        RefreshRecipeList();
        return;
    }
    const std::optional<RecipeRecord> recipe = m_tables.Recipe(index);
    if (!recipe) {
        return;
    }
    // Viewing discards the working set. The list then shows the recipe's own entries while the
    // working set stays empty, so a later add starts a new composition.
    m_tables.EmptyWorkingSet();
    RefreshWorkingList();
    SetItemText(kName, QString::fromStdString(recipe->Name()));
    FormFields::SetText(*this, kDescription,
                        QString::fromStdString(recipe->Text(RecipeRecord::kDescription)));
    FormFields::SetText(*this, kMethod,
                        QString::fromStdString(recipe->Text(RecipeRecord::kMethod)));
    FormFields::PutNumber(*this, kAmount, 0.0f);
    ShowEntries(RecipeComposer::Entries(*recipe));
}

void CQuillaPPCookingCookbook::NewRecipe()
{
    m_list->DeleteAllRows();
    // Setting index 0 only when the combo has items avoids selecting in an empty combo.
    if (IngredientChoice()->count() > 0) {
        IngredientChoice()->setCurrentIndex(0);
    }
    SetItemText(kName, QString());
    FormFields::SetText(*this, kDescription, QString());
    FormFields::SetText(*this, kMethod, QString());
    FormFields::PutNumber(*this, kAmount, 0.0f);
    m_tables.EmptyWorkingSet();
    // The totals row stays at the top, with zeros.
    RefreshWorkingList();
}

void CQuillaPPCookingCookbook::Delete()
{
    // Both the current row and a selected item are needed, because a current row can exist without
    // a selection.
    const int index = RecipeList()->currentRow();
    if (index < 0 || RecipeList()->selectedItems().isEmpty()) {
        TitledMessage::Warn(
            this, QStringLiteral("You must have a recipe selected in order to delete it!"));
        return;
    }
    if (!StillCurrent(m_recipeStamp)) {
        return;
    }
    // The setting "deleteRecipe" defaults to 1, which asks for confirmation first. Any other
    // stored value deletes without asking.
    if (SettingsStore::ReadSettingInt(QStringLiteral("deleteRecipe"), 1) == 1 &&
        !TitledMessage::Ask(this, QStringLiteral("Are you sure you wish to delete %1?")
                                      .arg(RecipeList()->item(index)->text()))) {
        return;
    }
    {
        CDiaryDatabase db = m_tables.Storage();
        // The recipe list row is used directly as the table position. The stamp check above keeps
        // the two in step.
        db.DeleteRecipe(index);
    }
    // Clears the form and working set so that nothing of the deleted recipe stays on screen. The
    // list is then read again without it.
    NewRecipe();
    RefreshRecipeList();
}

void CQuillaPPCookingCookbook::Print()
{
    // The print target is chosen first. The stamp is checked afterwards, so a change made while
    // the dialog was open is still caught.
    std::optional<PrintTarget> target = PrintService::Ask(this, PrintRequest{});
    if (!target) {
        return;
    }
    if (!StillCurrent(m_recipeStamp)) {
        return;
    }
    // The current row of the recipe list decides what is printed. Nothing is printed when no
    // record is found there.
    const std::optional<RecipeRecord> recipe = m_tables.Recipe(RecipeList()->currentRow());
    if (!recipe) {
        return;
    }
    RecipePrintout::Print(*target, *recipe);
}

void CQuillaPPCookingCookbook::PasteShortcut(int n)
{
    // Shortcut numbers start at 1, so Alt+1 (n = 0) pastes shortcut 1.
    const QString text = m_tables.Session().ShortcutText(n + 1);
    QWidget* focused = focusWidget();
    // Text goes in at the cursor of the focused editor, single- or multi-line, only if that editor
    // is editable. Any other focus ignores the shortcut.
    if (auto* edit = qobject_cast<QLineEdit*>(focused); edit != nullptr && !edit->isReadOnly()) {
        edit->insert(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused);
               plain != nullptr && !plain->isReadOnly()) {
        plain->insertPlainText(text);
    }
}
