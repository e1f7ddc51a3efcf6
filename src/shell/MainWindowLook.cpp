#include "shell/MainWindowLook.h"

#include "controls/CCustomButton.h"
#include "shell/CQuillaDlg.h"
#include "skin/Skin.h"
#include "skin/WindowOutline.h"
#include "platform/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>

void MainWindowLook::CentreOnDesktop(CQuillaDlg& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame(QPoint(0, 0), window.size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void MainWindowLook::ApplyOutline(CQuillaDlg& window)
{
    // The background already holds "back_large": cut the outline from it rather than reading
    // the picture again. Without it, the outline's own loading reports the missing picture.
    if (window.Background().IsNull()) {
        WindowOutline::ComputeWindowOutline(&window);
        return;
    }
    window.setMask(WindowOutline::Region(window.Background().Picture().toImage(), window.size(),
                                         Skin::Colour(SkinColour::Outline).rgb()));
}

void MainWindowLook::LoadButtonPictures(CQuillaDlg& window, int buttonHeight)
{
    const QColor transparency = Skin::Colour(SkinColour::PictureTransparency);
    for (const CQuillaDlg::ButtonPlace& place : CQuillaDlg::ButtonPlaces(buttonHeight)) {
        CCustomButton* button = window.Button(place.id);
        if (button == nullptr) {
            continue;
        }
        button->resize(place.rect.size());
        const QString base = QString::fromLatin1(place.picture);
        button->LoadPictures(base + QStringLiteral("_normal.qls"),
                             base + QStringLiteral("_pushed.qls"), transparency);
        button->SetPictureAlignment(CCustomButton::kPictureCentreTop);
        button->SetShiftWhenPushed(false);
        button->SetShowFocus(false);
        // Tab reaches every button; a click leaves the focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        // The window has no default button: Enter presses nothing.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void MainWindowLook::ApplyAlwaysOnTop(CQuillaDlg& window)
{
    const bool onTop =
        quilla::platform::SettingsStore::ReadSettingInt(QStringLiteral("AlwaysOnTop")) == 1;
    if (onTop == window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        return;
    }
    // Changing a flag hides a window: show it again where it was.
    const bool visible = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        window.show();
    }
}
