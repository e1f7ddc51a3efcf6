#pragma once

// One control of a dialog template: its id, kind, text, place and style words, and the tip
// that names a control without a caption (a picture button) for the mouse and screen readers.

#include <QRect>
#include <QString>
#include <QStringList>

enum class ControlKind {
    Static,      // text label
    Group,       // group frame
    Button,      // push button (skinned)
    DefButton,   // default push button (skinned)
    Check,       // check box; "pushlike" makes it a skinned toggle button
    Radio,       // radio button; "pushlike" makes it a skinned radio-like button
    Edit,        // edit field
    Combo,       // drop-down list
    ListBox,     // list box
    Spin,        // number field with up-down arrows
    Slider,      // range-selecting slider
    Progress,    // progress bar
    Date,        // date picker
    Time,        // time picker
    Calendar,    // month calendar
    Tab,         // skinned tab control
    RichEdit,    // rich-text edit
    Tree,        // tree view
    Custom,      // placeholder that the window's code replaces
    Picture,     // picture holder
    ColorButton, // colour button
    TitleBar,    // gradient title strip
};

struct ControlTemplate
{
    int id = -1;
    ControlKind kind = ControlKind::Static;
    QString text;
    QString tip;         // tooltip; also the accessible name when the control has no caption
    QString description; // what a screen reader says after the name, where the name is not enough
    QString name;        // the accessible name alone, where a tooltip would only get in the way
    QRect rect;          // in the template's units
    QStringList styles;
    QStringList items;
    int minimum = 0;
    int maximum = 100;
    int maxLength = 0; // 0: no limit

    bool Has(const char* style) const { return styles.contains(QLatin1String(style)); }
};
