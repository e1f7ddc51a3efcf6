#pragma once

// What a screen reader and a keyboard user find in a window, for the widget tests of every
// window: the controls a user can reach but not hear named, and the path that Tab takes.
//
//   EXPECT_THAT(AccessibilityAudit::UnnamedControls(&window), ::testing::IsEmpty());
//   EXPECT_TRUE(AccessibilityAudit::TabChain(&window).contains(createButton));

#include <QList>
#include <QStringList>

class QWidget;

class AccessibilityAudit
{
public:
    // Walks the window's accessible tree (what AT-SPI offers a screen reader) and lists every
    // shown control that can take the focus or be pressed but has no name, each as
    // "<role> <class> id <control id>" so a failing test says which one.
    static QStringList UnnamedControls(QWidget* window);

    // Activates the window and presses Tab from the focus until the focus comes back to where
    // it started (at most `limit` presses): the widgets visited, in order. A control that
    // keeps Tab to itself shows up as a chain that never reaches the rest.
    static QList<QWidget*> TabChain(QWidget* window, int limit = 200);
};
