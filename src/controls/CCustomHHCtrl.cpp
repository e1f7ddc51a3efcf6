#include "controls/CCustomHHCtrl.h"

#include "controls/ControlId.h"
#include "skin/SkinReporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

QString& HelpFolderSetting()
{
    static QString folder;
    return folder;
}

QWidget* FindControl(QWidget* host, int id)
{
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
    ControlId::Set(this, kViewId);
    setOpenExternalLinks(true);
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

bool CCustomHHCtrl::CreateHelpView(QWidget* host, int placeholderId, const QString& topic,
                                   SkinReporter* reporter)
{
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
    const QRect place = placeholder->geometry();
    placeholder->hide();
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
    const int inside = page.indexOf(QStringLiteral("::/"));
    if (inside >= 0) {
        page = page.mid(inside + 3);
    }
    const QString path = HelpFolder() + QLatin1Char('/') + page;
    if (page.isEmpty() || !QFileInfo(path).isFile()) {
        setHtml(QStringLiteral("<p>The help page <b>%1</b> could not be found.</p>")
                    .arg(page.toHtmlEscaped()));
        return false;
    }
    setSearchPaths({HelpFolder()});
    setSource(QUrl::fromLocalFile(path));
    return true;
}
