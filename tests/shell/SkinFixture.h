#pragma once

// Writes small but complete skins into a temporary program folder.

#include "skin/SkinIndex.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct SkinFixtureOptions
{
    int buttonHeight = 40; // height of "diary_normal"
    int indexSize = SkinIndex::kSize;
    QStringList missingPictures;    // names without ".qls"
    QMap<QString, QImage> pictures; // replaces the plain picture of that name

    SkinFixtureOptions& ButtonHeight(int height)
    {
        buttonHeight = height;
        return *this;
    }
    SkinFixtureOptions& IndexSize(int size)
    {
        indexSize = size;
        return *this;
    }
    SkinFixtureOptions& Without(const QString& picture)
    {
        missingPictures << picture;
        return *this;
    }
    SkinFixtureOptions& Picture(const QString& name, const QImage& image)
    {
        pictures.insert(name, image);
        return *this;
    }
};

class SkinFixture
{
public:
    SkinFixture();

    // The program folder, ending in "/".
    QString ProgramFolder() const;
    QString SkinFolder(const QString& name) const;

    void WriteSkin(const QString& name, const SkinFixtureOptions& options = {});
    // An index whose colours are all different, so a test can tell them apart.
    static SkinIndex DistinctIndex();
    static QImage Plain(int width, int height, const QColor& colour);

private:
    QTemporaryDir m_dir;
};
