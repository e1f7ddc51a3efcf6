#pragma once

// The main window's eight module pages, made once and embedded over its module area
// (600 by 471 pixels at client (90, H + 50)); one shows at a time. Page 0 is the first-time
// help, 7 the Tools page; 1 to 6 (diary, reminders, planner, contacts, nutrition, graph) are
// placeholders until their modules replace them (SetPage).
//
// The calls the main window makes into the pages of later modules are here, each doing
// nothing until its page exists: they are where those modules join in.

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <array>

class CCustomDialog;
class CQuillaDlgFirst;
class CQuillaDlgTools;
class QWidget;

class ModulePages
{
public:
    static constexpr int kCount = 8;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 471;
    static QRect AreaFor(int buttonHeight) { return {90, buttonHeight + 50, kWidth, kHeight}; }
    // "Diary", "Reminders", ... for pages 1 to 6; "First-time help" and "Tools" for 0 and 7.
    static QString ModuleName(int page);

    ModulePages(QWidget* host, int buttonHeight);

    void Create();
    bool AllExist() const;
    CCustomDialog* Page(int n) const;
    CQuillaDlgFirst* FirstTimePage() const;
    CQuillaDlgTools* ToolsPage() const;
    // Puts a module's own page in place of page n (the old one goes).
    void SetPage(int n, CCustomDialog* page);

    // Puts every page at the module area without resizing it.
    void Place();
    // Hides the other pages and shows page n with the focus.
    void ShowOnly(int n);
    void HideAll();

    // ---- Calls into the pages of later modules ------------------------------------------
    // The entries list of page 1: emptied and disabled while no diary is open.
    void EmptyAndDisableEntries();
    // Enabled, filled with every entry of the open diary, focused.
    void EnableAndFillEntries();
    void SelectLastEntry();
    void ShowEntryOfRow(int row);
    // The entry selected in the list, shown again (its diary's names may have changed).
    void ShowSelectedEntry();
    // The entry viewer of page 1: the program's banner after a diary was created.
    void ShowBanner(const QStringList& lines);
    // 0 "Text and Parameters", 1 "Body Pain Map", 2 "Medication", 3 "Fibromyalgia Parameters".
    void SelectDiaryViewerTab(int tab);
    // 0 "Cookbook", 1 "Ingredients", 2 "Daily Calories", 3 "Shopping List", 4 "Units
    // Calculator".
    void SelectNutritionTab(int tab);
    // The graph page's list of entries, refilled from the open diary.
    void RefillGraphEntries();
    // Asks the graph page to draw again.
    void PostDrawGraph();

private:
    QWidget* m_host;
    int m_buttonHeight;
    std::array<QPointer<CCustomDialog>, kCount> m_pages;
};
