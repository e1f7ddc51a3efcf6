/*
 * Translates a navigator code character into the action, page, tab and command the main window
 * carries out.
 */
#include "shell/NavigatorItems.h"

#include "shell/dialogs/CQuillaDlgTools.h"

namespace {

NavigatorItems::Item Tools(int command)
{
    // Every Tools item targets page 7 with tab 0; only the command differs.
    return {NavigatorItems::Action::ToolsCommand, 7, 0, command};
}

} // namespace

NavigatorItems::Item NavigatorItems::ForCode(QChar code)
{
    switch (code.unicode()) {
    case u'e':
        return {Action::ModuleButton, 1};
    case u'f':
    case u'g':
    case u'h':
    case u'i':
        // Neighbouring codes become tab numbers by their offset: 'f' is tab 0 and 'i' is tab 3.
        return {Action::DiaryTab, 1, code.unicode() - u'f'};
    case u'j':
        return {Action::ModuleButton, 2};
    case u'k':
        return {Action::ModuleButton, 3};
    case u'l':
        return {Action::ModuleButton, 4};
    case u'm':
        return {Action::ModuleButton, 5};
    case u'n':
    case u'o':
    case u'p':
    case u'q':
    case u'r':
        // 'n' is tab 0 through to 'r', which is tab 4.
        return {Action::NutritionTab, 5, code.unicode() - u'n'};
    case u's':
        return {Action::Graph, 6};
    case u't':
        return {Action::ModuleButton, 7};
    case u'u':
        return Tools(CQuillaDlgTools::kCompact);
    case u'x':
        return Tools(CQuillaDlgTools::kWebSite);
    case u'y':
        return Tools(CQuillaDlgTools::kForums);
    case u'z':
        return Tools(CQuillaDlgTools::kWishList);
    case u'{':
        return Tools(CQuillaDlgTools::kChangePassword);
    case u'|':
        return Tools(CQuillaDlgTools::kBackup);
    case u'}':
        return Tools(CQuillaDlgTools::kExport);
    case u'~':
        return {Action::Options};
    // Any code not listed, 'v' and 'w' included, gives the default Item with Action::None.
    default:
        return {};
    }
}
