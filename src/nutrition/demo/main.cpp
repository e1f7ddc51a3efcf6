// quilla_nutrition_demo [--skin NAME] [--tab 0..4] [--quit-after MS]
// Shows the nutrition page over a small diary made in a temporary folder (the default
// ingredients and two recipes), under a chosen skin, for looking at it (not shipped).

#include "controls/CCustomListCtrl.h"
#include "nutrition/CQuillaDlgCooking.h"
#include "nutrition/CQuillaPPCookingCookbook.h"
#include "nutrition/CQuillaPPCookingDaily.h"
#include "nutrition/CQuillaPSCooking.h"
#include "nutrition/DefaultIngredients.h"
#include "nutrition/EnergyRule.h"
#include "nutrition/RecipeComposer.h"
#include "session/DiarySession.h"
#include "skin/SkinLoader.h"
#include "storage/CDiaryDatabase.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Creates a diary at the given path that holds every default ingredient, sorted, and two recipes
// built from some of them, then sorts the recipes.
void MakeDiary(const QString& index)
{
    CDiaryDatabase db(0, index.toStdString(), static_cast<std::uint16_t>(index.size() - 3));
    const std::vector<IngredientRecord> defaults = DefaultIngredients::Records();
    for (const IngredientRecord& r : defaults) {
        db.ingredient = r;
        db.AddIngredient();
    }
    db.SortIngredients();
    // Looks up a default ingredient by its exact name; an absent name yields the first default, so
    // each recipe still gets its full number of entries.
    const auto find = [&defaults](const char* name) {
        for (const IngredientRecord& r : defaults) {
            if (r.Name() == name) {
                return r;
            }
        }
        return defaults.front();
    };
    // Four portions of 300, 200, 150 and 250; Build sums their fat, carbohydrate, protein and
    // amount into the stored totals.
    db.recipe = RecipeComposer::Build("Fruit salad", "A bowl for four",
                                      "Cut everything small & mix with the juice.",
                                      {EnergyRule::Portion(find("Apple (raw)"), 300),
                                       EnergyRule::Portion(find("Pear (raw)"), 200),
                                       EnergyRule::Portion(find("Banana (raw)"), 150),
                                       EnergyRule::Portion(find("Orange (raw)"), 250)});
    db.AddRecipe();
    db.recipe = RecipeComposer::Build("Cabbage stew", "Winter supper", "Simmer for an hour.",
                                      {EnergyRule::Portion(find("Cabbage (cooked)"), 500),
                                       EnergyRule::Portion(find("Potato (cooked)"), 400),
                                       EnergyRule::Portion(find("Onion (cooked)"), 100)});
    db.AddRecipe();
    db.SortRecipes();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("skin"), QStringLiteral("Skin to load."),
                      QStringLiteral("name"), SkinLoader::kDefaultSkin});
    parser.addOption({QStringLiteral("tab"), QStringLiteral("Page of the sheet, 0 to 4."),
                      QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("Quit after this many ms."),
                      QStringLiteral("ms")});
    parser.process(app);

    SkinLoader loader(QStringLiteral(QUILLA_DEMO_PROGRAM_DIR));
    // Exits with status 1 when the loader reports that no skin could be loaded.
    if (!loader.LoadSkinWithFallback(parser.value(QStringLiteral("skin")))) {
        return 1;
    }
    // The temporary folder is removed when it is destroyed at the end of main, so it outlives
    // app.exec() while the page reads the diary inside it.
    QTemporaryDir folder;
    const QString index = folder.filePath(QStringLiteral("Demo.qli"));
    MakeDiary(index);
    DiarySession session;
    // The session is pointed at the diary just made and marked as opened, with the first prompt
    // already closed, before the page is built on it.
    session.Select(index, static_cast<std::uint16_t>(index.toUtf8().size() - 3),
                   QStringLiteral("Demo"));
    session.MarkOpened();
    session.SetFirstPromptClosed();

    CQuillaDlgCooking page(session);
    page.move(0, 0);
    page.show();
    const int tab = parser.value(QStringLiteral("tab")).toInt();
    page.SelectTab(tab);
    // On the cookbook tab the first recipe is selected. On the daily tab the first ingredient row
    // is checked, given an amount of 150 and computed.
    if (tab == CQuillaPSCooking::kCookbook) {
        page.Sheet()->Cookbook()->RecipeList()->setCurrentRow(0);
    } else if (tab == CQuillaPSCooking::kDaily) {
        CCustomListCtrl* list = page.Sheet()->Daily()->List();
        list->SetCheck(0, true);
        list->SetCellText(0, CQuillaPPCookingDaily::kAmountColumn, QStringLiteral("150"));
        page.Sheet()->Daily()->Compute();
    }
    // Without --quit-after the demo runs until the application quits by other means.
    if (parser.isSet(QStringLiteral("quit-after"))) {
        QTimer::singleShot(parser.value(QStringLiteral("quit-after")).toInt(), &app,
                           &QApplication::quit);
    }
    return app.exec();
}
