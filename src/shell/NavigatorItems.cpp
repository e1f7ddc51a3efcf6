#include "NavigatorItems.h"

NavigatorItems::Item NavigatorItems::ForCode(QChar code)
{
    switch (code.unicode()) {
    case u'e':
        return {Action::ModuleButton, 1, 0};
    case u'f':
    case u'g':
    case u'h':
    case u'i':
        return {Action::DiaryTab, 1, code.unicode() - u'f'};
    case u'j':
        return {Action::ModuleButton, 2, 0};
    case u'k':
        return {Action::ModuleButton, 3, 0};
    case u'l':
        return {Action::ModuleButton, 4, 0};
    case u'm':
        return {Action::ModuleButton, 5, 0};
    case u'n':
    case u'o':
    case u'p':
    case u'q':
    case u'r':
        return {Action::NutritionTab, 5, code.unicode() - u'n'};
    case u's':
        return {Action::Graph, 6, 0};
    case u't':
        return {Action::ModuleButton, 7, 0};
    case u'u':
        return {Action::CompactEntries, 7, 0};
    case u'x':
        return {Action::WebSite, 7, 0};
    case u'y':
        return {Action::Forums, 7, 0};
    case u'z':
        return {Action::WishList, 7, 0};
    case u'{':
        return {Action::ChangePassword, 7, 0};
    case u'|':
        return {Action::Backup, 7, 0};
    case u'}':
        return {Action::ExportToText, 7, 0};
    case u'~':
        return {Action::Options, 0, 0};
    default:
        return {};
    }
}
