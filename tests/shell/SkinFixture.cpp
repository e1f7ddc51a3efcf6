/*
 * Writes complete skins into a temporary program folder. Each skin gets an index file of distinct
 * colours, cut or padded to a chosen size, and one BMP picture for every name SkinLoader lists,
 * and the options can drop or replace pictures. Everything is written under the fixture's own
 * QTemporaryDir, which is removed with it.
 */
#include "SkinFixture.h"

#include "skin/SkinLoader.h"

#include <QDir>
#include <QFile>

SkinFixture::SkinFixture() = default;

QString SkinFixture::ProgramFolder() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString SkinFixture::SkinFolder(const QString& name) const
{
    return ProgramFolder() + QStringLiteral("QLSkins/") + name;
}

SkinIndex SkinFixture::DistinctIndex()
{
    SkinIndex index;
    index.SetAuthor(QStringLiteral("Test Author"));
    // Colour fields lie every 4 bytes, from kFirstColourOffset through kLastColourOffset
    // inclusive.
    for (int offset = SkinIndex::kFirstColourOffset; offset <= SkinIndex::kLastColourOffset;
         offset += 4) {
        // Spread over the colour cube so that no entry is a blend of two others, which lets a
        // test find an entry's exact colour among smoothed pixels.
        const int n = 1 + (offset - SkinIndex::kFirstColourOffset) / 4;
        // Worked numbers: n=1 gives (97, 137, 181), and n=2 gives (194, 194, 76), since
        // 2*151+30=332 wraps to 76.
        index.SetField(offset, SkinIndex::ToColourRef(QColor((n * 97) % 256, (n * 57 + 80) % 256,
                                                             (n * 151 + 30) % 256)));
    }
    // These are set after the loop, so they replace the spread values for those two entries.
    index.SetColour(SkinColour::PictureTransparency, QColor(255, 0, 255));
    index.SetColour(SkinColour::Outline, QColor(0, 255, 0));
    return index;
}

QImage SkinFixture::Plain(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void SkinFixture::WriteSkin(const QString& name, const SkinFixtureOptions& options)
{
    const QString folder = SkinFolder(name);
    QDir().mkpath(folder);

    // The index file sits beside the skin's folder as name plus ".QLS", not inside it.
    QFile index(folder + QStringLiteral(".QLS"));
    index.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray bytes = DistinctIndex().Bytes();
    // resize cuts the bytes or pads them with zeros to indexSize, so a test can write a short or
    // overlong index.
    bytes.resize(options.indexSize, '\0');
    index.write(bytes);
    index.close();

    for (const char* picture : SkinLoader::PictureNames()) {
        const QString pictureName = QString::fromLatin1(picture);
        if (options.missingPictures.contains(pictureName)) {
            continue;
        }
        QImage image = Plain(16, 16, QColor(200, 200, 200));
        // "diary_normal" is 100 wide and buttonHeight tall, while other pictures are 16x16 grey. A
        // picture given in the options replaces either.
        if (pictureName == QLatin1String("diary_normal")) {
            image = Plain(100, options.buttonHeight, QColor(200, 200, 200));
        }
        if (options.pictures.contains(pictureName)) {
            image = options.pictures.value(pictureName);
        }
        image.save(folder + QLatin1Char('/') + pictureName + QStringLiteral(".qls"), "BMP");
    }
}
