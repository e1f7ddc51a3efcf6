/*
 * Builds three demo windows and returns each as the owner of its top-level widget; children
 * created here are given a Qt parent inside it. Gallery and Sheet fill controls looked up by
 * identifier in dialog templates. MainWindowFace places skinned buttons, a title strip and an
 * embedded page by fixed geometry.
 */
#include "controls/demo/ControlsDemo.h"

#include "controls/CColorButton.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomDialog.h"
#include "controls/CCustomPropertyPage.h"
#include "controls/CCustomPropertySheet.h"
#include "controls/CCustomRichEdit.h"
#include "controls/CCustomSliderCtrl.h"
#include "controls/CCustomTitleBar.h"
#include "skin/Skin.h"
#include "skin/WindowOutline.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextCursor>
#include <QTreeWidget>

namespace {

QPixmap FaceOf(int mood)
{
    // The directory comes from a compile-time macro; a missing file gives a null pixmap.
    return QPixmap(QStringLiteral(QUILLA_DEMO_PROGRAM_DIR "/face%1.bmp").arg(mood));
}

} // namespace

std::unique_ptr<QWidget> ControlsDemo::Gallery()
{
    auto dialog = std::make_unique<CCustomDialog>(900, SkinBackground::kBackAll, nullptr, true);
    // Each control is fetched by its template identifier as the type that the following calls
    // need.
    dialog->Control<QProgressBar>(2015)->setValue(6);
    dialog->Control<CColorButton>(2021)->SetColour(QColor(0x3F, 0x88, 0xC5));
    dialog->Control<QLabel>(2022)->setPixmap(FaceOf(2));
    dialog->CheckRadioButton(2008, 2009, 2009);
    dialog->CheckRadioButton(2010, 2012, 2011);
    dialog->SetChecked(2007, true);
    auto* slider = dialog->Control<CCustomSliderCtrl>(2016);
    slider->setValue(5);
    slider->SetSelection(1, 5);
    auto* tree = dialog->Control<QTreeWidget>(2018);
    // Items created with the tree or a parent item belong to it; expanding shows the child under
    // the first top-level item.
    auto* diary = new QTreeWidgetItem(tree, {QStringLiteral("DIARY")});
    new QTreeWidgetItem(diary, {QStringLiteral("Body Pain Map")});
    new QTreeWidgetItem(tree, {QStringLiteral("PLANNER")});
    tree->expandAll();
    dialog->Control<QListWidget>(2017)->setCurrentRow(1);
    auto* rich = dialog->Control<CCustomRichEdit>(2025);
    QTextCursor cursor(rich->document());
    cursor.movePosition(QTextCursor::Start);
    // Selects from the document start to the end of the first word so ToggleBold applies to that
    // word only; clearing the selection afterwards leaves the cursor at the word's end with
    // nothing highlighted.
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    rich->setTextCursor(cursor);
    rich->ToggleBold();
    cursor.clearSelection();
    rich->setTextCursor(cursor);
    return dialog;
}

std::unique_ptr<QWidget> ControlsDemo::Sheet()
{
    auto sheet = std::make_unique<CCustomPropertySheet>(QStringLiteral("Options"));
    sheet->SetBackground(SkinBackground::kBackAll, true);
    sheet->AddPage(new CCustomPropertyPage(901));
    sheet->AddPage(new CCustomPropertyPage(902));
    sheet->Button(CCustomPropertySheet::kOK)->setText(QStringLiteral("Save"));
    sheet->Button(CCustomPropertySheet::kCancel)->setText(QStringLiteral("Discard"));
    auto* slider = sheet->Page(1)->Control<CCustomSliderCtrl>(3101);
    slider->setValue(4);
    slider->SetSelection(1, 5);
    return sheet;
}

std::unique_ptr<QWidget> ControlsDemo::MainWindowFace()
{
    const int h = Skin::ButtonHeight();
    auto window = std::make_unique<CCustomDialog>(0, SkinBackground::kBackLarge);
    window->setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    // The height is the skin's button height plus 540, so the embedded page, ending at h + 521,
    // leaves 19 pixels below it.
    window->resize(780, h + 540);

    auto* title = new CCustomTitleBar(window.get());
    title->setGeometry(30, 30, 419, 20);
    title->setText(QStringLiteral("Quilla Suite v3.10 - My Diary"));

    const struct
    {
        const char* base;
        QRect place;
    } buttons[] = {
        {"about", {450, 30, 100, 20}},      {"minimize", {550, 30, 100, 20}},
        {"exit", {650, 30, 100, 20}},       {"diary", {30, 50, 110, h}},
        {"reminder", {140, 50, 100, h}},    {"planner", {240, 50, 100, h}},
        {"contacts", {340, 50, 100, h}},    {"cookbook", {440, 50, 100, h}},
        {"graph", {540, 50, 100, h}},       {"tools", {640, 50, 110, h}},
        {"open", {30, h + 50, 30, 90}},     {"create", {60, h + 50, 30, 90}},
        {"options", {690, h + 50, 30, 90}}, {"help", {720, h + 50, 30, 90}},
    };
    // Three rows by geometry: the top strip at y 30, module buttons at y 50 as tall as the skin's
    // buttons, and 90-high side buttons below them at the left and right edges. Each button loads
    // "<base>_normal.qls" and "<base>_pushed.qls", keyed with the skin's transparency colour.
    for (const auto& b : buttons) {
        auto* button = new CCustomButton(window.get());
        const QString base = QString::fromLatin1(b.base);
        button->LoadPictures(base + "_normal.qls", base + "_pushed.qls",
                             Skin::Colour(SkinColour::PictureTransparency));
        button->SetPictureAlignment(CCustomButton::kPictureCentreTop);
        button->SetShiftWhenPushed(false);
        button->SetShowFocus(false);
        button->setGeometry(b.place);
        button->setFocusPolicy(Qt::NoFocus);
    }

    // A module page over the module area, as the main window shows one.
    auto* page = new CCustomDialog(900, SkinBackground::kBackAll, window.get(), true);
    page->EmbedIn(window.get());
    // The page fills the gap between the side buttons: the left pair ends at x 90 and the right
    // pair starts at 90 + 600 = 690.
    page->setGeometry(90, h + 50, 600, 471);
    // Runs last, once the window size and every child's geometry are set.
    WindowOutline::ComputeWindowOutline(window.get());
    return window;
}
