#pragma once

// The cookbook page of the nutrition sheet (template 330): recipes put together from weighed
// ingredients. The ingredients of the recipe being composed (the working set) live in the
// diary's temporary ingredient table; the list shows them under a "TOTALS:" row. Saving
// always adds a recipe; choosing one in the recipe list shows it. The recipe list, the
// ingredient choice and the working list stand for table positions, good only while their
// tables are as they were read: a change elsewhere reads them again, and a command on a
// position read from a table that has changed since is refused. Nothing that writes is offered
// while the diary is read-only (recipes are still shown).

#include "controls/CCustomPropertyPage.h"
#include "nutrition/NutritionTables.h"
#include "session/TableStamp.h"
#include "storage/TempIngredientRecord.h"

#include <vector>

class CCustomListCtrl;
class QComboBox;
class QListWidget;

class CQuillaPPCookingCookbook : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 330,
        kName = 2256,
        kDescription = 2255,
        kIngredient = 2159,
        kAmount = 2252,
        kMethod = 2257,
        kAddIngredient = 2027,
        kRemoveIngredient = 2053,
        kSave = 2028,
        kDelete = 2054,
        kPrint = 2092,
        kNew = 2039,
        kRecipes = 2324,
        kList = 2322,
        kPasteFirst = 40011, // Alt+1 .. Alt+5
    };
    static constexpr int kNameLimit = 29;
    static constexpr int kDescriptionLimit = 99;
    static constexpr int kMethodLimit = 2047;

    explicit CQuillaPPCookingCookbook(DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaPPCookingCookbook() override;

    CCustomListCtrl* List() const { return m_list; }
    QComboBox* IngredientChoice() const;
    QListWidget* RecipeList() const;

    // The recipe list, the ingredient choice and the working list again from the diary.
    void Refresh();
    // Nothing of the diary shown any more.
    void Empty();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyAccess();
    // The table a position came from is still as it was; otherwise it is read again and the
    // user told.
    bool StillCurrent(const TableStamp& stamp);
    void RefreshIngredientChoice();
    void RefreshRecipeList();
    void RefreshWorkingList();
    void ShowEntries(const std::vector<TempIngredientRecord>& entries);
    void AddIngredient();
    void RemoveIngredient();
    void Save();
    void View(int index);
    void NewRecipe();
    void Delete();
    void Print();
    void PasteShortcut(int n);

    NutritionTables m_tables;
    TableStamp m_recipeStamp;
    TableStamp m_choiceStamp;
    TableStamp m_workingStamp;
    CCustomListCtrl* m_list = nullptr;
    bool m_refreshing = false;
};
