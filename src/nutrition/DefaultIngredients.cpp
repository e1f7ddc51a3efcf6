#include "nutrition/DefaultIngredients.h"

#include "nutrition/EnergyRule.h"

namespace {

struct Row
{
    const char* name;
    float protein;
    float carbohydrate;
    float fat;
};

// Grams per 100 g, in the order they are added. The figures were checked against public food
// composition tables; most agree with them within the usual spread between tables (several
// give available carbohydrate, without fibre). The rows that were plainly wrong (fried bacon
// with 7.4 g fat and 17.7 g carbohydrate, honey with 4.6 g fat, raw peas with 4.2 g
// carbohydrate, ...) now carry the figures of USDA FoodData Central, SR Legacy (U.S.
// Department of Agriculture, Agricultural Research Service, 2018), rounded to 0.1 g:
//   Bacon (fried crispy)     Pork, cured, bacon, cooked, pan-fried
//   Honey (raw)              Honey
//   Peas (raw) / (cooked)    Peas, green, raw / Peas, green, cooked, boiled, drained
//   Sweet potato (raw)       Sweet potato, raw, unprepared
//   Sweet potato (cooked)    Sweet potato, cooked, baked in skin, flesh, without salt
//   Lettuce (raw)            Lettuce, green leaf, raw
//   Raspberry (raw)          Raspberries, raw
//   Sugar                    Sugars, granulated
//   Snail (raw)              Mollusks, snail, raw (was "Snail (cooked)" with 2.9 g protein)
// Only new diaries get these; an existing diary keeps the values it stored.
constexpr std::array<Row, DefaultIngredients::kCount> kRows = {{
    {"Apricot (raw)", 0.9f, 7.2f, 0.1f},
    {"Pineapple (raw)", 0.4f, 10.1f, 0.2f},
    {"Orange (raw)", 1.1f, 8.5f, 0.1f},
    {"Artichoke (raw)", 2.8f, 2.7f, 0.2f},
    {"Artichoke (cooked)", 1.2f, 1.2f, 0.1f},
    {"Peanuts (raw)", 25.6f, 12.5f, 46.1f},
    {"Peanuts (roasted)", 25.5f, 10.3f, 49.8f},
    {"Peanuts (roasted salted)", 24.5f, 7.1f, 53.0f},
    {"Banana (raw)", 1.2f, 23.2f, 0.3f},
    {"Lamb (leg roasted)", 26.1f, 0.0f, 17.9f},
    {"Lamb (neck roasted)", 25.6f, 0.0f, 21.1f},
    {"Lamb (shoulder roasted)", 19.9f, 0.0f, 26.3f},
    {"Lamb (breast roasted)", 19.1f, 0.0f, 37.1f},
    {"Sweet potato (raw)", 1.6f, 20.1f, 0.1f},
    {"Sweet potato (cooked)", 2.0f, 20.7f, 0.2f},
    {"Bacon (fried crispy)", 37.0f, 1.4f, 41.8f},
    {"Peas (raw)", 5.4f, 14.5f, 0.4f},
    {"Peas (cooked)", 5.4f, 15.6f, 0.2f},
    {"Peas (fried)", 3.6f, 4.2f, 0.2f},
    {"Soya beans (cooked)", 14.0f, 5.1f, 7.3f},
    {"Hamburger buns", 9.1f, 48.8f, 5.0f},
    {"Vermouth (dry)", 0.1f, 5.5f, 0.0f},
    {"Vermouth (sweet)", 0.1f, 15.9f, 0.0f},
    {"White wine (dry)", 0.1f, 0.6f, 0.0f},
    {"White wine (semi-dry)", 0.1f, 3.4f, 0.0f},
    {"White wine (sparkling)", 0.2f, 5.9f, 0.0f},
    {"White wine (sweet)", 0.2f, 5.9f, 0.0f},
    {"Tonic", 0.0f, 5.1f, 0.0f},
    {"Beef (breast roasted)", 27.6f, 0.0f, 23.9f},
    {"Grapefruit (raw)", 0.8f, 6.8f, 0.1f},
    {"Chinese mushrooms (dried)", 10.0f, 59.9f, 1.8f},
    {"Mushrooms (raw)", 1.8f, 0.4f, 0.5f},
    {"Mushrooms (cooked)", 1.8f, 0.4f, 0.3f},
    {"Pear (raw)", 0.3f, 10.0f, 0.1f},
    {"Melon (raw)", 0.5f, 5.6f, 0.1f},
    {"Watermelon (raw)", 0.5f, 7.1f, 0.3f},
    {"Zuccini (raw)", 1.8f, 1.8f, 0.4f},
    {"Zuccini (cooked)", 2.0f, 2.0f, 0.4f},
    {"Zuccini (fried)", 2.6f, 2.6f, 4.8f},
    {"Cabbage (raw)", 1.7f, 4.1f, 0.4f},
    {"Cabbage (cooked)", 1.0f, 2.2f, 0.4f},
    {"Lettuce (raw)", 1.4f, 2.9f, 0.2f},
    {"Lettuce (cooked)", 2.4f, 1.0f, 1.1f},
    {"Cauliflower (raw)", 3.6f, 3.0f, 0.9f},
    {"Cauliflower (cooked)", 2.9f, 2.1f, 0.9f},
    {"Potato (cooked)", 1.5f, 17.8f, 0.3f},
    {"Crab meat (cooked)", 20.1f, 0.0f, 5.2f},
    {"Prawns (cooked)", 22.6f, 0.0f, 1.8f},
    {"Corn cob (raw)", 2.0f, 9.9f, 1.0f},
    {"Corn cob (cooked)", 2.5f, 11.6f, 1.3f},
    {"Lemon (raw)", 1.0f, 3.2f, 0.3f},
    {"Onion (raw)", 1.2f, 7.9f, 0.2f},
    {"Onion (cooked)", 0.6f, 3.7f, 0.1f},
    {"Raspberry (raw)", 1.2f, 11.9f, 0.7f},
    {"Mango (raw)", 0.7f, 14.1f, 0.2f},
    {"Honey (raw)", 0.3f, 82.4f, 0.0f},
    {"Mussels (cooked)", 17.2f, 0.1f, 2.0f},
    {"Carrot (raw)", 0.7f, 6.0f, 0.5f},
    {"Carrot (cooked)", 0.6f, 4.4f, 0.4f},
    {"Coconut (dried)", 5.6f, 6.4f, 62.0f},
    {"Peach (raw)", 1.0f, 7.6f, 0.1f},
    {"Paprika (green raw)", 0.8f, 2.6f, 0.3f},
    {"Paprika (green cooked)", 1.0f, 2.6f, 0.5f},
    {"Paprika (red raw)", 1.0f, 6.4f, 0.4f},
    {"Paprika (red cooked)", 1.1f, 7.0f, 0.4f},
    {"Paprika (yellow raw)", 1.2f, 5.3f, 0.2f},
    {"Liver (lamb fried)", 22.9f, 3.9f, 14.0f},
    {"Liver (ox stewed)", 24.8f, 3.6f, 9.5f},
    {"Liver (chicken fried)", 20.7f, 3.4f, 10.9f},
    {"Liver (pig stewed)", 25.6f, 3.6f, 8.1f},
    {"Liver (calf fried)", 26.9f, 7.3f, 13.2f},
    {"Beer (root)", 0.0f, 7.4f, 0.1f},
    {"Beer (dark canned)", 0.3f, 2.3f, 0.1f},
    {"Beer (dark on tap)", 0.3f, 2.3f, 0.1f},
    {"Beer (light on tap)", 0.2f, 1.6f, 0.1f},
    {"Beer (light bottled)", 0.3f, 2.0f, 0.1f},
    {"Kidney (lamb fried)", 24.6f, 0.0f, 6.3f},
    {"Kidney (ox stewed)", 25.6f, 0.0f, 7.7f},
    {"Kidney (pig stewed)", 24.4f, 0.0f, 6.1f},
    {"Sugar", 0.0f, 100.0f, 0.0f},
    {"Beet (raw)", 1.7f, 7.6f, 0.1f},
    {"Beet (cooked)", 2.3f, 9.5f, 0.1f},
    {"Celery (raw)", 1.2f, 2.3f, 0.4f},
    {"Celery (cooked)", 0.9f, 1.9f, 0.5f},
    {"Herring (raw)", 16.8f, 0.0f, 18.5f},
    {"Herring (fried)", 23.1f, 1.5f, 15.1f},
    {"Herring (grilled)", 20.4f, 0.0f, 13.0f},
    {"Heart (ox stewed)", 31.4f, 0.0f, 5.9f},
    {"Heart (lamb fried)", 26.1f, 0.0f, 14.7f},
    {"Cider (sweet)", 0.1f, 4.3f, 0.0f},
    {"Cider (dry)", 0.1f, 2.6f, 0.0f},
    {"Cider (matured)", 0.1f, 7.3f, 0.0f},
    {"Plum (raw)", 0.5f, 8.6f, 0.1f},
    {"Tomato (raw)", 0.7f, 3.1f, 0.3f},
    {"Snail (raw)", 16.1f, 2.0f, 1.4f},
    {"Apple (raw)", 0.3f, 8.9f, 0.1f},
    {"Egg (chicken raw)", 12.5f, 0.1f, 10.8f},
    {"Egg (chicken cooked)", 12.5f, 0.1f, 10.8f},
    {"Egg (chicken fried)", 13.6f, 0.1f, 13.9f},
    {"Egg (duck raw)", 14.3f, 0.1f, 11.8f},
}};

} // namespace

std::vector<IngredientRecord> DefaultIngredients::Records()
{
    std::vector<IngredientRecord> records;
    records.reserve(kRows.size());
    for (const Row& row : kRows) {
        records.push_back(EnergyRule::MakeIngredient(
            row.name, row.fat, row.carbohydrate, row.protein,
            EnergyRule::Kilocalories(row.fat, row.carbohydrate, row.protein)));
    }
    return records;
}
