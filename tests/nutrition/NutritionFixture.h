#pragma once

// A diary in a temporary folder selected as the main window would have it, every platform seam
// on, and helpers to fill its nutrition tables and read them back.

#include "DiaryFixture.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"

#include <QStringList>
#include <memory>

class CCustomListCtrl;
class QWidget;

class NutritionFixture : public DiaryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void AddIngredient(const std::string& name, float fat, float carbohydrate, float protein);
    void AddRecipe(const RecipeRecord& recipe);
    void AddToWorkingSet(const TempIngredientRecord& entry);
    std::vector<IngredientRecord> Ingredients();
    std::vector<RecipeRecord> Recipes();
    std::int32_t WorkingSetSize();

    static QStringList Messages();
    static QStringList Column(const CCustomListCtrl& list, int column);
    static QStringList Row(const CCustomListCtrl& list, int row);
    // Types into a one-line edit as a user would, character by character.
    static void Type(QWidget* edit, const QString& text);
    // The text of a PDF file (pdftotext), and its number of pages.
    static QString PdfText(const QString& path);
    static int PdfPages(const QString& path);

    std::unique_ptr<quilla::platform::PlatformTestMode> platform;
    // The diary of the folder, open.
    DiarySession session;
};
