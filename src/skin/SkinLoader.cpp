#include "skin/SkinLoader.h"

#include "skin/Skin.h"
#include "skin/SkinReporter.h"
#include "platform/InstallLayout.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

const QString SkinLoader::kDefaultSkin = QStringLiteral("Quilla Windows");

QString SkinLoader::MakerWebSite()
{
    return quilla::platform::SettingsStore::ReadSettingString(QStringLiteral("WebSiteUrl"));
}

SkinLoader::SkinLoader(const QString& programFolder, SkinReporter* reporter)
    : m_programFolder(programFolder), m_reporter(reporter)
{
    if (!m_programFolder.endsWith(QLatin1Char('/'))) {
        m_programFolder += QLatin1Char('/');
    }
}

QString SkinLoader::DefaultProgramFolder()
{
    return quilla::platform::InstallLayout::DataFolder();
}

const std::array<const char*, SkinLoader::kPictureCount>& SkinLoader::PictureNames()
{
    static const std::array<const char*, kPictureCount> names = {
        "back_all",        "back_large",      "diary_normal",    "diary_pushed",
        "reminder_normal", "reminder_pushed", "planner_normal",  "planner_pushed",
        "contacts_normal", "contacts_pushed", "cookbook_normal", "cookbook_pushed",
        "graph_normal",    "graph_pushed",    "tools_normal",    "tools_pushed",
        "open_normal",     "open_pushed",     "create_normal",   "create_pushed",
        "options_normal",  "options_pushed",  "help_normal",     "help_pushed",
        "radio_normal",    "radio_pushed",    "about_normal",    "about_pushed",
        "minimize_normal", "minimize_pushed", "exit_normal",     "exit_pushed",
        "body_back",       "body_front",
    };
    return names;
}

QStringList SkinLoader::SkinNames(const QString& programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    const QDir skins(folder + QStringLiteral("QLSkins"));
    QStringList names;
    const QStringList files = skins.entryList({QStringLiteral("*.QLS")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        names << QFileInfo(file).completeBaseName();
    }
    return names;
}

void SkinLoader::Report(const QString& text) const
{
    SkinMessage message;
    message.text = text;
    message.caption = SkinCaption::DefaultError;
    message.icon = SkinIcon::None;
    (m_reporter != nullptr ? *m_reporter : SkinReporter::Current()).Report(message);
}

bool SkinLoader::LoadSkin(const QString& name)
{
    const QString folder = SkinsFolder() + name;
    Skin::SetFolder(folder);

    const QString indexPath = folder + QStringLiteral(".QLS");
    if (!QFileInfo::exists(indexPath)) {
        return false;
    }
    QFile index(indexPath);
    if (!index.open(QIODevice::ReadOnly)) {
        Report(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(indexPath), index.errorString()));
        return false;
    }
    const QByteArray bytes = index.read(SkinIndex::kSize);
    if (bytes.size() < SkinIndex::kSize) {
        Report(QStringLiteral("The index size is incorrect!"));
        return false;
    }
    Skin::SetColours(SkinIndex(bytes));

    for (const char* picture : PictureNames()) {
        const QString fileName = QString::fromLatin1(picture) + QStringLiteral(".qls");
        if (m_progress) {
            m_progress(QStringLiteral("Loading ") + fileName);
        }
        const QString path = folder + QLatin1Char('/') + fileName;
        // Skin pictures are bitmap files whatever their extension says.
        QImageReader reader(path, "BMP");
        const QImage image = reader.read();
        if (image.isNull()) {
            Report(QStringLiteral("Unable to load ") + fileName);
            return false;
        }
        const QLatin1String pictureName(picture);
        if (pictureName == QLatin1String("diary_normal")) {
            Skin::SetButtonHeight(image.height());
            if (image.height() < kMinButtonHeight || image.height() > kMaxButtonHeight) {
                Report(QStringLiteral("Invalid button size! The main buttons must be between 20 "
                                      "and 200 pixels high!"));
                return false;
            }
        } else if (pictureName == QLatin1String("body_back")) {
            Skin::SetBodyBackPicture(path);
        } else if (pictureName == QLatin1String("body_front")) {
            Skin::SetBodyFrontPicture(path);
        }
    }
    return true;
}

bool SkinLoader::LoadSkinWithFallback(const QString& name)
{
    if (LoadSkin(name)) {
        return true;
    }
    SkinReporter& reporter = m_reporter != nullptr ? *m_reporter : SkinReporter::Current();
    SkinMessage fallback;
    fallback.text = QStringLiteral("Unable to load skin file - %1.\nQuilla will try to load the "
                                   "default skin.")
                        .arg(name);
    fallback.caption = SkinCaption::Error;
    fallback.icon = SkinIcon::Warning;
    fallback.topmost = true;
    reporter.Report(fallback);

    if (LoadSkin(kDefaultSkin)) {
        return true;
    }
    SkinMessage failure;
    failure.text = QStringLiteral("Quilla was unable to load its default skin. Please check the "
                                  "/QLSkins directory and visit ") +
                   MakerWebSite() + QStringLiteral(" to download more skins.");
    failure.caption = SkinCaption::AppTitle;
    failure.icon = SkinIcon::Error;
    failure.taskModal = true;
    reporter.Report(failure);
    return false;
}
