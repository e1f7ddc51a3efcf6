// The nutrition page, its ingredients and cookbook pages, driven by their control ids.

#include "AccessibilityAudit.h"
#include "NutritionFixture.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CCustomPropertyPage.h"
#include "modulekit/ModuleRegistry.h"
#include "nutrition/CQuillaDlgCooking.h"
#include "nutrition/CQuillaPPCookingCookbook.h"
#include "nutrition/CQuillaPPCookingIngredients.h"
#include "nutrition/CQuillaPSCooking.h"
#include "nutrition/EnergyRule.h"
#include "nutrition/NutritionModule.h"
#include "nutrition/RecipeComposer.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace quilla::platform;
using IngredientsPage = CQuillaPPCookingIngredients;
using Cookbook = CQuillaPPCookingCookbook;

namespace {

// Drives the nutrition dialog through control ids and the NutritionFixture helpers (Type, Row,
// Column, Messages, AddIngredient, AddRecipe and the record readers) on the fixture's session.
class CookbookPagesTest : public NutritionFixture
{
protected:
    // The dialog is sized and shown before the tab is selected. The caller owns it, and the pages
    // reached through it live only as long as it does.
    std::unique_ptr<CQuillaDlgCooking> ShownPage(int tab)
    {
        auto page = std::make_unique<CQuillaDlgCooking>(session);
        page->resize(600, 471);
        page->show();
        page->SelectTab(tab);
        return page;
    }
    // Returns a reference into the sheet, which is valid only while the dialog passed in is alive.
    static IngredientsPage& IngredientsOf(CQuillaDlgCooking& page)
    {
        return *page.Sheet()->Ingredients();
    }
    static Cookbook& CookbookOf(CQuillaDlgCooking& page) { return *page.Sheet()->Cookbook(); }
    // Chooses an ingredient, types the amount and presses "Add Ingredient".
    static void AddToRecipe(Cookbook& book, int choice, const QString& grams)
    {
        // choice indexes the ingredient combo, whose entries are in name order: with "Oil" and
        // "Standard", 0 is Oil and 1 is Standard.
        book.IngredientChoice()->setCurrentIndex(choice);
        Type(book.Item(Cookbook::kAmount), grams);
        book.Command(Cookbook::kAddIngredient);
    }
};

TEST_F(CookbookPagesTest, TheModuleRegistersItsPageForTheNutritionSlot)
{
    // The registry is cleared before and after, so the lookup sees only this module's factory and
    // no registration leaks into later tests.
    ModuleRegistry::Clear();
    RegisterNutritionModule();
    const ModuleRegistry::PageFactory* factory =
        ModuleRegistry::PageFactoryFor(PageSlot::Nutrition);
    ASSERT_NE(factory, nullptr);
    QWidget host;
    // The factory returns a raw pointer, which the unique_ptr takes over. host serves only as the
    // parent widget.
    std::unique_ptr<CCustomDialog> page((*factory)(&host, session));
    EXPECT_NE(dynamic_cast<CQuillaDlgCooking*>(page.get()), nullptr);
    ModuleRegistry::Clear();

    auto shown = ShownPage(0);
    QStringList tabs;
    // The captions are collected in tab order; index 0 is "Cookbook", which is why ShownPage(0)
    // opens the cookbook.
    for (int i = 0; i < shown->Sheet()->PageCount(); ++i) {
        tabs << shown->Sheet()->Page(i)->Caption();
    }
    EXPECT_EQ(tabs, (QStringList{"Cookbook", "Ingredients", "Daily Calories", "Shopping List",
                                 "Units Calculator and Miscellaneous"}));
}

TEST_F(CookbookPagesTest, EnergyFollowsTheTypedNutrientsAndAddStoresTheIngredient)
{
    auto page = ShownPage(CQuillaPSCooking::kIngredients);
    IngredientsPage& p = IngredientsOf(*page);
    p.SetItemText(IngredientsPage::kName, "Standard");
    Type(p.Item(IngredientsPage::kFat), "10");
    Type(p.Item(IngredientsPage::kCarbohydrate), "20");
    Type(p.Item(IngredientsPage::kProtein), "5");
    // The energy is recomputed while typing. The expected figures fit 9 kcal per gram of fat and 4
    // per gram of carbohydrate and protein: 10*9 + 20*4 + 5*4 = 190.
    EXPECT_EQ(p.ItemText(IngredientsPage::kKilocalories), "190.0");

    // Add stores the record, shows its numbers with one decimal, and resets the form: the name
    // becomes empty and the number fields become "0".
    p.Command(IngredientsPage::kAdd);
    const auto table = Ingredients();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].Name(), "Standard");
    EXPECT_FLOAT_EQ(table[0].Get(IngredientRecord::kKilocalories), 190.0f);
    EXPECT_EQ(Row(*p.List(), 0), (QStringList{"Standard", "10.0", "20.0", "5.0", "190.0"}));
    EXPECT_EQ(p.ItemText(IngredientsPage::kName), "");
    EXPECT_EQ(p.ItemText(IngredientsPage::kFat), "0");
    EXPECT_EQ(p.ItemText(IngredientsPage::kKilocalories), "0");
}

TEST_F(CookbookPagesTest, ALetterInANumberFieldIsRefusedWithTheNumberPrompt)
{
    auto page = ShownPage(CQuillaPSCooking::kIngredients);
    IngredientsPage& p = IngredientsOf(*page);
    // The letter is dropped and "12" is kept, with one prompt. Energy follows the kept value: 12*9
    // = 108.0.
    Type(p.Item(IngredientsPage::kFat), "12x");
    EXPECT_EQ(p.ItemText(IngredientsPage::kFat), "12");
    EXPECT_EQ(Messages(), QStringList{"Please enter a number."});
    EXPECT_EQ(p.ItemText(IngredientsPage::kKilocalories), "108.0");
}

TEST_F(CookbookPagesTest, GenerateDefaultGivesAHundredInNameOrderAppleFirst)
{
    auto page = ShownPage(CQuillaPSCooking::kIngredients);
    IngredientsPage& p = IngredientsOf(*page);
    p.Command(IngredientsPage::kGenerateDefault);
    CCustomListCtrl& list = *p.List();
    ASSERT_EQ(list.GetRowCount(), 100);
    EXPECT_EQ(Row(list, 0), (QStringList{"Apple (raw)", "0.1", "8.9", "0.3", "37.7"}));
    const QStringList names = Column(list, 0);
    QStringList sorted = names;
    // The sort is case-insensitive, and stable_sort keeps equal names in their shown order. The
    // list must already be in this order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, sorted);
    // Pressing it again adds every default again.
    p.Command(IngredientsPage::kGenerateDefault);
    EXPECT_EQ(list.GetRowCount(), 200);
}

TEST_F(CookbookPagesTest, DeletingAnIngredientAsksAndNeedsASelection)
{
    // The ingredients are added out of order. The list still shows "Apple" before "banana",
    // because it sorts ignoring case.
    AddIngredient("banana", 0.3f, 23.2f, 1.2f);
    AddIngredient("Apple", 0.1f, 8.9f, 0.3f);
    auto page = ShownPage(CQuillaPSCooking::kIngredients);
    IngredientsPage& p = IngredientsOf(*page);
    EXPECT_EQ(Column(*p.List(), 0), (QStringList{"Apple", "banana"}));

    // With no selection, Delete only warns, with a Warning icon.
    p.Command(IngredientsPage::kDelete);
    EXPECT_EQ(Messages(),
              QStringList{"You must have an ingredient selected in order to delete it!"});
    EXPECT_EQ(MessageBox::Shown().back().icon, MessageIcon::Warning);

    // ClearSeam empties the record of shown messages, so the next Messages() holds only the
    // question asked below. The seam is enabled again after clearing.
    MessageBox::ClearSeam();
    MessageBox::SetSeamEnabled(true);
    // Row 1 is "banana". Answering No leaves both records in the table.
    p.List()->SelectRow(1);
    MessageBox::QueueAnswer(MessageAnswer::No);
    p.Command(IngredientsPage::kDelete);
    EXPECT_EQ(Messages(), QStringList{"Are you sure you wish to delete banana?"});
    EXPECT_EQ(Ingredients().size(), 2u);

    p.List()->SelectRow(1);
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    p.Command(IngredientsPage::kDelete);
    ASSERT_EQ(Ingredients().size(), 1u);
    EXPECT_EQ(Ingredients()[0].Name(), "Apple");

    // Without the question when the setting says so.
    SettingsStore::WriteSettingInt("deleteIngredient", 0);
    p.List()->SelectRow(0);
    p.Command(IngredientsPage::kDelete);
    EXPECT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_TRUE(Ingredients().empty());
}

TEST_F(CookbookPagesTest, AddingAnIngredientOf250GramsShowsItsShareUnderTheTotals)
{
    AddIngredient("Standard", 10, 20, 5);
    auto page = ShownPage(CQuillaPSCooking::kCookbook);
    Cookbook& book = CookbookOf(*page);
    // The TOTALS row is always row 0 and shows zeros while the working set is empty.
    EXPECT_EQ(Row(*book.List(), 0), (QStringList{"TOTALS:", "0.0 g.", "0.0", "0.0", "0.0", "0.0"}));
    AddToRecipe(book, 0, "250");
    CCustomListCtrl& list = *book.List();
    ASSERT_EQ(list.GetRowCount(), 2);
    // The stored values are per 100 g, so 250 g scales them by 2.5: 10/20/5 becomes 25/50/12.5,
    // and 190 kcal becomes 475. With one ingredient, the totals equal its row.
    EXPECT_EQ(Row(list, 0), (QStringList{"TOTALS:", "250.0 g.", "25.0", "50.0", "12.5", "475.0"}));
    EXPECT_EQ(Row(list, 1), (QStringList{"Standard", "250.0 g.", "25.0", "50.0", "12.5", "475.0"}));
    EXPECT_EQ(book.ItemText(Cookbook::kAmount), "0");
    EXPECT_EQ(WorkingSetSize(), 1);
}

TEST_F(CookbookPagesTest, TheThirtyFirstIngredientIsRefusedAndTheSetKeepsThirty)
{
    AddIngredient("Standard", 10, 20, 5);
    // Thirty 1 g portions are put straight into the working set, bypassing the form. The list then
    // shows 31 rows: TOTALS plus 30.
    for (int i = 0; i < 30; ++i) {
        AddToWorkingSet(EnergyRule::Portion(EnergyRule::MakeIngredient("Salt", 0, 0, 0, 0), 1));
    }
    auto page = ShownPage(CQuillaPSCooking::kCookbook);
    Cookbook& book = CookbookOf(*page);
    EXPECT_EQ(book.List()->GetRowCount(), 31);
    // The 31st portion is refused with a message that has no icon. The set stays at 30 and the
    // amount typed in the form is kept.
    AddToRecipe(book, 0, "100");
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_EQ(MessageBox::Shown()[0].text, "You cannot add more than 30 ingredients to a recipe!");
    EXPECT_EQ(MessageBox::Shown()[0].icon, MessageIcon::None);
    EXPECT_EQ(WorkingSetSize(), 30);
    EXPECT_EQ(book.ItemText(Cookbook::kAmount), "100"); // the form is left as it was
}

TEST_F(CookbookPagesTest, TheTotalsRowCannotBeRemoved)
{
    AddIngredient("Standard", 10, 20, 5);
    auto page = ShownPage(CQuillaPSCooking::kCookbook);
    Cookbook& book = CookbookOf(*page);
    AddToRecipe(book, 0, "100");
    AddToRecipe(book, 0, "50");
    // -1 stands for no selection, and row 0 is the TOTALS row. Both give the no-selection message
    // and leave both portions in place.
    for (int row : {-1, 0}) {
        MessageBox::ClearSeam();
        MessageBox::SetSeamEnabled(true);
        book.List()->DeselectAll();
        if (row >= 0) {
            book.List()->SelectRow(row);
        }
        book.Command(Cookbook::kRemoveIngredient);
        EXPECT_EQ(Messages(),
                  QStringList{"You must have an ingredient selected in order to delete it!"});
        EXPECT_EQ(WorkingSetSize(), 2);
    }
    // Row 1 is the 100 g portion, added first. After it is removed, the TOTALS row and the
    // remaining row both show 50 g.
    book.List()->SelectRow(1);
    book.Command(Cookbook::kRemoveIngredient);
    EXPECT_EQ(WorkingSetSize(), 1);
    EXPECT_EQ(Column(*book.List(), 1), (QStringList{"50.0 g.", "50.0 g."}));
}

TEST_F(CookbookPagesTest, SavingNeedsANameAndAsksBeforeARecipeWithoutIngredients)
{
    auto page = ShownPage(CQuillaPSCooking::kCookbook);
    Cookbook& book = CookbookOf(*page);
    // Save without a name is refused outright. With a name but no ingredients it asks first: No
    // saves nothing, and Yes saves a recipe with 0 ingredients and lists it.
    book.Command(Cookbook::kSave);
    EXPECT_EQ(Messages(),
              QStringList{"You don't have a recipe name! You cannot save your recipe!"});
    EXPECT_TRUE(Recipes().empty());

    book.SetItemText(Cookbook::kName, "Tea");
    MessageBox::QueueAnswer(MessageAnswer::No);
    book.Command(Cookbook::kSave);
    EXPECT_TRUE(Recipes().empty());
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    book.Command(Cookbook::kSave);
    ASSERT_EQ(Recipes().size(), 1u);
    EXPECT_EQ(Recipes()[0].Name(), "Tea");
    EXPECT_EQ(Recipes()[0].Get(RecipeRecord::kIngredientCount), 0);
    EXPECT_EQ(Messages().last(),
              "You have no ingredients! Are you sure you wish to save your recipe?");
    EXPECT_EQ(book.RecipeList()->count(), 1);
}

TEST_F(CookbookPagesTest, SavedRecipeIsViewedAndTheNextIngredientStartsANewSet)
{
    AddIngredient("Standard", 10, 20, 5);
    AddIngredient("Oil", 100, 0, 0);
    auto page = ShownPage(CQuillaPSCooking::kCookbook);
    Cookbook& book = CookbookOf(*page);
    book.SetItemText(Cookbook::kName, "Salad");
    qobject_cast<QPlainTextEdit*>(book.Item(Cookbook::kDescription))->setPlainText("Green");
    qobject_cast<QPlainTextEdit*>(book.Item(Cookbook::kMethod))->setPlainText("Toss.");
    AddToRecipe(book, 1, "200"); // Standard
    AddToRecipe(book, 0, "10");  // Oil
    book.Command(Cookbook::kSave);
    ASSERT_EQ(Recipes().size(), 1u);
    const RecipeRecord saved = Recipes()[0];
    // Standard 200 g gives fat 20 and Oil 10 g gives fat 10, so the total fat is 30 and the total
    // weight 200+10 = 210.
    EXPECT_EQ(saved.Get(RecipeRecord::kIngredientCount), 2);
    EXPECT_FLOAT_EQ(saved.Get(RecipeRecord::kTotalWeight), 210);
    EXPECT_FLOAT_EQ(saved.Get(RecipeRecord::kTotalFat), 30);
    EXPECT_EQ(saved.Text(RecipeRecord::kMethod), "Toss.");

    // New clears the form and the working set. Selecting the saved recipe then reloads its name,
    // its method and its ingredient rows.
    book.Command(Cookbook::kNew);
    EXPECT_EQ(book.ItemText(Cookbook::kName), "");
    EXPECT_EQ(WorkingSetSize(), 0);
    book.RecipeList()->setCurrentRow(0);
    EXPECT_EQ(book.ItemText(Cookbook::kName), "Salad");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(book.Item(Cookbook::kMethod))->toPlainText(), "Toss.");
    EXPECT_EQ(Column(*book.List(), 0), (QStringList{"TOTALS:", "Standard", "Oil"}));
    // Column 5 of TOTALS is the energy: Standard 200 g is 2*190 = 380, and Oil 10 g with 100 g fat
    // per 100 g is 10*9 = 90, giving 470.
    EXPECT_EQ(book.List()->GetCellText(0, 5), "470.0");

    // Adding while a saved recipe is shown replaces the shown ingredients with a new set holding
    // only the one just added.
    AddToRecipe(book, 0, "5");
    EXPECT_EQ(Column(*book.List(), 0), (QStringList{"TOTALS:", "Oil"}));
}

TEST_F(CookbookPagesTest, WithoutIngredientsTheChoiceShowsNaAndAddsNothing)
{
    auto page = ShownPage(CQuillaPSCooking::kCookbook);
    Cookbook& book = CookbookOf(*page);
    // Without ingredients the combo holds a single "n/a" entry. Adding then stores nothing, shows
    // no message and resets the amount to "0".
    ASSERT_EQ(book.IngredientChoice()->count(), 1);
    EXPECT_EQ(book.IngredientChoice()->currentText(), "n/a");
    AddToRecipe(book, 0, "100");
    EXPECT_EQ(WorkingSetSize(), 0);
    EXPECT_EQ(book.List()->GetRowCount(), 1);
    EXPECT_EQ(book.ItemText(Cookbook::kAmount), "0");
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(CookbookPagesTest, DeletingARecipeAsksWithItsNameAndStartsANewOne)
{
    AddRecipe(RecipeComposer::Build("Porridge", "", "", {}));
    AddRecipe(RecipeComposer::Build("Bread", "", "", {}));
    auto page = ShownPage(CQuillaPSCooking::kCookbook);
    Cookbook& book = CookbookOf(*page);
    // Delete without a selected recipe is refused.
    book.Command(Cookbook::kDelete);
    EXPECT_EQ(Messages(), QStringList{"You must have a recipe selected in order to delete it!"});

    // Recipes are listed by name (Bread, Porridge), so row 1 is Porridge. After the deletion the
    // form is reset to a new, unnamed recipe.
    book.RecipeList()->setCurrentRow(1);
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    book.Command(Cookbook::kDelete);
    EXPECT_EQ(Messages().last(), "Are you sure you wish to delete Porridge?");
    ASSERT_EQ(Recipes().size(), 1u);
    EXPECT_EQ(Recipes()[0].Name(), "Bread");
    EXPECT_EQ(book.RecipeList()->count(), 1);
    EXPECT_EQ(book.ItemText(Cookbook::kName), "");
}

TEST_F(CookbookPagesTest, RecipePrintoutReadsBackFromThePdf)
{
    AddIngredient("Standard", 10, 20, 5);
    AddRecipe(RecipeComposer::Build(
        "Toast & jam", "Breakfast", "Toast it.",
        {EnergyRule::Portion(EnergyRule::MakeIngredient("Standard", 10, 20, 5, 190), 250)}));
    auto page = ShownPage(CQuillaPSCooking::kCookbook);
    Cookbook& book = CookbookOf(*page);
    book.RecipeList()->setCurrentRow(0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recipe.pdf");
    // The next print is sent to this PDF file. simplified() collapses whitespace, so the substring
    // checks do not depend on where the PDF breaks lines.
    PrintService::SetNextOutputPdf(pdf);
    book.Command(Cookbook::kPrint);
    const QString text = PdfText(pdf).simplified();
    EXPECT_THAT(text.toStdString(),
                ::testing::HasSubstr("Quilla (tm) Suite Nutrition (Cookbook) Recipe"));
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("Toast & jam"));
    // The recipe holds a 250 g portion of Standard, so it prints 25/50/12.5 g and 475 kcal.
    // Everything fits on one page.
    EXPECT_THAT(text.toStdString(),
                ::testing::HasSubstr("Totals (g): FAT=25.00 CARBOHYDRATE=50.00 PROTEIN=12.50 "
                                     "WEIGHT=250.00"));
    EXPECT_THAT(text.toStdString(),
                ::testing::HasSubstr("- Standard: FAT=25.00 CARBOHYDRATE=50.00 PROTEIN=12.50 "
                                     "CALORIES= 475.00 WEIGHT=250.00"));
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("Recipe: Toast it."));
    EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_F(CookbookPagesTest, ARecipeTallerThanAPageGoesOnOverFurtherPages)
{
    QString method;
    for (int line = 1; line <= 120; ++line) {
        method += QStringLiteral("Step %1, stir.\n").arg(line);
    }
    method += QStringLiteral("Serve hot.");
    // The test keeps its own method text within 2047 characters. The extra pages then come only
    // from the height of 121 lines.
    ASSERT_LE(method.size(), 2047);
    AddRecipe(RecipeComposer::Build("Feast", "Long", method.toStdString(), {}));
    auto page = ShownPage(CQuillaPSCooking::kCookbook);
    Cookbook& book = CookbookOf(*page);
    book.RecipeList()->setCurrentRow(0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("feast.pdf");
    PrintService::SetNextOutputPdf(pdf);
    book.Command(Cookbook::kPrint);
    EXPECT_GE(PdfPages(pdf), 2);
    const QString text = PdfText(pdf);
    // The first, middle and last steps are all checked, so no part of the text may be missing from
    // the later pages.
    for (const char* expected : {"Quilla (tm) Suite Nutrition (Cookbook) Recipe", "Step 1, stir.",
                                 "Step 60, stir.", "Step 120, stir.", "Serve hot."}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    }
}

TEST_F(CookbookPagesTest, EveryControlOfEveryPageHasAName)
{
    AddIngredient("Standard", 10, 20, 5);
    auto page = ShownPage(0);
    // Each tab is selected before the audit, which runs over the whole dialog.
    for (int tab = 0; tab < page->Sheet()->PageCount(); ++tab) {
        page->SelectTab(tab);
        EXPECT_THAT(AccessibilityAudit::UnnamedControls(page.get()), ::testing::IsEmpty())
            << "page " << tab;
    }
}

// Every control a user can reach with the mouse is reached with Tab too, on every page.
TEST_F(CookbookPagesTest, TabReachesEveryEnabledControlOfEveryPage)
{
    AddIngredient("Standard", 10, 20, 5);
    auto page = ShownPage(0);
    for (int tab = 0; tab < page->Sheet()->PageCount(); ++tab) {
        page->SelectTab(tab);
        CCustomPropertyPage* shown = page->Sheet()->Page(tab);
        const QList<QWidget*> chain = AccessibilityAudit::TabChain(page.get(), 400);
        for (QWidget* w : shown->findChildren<QWidget*>()) {
            // A widget is counted only if it is visible within the page, enabled, accepts Tab
            // focus, has no focus proxy and is a direct child of the page. Nested widgets are
            // skipped.
            if (w->isVisibleTo(shown) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                w->focusProxy() == nullptr && w->parentWidget() == shown) {
                EXPECT_TRUE(chain.contains(w))
                    << "page " << tab << ": " << w->metaObject()->className() << " "
                    << w->accessibleName().toStdString();
            }
        }
    }
}

} // namespace
