#pragma once

// A property sheet: skinned tabs over the pages, and OK, Cancel, Apply and Help buttons drawn
// in the skin's colours. The sheet chooses its own background picture and frame.

#include "controls/SkinBackground.h"

#include <QDialog>
#include <QList>

class CCustomButton;
class CCustomPropertyPage;
class CCustomTabCtrl;

class CCustomPropertySheet : public QDialog
{
    Q_OBJECT
public:
    enum ButtonId { kOK = 1, kCancel = 2, kHelp = 9, kApplyNow = 12321 };

    // withButtons false: a sheet without buttons, for example one shown inside a window.
    explicit CCustomPropertySheet(const QString& caption, QWidget* parent = nullptr,
                                  bool withButtons = true);

    void SetBackground(int backgroundKind, bool frame);

    // Adds a page at the end (the sheet takes it over); the first page added is shown.
    void AddPage(CCustomPropertyPage* page);
    int PageCount() const { return m_pages.size(); }
    CCustomPropertyPage* Page(int index) const;
    int ActiveIndex() const;
    CCustomPropertyPage* ActivePage() const { return Page(ActiveIndex()); }
    // Shows a page if the shown one agrees to be left and the new one to be shown.
    bool SetActivePage(int index);

    CCustomTabCtrl* TabControl() const { return m_tabs; }
    // OK, Cancel, Help or Apply; Help and Apply are hidden until shown.
    CCustomButton* Button(int id) const;

    // Makes the sheet a child of host, as a window shows a sheet inside itself.
    void EmbedIn(QWidget* host);

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PressOK();
    void PressApply();
    void Relayout();
    void FitToPages();
    void ShowOnly(int index);

    SkinBackground m_background;
    bool m_frame = false;
    CCustomTabCtrl* m_tabs;
    QList<CCustomPropertyPage*> m_pages;
    QList<CCustomButton*> m_buttons;
    bool m_withButtons;
    bool m_embedded = false;
};
