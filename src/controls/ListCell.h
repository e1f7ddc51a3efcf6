#pragma once

// How one cell of a report list is edited in place and drawn. A cell is plain until the
// owner makes it an edit, combo or spin cell, and stays so until its row is deleted. The
// cell's text itself lives with the row (the list item's text), so owners always read the
// text the user sees.

#include <QColor>
#include <QStringList>

enum class ListCellKind : unsigned char {
    Plain, // drawn as an ordinary list cell, never edited in place
    Edit,  // free text, in a sunken box
    Combo, // a choice from a drop-down list
    Spin,  // a value stepped with two arrow squares
};

struct ListCell
{
    ListCellKind kind = ListCellKind::Plain;
    bool integerOnly = false; // edit cells: digits, "-" and backspace only
    bool decimalOnly = false; // edit cells: digits, "-", "." and backspace only
    bool spinPressed = false; // spin cells: arrows drawn sunken while a click steps them
    int value = -1;           // combo cells: the chosen index; spin cells: the current value
    int spinMin = 0;
    int spinMax = 0;
    int labelOffset = -1; // spin cells: value v shows label v + offset; -1: |spinMin|
    QStringList labels;   // combo choices or spin labels
    QColor background;    // invalid: the list background
    QColor foreground;    // invalid: the list text colour

    // The label index shown for a spin value.
    int LabelIndex(int spinValue) const
    {
        const int offset = labelOffset == -1 ? (spinMin < 0 ? -spinMin : spinMin) : labelOffset;
        return spinValue + offset;
    }
    // The text a spin cell shows for a value: its label, or the number itself when the labels
    // do not reach that far.
    QString SpinText(int spinValue) const
    {
        const int index = LabelIndex(spinValue);
        return index >= 0 && index < labels.size() ? labels.at(index) : QString::number(spinValue);
    }
    // The text a combo cell shows for a choice; empty for no choice.
    QString ComboText(int choice) const
    {
        return choice >= 0 && choice < labels.size() ? labels.at(choice) : QString();
    }
};
