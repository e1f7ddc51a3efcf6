#pragma once

// The names screen readers read for controls. A caption names its control; a control without
// one (a picture button, an edit field) is named by its tip or by the label before it.

#include <QString>

class QWidget;

class AccessibleNames
{
public:
    // A caption as it is spoken: without the "&" that marks its key ("&&" stays one "&") and
    // without a final colon ("&Search:" reads "Search").
    static QString Plain(const QString& caption);
    // Gives the widget the name unless it already has one; an empty name changes nothing.
    static void NameIfUnnamed(QWidget* widget, const QString& name);
};
