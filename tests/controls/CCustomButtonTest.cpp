/*
 * Tests that a skinned picture button draws its normal or pushed picture through a colour-key mask
 * over the window background, swaps pictures on hover, shifts one pixel when pushed, and reports a
 * missing picture with its full path. SetUp writes the skin pictures into a SkinScope before the
 * dialog and button are created, so every load in the fixture finds them. Every check grabs the
 * whole window, so wherever the mask is transparent the expected colour is the background, not the
 * button.
 */
#include "controls/CCustomButton.h"

#include "RecordingSkinReporter.h"
#include "SkinScope.h"
#include "controls/CCustomDialog.h"

#include <QButtonGroup>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The key colour is passed to LoadPictures as the transparent colour, so it must differ from the
// three face and background colours or real picture pixels would vanish.
const QColor kKey(255, 0, 255);
const QColor kBackground(0, 128, 0);
const QColor kNormal(200, 0, 0);
const QColor kPushed(0, 0, 200);

// A 20 by 20 picture of one colour whose top-left 4 by 4 corner is transparent.
QImage Picture(const QColor& colour)
{
    // Format_RGB32 has no alpha, so the only transparency is the keyed 4 by 4 corner.
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.setPixelColor(x, y, kKey);
        }
    }
    return image;
}

// A window with a plain green background and one picture button at (10, 10), 40 by 30: its
// picture sits at the button's left edge, centred vertically, so at (10, 15) in the window.
class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All three skin pictures are written before anything is created that loads them.
        skin.Write("back_all", SkinFixture::Plain(16, 16, kBackground));
        skin.Write("b_normal", Picture(kNormal));
        skin.Write("b_pushed", Picture(kPushed));
        window = std::make_unique<CCustomDialog>(0);
        window->resize(80, 60);
        // The button is a Qt child of the window, so the window's unique_ptr deletes it and the
        // raw pointer needs no cleanup.
        button = new CCustomButton(window.get());
        button->setGeometry(10, 10, 40, 30);
        ASSERT_TRUE(button->LoadPictures("b_normal.qls", "b_pushed.qls", kKey));
        window->show();
    }

    // Each call repaints through grab, so a check sees the state set just before it.
    QColor At(int x, int y) const { return window->grab().toImage().pixelColor(x, y); }

    // Sends Enter or Leave straight to the widget instead of moving the real cursor, so hover
    // never depends on where the mouse is.
    static void Hover(QWidget* widget, bool on)
    {
        if (on) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(widget, &leave);
        }
    }

    SkinScope skin;
    std::unique_ptr<CCustomDialog> window;
    CCustomButton* button = nullptr;
};

} // namespace

TEST_F(ButtonTest, NormalPictureIsDrawnThroughItsMask)
{
    // The picture starts at (10, 15), so (20, 25) is picture pixel (10, 10), (11, 16) is (1, 1)
    // inside the keyed corner, and (15, 20) is (5, 5).
    EXPECT_EQ(At(20, 25), kNormal);
    EXPECT_EQ(At(11, 16), kBackground); // transparent corner
    EXPECT_EQ(At(15, 20), kNormal);     // just past the corner
}

TEST_F(ButtonTest, HoverShowsThePushedPictureUntilTheMouseLeaves)
{
    Hover(button, true);
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(At(20, 25), kPushed);
    EXPECT_EQ(At(11, 16), kBackground);
    Hover(button, false);
    EXPECT_EQ(At(20, 25), kNormal);

    // With hover tracking off, entering leaves the normal picture in place.
    button->SetTrackHover(false);
    Hover(button, true);
    EXPECT_EQ(At(20, 25), kNormal);
}

TEST_F(ButtonTest, PushedButtonShowsThePushedPictureMovedOnePixel)
{
    // Pushed, the picture is drawn from (11, 16), so window (21, 26) is still picture pixel (10,
    // 10) and column 10 falls outside it.
    button->setDown(true);
    EXPECT_EQ(At(21, 26), kPushed);
    EXPECT_EQ(At(10, 25), kBackground); // the picture's first column moved right
    EXPECT_EQ(At(11, 25), kPushed);

    button->SetShiftWhenPushed(false);
    EXPECT_EQ(At(10, 25), kPushed);
}

TEST_F(ButtonTest, RadioLikeButtonLooksPushedOnlyWhileChecked)
{
    // Its height of 20 equals the picture's, so this picture starts at (10, 40) with no centring
    // offset.
    auto* other = new CCustomButton(window.get());
    other->setGeometry(10, 40, 40, 20);
    ASSERT_TRUE(other->LoadPictures("b_normal.qls", "b_pushed.qls", kKey));
    button->SetRadioLike(true);
    other->SetRadioLike(true);
    QButtonGroup group;
    group.addButton(button);
    group.addButton(other);

    // Hover and focus are taken away after each click, so only the checked state can account for
    // the pushed look.
    QTest::mouseClick(button, Qt::LeftButton);
    Hover(button, false);
    button->clearFocus();
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(At(10, 25), kPushed); // pushed look, not moved: radio-like buttons stay put

    QTest::mouseClick(other, Qt::LeftButton);
    Hover(other, false);
    other->clearFocus();
    // QButtonGroup is exclusive by default, so checking the other button unchecks this one.
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(At(20, 25), kNormal);
}

TEST_F(ButtonTest, EmptyPushedNameUsesTheNormalPictureInBothStates)
{
    // Loading again replaces the pictures; with no pushed name, hovering keeps showing the normal
    // one.
    ASSERT_TRUE(button->LoadPictures("b_normal.qls", QString(), kKey));
    Hover(button, true);
    EXPECT_EQ(At(20, 25), kNormal);
}

TEST_F(ButtonTest, MissingPictureIsReportedWithItsFullPath)
{
    RecordingSkinReporter reporter;
    // One missing file fails the whole load and gives exactly one message, and afterwards the
    // button has no pictures even though the normal one exists.
    EXPECT_FALSE(button->LoadPictures("b_normal.qls", "gone.qls", kKey, &reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text,
              QStringLiteral("Unable to load %1/gone.qls").arg(skin.Folder()));
    EXPECT_EQ(reporter.messages[0].caption, SkinCaption::AppName);
    EXPECT_FALSE(button->HasPictures());
}

TEST_F(ButtonTest, SolidRaisedButtonUsesTheSkinColours)
{
    auto* plain = new CCustomButton(QStringLiteral("Save"), window.get());
    plain->setGeometry(0, 0, 80, 30);
    plain->SetSolidFace(true);
    plain->SetRaisedFrame(true);
    plain->setFocusPolicy(Qt::NoFocus);
    // Counts the pixels of one skin colour in a fresh grab, comparing only the low 24 RGB bits so
    // the alpha byte cannot spoil a match.
    auto count = [&](SkinColour entry) {
        const QImage image = plain->grab().toImage();
        const QRgb wanted = skin.Colour(entry).rgb();
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
            }
        }
        return n;
    };
    // Column 0 is the frame's left edge: highlight while raised, shadow once pushed, as the check
    // below shows.
    EXPECT_EQ(plain->grab().toImage().pixelColor(0, 5), skin.Colour(SkinColour::BorderHighlight));
    EXPECT_EQ(plain->grab().toImage().pixelColor(5, 5), skin.Colour(SkinColour::ButtonFace));
    EXPECT_GT(count(SkinColour::ButtonText), 0);
    EXPECT_EQ(count(SkinColour::ButtonTextActive), 0);
    EXPECT_GT(count(SkinColour::ButtonTextShadow), 0);

    Hover(plain, true);
    EXPECT_GT(count(SkinColour::ButtonTextActive), 0);
    // While hovered, the text is drawn entirely in the active colour.
    EXPECT_EQ(count(SkinColour::ButtonText), 0);

    plain->setDown(true);
    EXPECT_EQ(plain->grab().toImage().pixelColor(0, 5), skin.Colour(SkinColour::BorderShadow));

    plain->setDown(false);
    plain->setEnabled(false);
    // Released first, so the disabled look is checked on its own.
    EXPECT_GT(count(SkinColour::ButtonTextDisabled), 0);
}
