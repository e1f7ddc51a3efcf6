#pragma once

// An embedded help viewer that takes the place of a placeholder control and shows the
// program's HTML help pages, which lie beside the executable ("hlp*.html"). The pages follow
// the skin: a style sheet in the skin's colours is laid over their own light one.

#include <QTextBrowser>

class SkinReporter;

class CCustomHHCtrl : public QTextBrowser
{
    Q_OBJECT
public:
    static constexpr int kViewId = 59648;

    explicit CCustomHHCtrl(QWidget* parent = nullptr);

    // Takes the rectangle of the host's control placeholderId, removes that control and shows
    // the topic there. Reports "Unable to create HHCtrl!" when there is no such control.
    bool CreateHelpView(QWidget* host, int placeholderId, const QString& topic,
                        SkinReporter* reporter = nullptr);
    // Shows a topic: a page name such as "hlpDiary.html", also written as
    // "Quilla.chm::/hlpDiary.html". False when the page does not exist.
    bool ShowTopic(const QString& topic);

    // The folder of the help pages: the program folder unless set (tests).
    static QString HelpFolder();
    static void SetHelpFolder(const QString& folder);

    // The pages' colours taken from the skin: text and background of the lists, headings and
    // links in the active button text colour. Empty while no skin is loaded.
    static QString SkinStyleSheet();

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    // Tab walks the page's links and, after the last one, leaves the view.
    bool focusNextPrevChild(bool next) override;
};
