/*
 * Loads a skin from disk into the process-wide Skin values. LoadSkin asks SkinFiles for everything
 * it can read and copies into Skin each part that was actually found. It passes any failure text
 * to the reporter given at construction or, when none was given, to SkinReporter::Current.
 * LoadSkinWithFallback calls LoadSkin at most twice, first with the requested name and then with
 * the default skin, and reports between the attempts and after them.
 */
#include "skin/SkinLoader.h"

#include "platform/InstallLayout.h"
#include "platform/SettingsStore.h"
#include "skin/Skin.h"
#include "skin/SkinFiles.h"
#include "skin/SkinReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

const QString SkinLoader::kDefaultSkin = QStringLiteral("Quilla Windows");

QString SkinLoader::MakerWebSite()
{
    return quilla::platform::SettingsStore::ReadSettingString(QStringLiteral("WebSiteUrl"));
}

SkinLoader::SkinLoader(const QString& programFolder, SkinReporter* reporter)
    : m_programFolder(programFolder), m_reporter(reporter)
{
    // The trailing "/" lets SkinsFolder append "QLSkins/" directly.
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
    return SkinFiles::PictureNames();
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
        // completeBaseName drops only the last suffix, so "My.Skin.QLS" is listed as "My.Skin".
        names << QFileInfo(file).completeBaseName();
    }
    return names;
}

void SkinLoader::Report(const QString& text) const
{
    SkinMessage message;
    message.text = text;
    // Loader failures use the default error caption with no icon, unlike the fallback and
    // default-skin messages below.
    message.caption = SkinCaption::DefaultError;
    message.icon = SkinIcon::None;
    (m_reporter != nullptr ? *m_reporter : SkinReporter::Current()).Report(message);
}

bool SkinLoader::LoadSkin(const QString& name)
{
    // The folder is set before loading, so it names the attempted skin even when loading fails.
    Skin::SetFolder(SkinsFolder() + name);
    const SkinFiles::Loaded loaded = SkinFiles::Load(SkinsFolder(), name, m_progress);
    // A failure leaves the skin values as far as loading got.
    if (loaded.indexRead) {
        Skin::SetColours(loaded.index);
    }
    // A height of 0 means "diary_normal" was never read, so the previous value is kept.
    if (loaded.buttonHeight > 0) {
        Skin::SetButtonHeight(loaded.buttonHeight);
    }
    if (!loaded.bodyBackPicture.isEmpty()) {
        Skin::SetBodyBackPicture(loaded.bodyBackPicture);
    }
    if (!loaded.bodyFrontPicture.isEmpty()) {
        Skin::SetBodyFrontPicture(loaded.bodyFrontPicture);
    }
    if (!loaded.message.isEmpty()) {
        Report(loaded.message);
    }
    return loaded.ok;
}

bool SkinLoader::LoadSkinWithFallback(const QString& name)
{
    if (LoadSkin(name)) {
        return true;
    }
    // The same reporter serves both messages. The fallback message is shown even when the first
    // skin failed silently because its index file was missing.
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
