#pragma once

// Pictures in a document shown in a box of fixed size: each is shown no larger than the box
// (on paper, the printable width and the height the text gets on a page; in the viewer, its
// width), keeping its proportions, so that none runs off the paper's edge or the window, and
// none is cut between two pages. The document's pictures themselves stay as they are.

#include "richtext/RichDocument.h"

#include <QSizeF>

class QTextDocument;

class PictureFit
{
public:
    // box in 1/96 inch. Gives the number of pictures made smaller.
    static int FitInto(QTextDocument& document, const QSizeF& box);
    // The same on a text not yet shown: its photos are then decoded at the fitted size only,
    // not first at their whole size.
    static int FitInto(quilla::richtext::RichDocument& document, const QSizeF& box);
};
