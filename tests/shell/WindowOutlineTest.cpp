/*
 * Tests WindowOutline::Region, which turns a skin picture into a window shape by removing pixels
 * of the outline colour, against ColumnScan, a plain column-by-column version kept here as a
 * reference. It also tests ComputeWindowOutline, which sets that shape as a widget's mask from the
 * loaded skin's back_large picture, or reports through the reporter when that picture cannot be
 * loaded.
 */
#include "skin/WindowOutline.h"

#include "RecordingSkinReporter.h"
#include "skin/Skin.h"
#include "SkinFixture.h"
#include "skin/SkinLoader.h"

#include <QRandomGenerator>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The same green the fixture's skins use as their outline colour.
const QRgb kOutline = qRgb(0, 255, 0);

// The outline as the column scan describes it: start from the whole window and cut away,
// column by column, every run of outline-coloured picture pixels.
QRegion ColumnScan(const QImage& picture, const QSize& size)
{
    // Starts full: window pixels beyond the picture's width or height are never outline, so they
    // stay inside.
    QRegion region(0, 0, size.width(), size.height());
    for (int x = 0; x < size.width(); ++x) {
        int y = 0;
        while (y < size.height()) {
            auto isOutline = [&](int yy) {
                // Only the RGB bits are compared; the alpha byte is masked off on both sides.
                return x < picture.width() && yy < picture.height() &&
                       (picture.pixel(x, yy) & 0xFFFFFF) == (kOutline & 0xFFFFFF);
            };
            if (!isOutline(y)) {
                ++y;
                continue;
            }
            int y2 = y;
            // Extends the run down the column: outline rows 2 to 4 at some x give y = 2 and y2 =
            // 5, and remove a 1×3 rectangle.
            while (y2 < size.height() && isOutline(y2)) {
                ++y2;
            }
            region -= QRect(x, y, 1, y2 - y);
            y = y2;
        }
    }
    return region;
}

} // namespace

TEST(WindowOutline, PictureWithoutOutlineColour_GivesTheFullRectangle)
{
    const QImage picture = SkinFixture::Plain(40, 30, Qt::white);
    EXPECT_EQ(WindowOutline::Region(picture, QSize(40, 30), kOutline), QRegion(0, 0, 40, 30));
}

TEST(WindowOutline, OutlineColouredCorners_AreCutAwayIncludingTheRightmostColumn)
{
    QImage picture = SkinFixture::Plain(40, 30, Qt::white);
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29)}) {
        picture.setPixel(corner, kOutline);
    }
    const QRegion region = WindowOutline::Region(picture, QSize(40, 30), kOutline);

    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29)}) {
        EXPECT_FALSE(region.contains(corner)) << corner.x() << "," << corner.y();
    }
    // The corners' neighbours stay, so only the single painted pixels are cut, the rightmost
    // column included.
    for (const QPoint inside : {QPoint(1, 0), QPoint(38, 0), QPoint(39, 1), QPoint(39, 28)}) {
        EXPECT_TRUE(region.contains(inside)) << inside.x() << "," << inside.y();
    }
}

TEST(WindowOutline, MatchesTheColumnScanOnScatteredPixels)
{
    // The fixed seed keeps all 20 rounds reproducible; 40 points on a 13×9 picture may repeat,
    // which only leaves fewer outline pixels.
    QRandomGenerator random(42);
    for (int round = 0; round < 20; ++round) {
        QImage picture = SkinFixture::Plain(13, 9, Qt::white);
        for (int i = 0; i < 40; ++i) {
            picture.setPixel(random.bounded(13), random.bounded(9), kOutline);
        }
        // Windows both smaller and larger than the picture: outside the picture is inside.
        for (const QSize size : {QSize(13, 9), QSize(10, 7), QSize(16, 12)}) {
            EXPECT_EQ(WindowOutline::Region(picture, size, kOutline), ColumnScan(picture, size))
                << "round " << round << " size " << size.width() << "x" << size.height();
        }
    }
}

TEST(WindowOutline, ComputeWindowOutline_MasksTheWindowOrReportsAMissingPicture)
{
    SkinFixture fixture;
    QImage large = SkinFixture::Plain(60, 40, Qt::white);
    large.setPixel(59, 39, kOutline);
    fixture.WriteSkin(QStringLiteral("Shape"), SkinFixtureOptions().Picture("back_large", large));
    RecordingSkinReporter reporter;
    ASSERT_TRUE(SkinLoader(fixture.ProgramFolder(), &reporter).LoadSkin("Shape"));

    QWidget window;
    window.resize(60, 40);
    ASSERT_TRUE(WindowOutline::ComputeWindowOutline(&window, &reporter));
    // The outline pixel in the bottom-right corner is gone from the mask, while its left neighbour
    // stays.
    EXPECT_FALSE(window.mask().contains(QPoint(59, 39)));
    EXPECT_TRUE(window.mask().contains(QPoint(58, 39)));

    QFile::remove(fixture.SkinFolder("Shape") + "/back_large.qls");
    QWidget plain;
    plain.resize(60, 40);
    EXPECT_FALSE(WindowOutline::ComputeWindowOutline(&plain, &reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text, QStringLiteral("Unable to load back_large.qls"));
    EXPECT_EQ(reporter.messages[0].caption, SkinCaption::AppName);
    // The message is owned by the widget being shaped and uses the app-name caption; on failure
    // the widget keeps no mask.
    EXPECT_EQ(reporter.messages[0].owner, &plain);
    EXPECT_TRUE(plain.mask().isEmpty());
    Skin::Reset();
}
