/*
 * Covers converting dialog units to pixels, parsing dialog templates from JSON with exact error
 * messages, and building widgets from templates. DialogUnits holds a horizontal and a vertical
 * base in pixels and scales sizes and rectangles by them. A template gives each control an id, a
 * kind, an optional style and a rect. DialogBuilder turns the parsed controls into child widgets,
 * keyed and tagged by id. CCustomDialog loads a template by number and hands out typed controls
 * through Control<T> and Item.
 */
#include "controls/DialogTemplate.h"

#include "controls/CColorButton.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomDialog.h"
#include "controls/CCustomRichEdit.h"
#include "controls/CCustomSliderCtrl.h"
#include "controls/CCustomStatic.h"
#include "controls/CCustomTabCtrl.h"
#include "controls/CCustomTitleBar.h"
#include "controls/ControlId.h"
#include "controls/DialogBuilder.h"
#include "controls/DialogUnits.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

TEST(DialogUnits, ConvertsLikeTheDialogManagerRoundingHalvesUp)
{
    const DialogUnits units(6, 13); // a horizontal unit is 1.5 pixels, a vertical one 1.625
    // 400 * 1.5 = 600 and 290 * 1.625 = 471.25, which rounds to 471.
    EXPECT_EQ(units.ToPixels(QSize(400, 290)), QSize(600, 471));
    EXPECT_EQ(units.ToPixels(QSize(1, 1)), QSize(2, 2)); // 1.5 and 1.625
    EXPECT_EQ(units.ToPixels(QSize(3, 4)), QSize(5, 7)); // 4.5 and 6.5
    // 73 * 1.5 = 109.5 rounds up to 110, and 160 * 1.625 is exactly 260.
    EXPECT_EQ(units.ToPixels(QSize(73, 160)), QSize(110, 260));
    // The position scales like the size: 67 * 1.5 = 100.5 gives 101, and 1 * 1.625 gives 2.
    EXPECT_EQ(units.ToPixels(QRect(67, 1, 73, 160)), QRect(101, 2, 110, 260));
    // -3 * 6 / 4 = -4.5 gives -5, so negative halves round away from zero.
    EXPECT_EQ(DialogUnits::MulDiv(-3, 6, 4), -5);
}

TEST(DialogUnits, BaseUnitsComeFromTheFontMetrics)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const DialogUnits units = DialogUnits::FromFont(font);
    // BaseX is the rounded mean width over 52 letters. Example: 572 pixels gives 572 / 26 = 22,
    // then (22 + 1) / 2 = 11.
    EXPECT_EQ(units.BaseX(), (letters / 26 + 1) / 2);
    EXPECT_EQ(units.BaseY(), metrics.height());
}

TEST(DialogUnits, DefaultFontMakesAModulePageFitTheMainWindowsModuleArea)
{
    // Other fonts have other widths, so the expected size only holds with this font installed.
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Condensed"))) {
        GTEST_SKIP() << "DejaVu Sans Condensed is not installed";
    }
    const DialogUnits units = DialogUnits::FromFont(DialogUnits::DefaultDialogFont());
    // The default font must give the same 600 by 471 that bases 6 and 13 give above.
    EXPECT_EQ(units.ToPixels(QSize(400, 290)), QSize(600, 471));
}

TEST(DialogTemplate, RefusesMistakesNamingTheControl)
{
    const struct
    {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"id": 5, "size": [10, 10], "controls": [{"id": 7, "kind": "buton", "rect": [0, 0, 1, 1]}]})",
         "control 7: unknown kind \"buton\""},
        {R"({"id": 5, "size": [10, 10], "controls": [{"id": 8, "kind": "edit", "style": "pasword", "rect": [0, 0, 1, 1]}]})",
         "control 8: unknown style \"pasword\""},
        {R"({"id": 5, "size": [10, 10], "controls": [{"id": 9, "kind": "edit", "rect": [0, 0, 1]}]})",
         "control 9: \"rect\" must be [x, y, width, height]"},
        {R"({"size": [10, 10]})", "\"id\" must be a positive number"},
        {R"({"id": 5, "size": [10, 10], "units": "twips"})",
         "\"units\" must be \"dialog\" or \"pixels\""},
    };
    // Each case names the exact message expected. Errors inside a control start with "control N:".
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(DialogTemplate::FromJson(c.json, &error)) << c.json;
        EXPECT_EQ(error, QString::fromLatin1(c.reason));
    }
}

TEST(DialogTemplate, EveryTemplateOfTheProgramParsesAndIsNamedAfterItsNumber)
{
    // The templates are read from the program's built-in resources.
    const QDir folder(QStringLiteral(":/dialogs"));
    const QStringList files = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    QSet<int> ids;
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        const std::optional<DialogTemplate> parsed =
            DialogTemplate::FromJson(file.readAll(), &error);
        ASSERT_TRUE(parsed) << qPrintable(name) << ": " << qPrintable(error);
        // Each file name must start with its template number and an underscore.
        EXPECT_TRUE(name.startsWith(QString::number(parsed->id) + QLatin1Char('_')))
            << qPrintable(name);
        // Template numbers must be unique across all files.
        EXPECT_FALSE(ids.contains(parsed->id)) << "two templates numbered " << parsed->id;
        ids.insert(parsed->id);
    }
}

TEST(DialogBuilder, PixelTemplatesKeepTheirPlaces)
{
    const std::optional<DialogTemplate> parsed = DialogTemplate::FromJson(
        R"({"id": 5, "size": [780, 600], "units": "pixels",
            "controls": [{"id": 2790, "kind": "titlebar", "rect": [30, 30, 419, 20]}]})");
    ASSERT_TRUE(parsed);
    QWidget parent;
    const QHash<int, QWidget*> built =
        DialogBuilder(DialogUnits(6, 13), parsed->pixelUnits).Build(parsed->controls, &parent);
    ASSERT_TRUE(built.contains(2790));
    EXPECT_EQ(built[2790]->geometry(), QRect(30, 30, 419, 20));
    // The builder tags every widget with its id, which ControlId::Of reads back.
    EXPECT_EQ(ControlId::Of(built[2790]), 2790);
}

TEST(DialogBuilder, GalleryTemplateBuildsEveryKindAtItsPlace)
{
    // Template 900 is the control gallery.
    CCustomDialog dialog(900);
    const DialogUnits& units = dialog.Units();
    // The dialog's size is its 400 by 290 dialog units, converted with the dialog's own units.
    EXPECT_EQ(dialog.size(), units.ToPixels(QSize(400, 290)));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Control gallery"));

    EXPECT_NE(dialog.Control<QLineEdit>(2001), nullptr);
    EXPECT_NE(dialog.Control<QSpinBox>(2004), nullptr);
    EXPECT_NE(dialog.Control<QComboBox>(2005), nullptr);
    EXPECT_NE(dialog.Control<QCheckBox>(2006), nullptr);
    EXPECT_NE(dialog.Control<CCustomButton>(2007), nullptr);
    EXPECT_NE(dialog.Control<QRadioButton>(2008), nullptr);
    // A button with a radio style stays a CCustomButton but reports that it behaves like a radio.
    EXPECT_TRUE(dialog.Control<CCustomButton>(2010)->IsRadioLike());
    EXPECT_NE(dialog.Control<QDateEdit>(2013), nullptr);
    EXPECT_NE(dialog.Control<QTimeEdit>(2014), nullptr);
    EXPECT_NE(dialog.Control<QProgressBar>(2015), nullptr);
    EXPECT_NE(dialog.Control<CCustomSliderCtrl>(2016), nullptr);
    EXPECT_NE(dialog.Control<QListWidget>(2017), nullptr);
    EXPECT_NE(dialog.Control<QTreeWidget>(2018), nullptr);
    EXPECT_NE(dialog.Control<QPlainTextEdit>(2019), nullptr);
    EXPECT_NE(dialog.Control<QCalendarWidget>(2020), nullptr);
    EXPECT_NE(dialog.Control<CColorButton>(2021), nullptr);
    EXPECT_NE(dialog.Control<QLabel>(2022), nullptr);
    EXPECT_NE(dialog.Control<CCustomTitleBar>(2023), nullptr);
    EXPECT_NE(dialog.Control<CCustomTabCtrl>(2024), nullptr);
    EXPECT_NE(dialog.Control<CCustomRichEdit>(2025), nullptr);
    EXPECT_NE(dialog.Item(2026), nullptr);
    // The control with id 1 becomes the default button.
    EXPECT_TRUE(dialog.Control<CCustomButton>(1)->isDefault());
    EXPECT_EQ(dialog.findChildren<CCustomStatic*>().size(), 10);

    // Asked as the wrong kind, or by an unknown id, there is no control.
    EXPECT_EQ(dialog.Control<QLineEdit>(2005), nullptr);
    EXPECT_EQ(dialog.Item(9999), nullptr);

    // Each geometry is its template rect in dialog units, converted with the same units as the
    // dialog.
    EXPECT_EQ(dialog.Item(2001)->geometry(), units.ToPixels(QRect(56, 16, 130, 12)));
    EXPECT_EQ(dialog.Item(2082)->geometry(), units.ToPixels(QRect(199, 270, 44, 15)));
    // A drop-down list is as high as its closed field, not as its open list.
    EXPECT_EQ(dialog.Item(2005)->height(), dialog.Item(2005)->sizeHint().height());
    // The combo gets its seven items from the template.
    EXPECT_EQ(dialog.Control<QComboBox>(2005)->count(), 7);
    EXPECT_EQ(dialog.Control<CCustomTabCtrl>(2024)->ItemCount(), 3);
    // Sorted lists keep their items in order.
    EXPECT_EQ(dialog.Control<QListWidget>(2017)->item(0)->text(), QStringLiteral("Aching"));
}

TEST(DialogBuilder, EditStylesLimitWhatCanBeTyped)
{
    CCustomDialog dialog(900);
    // The password style sets the password echo mode, and another edit keeps its length limit of
    // 40.
    EXPECT_EQ(dialog.Control<QLineEdit>(2002)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.Control<QLineEdit>(2001)->maxLength(), 40);

    // Edit 2003 accepts digits only: "x" and "-" are refused, so the text ends as "42".
    auto* number = dialog.Control<QLineEdit>(2003);
    number->clear();
    number->insert(QStringLiteral("4"));
    number->insert(QStringLiteral("x"));
    number->insert(QStringLiteral("-"));
    number->insert(QStringLiteral("2"));
    EXPECT_EQ(number->text(), QStringLiteral("42"));
}
