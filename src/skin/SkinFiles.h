#pragma once

// The files of one skin, read and checked as the loader takes them: the 164-byte index file
// "<skins folder>/<name>.QLS" and the 34 pictures of "<skins folder>/<name>/". Only regular
// files are read (a device or a pipe named like a picture would never end or never answer),
// a picture file of at most kMaxPictureBytes and a picture of at most kMaxPicturePixels, so a
// damaged or hostile skin cannot hold up or exhaust the program at start-up. Plain Qt Core and
// Gui, no windows: it runs where no display is. Changes nothing, sets nothing.

#include "skin/SkinIndex.h"

#include <QImage>
#include <QString>
#include <array>
#include <functional>

class SkinFiles
{
public:
    static constexpr int kPictureCount = 34;
    static constexpr int kMinButtonHeight = 20;
    static constexpr int kMaxButtonHeight = 200;
    static constexpr qint64 kMaxPictureBytes = qint64{64} << 20;
    static constexpr qint64 kMaxPicturePixels = qint64{25} << 20;

    // What loading a skin found, as far as it got.
    struct Loaded
    {
        bool ok = false;
        // Why it failed, as the loader reports it; empty when the index file does not exist
        // (a skin that is not there fails silently).
        QString message;
        bool indexRead = false;
        SkinIndex index;
        int buttonHeight = 0; // of "diary_normal", once that picture was read
        QString bodyBackPicture;
        QString bodyFrontPicture;
    };

    // Told "Loading <picture>.qls" once before each picture.
    using Progress = std::function<void(const QString& status)>;

    // skinsFolder ends in "/".
    static Loaded Load(const QString& skinsFolder, const QString& name,
                       const Progress& progress = {});

    // A skin picture: a bitmap file whatever its extension says. A null image when it cannot
    // be read or is refused; `why` (when given) then says why.
    static QImage ReadPicture(const QString& path, QString* why = nullptr);

    // The pictures every skin must hold, in loading order, without ".qls".
    static const std::array<const char*, kPictureCount>& PictureNames();
};
