#pragma once

// The help viewer: one window of its own that shows a help page (F1, the Help button). Topics
// are page names such as "hlpDiary.html", also written "Quilla.chm::/hlpDiary.html".

#include <QString>

class CCustomHHCtrl;
class QWidget;

class HelpViewer
{
public:
    static constexpr const char* kMainTopic = "HIDD_ROOT_DIALOG.htm";

    // Opens (or raises) the viewer on the topic; gives its view.
    static CCustomHHCtrl* ShowTopic(const QString& topic);
    // The open viewer's view, or nullptr.
    static CCustomHHCtrl* View();
    static void Close();

    // The view and its pages take the skin's list colours (text on background, as the pages'
    // skin style sheet says), so that a dark skin gives a dark help page with readable bullets.
    static void UsePageColours(CCustomHHCtrl* view);

private:
    static void PlaceOverActiveWindow(QWidget* window);
};
