/*
 * Keeps the eight module pages as guarded pointers, so a page deleted elsewhere reads as null.
 * Create fills each empty slot in order: pages 0 and 7 are built directly, the others by the
 * factories in the module registry, and a placeholder goes wherever no page results. Every page
 * enters its slot through SetPage, which embeds it over the host's module area. The main window's
 * queries go through Module, which yields null for pages 0 and 7 and for placeholders, so the
 * forwarding methods quietly do nothing there.
 */
#include "shell/ModulePages.h"

#include "messages/RegisteredMessages.h"
#include "modulekit/ModulePage.h"
#include "session/DiarySession.h"
#include "shell/CModulePlaceholderPage.h"
#include "shell/dialogs/CQuillaDlgFirst.h"
#include "shell/dialogs/CQuillaDlgTools.h"

#include <QWidget>

QString ModulePages::ModuleName(int page)
{
    // The names follow the page slots in order: index 0 is the first-time help, 1 the diary, and 7
    // Tools.
    static const std::array<const char*, kCount> kNames = {
        "First-time help", "Diary",    "Reminders", "Planner",
        "Contacts",        "Cookbook", "Graph",     "Tools"};
    // Any number outside 0 to kCount − 1, for example −1 or 8, gets an empty name.
    if (page < 0 || page >= kCount) {
        return QString();
    }
    return QLatin1String(kNames[static_cast<std::size_t>(page)]);
}

ModulePages::ModulePages(QWidget* host, int buttonHeight, DiarySession& session)
    : m_host(host), m_buttonHeight(buttonHeight), m_session(session)
{
}

void ModulePages::Create()
{
    // Filled slots are skipped, so calling Create again only refills slots whose page has since
    // been deleted.
    for (int n = 0; n < kCount; ++n) {
        if (m_pages[static_cast<std::size_t>(n)] != nullptr) {
            continue;
        }
        CCustomDialog* page = nullptr;
        if (n == 0) {
            page = new CQuillaDlgFirst(m_session, m_host);
        } else if (n == 7) {
            page = new CQuillaDlgTools(m_session, m_host);
        } else if (const ModuleRegistry::PageFactory* factory =
                       ModuleRegistry::PageFactoryFor(static_cast<PageSlot>(n))) {
            page = (*factory)(m_host, m_session);
        }
        if (page == nullptr) {
            page = new CModulePlaceholderPage(ModuleName(n), m_host);
        }
        SetPage(n, page);
    }
}

void ModulePages::SetPage(int n, CCustomDialog* page)
{
    if (n < 0 || n >= kCount || page == nullptr) {
        return;
    }
    QPointer<CCustomDialog>& slot = m_pages[static_cast<std::size_t>(n)];
    // The new page takes over the old page's visibility, so a page on show is replaced in place. A
    // slot that was empty stays hidden.
    const bool wasVisible = slot != nullptr && slot->isVisible();
    if (slot != nullptr && slot != page) {
        // The old page is deleted later rather than at once, and passing the page already in the
        // slot keeps it, only embedding and placing it again.
        slot->deleteLater();
    }
    page->EmbedIn(m_host);
    // For a button height of 40, the area is (90, 90, 600, 471).
    page->setGeometry(AreaFor(m_buttonHeight));
    page->setVisible(wasVisible);
    slot = page;
}

bool ModulePages::AllExist() const
{
    for (const auto& page : m_pages) {
        if (page == nullptr) {
            return false;
        }
    }
    return true;
}

CCustomDialog* ModulePages::Page(int n) const
{
    if (n < 0 || n >= kCount) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(n)].data();
}

ModulePage* ModulePages::Module(int n) const
{
    // Pages 0 and 7 are excluded by number. For the rest, the cast gives null for any page that is
    // not a ModulePage, such as the placeholders.
    if (n == static_cast<int>(PageSlot::FirstTimeHelp) || n == static_cast<int>(PageSlot::Tools)) {
        return nullptr;
    }
    return dynamic_cast<ModulePage*>(Page(n));
}

CQuillaDlgFirst* ModulePages::FirstTimePage() const
{
    return dynamic_cast<CQuillaDlgFirst*>(Page(0));
}

CQuillaDlgTools* ModulePages::ToolsPage() const
{
    return dynamic_cast<CQuillaDlgTools*>(Page(7));
}

void ModulePages::Place()
{
    for (const auto& page : m_pages) {
        if (page != nullptr) {
            // Moves each page only, leaving its size as it is.
            page->move(AreaFor(m_buttonHeight).topLeft());
        }
    }
}

void ModulePages::ShowOnly(int n)
{
    // Every other page is hidden first. For an n out of range, Page(n) is null, so all pages end
    // up hidden.
    for (int other = 0; other < kCount; ++other) {
        if (other != n && Page(other) != nullptr) {
            Page(other)->hide();
        }
    }
    if (CCustomDialog* page = Page(n)) {
        page->show();
        // Giving the shown page the focus sends the keys there instead of to the hidden page that
        // had them.
        page->setFocus(Qt::OtherFocusReason);
    }
}

void ModulePages::HideAll()
{
    for (const auto& page : m_pages) {
        if (page != nullptr) {
            page->hide();
        }
    }
}

void ModulePages::Refill(int n)
{
    if (ModulePage* page = Module(n)) {
        page->Refill();
    }
}

void ModulePages::SelectLastEntry()
{
    if (ModulePage* page = Module(kDiaryPage)) {
        page->SelectLast();
    }
}

void ModulePages::ShowEntryOfRow(int row)
{
    if (ModulePage* page = Module(kDiaryPage)) {
        page->ShowRow(row);
    }
}

void ModulePages::ShowSelectedEntry()
{
    if (ModulePage* page = Module(kDiaryPage)) {
        page->ShowCurrent();
    }
}

void ModulePages::ShowBanner(const QStringList& lines)
{
    if (ModulePage* page = Module(kDiaryPage)) {
        page->ShowBanner(lines);
    }
}

void ModulePages::SelectTab(int n, int tab)
{
    if (ModulePage* page = Module(n)) {
        page->SelectTab(tab);
    }
}

void ModulePages::PostDrawGraph()
{
    RegisteredMessages::Post(Page(kGraphPage), QStringLiteral("QLSDrawGraph"));
}
