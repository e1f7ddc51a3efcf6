#pragma once

// The small pictures of the scratch pad's copy, cut, paste and undo buttons, drawn in the
// button text's colour so they suit either skin.

#include <QIcon>

class PadIcons
{
public:
    // For the ids of the copy (2042 and the drawer's copy buttons), cut (2049), paste (2084)
    // and undo (2101) buttons.
    static QIcon Icon(int buttonId, const QColor& ink = QColor(30, 30, 30));
};
