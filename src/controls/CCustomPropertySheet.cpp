/*
 * Hosts property pages under a tab control, with OK, Cancel, Apply and Help buttons below. AddPage
 * embeds each page in the tabs and resizes the sheet to fit the largest page, and Relayout places
 * the tabs, pages and visible buttons after every resize. A tab change goes through a filter that
 * asks the leaving page's OnKillActive and the entering page's OnSetActive; ShowOnly then shows
 * just the current page. OK and Apply first ask the active page to be left, then call OnOK or
 * OnApply on the pages. Cancel calls every page's OnCancel.
 */
#include "controls/CCustomPropertySheet.h"

#include "controls/CCustomButton.h"
#include "controls/CCustomPropertyPage.h"
#include "controls/CCustomTabCtrl.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/SkinPalette.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Pixel sizes: the margin around the tabs and above the buttons, one button's size, and the gap
// between buttons.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

} // namespace

CCustomPropertySheet::CCustomPropertySheet(const QString& caption, QWidget* parent,
                                           bool withButtons)
    : QDialog(parent), m_tabs(new CCustomTabCtrl(this)), m_withButtons(withButtons)
{
    setWindowTitle(caption);
    setPalette(SkinPalette::Make(palette()));
    setFont(DialogUnits::DefaultDialogFont());
    // The change goes ahead only if both pages agree, and a missing page (an index out of range
    // such as -1) counts as agreeing. Leaving is asked first, so a refusal there means OnSetActive
    // is never called.
    m_tabs->SetChangeFilter([this](int from, int to) {
        CCustomPropertyPage* leaving = Page(from);
        CCustomPropertyPage* entering = Page(to);
        return (leaving == nullptr || leaving->OnKillActive()) &&
               (entering == nullptr || entering->OnSetActive());
    });
    connect(m_tabs, &CCustomTabCtrl::currentChanged, this, &CCustomPropertySheet::ShowOnly);

    // This order, OK, Cancel, Apply, Help, is the left-to-right order of the buttons that are
    // shown.
    const struct
    {
        int id;
        const char* text;
    } buttons[] = {{kOK, "OK"}, {kCancel, "Cancel"}, {kApplyNow, "Apply"}, {kHelp, "Help"}};
    for (const auto& b : buttons) {
        auto* button = new CCustomButton(QString::fromLatin1(b.text), this);
        ControlId::Set(button, b.id);
        button->SetSolidFace(true);
        button->SetRaisedFrame(true);
        // Apply and Help are created hidden, and OK and Cancel stay hidden without withButtons,
        // but Button() can still find all four.
        button->setVisible(withButtons && (b.id == kOK || b.id == kCancel));
        m_buttons << button;
    }
    Button(kOK)->setDefault(true);
    connect(Button(kOK), &QAbstractButton::clicked, this, &CCustomPropertySheet::PressOK);
    connect(Button(kCancel), &QAbstractButton::clicked, this, &CCustomPropertySheet::reject);
    connect(Button(kApplyNow), &QAbstractButton::clicked, this, &CCustomPropertySheet::PressApply);
    // With no pages yet, this sizes the sheet around the 200 by 100 minimum display area.
    FitToPages();
}

void CCustomPropertySheet::SetBackground(int backgroundKind, bool frame)
{
    m_background = SkinBackground(backgroundKind);
    m_frame = frame;
    update();
}

CCustomButton* CCustomPropertySheet::Button(int id) const
{
    for (CCustomButton* button : m_buttons) {
        if (ControlId::Of(button) == id) {
            return button;
        }
    }
    return nullptr;
}

CCustomPropertyPage* CCustomPropertySheet::Page(int index) const
{
    // Out-of-range indices, including -1, give nullptr.
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

int CCustomPropertySheet::ActiveIndex() const
{
    return m_tabs->CurrentIndex();
}

void CCustomPropertySheet::AddPage(CCustomPropertyPage* page)
{
    // The page is appended to m_pages as its tab is added, so page i always belongs to tab i.
    // ShowOnly then hides it unless its tab is the current one.
    page->EmbedIn(m_tabs);
    page->m_sheet = this;
    m_pages << page;
    m_tabs->InsertItem(m_tabs->ItemCount(), page->Caption());
    FitToPages();
    ShowOnly(ActiveIndex());
}

bool CCustomPropertySheet::SetActivePage(int index)
{
    return m_tabs->SetCurrentIndex(index);
}

void CCustomPropertySheet::ShowOnly(int index)
{
    for (int i = 0; i < m_pages.size(); ++i) {
        // An index of -1 hides every page.
        m_pages[i]->setVisible(i == index);
    }
}

void CCustomPropertySheet::FitToPages()
{
    // Pages of 300x200 and 250x260 give 300x260. SizeForDisplay turns that display area into the
    // tab control's size, and margins and the button strip are added around it.
    QSize largest(200, 100);
    for (const CCustomPropertyPage* page : m_pages) {
        largest = largest.expandedTo(page->size());
    }
    const QSize tabs = m_tabs->SizeForDisplay(largest);
    // With buttons, the strip adds 23 + 7 = 30 pixels below the tabs.
    const int buttonsHeight = m_withButtons ? kButtonHeight + kMargin : 0;
    resize(tabs.width() + 2 * kMargin, tabs.height() + 2 * kMargin + buttonsHeight);
    Relayout();
}

void CCustomPropertySheet::Relayout()
{
    const int buttonsHeight = m_withButtons ? kButtonHeight + kMargin : 0;
    m_tabs->setGeometry(kMargin, kMargin, width() - 2 * kMargin,
                        height() - 2 * kMargin - buttonsHeight);
    for (CCustomPropertyPage* page : m_pages) {
        page->setGeometry(m_tabs->DisplayRect());
    }
    // Buttons are right-aligned under the tabs and placed from last to first, and hidden ones
    // leave no gap. If the tabs end at x=392, Cancel spans 318..392 and OK spans 237..311.
    int right = m_tabs->geometry().right() + 1;
    const int top = m_tabs->geometry().bottom() + 1 + kMargin;
    for (int i = static_cast<int>(m_buttons.size()) - 1; i >= 0; --i) {
        CCustomButton* button = m_buttons[i];
        if (button->isHidden()) {
            continue;
        }
        button->setGeometry(right - kButtonWidth, top, kButtonWidth, kButtonHeight);
        right -= kButtonWidth + kButtonGap;
    }
}

void CCustomPropertySheet::PressOK()
{
    CCustomPropertyPage* active = ActivePage();
    // A refusal keeps the sheet open, and no page gets OnOK.
    if (active != nullptr && !active->OnKillActive()) {
        return;
    }
    for (CCustomPropertyPage* page : m_pages) {
        page->OnOK();
    }
    accept();
}

void CCustomPropertySheet::PressApply()
{
    CCustomPropertyPage* active = ActivePage();
    if (active != nullptr && !active->OnKillActive()) {
        return;
    }
    // Apply stops at the first page that refuses; later pages are not applied, and the sheet stays
    // open either way.
    for (CCustomPropertyPage* page : m_pages) {
        if (!page->OnApply()) {
            return;
        }
    }
}

void CCustomPropertySheet::reject()
{
    // Every page gets OnCancel with no OnKillActive check.
    for (CCustomPropertyPage* page : m_pages) {
        page->OnCancel();
    }
    QDialog::reject();
}

void CCustomPropertySheet::EmbedIn(QWidget* host)
{
    // Qt::Widget turns the sheet into a plain child widget instead of a window.
    setParent(host, Qt::Widget);
    m_embedded = true;
}

void CCustomPropertySheet::keyPressEvent(QKeyEvent* event)
{
    // Inside a window the keys that end a dialog belong to that window.
    if (m_embedded && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter)) {
        // Ignored keys go on to the parent widget.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CCustomPropertySheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_background.Paint(painter, rect());
    if (m_frame) {
        SkinBackground::PaintFrame(painter, rect());
    }
}

void CCustomPropertySheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Relayout();
}
