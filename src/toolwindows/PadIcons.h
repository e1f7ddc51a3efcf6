#pragma once

// The small pictures of the scratch pad's copy, cut, paste and undo buttons, drawn in the
// button text's colour so they suit either skin.

#include <QIcon>

class QAbstractButton;

class PadIcons
{
public:
    // For the ids of the copy (2042 and the drawer's copy buttons), cut (2049), paste (2084)
    // and undo (2101) buttons.
    static QIcon Icon(int buttonId, const QColor& ink = QColor(30, 30, 30));
    // Draws the picture over a skinned button (which draws captions and skin pictures only),
    // in the colour of its caption.
    static void Decorate(QAbstractButton* button, int buttonId);
};
