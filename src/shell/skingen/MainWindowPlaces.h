/*
 * Fixed main-window layout in unscaled client pixels. Everything below the module button row moves
 * down by the button height h. For example, h = 60 gives a 780 by 600 window, a module area from y
 * 110 to 581 and tool strips from y 581 to 596.
 */
#pragma once

// Where the main window puts its buttons, pages and tool strips, in client pixels, for a
// module button height h. The pictures are drawn to fit these places.

#include <QRect>
#include <QString>
#include <array>

struct ButtonPlace
{
    const char* base; // picture base name
    const char* label;
    QRect rect;
};

class MainWindowPlaces
{
public:
    explicit MainWindowPlaces(int h) : m_h(h) {}

    int ButtonHeight() const { return m_h; }
    QSize WindowSize() const { return {780, m_h + 540}; }
    QRect TitleStrip() const { return {30, 30, 419, 20}; }
    QRect ModuleArea() const { return {90, m_h + 50, 600, 471}; }
    QRect ToolStrips() const { return {90, m_h + 521, 600, 15}; }

    std::array<ButtonPlace, 7> ModuleButtons() const
    {
        // The seven module buttons join edge to edge from x 30 to 750.
        return {{{"diary", "Diary", {30, 50, 110, m_h}},
                 {"reminder", "Reminders", {140, 50, 100, m_h}},
                 {"planner", "Planner", {240, 50, 100, m_h}},
                 {"contacts", "Contacts", {340, 50, 100, m_h}},
                 {"cookbook", "Cookbook", {440, 50, 100, m_h}},
                 {"graph", "Graph", {540, 50, 100, m_h}},
                 {"tools", "Tools", {640, 50, 110, m_h}}}};
    }
    std::array<ButtonPlace, 3> TitleButtons() const
    {
        return {{{"about", "About", {450, 30, 100, 20}},
                 {"minimize", "Minimize", {550, 30, 100, 20}},
                 {"exit", "Exit", {650, 30, 100, 20}}}};
    }
    std::array<ButtonPlace, 4> SideButtons() const
    {
        // The side buttons fill x 30 to 90 and x 690 to 750, on either side of the 600-wide module
        // area.
        return {{{"open", "Open", {30, m_h + 50, 30, 90}},
                 {"create", "Create", {60, m_h + 50, 30, 90}},
                 {"options", "Options", {690, m_h + 50, 30, 90}},
                 {"help", "Help", {720, m_h + 50, 30, 90}}}};
    }

private:
    int m_h;
};
