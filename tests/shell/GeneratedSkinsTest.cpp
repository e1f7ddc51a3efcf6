/*
 * Checks the skins and mood faces that the build writes into the program folder. There must be
 * exactly two skins. Each must load without a reported message and name an author. Its pictures
 * must have sizes tied to the skin's button height `h`. Its window outline must cut away the four
 * corner pixels while keeping the inner cross of the window. Skin state is read through static
 * `Skin` calls, so it is shared between loop passes and is reset after each skin.
 */
#include "RecordingSkinReporter.h"
#include "skin/Skin.h"
#include "skin/SkinLoader.h"
#include "skin/WindowOutline.h"

#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

// The skins and faces the build draws into the program folder.

namespace {

const QString kProgramFolder = QStringLiteral(QUILLA_TEST_PROGRAM_DIR);

// Reads a skin picture as BMP through the path that `Skin::PicturePath` gives for `name` plus
// ".qls". A picture that cannot be read comes back as a null image, so the size checks below fail
// instead of crashing.
QImage Picture(const QString& name)
{
    QImageReader reader(Skin::PicturePath(name + QStringLiteral(".qls")), "BMP");
    return reader.read();
}

} // namespace

TEST(GeneratedSkins, BothSkinsLoadAndTheirPicturesFitTheMainWindow)
{
    EXPECT_EQ(SkinLoader::SkinNames(kProgramFolder),
              QStringList({"Quilla Night", "Quilla Windows"}));
    for (const QString& name : SkinLoader::SkinNames(kProgramFolder)) {
        SCOPED_TRACE(qPrintable(name));
        RecordingSkinReporter reporter;
        ASSERT_TRUE(SkinLoader(kProgramFolder, &reporter).LoadSkin(name));
        // The recording reporter must stay empty, so loading may not even warn.
        EXPECT_TRUE(reporter.messages.empty());
        EXPECT_FALSE(Skin::Author().isEmpty());

        const int h = Skin::ButtonHeight();
        // The back picture grows with the button height, for example `h` = 40 gives 780 by 580.
        EXPECT_EQ(Picture("back_large").size(), QSize(780, h + 540));
        const struct
        {
            const char* base;
            QSize size;
        } buttons[] = {{"diary", {110, h}},    {"reminder", {100, h}}, {"planner", {100, h}},
                       {"contacts", {100, h}}, {"cookbook", {100, h}}, {"graph", {100, h}},
                       {"tools", {110, h}},    {"about", {100, 20}},   {"minimize", {100, 20}},
                       {"exit", {100, 20}},    {"open", {30, 90}},     {"create", {30, 90}},
                       {"options", {30, 90}},  {"help", {30, 90}}};
        // Each button needs a normal and a pushed picture of the same listed size. The size is
        // checked per picture, so one wrong file names itself through the streamed base name.
        for (const auto& button : buttons) {
            const QString base = QString::fromLatin1(button.base);
            EXPECT_EQ(Picture(base + "_normal").size(), button.size) << button.base;
            EXPECT_EQ(Picture(base + "_pushed").size(), button.size) << button.base;
            // Pushed must look different from normal, or hovering shows nothing.
            EXPECT_NE(Picture(base + "_normal"), Picture(base + "_pushed")) << button.base;
        }
        EXPECT_EQ(QImage(Skin::BodyBackPicture(), "BMP").size(), QSize(110, 260));
        EXPECT_EQ(QImage(Skin::BodyFrontPicture(), "BMP").size(), QSize(110, 260));

        // Rounded corners, everything else inside the window.
        const QSize window(780, h + 540);
        // The outline is derived from the back picture. The skin's outline colour marks what lies
        // outside the window.
        const QRegion outline = WindowOutline::Region(Picture("back_large"), window,
                                                      Skin::Colour(SkinColour::Outline).rgb());
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(779, 0), QPoint(0, h + 539), QPoint(779, h + 539)}) {
            EXPECT_FALSE(outline.contains(corner));
        }
        // These two rectangles together cover everything except four 20 by 20 corner squares, the
        // only places where rounding may remove pixels.
        EXPECT_TRUE(outline.contains(QRect(20, 0, 740, h + 540)));
        EXPECT_TRUE(outline.contains(QRect(0, 20, 780, h + 500)));
        // Clears the loaded skin so the next name in the loop starts from nothing.
        Skin::Reset();
    }
}

TEST(GeneratedSkins, SevenMoodFacesLieInTheProgramFolder)
{
    // Moods run from -3 to 3, giving seven files named face-3.bmp to face3.bmp.
    for (int mood = -3; mood <= 3; ++mood) {
        const QImage face(kProgramFolder + QStringLiteral("/face%1.bmp").arg(mood), "BMP");
        EXPECT_EQ(face.size(), QSize(48, 48)) << mood;
    }
}
