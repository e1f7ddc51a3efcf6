/*
 * For every skin in the program folder, loads each picture at ratios 1 and 2. It checks that the
 * twin has twice the size and ratio 2, and that it differs from a nearest-neighbour enlargement of
 * the plain picture in more than one pixel in fifty. That shows the twin was drawn anew rather
 * than scaled. It also checks that the window outline found in the twin of back_large.qls equals
 * the one found in the plain picture. Skin::Reset after each skin clears the loaded skin before
 * the next LoadSkin.
 */
#include "RecordingSkinReporter.h"
#include "skin/Skin.h"
#include "skin/SkinLoader.h"
#include "skin/SkinPicture.h"
#include "skin/WindowOutline.h"

#include <gtest/gtest.h>

// The shipped skins' pictures for high-density screens, as the build draws them.

namespace {

const QString kProgramFolder = QStringLiteral(QUILLA_TEST_PROGRAM_DIR);

// Pixels in which two pictures of one size differ.
int Differences(const QImage& a, const QImage& b)
{
    // Sizes come from a, so b must be at least as large. Whole QRgb values are compared, alpha
    // included.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST(GeneratedTwins, EveryPictureHasASharpTwinOfTwiceItsSizeWithTheSameOutline)
{
    for (const QString& name : SkinLoader::SkinNames(kProgramFolder)) {
        SCOPED_TRACE(qPrintable(name));
        RecordingSkinReporter reporter;
        ASSERT_TRUE(SkinLoader(kProgramFolder, &reporter).LoadSkin(name));
        for (const char* picture : SkinLoader::PictureNames()) {
            const QString file = QString::fromLatin1(picture) + QStringLiteral(".qls");
            // Both pictures are converted to one format, so that pixel values compare equal
            // whenever the colours do.
            const QImage plain = SkinPicture::Load(file, 1.0).convertToFormat(QImage::Format_RGB32);
            const QImage twin = SkinPicture::Load(file, 2.0).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(twin.devicePixelRatio(), 2.0) << picture;
            ASSERT_EQ(twin.size(), plain.size() * 2) << picture;
            // Drawn again at the larger size, not the small picture enlarged.
            const QImage enlarged =
                plain.scaled(plain.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // For example, a 200 by 100 twin must differ in more than 20000 / 50 = 400 pixels.
            EXPECT_GT(Differences(twin, enlarged), twin.width() * twin.height() / 50) << picture;
        }
        // The outline colour comes from the skin just loaded.
        const QRgb outline = Skin::Colour(SkinColour::Outline).rgb();
        const QImage plain = SkinPicture::Load(QStringLiteral("back_large.qls"), 1.0);
        const QImage twin = SkinPicture::Load(QStringLiteral("back_large.qls"), 2.0);
        // Both regions are asked for at the plain picture's size, which is the window's size in
        // window pixels.
        EXPECT_EQ(WindowOutline::Region(twin, plain.size(), outline),
                  WindowOutline::Region(plain, plain.size(), outline));
        Skin::Reset();
    }
}
