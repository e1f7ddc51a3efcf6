#pragma once

// Pictures in a document laid out for paper: each is shown no larger than the box it must fit
// (the printable width, and the height the text gets on a page), keeping its proportions, so
// that none runs off the paper's edge and none is cut between two pages.

#include <QSizeF>

class QTextDocument;

class PrintedPictures
{
public:
    // box in 1/96 inch. Gives the number of pictures made smaller.
    static int FitInto(QTextDocument& document, const QSizeF& box);
};
