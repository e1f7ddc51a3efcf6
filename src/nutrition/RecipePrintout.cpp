/*
 * Formats one recipe as plain text and prints it page by page. Text writes a heading, the name and
 * description, the stored totals, one line per entry read back through RecipeComposer::Entries,
 * and the method. Print splits that text at each newline and wraps every paragraph into its own
 * layout at the page width. It then draws the lines downward, starting a new page whenever the
 * next line would pass the bottom margin.
 */
#include "nutrition/RecipePrintout.h"

#include "nutrition/RecipeComposer.h"
#include "platform/PrintTarget.h"
#include "platform/SettingsStore.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace {

// Widens a stored float for the %f conversions of QString::asprintf.
double D(float value)
{
    return static_cast<double>(value);
}

} // namespace

QString RecipePrintout::Text(const RecipeRecord& recipe)
{
    QString text = QStringLiteral("Quilla (tm) Suite Nutrition (Cookbook) Recipe\n"
                                  "------------------------------\n%1\n\n%2\n\n")
                       .arg(QString::fromStdString(recipe.Name()),
                            QString::fromStdString(recipe.Text(RecipeRecord::kDescription)));
    text += QString::asprintf(
        "Totals (g): FAT=%0.2f CARBOHYDRATE=%0.2f PROTEIN=%0.2f WEIGHT=%0.2f\n",
        D(recipe.Get(RecipeRecord::kTotalFat)), D(recipe.Get(RecipeRecord::kTotalCarbohydrate)),
        D(recipe.Get(RecipeRecord::kTotalProtein)), D(recipe.Get(RecipeRecord::kTotalWeight)));
    text += QStringLiteral("\nIngredients:");
    for (const TempIngredientRecord& e : RecipeComposer::Entries(recipe)) {
        text += QStringLiteral("\n- %1: ").arg(QString::fromStdString(e.Name()));
        text += QString::asprintf(
            "FAT=%0.2f CARBOHYDRATE=%0.2f PROTEIN=%0.2f CALORIES= %0.2f "
            "WEIGHT=%0.2f",
            D(e.Get(TempIngredientRecord::kFat)), D(e.Get(TempIngredientRecord::kCarbohydrate)),
            D(e.Get(TempIngredientRecord::kProtein)), D(e.Get(TempIngredientRecord::kKilocalories)),
            D(e.Get(TempIngredientRecord::kAmount)));
    }
    text += QStringLiteral("\n\nRecipe:\n");
    text += QString::fromStdString(recipe.Text(RecipeRecord::kMethod));
    return text;
}

int RecipePrintout::Print(quilla::platform::PrintTarget& target, const RecipeRecord& recipe)
{
    using quilla::platform::SettingsStore;
    // Arial and 10 are passed as the fallbacks for the two settings reads.
    return Print(target, recipe,
                 SettingsStore::ReadSettingString(QStringLiteral("Print List Font"),
                                                  QStringLiteral("Arial")),
                 SettingsStore::ReadSettingInt(QStringLiteral("Print List Size"), 10));
}

int RecipePrintout::Print(quilla::platform::PrintTarget& target, const RecipeRecord& recipe,
                          const QString& face, int points)
{
    QPrinter& printer = target.BeginDocument(QLatin1String(kDocumentName));
    QPainter painter;
    if (!painter.begin(&printer)) {
        return 0;
    }
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();
    QFont font(face);
    font.setWeight(QFont::Normal);
    // Points become printer pixels at the vertical resolution: 10 points at 600 dpi gives 10 * 600
    // / 72 = 83 pixels, and the result is never below 1.
    font.setPixelSize(std::max(1, points * dpiY / 72));
    painter.setFont(font);

    // Half an inch at the left, the right and the top; the text stops half an inch above the
    // bottom edge and goes on at the top of the next page.
    const int left = dpiX / 2;
    const int top = dpiY / 2;
    // Taking one inch off the page width leaves the two half-inch side margins; the bottom bound
    // is kept at least one pixel below top.
    const int width = std::max(1, printer.width() - dpiX);
    const int bottom = std::max(top + 1, printer.height() - dpiY / 2);

    std::vector<std::unique_ptr<QTextLayout>> layouts;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : Text(recipe).split(QLatin1Char('\n'))) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font, &printer);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
    }

    int pages = 1;
    qreal y = top;
    for (const auto& layout : layouts) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // The y > top test lets a line taller than the printable height stand alone at the top
            // of a page, instead of opening new pages for it without end.
            if (y + line.height() > bottom && y > top) {
                printer.newPage();
                ++pages;
                y = top;
            }
            // line.y() is the line's offset inside its own layout, so subtracting it places the
            // line at the running position y.
            line.draw(&painter, QPointF(left, y - line.y()));
            y += line.height();
        }
    }
    painter.end();
    return pages;
}
