/*
 * Tests the property sheet dialog: how added pages become tabs, how only the active page is shown
 * in the tab control's display area, how a page can veto leaving, and how OK and Cancel reach
 * every page. The local Page subclass counts the calls the sheet makes on it, and it can refuse to
 * be left. Each test creates its pages with new, hands them to AddPage and never deletes them
 * here. Adding the pages before show() matters: the first page added becomes the active one.
 */
#include "controls/CCustomButton.h"
#include "controls/CCustomPropertyPage.h"
#include "controls/CCustomPropertySheet.h"
#include "controls/CCustomTabCtrl.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A page that records what the sheet asks of it and can refuse to be left.
class Page : public CCustomPropertyPage
{
public:
    explicit Page(int templateId) : CCustomPropertyPage(templateId) {}
    // Counts every request to leave and answers with mayLeave. A false answer is what the second
    // test uses to block both a tab change and the OK button.
    bool OnKillActive() override
    {
        ++leaves;
        return mayLeave;
    }
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }

    // Defaults to true, so a page lets the sheet move on unless a test says otherwise.
    bool mayLeave = true;
    int leaves = 0;
    int oks = 0;
    int cancels = 0;
};

} // namespace

TEST(CCustomPropertySheet, PagesTakeTheirCaptionsAndFitTheDisplayArea)
{
    CCustomPropertySheet sheet(QStringLiteral("Options"));
    auto* one = new Page(901);
    auto* two = new Page(902);
    sheet.AddPage(one);
    sheet.AddPage(two);
    // The tabs follow the order of AddPage, each showing the caption expected for its template id.
    EXPECT_EQ(sheet.TabControl()->ItemText(0), QStringLiteral("General"));
    EXPECT_EQ(sheet.TabControl()->ItemText(1), QStringLiteral("Spin values"));
    EXPECT_EQ(sheet.ActivePage(), one);
    EXPECT_TRUE(one->isVisibleTo(&sheet));
    EXPECT_FALSE(two->isVisibleTo(&sheet));
    // 220 dialog units are turned into pixels by the page's own converter, so the check holds at
    // any font size.
    EXPECT_GE(one->width(), one->Units().ToPixelsX(220));
    // The page fills exactly the area inside the tab control, not just something near it.
    EXPECT_EQ(one->geometry(), sheet.TabControl()->DisplayRect());
    EXPECT_FALSE(sheet.Button(CCustomPropertySheet::kHelp)->isVisibleTo(&sheet));
}

TEST(CCustomPropertySheet, PageThatRefusesToBeLeftKeepsTheSheetWhereItIs)
{
    CCustomPropertySheet sheet(QStringLiteral("Entry"));
    auto* one = new Page(901);
    auto* two = new Page(902);
    sheet.AddPage(one);
    sheet.AddPage(two);
    sheet.show();

    one->mayLeave = false;
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    // While the active page refuses to be left, OK neither closes the dialog nor sends OnOK to it.
    QTest::mouseClick(sheet.Button(CCustomPropertySheet::kOK), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(one->oks, 0);

    one->mayLeave = true;
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_TRUE(two->isVisible());
    QTest::mouseClick(sheet.Button(CCustomPropertySheet::kOK), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // Both pages get OnOK exactly once, including page one, which is no longer active.
    EXPECT_EQ(one->oks, 1);
    EXPECT_EQ(two->oks, 1);
}

TEST(CCustomPropertySheet, CancelTellsEveryPage)
{
    CCustomPropertySheet sheet(QStringLiteral("Entry"));
    auto* one = new Page(901);
    auto* two = new Page(902);
    sheet.AddPage(one);
    sheet.AddPage(two);
    sheet.show();
    // Escape rejects the dialog, and OnCancel reaches page two as well, although it was never
    // activated.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(one->cancels, 1);
    EXPECT_EQ(two->cancels, 1);
}
