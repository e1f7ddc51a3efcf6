// The arithmetic of the nutrition pages, case by case: the energy rule, a recipe's share of
// an ingredient, the default ingredients, the daily tally, kitchen units and number texts.

#include "nutrition/DailyTally.h"
#include "nutrition/DefaultIngredients.h"
#include "nutrition/EnergyRule.h"
#include "nutrition/KitchenUnits.h"
#include "nutrition/NumberText.h"
#include "nutrition/RecipeComposer.h"
#include "nutrition/RecipePrintout.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Formats a value with one decimal, so the energy cases compare what a page would show rather than
// exact floats. For example, 37.7 stands for whatever float 0.1×9 + 8.9×4 + 0.3×4 works out to.
QString D1(float v)
{
    return QString::asprintf("%0.1f", static_cast<double>(v));
}

IngredientRecord Standard()
{
    // The portion cases treat this record as 100 g. Its 190 kcal agrees with the rule: 10×9 + 20×4
    // + 5×4 = 90 + 80 + 20.
    return EnergyRule::MakeIngredient("Standard", 10, 20, 5, 190);
}

// Fat counts 9 kcal per gram, and carbohydrate and protein 4 each, with nothing added. The last
// case is 46.1×9 + 12.5×4 + 25.6×4 = 414.9 + 50 + 102.4 = 567.3, and all zeros give 0.0.
TEST(EnergyRuleTest, KilocaloriesFollowFourAndNine)
{
    struct Case
    {
        float fat, carbohydrate, protein;
        const char* shown;
    } cases[] = {{10, 20, 5, "190.0"},
                 {0, 0, 0, "0.0"},
                 {1, 0, 0, "9.0"},
                 {0, 1, 0, "4.0"},
                 {0, 0, 1, "4.0"},
                 {0.1f, 8.9f, 0.3f, "37.7"},
                 {46.1f, 12.5f, 25.6f, "567.3"}};
    for (const Case& c : cases) {
        // The three inputs go into the failure message, so a failing case can be told apart from
        // the others.
        EXPECT_EQ(D1(EnergyRule::Kilocalories(c.fat, c.carbohydrate, c.protein)), c.shown)
            << c.fat << " " << c.carbohydrate << " " << c.protein;
    }
}

// Every value scales by amount / 100 and the name is kept. For example, 250 g gives 2.5 × 10 = 25
// fat and 2.5 × 190 = 475 kcal, while 0 g gives all zeros.
TEST(EnergyRuleTest, APortionCarriesItsShareOfEveryValue)
{
    struct Case
    {
        float amount, fat, carbohydrate, protein, kcal;
    } cases[] = {
        {250, 25, 50, 12.5f, 475}, {100, 10, 20, 5, 190}, {0, 0, 0, 0, 0}, {50, 5, 10, 2.5f, 95}};
    for (const Case& c : cases) {
        // kAmount carries the portion's own weight, which the recipe totals add up.
        const TempIngredientRecord p = EnergyRule::Portion(Standard(), c.amount);
        EXPECT_EQ(p.Name(), "Standard");
        EXPECT_FLOAT_EQ(p.Get(TempIngredientRecord::kAmount), c.amount);
        EXPECT_FLOAT_EQ(p.Get(TempIngredientRecord::kFat), c.fat);
        EXPECT_FLOAT_EQ(p.Get(TempIngredientRecord::kCarbohydrate), c.carbohydrate);
        EXPECT_FLOAT_EQ(p.Get(TempIngredientRecord::kProtein), c.protein);
        EXPECT_FLOAT_EQ(p.Get(TempIngredientRecord::kKilocalories), c.kcal);
    }
}

// A set of size 100 proves the names are distinct, since a repeated name would collapse into one
// entry. Each stored energy must equal the rule applied to that row's own fat, carbohydrate and
// protein.
TEST(DefaultIngredientsTest, AHundredDistinctFoodsWithEnergyByTheRule)
{
    const std::vector<IngredientRecord> rows = DefaultIngredients::Records();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.front().Name(), "Apricot (raw)");
    EXPECT_EQ(rows.back().Name(), "Egg (duck raw)");
    QSet<QString> names;
    for (const IngredientRecord& r : rows) {
        names.insert(QString::fromStdString(r.Name()));
        // size() of a std::string counts bytes, so a name with non-ASCII letters fits fewer than
        // 29 characters.
        EXPECT_LE(r.Name().size(), 29u) << r.Name();
        EXPECT_FLOAT_EQ(r.Get(IngredientRecord::kKilocalories),
                        EnergyRule::Kilocalories(r.Get(IngredientRecord::kFat),
                                                 r.Get(IngredientRecord::kCarbohydrate),
                                                 r.Get(IngredientRecord::kProtein)));
    }
    EXPECT_EQ(names.size(), 100);
    // Row 8 (protein, carbohydrate, fat in that order in the table): peanuts roasted salted.
    EXPECT_EQ(rows[7].Name(), "Peanuts (roasted salted)");
    // rows[7] is the eighth row. Because the table lists its columns in a different order from the
    // record fields, these checks show that each column reaches its own field.
    EXPECT_FLOAT_EQ(rows[7].Get(IngredientRecord::kProtein), 24.5f);
    EXPECT_FLOAT_EQ(rows[7].Get(IngredientRecord::kCarbohydrate), 7.1f);
    EXPECT_FLOAT_EQ(rows[7].Get(IngredientRecord::kFat), 53.0f);
}

// Each row is looked up by name. ASSERT_NE leaves the whole test on a missing name, which skips
// the later cases and the sum check. SCOPED_TRACE puts the name on every failure.
TEST(DefaultIngredientsTest, CorrectedRowsMatchTheReferenceTable)
{
    // USDA FoodData Central, SR Legacy, per 100 g: rows that used to be far off.
    const struct
    {
        const char* name;
        float protein, carbohydrate, fat;
    } cases[] = {
        {"Bacon (fried crispy)", 37.0f, 1.4f, 41.8f}, // was 7.4 g fat, 17.7 g carbohydrate
        {"Honey (raw)", 0.3f, 82.4f, 0.0f},           // was 4.6 g fat
        {"Peas (raw)", 5.4f, 14.5f, 0.4f},
        {"Raspberry (raw)", 1.2f, 11.9f, 0.7f},
        {"Lettuce (raw)", 1.4f, 2.9f, 0.2f},
        {"Sugar", 0.0f, 100.0f, 0.0f},
    };
    const std::vector<IngredientRecord> rows = DefaultIngredients::Records();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const IngredientRecord& r) {
            return r.Name() == c.name;
        });
        ASSERT_NE(row, rows.end());
        EXPECT_FLOAT_EQ(row->Get(IngredientRecord::kProtein), c.protein);
        EXPECT_FLOAT_EQ(row->Get(IngredientRecord::kCarbohydrate), c.carbohydrate);
        EXPECT_FLOAT_EQ(row->Get(IngredientRecord::kFat), c.fat);
    }
    // No food holds more than 100 g of nutrients in 100 g.
    for (const IngredientRecord& r : rows) {
        // The extra 0.05 above 100 leaves room for float rounding when three values that add to
        // exactly 100 on paper are summed.
        EXPECT_LE(r.Get(IngredientRecord::kProtein) + r.Get(IngredientRecord::kCarbohydrate) +
                      r.Get(IngredientRecord::kFat),
                  100.05f)
            << r.Name();
    }
}

// Thirty-one entries of 10 g go in and only the first 30 stay. That gives count 30, weight 30 × 10
// = 300 and fat 30 × 1 = 30, since 10 g of the standard carries 1 g of fat. HasRoomFor takes the
// current count and answers true at 29 and false at 30.
TEST(RecipeComposerTest, StoredRecipeSumsItsEntriesAndKeepsAtMostThirty)
{
    std::vector<TempIngredientRecord> entries(31, EnergyRule::Portion(Standard(), 10));
    const RecipeRecord full = RecipeComposer::Build("Soup", "Thick", "Boil", entries);
    EXPECT_EQ(full.Get(RecipeRecord::kIngredientCount), 30);
    EXPECT_FLOAT_EQ(full.Get(RecipeRecord::kTotalWeight), 300);
    EXPECT_FLOAT_EQ(full.Get(RecipeRecord::kTotalFat), 30);
    EXPECT_EQ(RecipeComposer::Entries(full).size(), 30u);
    EXPECT_FALSE(RecipeComposer::HasRoomFor(30));
    EXPECT_TRUE(RecipeComposer::HasRoomFor(29));

    // With no entries, every total is zero rather than undefined.
    const RecipeRecord empty = RecipeComposer::Build("Air", "", "", {});
    EXPECT_EQ(empty.Get(RecipeRecord::kIngredientCount), 0);
    EXPECT_FLOAT_EQ(empty.Get(RecipeRecord::kTotalWeight), 0);
}

// b is a copy of a, so it keeps a's name and its 200 g amount; only the three nutrient values are
// set again. The totals are 400 g, with 40 fat, 80 carbohydrate and 12 protein.
RecipeRecord FourHundredGrams()
{
    // Two entries: 200 g with 40 fat, 20 carbohydrate, 8 protein; 200 g with 0, 60, 4.
    TempIngredientRecord a = EnergyRule::Portion(Standard(), 200);
    a.Set(TempIngredientRecord::kFat, 40.0f);
    a.Set(TempIngredientRecord::kCarbohydrate, 20.0f);
    a.Set(TempIngredientRecord::kProtein, 8.0f);
    TempIngredientRecord b = a;
    b.Set(TempIngredientRecord::kFat, 0.0f);
    b.Set(TempIngredientRecord::kCarbohydrate, 60.0f);
    b.Set(TempIngredientRecord::kProtein, 4.0f);
    return RecipeComposer::Build("Stew", "", "", {a, b});
}

// A recipe counts by the share amount / total weight. For example, 100 g of the 400 g stew gives
// 10 fat, 20 carbohydrate, 3 protein and 182 kcal, which is 10×9 + 20×4 + 3×4. A recipe that has
// entries but weighs 0 g is named as not counted instead of being added. When nothing else was
// ticked, that note is the whole line.
TEST(DailyTallyTest, ResultLinesOfTickedRows)
{
    RecipeRecord weightless = FourHundredGrams();
    weightless.SetName("Mystery pie");
    // This recipe keeps its two entries but claims 0 g, so no share by weight can be taken of it.
    weightless.Set(RecipeRecord::kTotalWeight, 0.0f);
    RecipeRecord noEntries = RecipeComposer::Build("Water", "", "", {});
    // This recipe also stores 0 g, but it has no entries to share out. Its case shows it is still
    // counted, by the amount typed.
    noEntries.Set(RecipeRecord::kTotalWeight, 0.0f);

    struct Case
    {
        const char* what;
        std::function<void(DailyTally&)> tick;
        const char* line;
    } cases[] = {
        {"nothing", [](DailyTally&) {}, "NOTHING SELECTED!"},
        {"50 g of the standard ingredient", [](DailyTally& t) { t.AddIngredient(Standard(), 50); },
         "FAT: 5.00 - CARBOHYDRATE: 10.00 - PROTEIN: 2.50 - WEIGHT: 50.00 - KCALORIES: 95.00"},
        {"an empty amount cell still counts as ticked",
         [](DailyTally& t) { t.AddIngredient(Standard(), DailyTally::Amount("")); },
         "FAT: 0.00 - CARBOHYDRATE: 0.00 - PROTEIN: 0.00 - WEIGHT: 0.00 - KCALORIES: 0.00"},
        {"a quarter of a 400 g recipe", [](DailyTally& t) { t.AddRecipe(FourHundredGrams(), 100); },
         "FAT: 10.00 - CARBOHYDRATE: 20.00 - PROTEIN: 3.00 - WEIGHT: 100.00 - KCALORIES: "
         "182.00"},
        {"a recipe without entries adds its weight only",
         [&](DailyTally& t) { t.AddRecipe(noEntries, 80); },
         "FAT: 0.00 - CARBOHYDRATE: 0.00 - PROTEIN: 0.00 - WEIGHT: 80.00 - KCALORIES: 0.00"},
        {"a recipe of stored weight 0 alone", [&](DailyTally& t) { t.AddRecipe(weightless, 100); },
         "NOT COUNTED, total weight of 0 g: Mystery pie"},
        {"a recipe of stored weight 0 beside an ingredient",
         [&](DailyTally& t) {
             // The refused recipe is appended after the counted totals, joined by " - ", and it
             // does not change them.
             t.AddIngredient(Standard(), 50);
             t.AddRecipe(weightless, 100);
         },
         "FAT: 5.00 - CARBOHYDRATE: 10.00 - PROTEIN: 2.50 - WEIGHT: 50.00 - KCALORIES: 95.00 - "
         "NOT COUNTED, total weight of 0 g: Mystery pie"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh tally.
        DailyTally tally;
        c.tick(tally);
        EXPECT_EQ(tally.ResultLine(), QLatin1String(c.line)) << c.what;
        // In every case, neither the text nor the stored kilocalories may carry a NaN or infinity,
        // which a share taken over 0 g would produce.
        EXPECT_FALSE(tally.ResultLine().contains(QLatin1String("nan"), Qt::CaseInsensitive));
        EXPECT_TRUE(std::isfinite(tally.kilocalories)) << c.what;
    }
}

// Reads the longest leading number and ignores the rest, as strtod does. So "1-2" gives 1, "7.5.1"
// gives 7.5, and "" or a lone "-" give 0.
TEST(DailyTallyTest, AmountCellsReadAsStrtodWould)
{
    const std::pair<const char*, float> cases[] = {{"", 0},      {"0", 0},       {"12.5", 12.5f},
                                                   {".5", 0.5f}, {"-3", -3},     {"-", 0},
                                                   {"1-2", 1},   {"7.5.1", 7.5f}};
    for (const auto& [text, value] : cases) {
        EXPECT_FLOAT_EQ(DailyTally::Amount(QLatin1String(text)), value) << text;
    }
}

// Three teaspoons equal one tablespoon at 14.79 g, and a pint is half a quart. The volume figures
// are the US millilitre sizes, counted as one gram per millilitre. Show prints like printf %g,
// with six significant digits and no trailing zeros, so 0 g shows as "0".
TEST(KitchenUnitsTest, MeasuresInGramsAsShown)
{
    using M = KitchenUnits::Measure;
    const struct
    {
        M measure;
        float count;
        const char* shown;
    } cases[] = {{M::Teaspoon, 3, "14.79"}, {M::Tablespoon, 1, "14.79"}, {M::Cup, 1, "236.6"},
                 {M::Quart, 1, "946.4"},    {M::Pint, 1, "473.2"},       {M::Ounce, 1, "28.35"},
                 {M::Pound, 1, "453.59"},   {M::Pound, 0, "0"},          {M::Teaspoon, 1, "4.93"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::Show(KitchenUnits::ToGrams(c.measure, c.count)), c.shown)
            << static_cast<int>(c.measure) << " x" << c.count;
    }
}

// The four results divide to about 21, 18, 16 and 14 kcal per pound for active men, active women,
// sedentary men and sedentary women.
TEST(KitchenUnitsTest, MaintenanceCaloriesBySexAndActivity)
{
    using S = KitchenUnits::Sex;
    using A = KitchenUnits::Activity;
    const struct
    {
        S sex;
        A activity;
        const char* shown;
        // The factors are per pound: 70 kg is 154.32 lb. Read per kilogram they gave 980 kcal
        // for a woman at rest, far below what keeps a body at that weight.
    } cases[] = {{S::Male, A::Active, "3240.80"},
                 {S::Female, A::Active, "2777.82"},
                 {S::Male, A::Sedentary, "2469.18"},
                 {S::Female, A::Sedentary, "2160.53"}};
    for (const auto& c : cases) {
        EXPECT_EQ(QString::asprintf("%0.2f", static_cast<double>(KitchenUnits::MaintenanceCalories(
                                                 70, c.sex, c.activity))),
                  c.shown);
    }
}

// Unfinished marks a text that could still become a number as typing goes on: "-", ".", "1e" and
// "+". Trailing letters, a comma under the C locale, and "1e99", which is beyond the largest
// float, are NotANumber. Blanks around a number are allowed, and blanks alone count as Empty.
TEST(NumberTextTest, TypedTextsAreNumbersEmptyUnfinishedOrRefused)
{
    using K = NumberText::Kind;
    const std::pair<const char*, K> cases[] = {
        {"12", K::Number},     {" 2.5 ", K::Number},   {"+5", K::Number},      {"-0.5", K::Number},
        {"1e3", K::Number},    {"", K::Empty},         {"  ", K::Empty},       {"-", K::Unfinished},
        {".", K::Unfinished},  {"1e", K::Unfinished},  {"+", K::Unfinished},   {"a", K::NotANumber},
        {"1a", K::NotANumber}, {"1,5", K::NotANumber}, {"1e99", K::NotANumber}};
    for (const auto& [text, kind] : cases) {
        float value = 0;
        EXPECT_EQ(NumberText::Read(QLatin1String(text), value), kind) << text;
    }
    // Under a locale with a decimal comma both separators are taken.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* text : {"64,5", "64.5"}) {
        float value = 0;
        EXPECT_EQ(NumberText::Read(QLatin1String(text), value), K::Number) << text;
        EXPECT_FLOAT_EQ(value, 64.5f) << text;
    }
    // Only non-fatal checks stand between the two setDefault calls, so this reset always runs and
    // later tests see the C locale again.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(NumberText::Show(0.0f), "0");
    // Large values switch to exponent form with six significant digits.
    EXPECT_EQ(NumberText::Show(1234567.0f), "1.23457e+06");
}

// The two texts given to Build follow the name. Totals and entry both scale from 250 g of the
// standard, at 2.5 times its per-100 g values, and only the entry line carries calories. The "&"
// in the name passes through unchanged, and the text ends with the method, without a final
// newline.
TEST(RecipePrintoutTest, TextHasTotalsEntriesAndMethod)
{
    RecipeRecord r = RecipeComposer::Build("Toast & jam", "Breakfast", "Toast it.",
                                           {EnergyRule::Portion(Standard(), 250)});
    EXPECT_EQ(RecipePrintout::Text(r),
              "Quilla (tm) Suite Nutrition (Cookbook) Recipe\n"
              "------------------------------\n"
              "Toast & jam\n\nBreakfast\n\n"
              "Totals (g): FAT=25.00 CARBOHYDRATE=50.00 PROTEIN=12.50 WEIGHT=250.00\n"
              "\nIngredients:\n"
              "- Standard: FAT=25.00 CARBOHYDRATE=50.00 PROTEIN=12.50 CALORIES= 475.00 "
              "WEIGHT=250.00\n\nRecipe:\nToast it.");
}

} // namespace
