/*
 * Shows the help page of the module the user came from, in a help view created in place of a frame
 * control. The main window records the last page, and showEvent maps it through TopicForPage to a
 * help file. It falls back to the first-time topic when no diary is open. F1 and the help command
 * open the first-time topic in the separate help viewer.
 */
#include "shell/dialogs/CQuillaDlgFirst.h"

#include "controls/CCustomHHCtrl.h"
#include "platform/MessageBox.h"
#include "session/DiarySession.h"
#include "shell/dialogs/HelpViewer.h"

#include <array>

namespace {

constexpr const char* kFirstTimeTopic = "hlpFirstTime.html";

} // namespace

CQuillaDlgFirst::CQuillaDlgFirst(const DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent, true), m_session(session)
{
    auto* view = new CCustomHHCtrl(this);
    HelpViewer::UsePageColours(view);
    // On failure the view is deleted and m_view stays null, so showEvent then leaves the help
    // content unchanged.
    if (view->CreateHelpView(this, kHelpFrame, QLatin1String(kFirstTimeTopic))) {
        m_view = view;
    } else {
        delete view;
        using namespace quilla::platform;
        MessageBox::Show(this, {QStringLiteral("Unable to initialize help!"), QString(),
                                MessageIcon::None, MessageButtons::Ok, false});
    }
    OnCommand(kHelpCommand, [] { HelpViewer::ShowTopic(QLatin1String(kFirstTimeTopic)); });
    AddAccelerator(QKeySequence(Qt::Key_F1), kHelpCommand);
}

QString CQuillaDlgFirst::TopicForPage(int page)
{
    static const std::array<const char*, 8> kTopics = {
        kFirstTimeTopic,    "hlpDiary.html",    "hlpReminders.html", "hlpPlanner.html",
        "hlpContacts.html", "hlpCookbook.html", "hlpGraph.html",     "hlpTools.html"};
    // Index 0 of the table is the first-time topic, so pages 1 to 7 index it directly: page 3
    // gives hlpPlanner.html, while 0, 8 or -1 give the first-time topic.
    if (page < 1 || page > 7) {
        return QLatin1String(kFirstTimeTopic);
    }
    return QLatin1String(kTopics[static_cast<std::size_t>(page)]);
}

void CQuillaDlgFirst::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // Without an open diary the stored page is reset to 0, and it stays 0 until the main window
    // sets another.
    if (!m_session.IsOpen()) {
        m_lastPage = 0;
    }
    if (m_view != nullptr) {
        m_view->ShowTopic(TopicForPage(m_lastPage));
    }
}
