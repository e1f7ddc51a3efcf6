// The ingredients list and the recipe list stand for table positions: after a change of the
// table (an own add or delete, or another window's add, which sorts it) a Delete must never
// remove the record that now sits at the old position.

#include "NutritionFixture.h"
#include "controls/CCustomListCtrl.h"
#include "nutrition/CQuillaDlgCooking.h"
#include "nutrition/CQuillaPPCookingCookbook.h"
#include "nutrition/CQuillaPPCookingIngredients.h"
#include "nutrition/CQuillaPSCooking.h"
#include "nutrition/RecipeComposer.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QListWidget>
#include <functional>

using namespace quilla::platform;
using IngredientsPage = CQuillaPPCookingIngredients;
using Cookbook = CQuillaPPCookingCookbook;

namespace {

// The three ways the table moves under a list: the page's own add, its own delete, and an add from
// a second window on the same diary.
enum class Change { OwnAdd, OwnDelete, OtherWindow };

// Gives the suffix of each instance's name. OtherWindow leaves the switch for the shared return,
// so every path returns a name.
std::string ChangeName(Change change)
{
    switch (change) {
    case Change::OwnAdd:
        return "OwnAdd";
    case Change::OwnDelete:
        return "OwnDelete";
    case Change::OtherWindow:
        break;
    }
    return "OtherWindow";
}

// One kind of list, so that ingredients and recipes share the sequences.
struct ListKind
{
    const char* name;
    int tab;
    std::function<void(NutritionFixture&)> seed; // "Bread" and "Soup"
    // Selects the row whose shown name matches; with no match, nothing is selected.
    std::function<void(CQuillaDlgCooking&, const QString&)> select;
    std::function<void(CQuillaDlgCooking&, const QString&)> add; // "Apple" sorts first
    std::function<void(CQuillaDlgCooking&)> remove;
    // Reads the names as the page shows them, for comparison with what storage holds.
    std::function<QStringList(CQuillaDlgCooking&)> shown;
};

class PositionsAfterChange
    : public NutritionFixture,
      public ::testing::WithParamInterface<std::tuple<const ListKind*, Change>>
{
public:
    using NutritionFixture::AddIngredient;
    using NutritionFixture::AddRecipe;
    using NutritionFixture::Ingredients;
    using NutritionFixture::Recipes;

protected:
    // Each call makes an independent dialog on the shared session, so two calls stand for two
    // windows on one diary.
    std::unique_ptr<CQuillaDlgCooking> ShownPage(int tab)
    {
        auto page = std::make_unique<CQuillaDlgCooking>(session);
        page->resize(600, 471);
        page->show();
        page->SelectTab(tab);
        return page;
    }
    // Reads the stored table through the fixture, independently of any page.
    QStringList Stored(const ListKind& kind)
    {
        QStringList names;
        if (kind.tab == CQuillaPSCooking::kIngredients) {
            for (const IngredientRecord& r : Ingredients()) {
                names << QString::fromStdString(r.Name());
            }
        } else {
            for (const RecipeRecord& r : Recipes()) {
                names << QString::fromStdString(r.Name());
            }
        }
        return names;
    }
};

RecipeRecord Named(const std::string& name)
{
    return RecipeComposer::Build(name, "", "", {});
}

const ListKind kIngredients{
    "Ingredients",
    CQuillaPSCooking::kIngredients,
    [](NutritionFixture& f) {
        // ListKind takes a NutritionFixture&. This cast is valid because the only fixture passed
        // to seed is the test's own PositionsAfterChange. The using-declarations in that class
        // make its protected helpers reachable here.
        auto& self = static_cast<PositionsAfterChange&>(f);
        self.AddIngredient("Bread", 3, 49, 9);
        self.AddIngredient("Soup", 1, 5, 2);
    },
    [](CQuillaDlgCooking& page, const QString& name) {
        CCustomListCtrl& list = *page.Sheet()->Ingredients()->List();
        // Clears any selection first, so that exactly the named rows end up selected.
        list.DeselectAll();
        for (int r = 0; r < list.GetRowCount(); ++r) {
            if (list.GetCellText(r, 0) == name) {
                list.SelectRow(r);
            }
        }
    },
    [](CQuillaDlgCooking& page, const QString& name) {
        IngredientsPage& ingredients = *page.Sheet()->Ingredients();
        // Types the name into the page's field and issues Add, as the button would.
        ingredients.SetItemText(IngredientsPage::kName, name);
        ingredients.Command(IngredientsPage::kAdd);
    },
    [](CQuillaDlgCooking& page) { page.Sheet()->Ingredients()->Command(IngredientsPage::kDelete); },
    [](CQuillaDlgCooking& page) {
        QStringList names;
        CCustomListCtrl& list = *page.Sheet()->Ingredients()->List();
        for (int r = 0; r < list.GetRowCount(); ++r) {
            names << list.GetCellText(r, 0);
        }
        return names;
    }};

const ListKind kRecipes{
    "Recipes",
    CQuillaPSCooking::kCookbook,
    [](NutritionFixture& f) {
        auto& self = static_cast<PositionsAfterChange&>(f);
        self.AddRecipe(Named("Bread"));
        self.AddRecipe(Named("Soup"));
    },
    [](CQuillaDlgCooking& page, const QString& name) {
        QListWidget& recipes = *page.Sheet()->Cookbook()->RecipeList();
        for (int r = 0; r < recipes.count(); ++r) {
            if (recipes.item(r)->text() == name) {
                recipes.setCurrentRow(r);
            }
        }
    },
    [](CQuillaDlgCooking& page, const QString& name) {
        // The recipe is entered through the page's own New and Save commands, so it goes through
        // the same path as a user's save.
        Cookbook& book = *page.Sheet()->Cookbook();
        book.Command(Cookbook::kNew);
        book.SetItemText(Cookbook::kName, name);
        MessageBox::QueueAnswer(MessageAnswer::Yes); // no ingredients: save all the same
        book.Command(Cookbook::kSave);
    },
    [](CQuillaDlgCooking& page) { page.Sheet()->Cookbook()->Command(Cookbook::kDelete); },
    [](CQuillaDlgCooking& page) {
        QStringList names;
        QListWidget& recipes = *page.Sheet()->Cookbook()->RecipeList();
        for (int r = 0; r < recipes.count(); ++r) {
            names << recipes.item(r)->text();
        }
        return names;
    }};

TEST_P(PositionsAfterChange, DeleteNeverHitsTheRecordNowAtTheOldPosition)
{
    const auto [kind, change] = GetParam();
    SettingsStore::WriteSettingInt(QStringLiteral("deleteIngredient"), 0);
    SettingsStore::WriteSettingInt(QStringLiteral("deleteRecipe"), 0);
    kind->seed(*this);
    auto page = ShownPage(kind->tab);
    QStringList expected;
    // OwnAdd selects "Soup" at position 1. "Apple" sorts in front, so "Bread" moves to 1 and
    // "Soup" to 2, and the closing Delete must remove neither. OwnDelete removes "Bread" at 0, and
    // "Soup" moves up to 0.
    switch (change) {
    case Change::OwnAdd:
        kind->select(*page, QStringLiteral("Soup"));
        kind->add(*page, QStringLiteral("Apple"));
        expected = {"Apple", "Bread", "Soup"};
        break;
    case Change::OwnDelete:
        kind->select(*page, QStringLiteral("Bread"));
        kind->remove(*page);
        expected = {"Soup"};
        break;
    case Change::OtherWindow: {
        kind->select(*page, QStringLiteral("Soup"));
        auto other = ShownPage(kind->tab);
        // A second dialog adds "Apple" to the same diary, which shifts the rows this page still
        // shows.
        kind->add(*other, QStringLiteral("Apple"));
        // Not told yet: the page must find for itself that its rows are out of date.
        MessageBox::ClearSeam();
        kind->remove(*page);
        // The Delete is refused with exactly one message; the seam was cleared just before, so
        // this count covers only that Delete.
        EXPECT_EQ(Messages().size(), 1) << "refused, with a word why";
        // Lets the page handle queued events before its list is compared.
        QCoreApplication::processEvents();
        expected = {"Apple", "Bread", "Soup"};
        break;
    }
    }
    EXPECT_EQ(Stored(*kind), expected);
    // The page's list must match storage, so it must have been read again after the change.
    EXPECT_EQ(kind->shown(*page), expected) << "the list was read again";
    // Nothing is selected now: a Delete that comes all the same removes nothing.
    kind->remove(*page);
    EXPECT_EQ(Stored(*kind), expected);
}

// Two list kinds times three changes make six instances, with names such as "IngredientsOwnAdd".
INSTANTIATE_TEST_SUITE_P(IngredientsAndRecipes, PositionsAfterChange,
                         ::testing::Combine(::testing::Values(&kIngredients, &kRecipes),
                                            ::testing::Values(Change::OwnAdd, Change::OwnDelete,
                                                              Change::OtherWindow)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)->name) +
                                    ChangeName(std::get<1>(info.param));
                         });

} // namespace
