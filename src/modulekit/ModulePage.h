#pragma once

// What the main window asks of a module's page. A module's page is a skinned dialog
// (CCustomDialog) that also implements this interface; the main window embeds it over its
// module area once, shows one page at a time and calls these as diaries open and close.
// Every call has a harmless default, so a page implements only what it has.

#include <QStringList>

class ModulePage
{
public:
    virtual ~ModulePage() = default;

    // A diary was opened (its password accepted): enable the page and fill it from the diary.
    virtual void EnableAndFill() {}
    // No diary is open any more: empty the page and disable it.
    virtual void EmptyAndDisable() {}
    // Fill again from the open diary (its entries, names or settings changed elsewhere).
    virtual void Refill() { EnableAndFill(); }
    // Selects one of the page's tabs (the entry viewer's, the nutrition sheet's).
    virtual void SelectTab(int tab) { static_cast<void>(tab); }
    // Shows the page's current item again (after the diary's names changed).
    virtual void ShowCurrent() {}

    // ---- The diary page's list ---------------------------------------------------------------
    virtual void SelectLast() {}
    virtual void ShowRow(int row) { static_cast<void>(row); }
    // The program's banner in place of an entry (after a diary was created).
    virtual void ShowBanner(const QStringList& lines) { static_cast<void>(lines); }

protected:
    ModulePage() = default;
    ModulePage(const ModulePage&) = default;
    ModulePage& operator=(const ModulePage&) = default;
};
