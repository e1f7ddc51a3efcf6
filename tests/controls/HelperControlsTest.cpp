/*
 * Tests small helper controls whose pickers or resources are swapped for injectable seams.
 * CColorButton and CDirDialog take a static chooser function instead of a real dialog.
 * CCustomHHCtrl reads help pages from the folder given to SetHelpFolder. CCustomTabCtrl draws with
 * a skin prepared by SkinScope and reports to a recording reporter. Each test resets the static
 * chooser or folder it changed.
 */
#include "RecordingSkinReporter.h"
#include "SkinScope.h"
#include "controls/CColorButton.h"
#include "controls/CCustomDialog.h"
#include "controls/CCustomHHCtrl.h"
#include "controls/CCustomTabCtrl.h"
#include "controls/CDirDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(CColorButton, ClickTakesTheChosenColourOnlyWhenAllowed)
{
    int asked = 0;
    std::optional<QColor> answer = QColor(1, 2, 3);
    // The chooser counts its calls and returns whatever answer holds at click time, because answer
    // is captured by reference.
    CColorButton::SetChooser([&](const QColor& current, QWidget*) {
        ++asked;
        EXPECT_EQ(current, QColor(9, 9, 9));
        return answer;
    });
    CColorButton button;
    button.SetColour(QColor(9, 9, 9));
    QSignalSpy changed(&button, &CColorButton::colourChanged);

    answer = std::nullopt; // cancelled
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.Colour(), QColor(9, 9, 9));
    EXPECT_TRUE(changed.isEmpty());

    // While changes are disallowed, a click never reaches the chooser, so asked stays at the 1
    // left by the cancelled click.
    button.SetChangeAllowed(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(asked, 1);

    button.SetChangeAllowed(true);
    answer = QColor(1, 2, 3);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.Colour(), QColor(1, 2, 3));
    EXPECT_EQ(changed.size(), 1);
    // The button face is painted in the current colour.
    EXPECT_EQ(button.grab().toImage().pixelColor(10, 10), QColor(1, 2, 3));
    // An empty function puts back the default chooser for later tests.
    CColorButton::SetChooser({});
}

TEST(CDirDialog, ShowsItsTitleAndGivesTheChosenFolder)
{
    QString askedTitle;
    CDirDialog::SetChooser([&](const QString& title, const QString&, QWidget*) {
        askedTitle = title;
        return std::optional<QString>(QStringLiteral("/backups/2024"));
    });
    CDirDialog untitled;
    // A dialog built without a title shows a fixed placeholder title.
    EXPECT_EQ(untitled.Title(), QStringLiteral("WHERE IS THE TITLE?"));
    CDirDialog dialog(QStringLiteral("Choose the backup folder"));
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(askedTitle, QStringLiteral("Choose the backup folder"));
    EXPECT_EQ(dialog.Folder(), QStringLiteral("/backups/2024"));

    CDirDialog::SetChooser(
        [](const QString&, const QString&, QWidget*) { return std::optional<QString>(); });
    // An empty optional means the chooser was cancelled, so DoModal returns false.
    EXPECT_FALSE(dialog.DoModal());
    CDirDialog::SetChooser({});
}

TEST(CCustomHHCtrl, TakesThePlaceholdersPlaceAndShowsTheTopic)
{
    QTemporaryDir help;
    QFile page(help.path() + "/hlpDiary.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>Writing an entry</p></body></html>");
    page.close();
    CCustomHHCtrl::SetHelpFolder(help.path());

    CCustomDialog dialog(900);
    const QRect place = dialog.Item(2026)->geometry();
    auto* view = new CCustomHHCtrl;
    RecordingSkinReporter reporter;
    // The help view takes the geometry of placeholder 2026 and replaces it. The placeholder is
    // deleted only later, as a deferred delete.
    ASSERT_TRUE(view->CreateHelpView(&dialog, 2026, QStringLiteral("hlpDiary.html"), &reporter));
    // Running the deferred deletes removes the placeholder, so Item(2026) is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(dialog.Item(2026), nullptr);
    EXPECT_EQ(dialog.Item(CCustomHHCtrl::kViewId), view);
    EXPECT_EQ(view->geometry(), place);
    EXPECT_TRUE(view->toPlainText().contains("Writing an entry"));
    EXPECT_TRUE(reporter.messages.empty());

    // A topic with a prefix ending in "::/" resolves to the page named after it.
    EXPECT_TRUE(view->ShowTopic(QStringLiteral("Quilla.chm::/hlpDiary.html")));
    EXPECT_FALSE(view->ShowTopic(QStringLiteral("hlpMissing.html")));
    // A missing page returns false, yet the view still shows text naming the page.
    EXPECT_TRUE(view->toPlainText().contains("hlpMissing.html"));

    CCustomHHCtrl orphan;
    // With no placeholder numbered 4711, creation fails and exactly one message is reported.
    EXPECT_FALSE(orphan.CreateHelpView(&dialog, 4711, QStringLiteral("hlpDiary.html"), &reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text, QStringLiteral("Unable to create HHCtrl!"));
    CCustomHHCtrl::SetHelpFolder(QString());
}

TEST(CCustomTabCtrl, MissingBackgroundIsReportedOnceNotOnEveryPaint)
{
    SkinScope skin; // no back_all picture
    RecordingSkinReporter reporter;
    CCustomTabCtrl tabs(nullptr, &reporter);
    tabs.InsertItem(0, QStringLiteral("Text"));
    tabs.resize(200, 100);
    tabs.grab();
    tabs.grab();
    EXPECT_TRUE(reporter.Texts().isEmpty()); // never from inside a paint event
    // A failure found while painting is reported only after events are processed, and the later
    // paint adds no second message.
    QCoreApplication::processEvents();
    tabs.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(reporter.Texts(), QStringList{QStringLiteral("Unable to load back_all.qls")});
}

TEST(CCustomTabCtrl, SelectedTabStandsOutAndClicksSelectTabs)
{
    SkinScope skin;
    skin.Write("back_all", SkinFixture::Plain(16, 16, QColor(0, 128, 0)));
    CCustomTabCtrl tabs;
    tabs.InsertItem(0, QStringLiteral("Text"));
    tabs.InsertItem(1, QStringLiteral("Body Pain Map"));
    tabs.resize(300, 120);
    QSignalSpy changed(&tabs, &CCustomTabCtrl::currentChanged);

    const QRect first = tabs.ItemRect(0);
    const QRect second = tabs.ItemRect(1);
    QImage shown = tabs.grab().toImage();
    // The selected tab is 2 pixels taller: its top edge is drawn above the others'.
    EXPECT_EQ(shown.pixelColor(first.center().x(), first.top() - 2),
              skin.Colour(SkinColour::BorderHighlight));
    // The unselected tab's top sits lower, so the same spot shows the green back_all background.
    EXPECT_EQ(shown.pixelColor(second.center().x(), second.top() - 2), QColor(0, 128, 0));

    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(tabs.CurrentIndex(), 1);
    ASSERT_EQ(changed.size(), 1);
    shown = tabs.grab().toImage();
    EXPECT_EQ(shown.pixelColor(second.center().x(), second.top() - 2),
              skin.Colour(SkinColour::BorderHighlight));
}
