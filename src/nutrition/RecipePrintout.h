#pragma once

// The printout of one recipe: a heading, the stored totals, one line per ingredient and the
// preparation method, word-wrapped between half-inch margins. A recipe taller than a page
// continues on further pages.

#include "storage/RecipeRecord.h"

#include <QString>

namespace quilla::platform {
class PrintTarget;
}

class RecipePrintout
{
public:
    static constexpr const char* kDocumentName = "Quilla (tm) Suite Cookbook Recipe";

    // The text as printed, lines separated by "\n".
    static QString Text(const RecipeRecord& recipe);

    // Prints the recipe in the face and size (points) given; gives the number of pages
    // printed, 0 when the printer cannot be drawn on.
    static int Print(quilla::platform::PrintTarget& target, const RecipeRecord& recipe,
                     const QString& face, int points);
    // Same, with the font of the settings "Print List Font" and "Print List Size".
    static int Print(quilla::platform::PrintTarget& target, const RecipeRecord& recipe);
};
