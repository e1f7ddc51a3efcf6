// The daily-calories, shopping-list and units-calculator pages, driven by their control ids.

#include "NutritionFixture.h"
#include "appstate/AppState.h"
#include "controls/CCustomListCtrl.h"
#include "nutrition/CQuillaDlgCooking.h"
#include "nutrition/CQuillaPPCookingCalculator.h"
#include "nutrition/CQuillaPPCookingDaily.h"
#include "nutrition/CQuillaPPCookingShopping.h"
#include "nutrition/CQuillaPSCooking.h"
#include "nutrition/EnergyRule.h"
#include "nutrition/RecipeComposer.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"

#include <QComboBox>
#include <QTemporaryDir>

using namespace quilla::platform;
using Daily = CQuillaPPCookingDaily;
using Shopping = CQuillaPPCookingShopping;
using Calculator = CQuillaPPCookingCalculator;

namespace {

class DailyShoppingCalculatorTest : public NutritionFixture
{
protected:
    // Same as the cookbook test's helper: the dialog is shown first, then the tab is selected, and
    // the caller owns it.
    std::unique_ptr<CQuillaDlgCooking> ShownPage(int tab)
    {
        auto page = std::make_unique<CQuillaDlgCooking>(session);
        page->resize(600, 471);
        page->show();
        page->SelectTab(tab);
        return page;
    }
    // Ticks a row and enters its amount as the user would (check box, then the cell editor).
    static void Tick(Daily& daily, int row, const QString& amount, bool on = true)
    {
        CCustomListCtrl& list = *daily.List();
        // The amount is written before the check is set and the signal is emitted. That way the
        // page's handler, run by the explicit emit, reads the new amount.
        list.SetCellText(row, Daily::kAmountColumn, amount);
        list.SetCheck(row, on);
        emit list.checkStateChanged(row, on);
    }
    // A recipe of 400 g: 200 g of fat 40, carbohydrate 20, protein 8 and 200 g of 0, 60, 4.
    static RecipeRecord FourHundredGrams(const std::string& name)
    {
        // MakeIngredient takes values per 100 g, with 0 for energy. A 200 g portion of 20/10/4
        // gives 40/20/8, and the recipe totals 40/80/12 over 400 g.
        TempIngredientRecord a =
            EnergyRule::Portion(EnergyRule::MakeIngredient("A", 20, 10, 4, 0), 200);
        TempIngredientRecord b =
            EnergyRule::Portion(EnergyRule::MakeIngredient("B", 0, 30, 2, 0), 200);
        return RecipeComposer::Build(name, "", "", {a, b});
    }
};

TEST_F(DailyShoppingCalculatorTest, DailyListHoldsIngredientsThenRecipesUnticked)
{
    AddIngredient("Standard", 10, 20, 5);
    AddIngredient("Apple", 0.1f, 8.9f, 0.3f);
    AddRecipe(FourHundredGrams("Stew"));
    auto page = ShownPage(CQuillaPSCooking::kDaily);
    Daily& daily = *page->Sheet()->Daily();
    // Before any tick the result reads "Nothing selected!". After unticking everything it reads
    // "NOTHING SELECTED!", a different string.
    EXPECT_EQ(daily.ItemText(Daily::kResult), "Nothing selected!");
    EXPECT_EQ(daily.IngredientRows(), 2);
    EXPECT_EQ(daily.RecipeRows(), 1);
    // Ingredients come first in name order (Apple, Standard), then recipes. Recipe rows leave the
    // nutrient columns blank and start at amount "0", and their amount cell accepts decimals only.
    EXPECT_EQ(Row(*daily.List(), 1),
              (QStringList{"Standard", "10.0", "20.0", "5.0", "190.0", "0"}));
    EXPECT_EQ(Row(*daily.List(), 2), (QStringList{"Stew", "", "", "", "", "0"}));
    const ListCell* amount = daily.List()->GetCell(2, Daily::kAmountColumn);
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->decimalOnly);
}

TEST_F(DailyShoppingCalculatorTest, TickedRowsAddUpInTheResultLine)
{
    AddIngredient("Standard", 10, 20, 5);
    AddRecipe(FourHundredGrams("Stew"));
    AddRecipe([] {
        RecipeRecord r = FourHundredGrams("Mystery pie");
        // A total weight of 0 leaves the recipe nothing to scale by, so this row tests the
        // not-counted path.
        r.Set(RecipeRecord::kTotalWeight, 0.0f);
        return r;
    }());
    auto page = ShownPage(CQuillaPSCooking::kDaily);
    Daily& daily = *page->Sheet()->Daily();
    // Rows: 0 Standard; 1 Mystery pie; 2 Stew (recipes sorted by name).
    Tick(daily, 0, "50");
    // 50 g of Standard is half of its values per 100 g: 5/10/2.5, and 190/2 = 95 kcal.
    EXPECT_EQ(daily.ItemText(Daily::kResult),
              "FAT: 5.00 - CARBOHYDRATE: 10.00 - PROTEIN: 2.50 - WEIGHT: 50.00 - KCALORIES: 95.00");
    Tick(daily, 0, "50", false);
    Tick(daily, 2, "100");
    // 100 g of the 400 g Stew is a quarter of 40/80/12, that is 10/20/3, and 10*9 + 20*4 + 3*4 =
    // 182.
    EXPECT_EQ(daily.ItemText(Daily::kResult),
              "FAT: 10.00 - CARBOHYDRATE: 20.00 - PROTEIN: 3.00 - WEIGHT: 100.00 - KCALORIES: "
              "182.00");
    Tick(daily, 1, "100");
    // Mystery pie adds nothing to the sums; it is only named after them.
    EXPECT_EQ(daily.ItemText(Daily::kResult),
              "FAT: 10.00 - CARBOHYDRATE: 20.00 - PROTEIN: 3.00 - WEIGHT: 100.00 - KCALORIES: "
              "182.00 - NOT COUNTED, total weight of 0 g: Mystery pie");
    Tick(daily, 1, "100", false);
    Tick(daily, 2, "100", false);
    EXPECT_EQ(daily.ItemText(Daily::kResult), "NOTHING SELECTED!");

    // Leaving and coming back unticks everything and resets the amounts.
    Tick(daily, 0, "75");
    // Switching to another tab and back rebuilds the daily list: every row is unticked and every
    // amount is back at "0".
    page->SelectTab(CQuillaPSCooking::kShopping);
    page->SelectTab(CQuillaPSCooking::kDaily);
    EXPECT_FALSE(daily.List()->GetCheck(0));
    EXPECT_EQ(daily.List()->GetCellText(0, Daily::kAmountColumn), "0");
}

TEST_F(DailyShoppingCalculatorTest, ShoppingListTakesItemsOnTopUntilReset)
{
    AddIngredient("Standard", 10, 20, 5);
    AddIngredient("Apple", 0.1f, 8.9f, 0.3f);
    auto page = ShownPage(CQuillaPSCooking::kShopping);
    Shopping& shop = *page->Sheet()->Shopping();
    CCustomListCtrl& list = *shop.List();
    // The list starts with the ingredient names in name order and the placeholder "<amount>".
    EXPECT_EQ(Column(list, 0), (QStringList{"Apple", "Standard"}));
    EXPECT_EQ(Column(list, 1), (QStringList{"<amount>", "<amount>"}));

    shop.SetItemText(Shopping::kItemName, "Milk");
    shop.SetItemText(Shopping::kAmount, "2 l");
    // Add inserts the item at row 0 and keeps the typed name and amount in the form.
    shop.Command(Shopping::kAdd);
    EXPECT_EQ(Row(list, 0), (QStringList{"Milk", "2 l"}));
    EXPECT_EQ(shop.ItemText(Shopping::kItemName), "Milk");

    // Leaving the page and coming back keeps the list.
    page->SelectTab(CQuillaPSCooking::kCookbook);
    page->SelectTab(CQuillaPSCooking::kShopping);
    EXPECT_EQ(list.GetRowCount(), 3);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("shopping.pdf");
    // Range::All asks for every page of the list.
    PrintService::SetNextOutputPdf(pdf, PrintService::Range::All);
    shop.Command(Shopping::kPrint);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Quilla (tm) Suite Shopping List")) << text.toStdString();
    EXPECT_TRUE(text.contains("Milk")) << text.toStdString();

    // Reset drops the added items and leaves only the rows built from the ingredients.
    shop.Command(Shopping::kReset);
    EXPECT_EQ(Column(list, 0), (QStringList{"Apple", "Standard"}));
}

TEST_F(DailyShoppingCalculatorTest, PrintingAnEmptyShoppingListIsRefused)
{
    auto page = ShownPage(CQuillaPSCooking::kShopping);
    Shopping& shop = *page->Sheet()->Shopping();
    // With no ingredients the list starts empty. Print is refused, and no request reaches
    // PrintService.
    ASSERT_EQ(shop.List()->GetRowCount(), 0);
    shop.Command(Shopping::kPrint);
    EXPECT_EQ(Messages(),
              QStringList{"You must have at least one item present in order to print it!"});
    EXPECT_TRUE(PrintService::Requests().empty());
}

TEST_F(DailyShoppingCalculatorTest, ConversionsFollowTheTypedInput)
{
    session.Deselect(); // the calculator needs no diary
    auto page = ShownPage(CQuillaPSCooking::kCalculator);
    Calculator& calc = *page->Sheet()->Calculator();
    // row indexes the parallel arrays kInputs and kResults. Each case uses its own row, and the
    // expected results are compared as text.
    const struct
    {
        std::size_t row;
        const char* typed;
        const char* grams;
    } cases[] = {{0, "3", "14.79"}, {4, "1", "473.2"}, {6, "1", "453.59"}, {2, "0.5", "118.3"}};
    for (const auto& c : cases) {
        Type(calc.Item(Calculator::kInputs[c.row]), QLatin1String(c.typed));
        EXPECT_EQ(calc.ItemText(Calculator::kResults[c.row]), c.grams) << c.typed;
    }
    // Emptying an input shows 0 in it and in its result.
    Type(calc.Item(Calculator::kInputs[0]), "");
    EXPECT_EQ(calc.ItemText(Calculator::kInputs[0]), "0");
    EXPECT_EQ(calc.ItemText(Calculator::kResults[0]), "0");
    // A letter is refused with the number prompt.
    Type(calc.Item(Calculator::kInputs[4]), "1p");
    EXPECT_EQ(Messages(), QStringList{"Please enter a number."});
    EXPECT_EQ(calc.ItemText(Calculator::kInputs[4]), "1");
    EXPECT_EQ(calc.ItemText(Calculator::kResults[4]), "473.2");
}

TEST_F(DailyShoppingCalculatorTest, CalorieTallyFollowsWeightSexAndActivity)
{
    auto page = ShownPage(CQuillaPSCooking::kCalculator);
    Calculator& calc = *page->Sheet()->Calculator();
    // The figure starts as "0.0" but shows two decimals once a weight is typed.
    EXPECT_EQ(calc.ItemText(Calculator::kCalories), "0.0");
    EXPECT_EQ(calc.Control<QComboBox>(Calculator::kSex)->currentText(), "MALE");
    EXPECT_EQ(calc.Control<QComboBox>(Calculator::kActivity)->currentText(), "Active");
    Type(calc.Item(Calculator::kWeight), "70");
    EXPECT_EQ(calc.ItemText(Calculator::kCalories), "3240.80");
    // Changing either combo recomputes the figure without retyping the weight.
    calc.Control<QComboBox>(Calculator::kSex)->setCurrentIndex(1);
    calc.Control<QComboBox>(Calculator::kActivity)->setCurrentIndex(1);
    EXPECT_EQ(calc.ItemText(Calculator::kCalories), "2160.53");
    // The figure is per pound of the weight in kg, and the note says it is only a rough rule.
    EXPECT_TRUE(calc.ItemText(2660).contains("rough rule")) << calc.ItemText(2660).toStdString();
}

} // namespace
