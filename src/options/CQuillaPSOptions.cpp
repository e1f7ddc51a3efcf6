/*
 * Builds the options sheet and, after the main window asks for it, writes its values out. The
 * constructor always adds the general page. Only while the session has a diary selected does it
 * read the diary's configuration once and hand that same copy to the five per-diary pages.
 * StoreSettings reads the general page together with the print sizes from m_custom.
 * StoreDiaryConfig rereads the configuration and lets each page put its values in before writing.
 * F1 goes to the help callback instead of the base sheet.
 */
#include "options/CQuillaPSOptions.h"

#include "controls/CCustomButton.h"
#include "controls/CCustomTabCtrl.h"
#include "options/CQuillaPPOptionsCustom.h"
#include "options/CQuillaPPOptionsCustom2.h"
#include "options/CQuillaPPOptionsCustom3.h"
#include "options/CQuillaPPOptionsFibro.h"
#include "options/CQuillaPPOptionsGeneral.h"
#include "platform/AppIdentity.h"
#include "platform/MessageBox.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QKeyEvent>

using quilla::platform::MessageBox;

CQuillaPSOptions::CQuillaPSOptions(DiarySession& session, QWidget* parent,
                                   CQuillaPPOptionsNaming::MoodFace faces,
                                   std::function<void()> help)
    : CCustomPropertySheet(QStringLiteral("Options"), parent), m_session(session),
      m_general(new CQuillaPPOptionsGeneral), m_help(std::move(help))
{
    AddPage(m_general);
    // Without a selected diary, m_custom stays null and m_diaryPages stays empty; StoreSettings
    // and StoreDiaryConfig both test for this.
    if (m_session.IsSelected()) {
        CDiaryDatabase db = m_session.Storage();
        // Kept so that StoreDiaryConfig writes nothing when this first read failed, since the
        // pages would then hold only empty values.
        m_configRead = db.ReadConfig();
        // Unreadable: the pages show empty values, and "Save" leaves the configuration alone.
        DiaryConfig config;
        if (m_configRead) {
            config = db.config;
        }
        m_custom = new CQuillaPPOptionsCustom(m_session, config, m_configRead);
        // The vector's order is the tab order after the general page. m_custom is also kept on its
        // own so that StoreSettings can ask it for the print sizes.
        m_diaryPages = {
            new CQuillaPPOptionsNaming(m_session, config, m_configRead, std::move(faces)), m_custom,
            new CQuillaPPOptionsCustom2(m_session, config, m_configRead),
            new CQuillaPPOptionsCustom3(m_session, config, m_configRead),
            new CQuillaPPOptionsFibro(m_session, config, m_configRead)};
        for (CQuillaPPOptionsDiaryPage* page : m_diaryPages) {
            AddPage(page);
            // Shown as the diary has them, but a read-only diary takes no changes.
            page->setEnabled(!m_session.IsReadOnly());
        }
    } else {
        MessageBox::Show(this, {QStringLiteral("You don't have a diary open, so you can only "
                                               "change general options. Once you open or "
                                               "create a diary, you will have access to all "
                                               "options available!"),
                                quilla::platform::AppIdentity::AppTitle(),
                                quilla::platform::MessageIcon::Information,
                                quilla::platform::MessageButtons::Ok, true});
    }
    Button(kOK)->setText(QStringLiteral("Save"));
    Button(kCancel)->setText(QStringLiteral("Discard"));
    Button(kHelp)->setText(QStringLiteral("Help"));
    Button(kHelp)->hide();
    // The six captions are wider than the pages: the sheet grows until every tab shows.
    if (PageCount() > 0) {
        // The right edge of the last tab plus an 8-pixel margin. For example, a last tab ending at
        // 512 in a 480-wide tab control gives 520, so the sheet grows by 40.
        const int needed = TabControl()->ItemRect(PageCount() - 1).right() + 8;
        if (needed > TabControl()->width()) {
            resize(width() + needed - TabControl()->width(), height());
        }
    }
    // Every page is shown once, last to first, so the general page ends in front.
    for (int i = PageCount() - 1; i >= 0; --i) {
        // Activating each page builds it once; the loop ends at index 0, so the general page is
        // the active one.
        SetActivePage(i);
    }
}

CQuillaPSOptions::~CQuillaPSOptions() = default;

bool CQuillaPSOptions::StoreSettings() const
{
    // With no per-diary pages, -1 is passed for both sizes.
    return m_general->Store(m_custom != nullptr ? m_custom->HeadSize() : -1,
                            m_custom != nullptr ? m_custom->BodySize() : -1);
}

bool CQuillaPSOptions::StoreDiaryConfig() const
{
    // Nothing to write counts as success, so the caller sees true.
    if (!m_session.IsSelected() || m_session.IsReadOnly() || m_diaryPages.empty() ||
        !m_configRead) {
        return true;
    }
    CDiaryDatabase db = m_session.Storage();
    // Read again rather than reusing the copy taken when the sheet was built, so the pages apply
    // their values to the configuration as it is now.
    if (!db.ReadConfig()) {
        // const_cast only because the message box takes a non-const parent and this method is
        // const.
        MessageBox::Inform(const_cast<CQuillaPSOptions*>(this),
                           QStringLiteral("Unable to read the configuration file!"),
                           quilla::platform::AppIdentity::AppName());
        return false;
    }
    // Pages apply in tab order, so a later page wins if two write the same field.
    for (const CQuillaPPOptionsDiaryPage* page : m_diaryPages) {
        page->ApplyTo(db.config);
    }
    return db.WriteConfig();
}

void CQuillaPSOptions::keyPressEvent(QKeyEvent* event)
{
    // The help key opens the options' help topic; the sheet offers no help button.
    if (event->key() == Qt::Key_F1) {
        if (m_help) {
            m_help();
        }
        // F1 is accepted and kept from the base sheet even when no help callback was given.
        event->accept();
        return;
    }
    CCustomPropertySheet::keyPressEvent(event);
}
