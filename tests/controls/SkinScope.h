#pragma once

// A skin for one test: a temporary skin folder holding the pictures the test writes, and an
// index whose colours all differ. Everything is forgotten at the end.

#include "skin/Skin.h"
#include "SkinFixture.h"

#include <QImage>
#include <QTemporaryDir>

class SkinScope
{
public:
    SkinScope()
    {
        Skin::Reset();
        Skin::SetFolder(m_dir.path());
        Skin::SetColours(SkinFixture::DistinctIndex());
    }
    ~SkinScope() { Skin::Reset(); }
    SkinScope(const SkinScope&) = delete;
    SkinScope& operator=(const SkinScope&) = delete;

    // Writes a picture of the skin (name without ".qls").
    void Write(const QString& name, const QImage& image) const
    {
        image.save(m_dir.path() + QLatin1Char('/') + name + QStringLiteral(".qls"), "BMP");
    }
    QString Folder() const { return m_dir.path(); }

    static QColor Colour(SkinColour entry) { return Skin::Colour(entry); }

private:
    QTemporaryDir m_dir;
};
