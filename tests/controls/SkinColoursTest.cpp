// Windows the program does not draw itself (message boxes, file dialogs, help pages, scroll
// bars) follow the skin's colours, on a light skin and on a dark one.

#include "SkinScope.h"
#include "controls/CCustomHHCtrl.h"
#include "controls/SkinPalette.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One parameter set. The name gives the test instance names and the PrintTo output, and the
// colours are the six skin entries the tests check.
struct SkinColours
{
    const char* name;
    QColor face, text, shadow, listBackground, listText, active;
};

// The colours of the two shipped skins that these windows use.
const SkinColours kSkins[] = {
    {"light", QColor(0xE3, 0xE9, 0xF1), QColor(0x1F, 0x2D, 0x3D), QColor(0xA3, 0xAE, 0xBC),
     QColor(0xFF, 0xFF, 0xFF), QColor(0x1F, 0x2D, 0x3D), QColor(0x13, 0x4E, 0x8E)},
    {"dark", QColor(0x2E, 0x35, 0x44), QColor(0xD9, 0xDF, 0xE8), QColor(0x17, 0x1B, 0x23),
     QColor(0x1D, 0x22, 0x2C), QColor(0xD9, 0xDF, 0xE8), QColor(0xF2, 0xC0, 0x6B)},
};

// The SkinScope member is built before SetUp runs, so Skin::Colours() starts from its distinct
// index. SetUp then overrides only six entries, which leaves the others distinct. The palette is
// saved after the skin colours change but before any test calls ApplyToApplication. TearDown can
// therefore undo what the test applied.
class SkinColoursTest : public ::testing::TestWithParam<SkinColours>
{
protected:
    void SetUp() override
    {
        SkinIndex index = Skin::Colours();
        const SkinColours& c = GetParam();
        index.SetColour(SkinColour::ButtonFace, c.face);
        index.SetColour(SkinColour::ButtonText, c.text);
        index.SetColour(SkinColour::BorderShadow, c.shadow);
        index.SetColour(SkinColour::ListBackground, c.listBackground);
        index.SetColour(SkinColour::ListText, c.listText);
        index.SetColour(SkinColour::ButtonTextActive, c.active);
        Skin::SetColours(index);
        m_saved = QApplication::palette();
    }
    void TearDown() override
    {
        QApplication::setPalette(m_saved);
        // ApplyToApplication installs an application style sheet, as the scroll bar test asserts.
        // Clearing it keeps one skin's styling out of the next test.
        qApp->setStyleSheet(QString());
    }

    SkinScope skin;

private:
    QPalette m_saved;
};

// gtest finds this overload through the parameter's namespace. Failure messages then print "light"
// or "dark" instead of a raw byte dump.
void PrintTo(const SkinColours& colours, std::ostream* out)
{
    *out << colours.name;
}

// HSL lightness, from 0 to 1.
double Lightness(const QColor& colour)
{
    return colour.lightnessF();
}

} // namespace

TEST_P(SkinColoursTest, MessageBoxesTakeTheSkinsPaletteOnceApplied)
{
    SkinPalette::ApplyToApplication();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quilla"), QStringLiteral("Text"));
    EXPECT_EQ(box.palette().color(QPalette::Window), GetParam().face);
    EXPECT_EQ(box.palette().color(QPalette::WindowText), GetParam().text);
    box.show();
    const QImage shot = box.grab().toImage();
    // Two pixels in from the left edge, at half height, lies away from the icon and the text.
    // There only the window background shows.
    EXPECT_EQ(shot.pixelColor(2, shot.height() / 2), GetParam().face);
}

TEST_P(SkinColoursTest, ScrollBarThumbStandsOutFromItsGroove)
{
    SkinPalette::ApplyToApplication();
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    // A page step of 25 over the range 0–100 gives a thumb about a fifth of the track long. At
    // value 0 it sits at the top, so y=40 falls inside it and y=220 falls in the groove.
    bar.setPageStep(25);
    bar.setValue(0);
    bar.resize(16, 300);
    bar.show();
    const QImage shot = bar.grab().toImage();
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    // The thumb lies at the top, the groove below it.
    const QColor thumb = shot.pixelColor(8, 40);
    const QColor groove = shot.pixelColor(8, 220);
    // A difference of more than 0.15 in lightness is taken as standing out, in either direction.
    // The same check therefore serves both the light and the dark skin.
    EXPECT_GT(std::abs(Lightness(thumb) - Lightness(groove)), 0.15)
        << "thumb " << thumb.name().toStdString() << " groove " << groove.name().toStdString();
}

TEST_P(SkinColoursTest, HelpPagesTakeTheSkinsColoursOverTheirOwn)
{
    QTemporaryDir help;
    QFile page(help.path() + QStringLiteral("/hlpDiary.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // The page sets its own text and background colours, which the skin must override.
    page.write("<html><head><style>body { color: #1e2a38; background: #ffffff; } h1 { color: "
               "#24476e; }</style></head><body><h1>Diary</h1><p>Text</p></body></html>");
    page.close();
    CCustomHHCtrl::SetHelpFolder(help.path());
    CCustomHHCtrl view;
    view.resize(300, 200);
    ASSERT_TRUE(view.ShowTopic(QStringLiteral("hlpDiary.html")));
    view.show();
    const QImage shot = view.viewport()->grab().toImage();
    // The bottom-right corner lies below the short content, so it shows the view's background
    // rather than the page's own one.
    EXPECT_EQ(shot.pixelColor(290, 190), GetParam().listBackground);
    const QString html = view.document()->toHtml();
    // QColor::name gives "#rrggbb" in lower case, so the comparison ignores case. The active
    // colour must appear somewhere in the restyled document.
    EXPECT_TRUE(html.contains(GetParam().active.name(), Qt::CaseInsensitive));
    // Clears the help folder, because the temporary folder is deleted when help goes out of scope.
    CCustomHHCtrl::SetHelpFolder(QString());
}

// Names each instance after its skin, for example
// Skins/SkinColoursTest.ScrollBarThumbStandsOutFromItsGroove/dark.
INSTANTIATE_TEST_SUITE_P(Skins, SkinColoursTest, ::testing::ValuesIn(kSkins),
                         [](const auto& info) { return std::string(info.param.name); });
