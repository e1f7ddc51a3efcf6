#pragma once

// The main window's eight module pages, made once and embedded over its module area
// (600 by 471 pixels at client (90, H + 50)); one shows at a time. Page 0 is the first-time
// help and 7 the Tools page, both the shell's own. Pages 1 to 6 (diary, reminders, planner,
// contacts, nutrition, graph) are made by the factories their modules registered
// (ModuleRegistry); a slot nobody registered gets a placeholder that names its module.
//
// What the main window asks of the module pages goes through the ModulePage interface, so it
// knows no module by name: a page without an answer (the placeholders) simply ignores it. Every
// page is made over the one session of the open diary and hears of it from there.

#include "modulekit/ModuleRegistry.h"

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <array>

class CCustomDialog;
class CQuillaDlgFirst;
class CQuillaDlgTools;
class DiarySession;
class ModulePage;
class QWidget;

class ModulePages
{
public:
    static constexpr int kCount = kPageSlotCount;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 471;
    static constexpr int kDiaryPage = static_cast<int>(PageSlot::Diary);
    static constexpr int kNutritionPage = static_cast<int>(PageSlot::Nutrition);
    static constexpr int kGraphPage = static_cast<int>(PageSlot::Graph);
    static QRect AreaFor(int buttonHeight) { return {90, buttonHeight + 50, kWidth, kHeight}; }
    // "Diary", "Reminders", ... for pages 1 to 6; "First-time help" and "Tools" for 0 and 7.
    static QString ModuleName(int page);

    ModulePages(QWidget* host, int buttonHeight, DiarySession& session);

    void Create();
    bool AllExist() const;
    CCustomDialog* Page(int n) const;
    // Page n as a module's page; nullptr for pages 0 and 7 and for placeholders.
    ModulePage* Module(int n) const;
    CQuillaDlgFirst* FirstTimePage() const;
    CQuillaDlgTools* ToolsPage() const;
    // Puts a page in place of page n (the old one goes).
    void SetPage(int n, CCustomDialog* page);

    // Puts every page at the module area without resizing it.
    void Place();
    // Hides the other pages and shows page n with the focus.
    void ShowOnly(int n);
    void HideAll();

    // ---- What the main window asks of the module pages -------------------------------------
    // Page n fills itself again (the graph page's list of entries, "QLSListTrnsfr").
    void Refill(int n);
    // The diary page's list: its last entry selected, the entry of a row shown, the selected
    // entry shown again (its diary's names may have changed).
    void SelectLastEntry();
    void ShowEntryOfRow(int row);
    void ShowSelectedEntry();
    // The diary page's entry viewer: the program's banner after a diary was created.
    void ShowBanner(const QStringList& lines);
    // A tab of page n: the diary page's entry viewer (0 "Text and Parameters" ... 3
    // "Fibromyalgia Parameters"), the nutrition sheet (0 "Cookbook" ... 4 "Units Calculator").
    void SelectTab(int n, int tab);
    // Asks the graph page to draw again.
    void PostDrawGraph();

private:
    QWidget* m_host;
    int m_buttonHeight;
    DiarySession& m_session;
    std::array<QPointer<CCustomDialog>, kCount> m_pages;
};
