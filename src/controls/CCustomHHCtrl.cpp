/*
 * An embedded help browser that loads HTML pages from one help folder and recolours them with the
 * skin. ShowTopic strips a "file::/" prefix, checks that the page exists and makes it the source.
 * Each HTML resource then passes through loadResource, which inserts a style sheet built from the
 * skin's colours. CreateHelpView puts the browser in the place of a placeholder control found by
 * id, and focusNextPrevChild lets Tab leave the page after its last link. The help folder is a
 * single process-wide setting.
 */
#include "controls/CCustomHHCtrl.h"

#include "controls/ControlId.h"
#include "controls/SkinPalette.h"
#include "skin/Skin.h"
#include "skin/SkinReporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

QString& HelpFolderSetting()
{
    // A function-local static shared by every view; an empty value means the program folder.
    static QString folder;
    return folder;
}

QColor Mix(const QColor& a, const QColor& b, double t)
{
    // Each channel is interpolated in a straight line: t = 0 gives a and t = 1 gives b. For black
    // to white with t = 0.3 the result is 30% grey. Alpha is not mixed, so the result is always
    // opaque.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QWidget* FindControl(QWidget* host, int id)
{
    // The search covers the whole tree below host, and the first widget in child order with the id
    // wins.
    const QList<QWidget*> children = host->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (ControlId::Of(child) == id) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

CCustomHHCtrl::CCustomHHCtrl(QWidget* parent) : QTextBrowser(parent)
{
    // The id lets FindControl and CCustomDialog::Item find the view, just like the placeholder it
    // replaces.
    ControlId::Set(this, kViewId);
    // External links are opened through the desktop's URL handler rather than being reported by
    // anchorClicked.
    setOpenExternalLinks(true);
    setAccessibleName(QStringLiteral("Help"));
    setPalette(SkinPalette::Make(palette()));
    // The page's own title tells a screen reader which help it is.
    connect(this, &QTextBrowser::sourceChanged, this,
            [this] { setAccessibleDescription(documentTitle()); });
}

QString CCustomHHCtrl::HelpFolder()
{
    const QString& folder = HelpFolderSetting();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void CCustomHHCtrl::SetHelpFolder(const QString& folder)
{
    HelpFolderSetting() = folder;
}

QString CCustomHHCtrl::SkinStyleSheet()
{
    // With no skin the sheet is empty, and loadResource passes pages through unchanged.
    if (!SkinPalette::SkinLoaded()) {
        return QString();
    }
    const QColor text = Skin::Colour(SkinColour::ListText);
    const QColor back = Skin::Colour(SkinColour::ListBackground);
    const QColor accent = Skin::Colour(SkinColour::ButtonTextActive);
    // The note background lies halfway between the list background and the button face, and the
    // quiet text colour is the text colour moved 30% toward the background.
    const QColor note = Mix(back, Skin::Colour(SkinColour::ButtonFace), 0.5);
    const QColor quiet = Mix(text, back, 0.3);
    // Selectors one step more specific than the pages' own, so that they win over them.
    return QStringLiteral("html body { color: %1; background: %2; }\n"
                          "body h1, body h2, body h3, body .key, body a { color: %3; }\n"
                          "body .note { background: %4; }\n"
                          "body .nav { color: %5; }\n")
        .arg(text.name(), back.name(), accent.name(), note.name(), quiet.name());
}

QVariant CCustomHHCtrl::loadResource(int type, const QUrl& name)
{
    QVariant resource = QTextBrowser::loadResource(type, name);
    const QString style = SkinStyleSheet();
    // Pages opened by name arrive before their kind is known.
    const QString page = name.path().toLower();
    const bool html =
        type == QTextDocument::HtmlResource ||
        (type == QTextDocument::UnknownResource &&
         (page.endsWith(QLatin1String(".html")) || page.endsWith(QLatin1String(".htm"))));
    // Only raw bytes are patched. Images, non-HTML files and resources that are already decoded
    // pass through untouched.
    if (!html || style.isEmpty() || resource.typeId() != QMetaType::QByteArray) {
        return resource;
    }
    // The skin's rules come after the page's own, so they win where both say something.
    QByteArray bytes = resource.toByteArray();
    const QByteArray rules = "<style>\n" + style.toUtf8() + "</style>\n";
    // The match is case-sensitive. A page without exactly "</head>" gets the rules at its very
    // start, where its own later rules come after them.
    const qsizetype head = bytes.indexOf("</head>");
    if (head >= 0) {
        bytes.insert(head, rules);
    } else {
        bytes.prepend(rules);
    }
    return bytes;
}

bool CCustomHHCtrl::focusNextPrevChild(bool next)
{
    // The browser starts over at the first link after the last one, so Tab would never leave
    // the page: when it goes round, the focus moves on to the window's next control instead.
    const QTextCursor before = textCursor();
    if (!QTextBrowser::focusNextPrevChild(next)) {
        return false;
    }
    // If no link was selected before, as on the first Tab into the page, or the focus has already
    // left, the browser's own move stands.
    if (!hasFocus() || !before.hasSelection()) {
        return true;
    }
    const QTextCursor after = textCursor();
    const bool wentRound =
        after.hasSelection() && (next ? after.selectionStart() <= before.selectionStart()
                                      : after.selectionStart() >= before.selectionStart());
    if (!wentRound) {
        return true;
    }
    // The cursor goes back to the start with no selection, so the next Tab into the page begins
    // again at its first link.
    QTextCursor start(document());
    setTextCursor(start);
    return QWidget::focusNextPrevChild(next);
}

bool CCustomHHCtrl::CreateHelpView(QWidget* host, int placeholderId, const QString& topic,
                                   SkinReporter* reporter)
{
    // A null host is reported in the same way as a missing control.
    QWidget* placeholder = host != nullptr ? FindControl(host, placeholderId) : nullptr;
    if (placeholder == nullptr) {
        SkinMessage message;
        message.text = QStringLiteral("Unable to create HHCtrl!");
        message.caption = SkinCaption::AppName;
        message.owner = host;
        (reporter != nullptr ? *reporter : SkinReporter::Current()).Report(message);
        return false;
    }
    QWidget* parent = placeholder->parentWidget();
    // The geometry is in the parent's coordinates, so taking the same parent keeps the rectangle
    // in the same place.
    const QRect place = placeholder->geometry();
    placeholder->hide();
    // Deletion waits for the event loop, so the placeholder is hidden now to keep it from showing
    // under the view in the meantime.
    placeholder->deleteLater();
    setParent(parent);
    setGeometry(place);
    show();
    ShowTopic(topic);
    return true;
}

bool CCustomHHCtrl::ShowTopic(const QString& topic)
{
    QString page = topic;
    // For example, "Quilla.chm::/hlpDiary.html" finds the marker at 10 and keeps "hlpDiary.html"
    // from 13 on.
    const int inside = page.indexOf(QStringLiteral("::/"));
    if (inside >= 0) {
        page = page.mid(inside + 3);
    }
    const QString path = HelpFolder() + QLatin1Char('/') + page;
    // An empty page name would point at the folder itself, and isFile also rejects folders.
    if (page.isEmpty() || !QFileInfo(path).isFile()) {
        setHtml(QStringLiteral("<p>The help page <b>%1</b> could not be found.</p>")
                    .arg(page.toHtmlEscaped()));
        return false;
    }
    // The search path lets relative images and links in the page resolve inside the help folder.
    setSearchPaths({HelpFolder()});
    setSource(QUrl::fromLocalFile(path));
    return true;
}
