/*
 * Tests how SkinPicture names and loads high-density twins, and that WindowOutline finds the same
 * region in a picture and its twin. The fixture points Skin at a temporary folder holding a red 10
 * by 8 back_all.qls, saved as BMP, and it resets Skin before and after each test. Tests add a blue
 * twin when they need one, so the colour of a pixel shows which file was loaded.
 */
#include "skin/SkinPicture.h"

#include "SkinFixture.h"
#include "skin/Skin.h"
#include "skin/WindowOutline.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A skin folder holding "back_all.qls" (red, 10 by 8) and, when asked, a twin of the given
// size (blue).
class SkinPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset comes first so that nothing left by an earlier test remains before the folder is
        // set.
        Skin::Reset();
        Skin::SetFolder(dir.path());
        Write("back_all.qls", SkinFixture::Plain(10, 8, Qt::red));
    }
    void TearDown() override { Skin::Reset(); }

    void Write(const QString& name, const QImage& image) const
    {
        // The pictures are BMP data despite the .qls name.
        ASSERT_TRUE(image.save(dir.path() + QLatin1Char('/') + name, "BMP"));
    }

    // QTemporaryDir deletes the folder and its files when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

// "@2x" goes before the last extension of the file name only. A dot in a folder name is not taken
// as an extension, so a name without one gets the suffix at its end.
TEST(SkinPictureNames, TwinNameCarriesAt2xBeforeTheExtension)
{
    EXPECT_EQ(SkinPicture::HighDensityName("back_all.qls"), QStringLiteral("back_all@2x.qls"));
    EXPECT_EQ(SkinPicture::HighDensityName("sub.dir/face"), QStringLiteral("sub.dir/face@2x"));
    EXPECT_EQ(SkinPicture::HighDensityName("a.b.qls"), QStringLiteral("a.b@2x.qls"));
}

// Ratios 1.5, 2 and 3 all get the 2x twin, and it is always marked with ratio 2. Its 20 by 16
// pixels therefore still cover 10 by 8 window pixels. Ratio 1 gets the plain picture.
TEST_F(SkinPictureTest, HighDensityScreenGetsTheTwinAtTheSameSizeInWindowPixels)
{
    Write("back_all@2x.qls", SkinFixture::Plain(20, 16, Qt::blue));

    const QImage plain = SkinPicture::Load("back_all.qls", 1.0);
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(plain.devicePixelRatio(), 1.0);

    for (const qreal ratio : {1.5, 2.0, 3.0}) {
        const QImage sharp = SkinPicture::Load("back_all.qls", ratio);
        EXPECT_EQ(sharp.pixelColor(0, 0), QColor(Qt::blue)) << ratio;
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(10, 8));
    }
}

// The plain picture is kept, at ratio 1, when no twin exists or when the twin is not exactly twice
// its size. Here 21 is not 2 × 10.
TEST_F(SkinPictureTest, MissingOrMisfittingTwinLeavesThePicture)
{
    EXPECT_EQ(SkinPicture::Load("back_all.qls", 2.0).pixelColor(0, 0), QColor(Qt::red));
    Write("back_all@2x.qls", SkinFixture::Plain(21, 16, Qt::blue));
    const QImage picture = SkinPicture::Load("back_all.qls", 2.0);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(picture.devicePixelRatio(), 1.0);
    // Without the picture itself there is nothing, twin or not.
    Write("lonely@2x.qls", SkinFixture::Plain(20, 16, Qt::blue));
    EXPECT_TRUE(SkinPicture::Load("lonely.qls", 2.0).isNull());
}

// Runs of six outline pixels lie along the top and left edges and at the right end of the bottom
// row. The twin is an exact nearest-neighbour doubling to 80 by 60 with ratio 2, so both regions,
// taken at 40 by 30, must be equal.
TEST(WindowOutline, TwinOfThePictureGivesTheSameOutline)
{
    const QRgb outline = qRgb(0, 255, 0);
    QImage picture = SkinFixture::Plain(40, 30, Qt::white);
    for (int i = 0; i < 6; ++i) {
        picture.setPixel(i, 0, outline);
        picture.setPixel(0, i, outline);
        picture.setPixel(39 - i, 29, outline);
    }
    QImage twin = picture.scaled(80, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    twin.setDevicePixelRatio(2.0);
    EXPECT_EQ(WindowOutline::Region(twin, QSize(40, 30), outline),
              WindowOutline::Region(picture, QSize(40, 30), outline));
}
