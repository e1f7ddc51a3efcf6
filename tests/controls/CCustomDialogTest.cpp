/*
 * Tests the skinned dialog window: how its background picture is tiled or cropped, the four
 * colours of its optional frame, and how control ids are dispatched. The command tests build
 * dialogs from template 900 and address its controls by number. OnCommand binds a handler to an
 * id, and Command runs it directly. OK and Cancel close the dialog only while no handler claims
 * them. The radio and text tests reach controls through the same ids.
 */
#include "controls/CCustomDialog.h"

#include "SkinScope.h"
#include "controls/CCustomButton.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every pixel different, so a test can tell which picture pixel landed where.
QImage Numbered(int width, int height)
{
    // Red and green come from x and y, so for sizes up to 85 each pixel has its own colour; for
    // example (2, 2) is (6, 6, 4).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y, QColor(x * 3 % 256, y * 3 % 256, (x + y) % 256));
        }
    }
    return image;
}

QImage Grab(QWidget& widget)
{
    // Converted to Format_RGB32, the format Numbered uses, so whole-image and pixel comparisons
    // match like with like.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(CCustomDialogBackground, SmallerPictureIsRepeatedInBothDirections)
{
    SkinScope skin;
    const QImage tile = Numbered(8, 6);
    skin.Write("back_all", tile);
    CCustomDialog dialog(0, SkinBackground::kBackAll);
    dialog.resize(21, 14);

    const QImage shown = Grab(dialog);
    // Every shown pixel must equal tile pixel (x % 8, y % 6); for example (17, 13) shows tile
    // pixel (1, 1).
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 21; ++x) {
            ASSERT_EQ(shown.pixel(x, y), tile.pixel(x % 8, y % 6)) << x << "," << y;
        }
    }
}

TEST(CCustomDialogBackground, LargerPictureShowsItsTopLeftPart)
{
    SkinScope skin;
    const QImage large = Numbered(64, 48);
    skin.Write("back_large", large);
    CCustomDialog dialog(0, SkinBackground::kBackLarge);
    dialog.resize(30, 20);

    // The whole grab equals the top-left 30 by 20 crop, so a larger picture is neither scaled nor
    // centred.
    EXPECT_EQ(Grab(dialog), large.copy(0, 0, 30, 20));
}

TEST(CCustomDialogBackground, FrameUsesTheFourBorderColours)
{
    SkinScope skin;
    skin.Write("back_all", Numbered(8, 8));
    CCustomDialog dialog(0, SkinBackground::kBackAll, nullptr, true);
    dialog.resize(40, 30);
    const QImage shown = Grab(dialog);

    // The frame is two rings: highlight outside and light inside on the top and left; dark shadow
    // outside and shadow inside on the bottom and right. On 40 by 30 the outer ring is at column
    // 39 and row 29.
    const QRgb highlight = skin.Colour(SkinColour::BorderHighlight).rgb();
    const QRgb light = skin.Colour(SkinColour::BorderLight).rgb();
    const QRgb shadow = skin.Colour(SkinColour::BorderShadow).rgb();
    const QRgb dark = skin.Colour(SkinColour::BorderDarkShadow).rgb();
    EXPECT_EQ(shown.pixel(10, 0), highlight);
    EXPECT_EQ(shown.pixel(0, 10), highlight);
    EXPECT_EQ(shown.pixel(10, 1), light);
    EXPECT_EQ(shown.pixel(1, 10), light);
    EXPECT_EQ(shown.pixel(10, 29), dark);
    EXPECT_EQ(shown.pixel(39, 10), dark);
    EXPECT_EQ(shown.pixel(10, 28), shadow);
    EXPECT_EQ(shown.pixel(38, 10), shadow);
    // 10 % 8 is 2, so the tile is still laid from the window's corner under the frame, not from
    // inside it.
    EXPECT_EQ(shown.pixel(10, 10), QImage(Numbered(8, 8)).pixel(2, 2)); // inside: the picture
}

TEST(CCustomDialogBackground, MissingPictureLeavesThePlainWindow)
{
    SkinScope skin;
    CCustomDialog dialog(0, SkinBackground::kBackMain);
    // No picture was written for this background, so Background() is null and the window still
    // paints.
    EXPECT_TRUE(dialog.Background().IsNull());
    dialog.resize(10, 10);
    EXPECT_FALSE(Grab(dialog).isNull());
}

TEST(CCustomDialogCommands, ClickingAControlRunsItsHandler)
{
    CCustomDialog dialog(900);
    int runs = 0;
    dialog.OnCommand(2082, [&] { ++runs; });
    QTest::mouseClick(dialog.Control<QAbstractButton>(2082), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    // Command runs the handler as a click would and returns whether the id has one, so the unbound
    // 4242 gives false.
    EXPECT_TRUE(dialog.Command(2082));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(dialog.Command(4242));
}

TEST(CCustomDialogCommands, OkAndCancelEndTheDialogUnlessHandled)
{
    CCustomDialog ok(900);
    ok.show();
    // Id 1 has no handler here, so clicking it accepts and hides the dialog.
    QTest::mouseClick(ok.Control<QAbstractButton>(1), Qt::LeftButton);
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    EXPECT_FALSE(ok.isVisible());

    CCustomDialog escape(900);
    escape.show();
    QTest::keyClick(&escape, Qt::Key_Escape);
    EXPECT_EQ(escape.result(), QDialog::Rejected);
    EXPECT_FALSE(escape.isVisible());

    CCustomDialog kept(900);
    bool asked = false;
    // A handler on Cancel replaces the default close: Escape runs it and the dialog stays shown.
    kept.OnCommand(CCustomDialog::kIdCancel, [&] { asked = true; });
    kept.show();
    QTest::keyClick(&kept, Qt::Key_Escape);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(kept.isVisible());
}

TEST(CCustomDialogCommands, EmbeddedWindowLeavesEscapeToItsHost)
{
    QWidget host;
    auto* page = new CCustomDialog(900);
    // Once embedded in a host widget, Escape neither closes nor hides the page, and its parent
    // stays the host.
    page->EmbedIn(&host);
    host.show();
    page->show();
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->parentWidget(), &host);
}

TEST(CCustomDialogCommands, AcceleratorRunsItsCommand)
{
    CCustomDialog dialog(900);
    int runs = 0;
    dialog.OnCommand(2105, [&] { ++runs; });
    dialog.AddAccelerator(QKeySequence(Qt::Key_F2), 2105);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.Item(2001)->setFocus();
    // The key goes to child item 2001, so the accelerator must also work while focus is inside the
    // dialog.
    QTest::keyClick(dialog.Item(2001), Qt::Key_F2);
    EXPECT_EQ(runs, 1);
}

TEST(CCustomDialogRadios, GroupsFollowTheTemplateAndCanBeCleared)
{
    CCustomDialog dialog(900);
    dialog.show();
    QTest::mouseClick(dialog.Control<QAbstractButton>(2008), Qt::LeftButton);
    // 2008 and 2009 are in one group, so the second click unchecks the first.
    QTest::mouseClick(dialog.Control<QAbstractButton>(2009), Qt::LeftButton);
    EXPECT_FALSE(dialog.IsChecked(2008));
    EXPECT_TRUE(dialog.IsChecked(2009));

    // The push-like group after the next "group" control is a group of its own.
    QTest::mouseClick(dialog.Control<QAbstractButton>(2011), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsChecked(2009));
    EXPECT_TRUE(dialog.IsChecked(2011));
    // CheckedRadioButton returns the checked id within the inclusive range, or 0 when none is.
    EXPECT_EQ(dialog.CheckedRadioButton(2010, 2012), 2011);

    dialog.CheckRadioButton(2010, 2012, 2012);
    EXPECT_EQ(dialog.CheckedRadioButton(2010, 2012), 2012);
    dialog.CheckRadioButton(2010, 2012, 0); // none, as a rating without a choice shows
    EXPECT_EQ(dialog.CheckedRadioButton(2010, 2012), 0);
}

TEST(CCustomDialogText, ReadsAndWritesTheTextOfEachKind)
{
    CCustomDialog dialog(900);
    // Controls of different kinds all go through the same text calls.
    for (const int id : {2001, 2019, 2025, 2082}) {
        dialog.SetItemText(id, QStringLiteral("text %1").arg(id));
        EXPECT_EQ(dialog.ItemText(id), QStringLiteral("text %1").arg(id));
    }
    dialog.SetItemText(2005, QStringLiteral("Happy"));
    EXPECT_EQ(dialog.ItemText(2005), QStringLiteral("Happy"));
}
