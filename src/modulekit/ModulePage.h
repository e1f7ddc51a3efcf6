#pragma once

// What the main window asks of a module's page. A module's page is a skinned dialog
// (CCustomDialog) that also implements this interface; the main window embeds it over its
// module area once and shows one page at a time. Diaries opening, closing and changing the
// page hears from the session it was made with (DiarySession), not from here. Every call has
// a harmless default, so a page implements only what it has.

#include <QStringList>

class ModulePage
{
public:
    virtual ~ModulePage() = default;

    // Fill again from the open diary (the graph page's list of entries, "QLSListTrnsfr").
    virtual void Refill() {}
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
