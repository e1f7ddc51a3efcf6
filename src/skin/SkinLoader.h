#pragma once

// Loads a skin by name from the skins folder of the program folder: the index file
// "QLSkins/<name>.QLS" and the 34 pictures of "QLSkins/<name>/", checking each one, and sets
// the process-wide Skin values. Every message goes through a SkinReporter.

#include "skin/SkinFiles.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class SkinReporter;

class SkinLoader
{
public:
    // Told "Loading <picture>.qls" once before each picture, so that a splash window can show
    // the text and advance its progress bar by one.
    using Progress = std::function<void(const QString& status)>;

    static constexpr int kPictureCount = SkinFiles::kPictureCount;
    static constexpr int kMinButtonHeight = SkinFiles::kMinButtonHeight;
    static constexpr int kMaxButtonHeight = SkinFiles::kMaxButtonHeight;
    static const QString kDefaultSkin; // "Quilla Windows"
    // The maker's site named in the messages: the same setting the Tools page opens.
    static QString MakerWebSite();

    // programFolder: the folder of the program and its data, with or without a final "/".
    // reporter: nullptr uses SkinReporter::Current().
    explicit SkinLoader(const QString& programFolder = DefaultProgramFolder(),
                        SkinReporter* reporter = nullptr);

    void SetProgress(Progress progress) { m_progress = std::move(progress); }

    // Loads the named skin. Fails silently when its index file does not exist; reports every
    // other failure. A failure leaves the Skin values as far as loading got.
    bool LoadSkin(const QString& name);
    // Loads the named skin or, failing that, the default skin; reports when falling back and
    // when even the default skin fails.
    bool LoadSkinWithFallback(const QString& name);

    QString ProgramFolder() const { return m_programFolder; }
    QString SkinsFolder() const { return m_programFolder + QStringLiteral("QLSkins/"); }

    // The data folder of the running program (InstallLayout::DataFolder), ending in "/".
    static QString DefaultProgramFolder();
    // The pictures every skin must hold, in loading order, without ".qls".
    static const std::array<const char*, kPictureCount>& PictureNames();
    // Names of the skins in the skins folder (index files "*.QLS" without extension), sorted.
    static QStringList SkinNames(const QString& programFolder = DefaultProgramFolder());

private:
    void Report(const QString& text) const;

    QString m_programFolder;
    SkinReporter* m_reporter;
    Progress m_progress;
};
