#pragma once

// What each item of the navigator does: the navigator sends the item's code, a character from
// "e" to "~", and the main window performs the action this table names for it.

#include <QChar>

class NavigatorItems
{
public:
    enum class Action {
        None,
        ModuleButton, // press the module button of `page`
        DiaryTab,     // show page 1 and select tab `tab` of the entry viewer
        NutritionTab, // show page 5 and select tab `tab` of the nutrition sheet
        Graph,
        ToolsCommand, // the Tools page's action bound to `command`
        Options,
    };
    struct Item
    {
        Action action = Action::None;
        int page = 0;
        int tab = 0;
        int command = 0;
    };

    static Item ForCode(QChar code);
};
