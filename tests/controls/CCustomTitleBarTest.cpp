/*
 * Checks the caption gradient of the title bar. Strip renders a bar of the given width with left
 * and right caption colours and reads its pixels back. BandCount gives the number of flat bands
 * the gradient uses.
 */
#include "controls/CCustomTitleBar.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

QImage Strip(const QColor& left, const QColor& right, int width)
{
    CCustomTitleBar bar;
    bar.resize(width, 20);
    bar.SetCaptionColours(left, right, Qt::white);
    // Converting to one fixed format lets pixels be compared directly with QColor values.
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(CCustomTitleBar, EqualColoursGiveOneFlatColour)
{
    const QColor colour(40, 90, 160);
    const QImage strip = Strip(colour, colour, 120);
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            ASSERT_EQ(strip.pixelColor(x, y), colour) << x << "," << y;
        }
    }
    EXPECT_EQ(CCustomTitleBar::BandCount(colour, colour), 1);
}

TEST(CCustomTitleBar, GradientHasOneBandPerStepOfTheLargestDifference)
{
    const QColor left(10, 20, 30);
    const QColor right(14, 28, 26); // largest difference: green, 8
    // The channel differences are 4, 8 and 4, so the largest step count is 8.
    EXPECT_EQ(CCustomTitleBar::BandCount(left, right), 8);

    const QImage strip = Strip(left, right, 80);
    QSet<QRgb> colours;
    for (int x = 0; x < 80; ++x) {
        colours.insert(strip.pixel(x, 10));
    }
    // Counting the distinct colours along row 10 confirms the eight bands in the drawn pixels.
    EXPECT_EQ(colours.size(), 8);
    EXPECT_EQ(strip.pixelColor(0, 10), left);
    EXPECT_EQ(strip.pixelColor(79, 10), right);
    // Equal widths: 80 pixels in 8 bands of 10.
    EXPECT_EQ(strip.pixel(9, 10), strip.pixel(0, 10));
    // Pixel 10 starts the second band, so its colour differs from pixel 9.
    EXPECT_NE(strip.pixel(10, 10), strip.pixel(9, 10));
    EXPECT_EQ(strip.pixel(79, 10), strip.pixel(70, 10));
}
