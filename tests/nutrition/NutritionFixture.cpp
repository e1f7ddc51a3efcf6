/*
 * Gives nutrition tests a diary that stays selected and open for the whole test, plus helpers that
 * work on it. SetUp builds on the diary fixture, switches the platform seams to test mode, routes
 * storage reports to the fixture's reporter and selects the index file in the session. TearDown
 * undoes these steps in reverse order. The table helpers each take their own handle from Open()
 * and either fill one record buffer and add it, or walk a count and read each row back. The static
 * helpers read shown messages and list cells, type into edits and run external PDF tools.
 */
#include "NutritionFixture.h"

#include "appstate/AppState.h"
#include "controls/CCustomListCtrl.h"
#include "nutrition/EnergyRule.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"

#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace quilla::platform;

void NutritionFixture::SetUp()
{
    DiaryTest::SetUp();
    platform = std::make_unique<PlatformTestMode>();
    StorageReporter::SetDefault(&reporter);
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
    session.MarkOpened();
}

void NutritionFixture::TearDown()
{
    // The default reporter is unset first, so nothing reports into this fixture's reporter once
    // the test has ended.
    StorageReporter::SetDefault(nullptr);
    session.Deselect();
    platform.reset();
    DiaryTest::TearDown();
}

void NutritionFixture::AddIngredient(const std::string& name, float fat, float carbohydrate,
                                     float protein)
{
    auto db = Open();
    // Energy follows the rule, so rows added here pass the same check the default table is held
    // to.
    db->ingredient = EnergyRule::MakeIngredient(
        name, fat, carbohydrate, protein, EnergyRule::Kilocalories(fat, carbohydrate, protein));
    ASSERT_TRUE(db->AddIngredient());
    // Sorting after every add keeps the table in name order, which the position tests rely on when
    // "Apple" goes in ahead of "Bread".
    ASSERT_TRUE(db->SortIngredients());
}

void NutritionFixture::AddRecipe(const RecipeRecord& recipe)
{
    auto db = Open();
    db->recipe = recipe;
    ASSERT_TRUE(db->AddRecipe());
    ASSERT_TRUE(db->SortRecipes());
}

void NutritionFixture::AddToWorkingSet(const TempIngredientRecord& entry)
{
    auto db = Open();
    db->temp_ingredient = entry;
    ASSERT_TRUE(db->AddTempIngredient());
}

std::vector<IngredientRecord> NutritionFixture::Ingredients()
{
    std::vector<IngredientRecord> out;
    auto db = Open();
    // The count call fills ingredients_count, and ingredients_index is the cursor that
    // ReadIngredient reads at. A failed read is reported, but its buffer is still pushed.
    db->IngredientCount();
    for (db->ingredients_index = 0; db->ingredients_index < db->ingredients_count;
         ++db->ingredients_index) {
        EXPECT_TRUE(db->ReadIngredient());
        out.push_back(db->ingredient);
    }
    return out;
}

std::vector<RecipeRecord> NutritionFixture::Recipes()
{
    std::vector<RecipeRecord> out;
    auto db = Open();
    db->RecipeCount();
    // The same walk for recipes, with cooking_index as the cursor and cooking_count filled by
    // RecipeCount.
    for (db->cooking_index = 0; db->cooking_index < db->cooking_count; ++db->cooking_index) {
        EXPECT_TRUE(db->ReadRecipe());
        out.push_back(db->recipe);
    }
    return out;
}

std::int32_t NutritionFixture::WorkingSetSize()
{
    auto db = Open();
    db->TempIngredientCount();
    return db->ingredients_temp_count;
}

QStringList NutritionFixture::Messages()
{
    QStringList texts;
    for (const auto& shown : MessageBox::Shown()) {
        texts << shown.text;
    }
    return texts;
}

QStringList NutritionFixture::Column(const CCustomListCtrl& list, int column)
{
    QStringList texts;
    for (int r = 0; r < list.GetRowCount(); ++r) {
        texts << list.GetCellText(r, column);
    }
    return texts;
}

QStringList NutritionFixture::Row(const CCustomListCtrl& list, int row)
{
    QStringList texts;
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        texts << list.GetCellText(row, c);
    }
    return texts;
}

void NutritionFixture::Type(QWidget* edit, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(edit);
    ASSERT_NE(line, nullptr);
    // The first character replaces what the field held, as typing over a selection does.
    line->selectAll();
    if (text.isEmpty()) {
        line->del();
    }
    for (const QChar ch : text) {
        line->insert(QString(ch));
    }
}

QString NutritionFixture::PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits at most 30 seconds. If the tool is missing or too slow the output is empty, which
    // gives "" here and -1 from PdfPages.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int NutritionFixture::PdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
            .match(QString::fromUtf8(process.readAllStandardOutput()));
    // Returns -1 when pdfinfo printed no "Pages:" line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
