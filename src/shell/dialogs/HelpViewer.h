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

    // The help pages are dark text on white: the view keeps those colours under any skin, or a
    // dark skin's light text colour would hide the list bullets.
    static void UsePageColours(CCustomHHCtrl* view);

private:
    static void PlaceOverActiveWindow(QWidget* window);
};
