#pragma once

// The message boxes of the shell's windows: the program title as caption, task-modal.

#include <QString>

class QWidget;

class TitledMessage
{
public:
    // Warning icon.
    static void Warn(QWidget* parent, const QString& text);
    // Information icon.
    static void Inform(QWidget* parent, const QString& text);
    // Yes and No with the question icon; true for Yes.
    static bool Ask(QWidget* parent, const QString& text);
};
