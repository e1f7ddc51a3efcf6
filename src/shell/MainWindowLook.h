#pragma once

// The main window's skinned look and place: its outline cut from "back_large", its place in
// the middle of the desktop (or above all others), and the two pictures of each of its
// fourteen buttons.

class CQuillaDlg;

class MainWindowLook
{
public:
    static void CentreOnDesktop(CQuillaDlg& window);
    static void ApplyOutline(CQuillaDlg& window);
    // Sizes each button to its place and gives it its normal and pushed picture.
    static void LoadButtonPictures(CQuillaDlg& window, int buttonHeight);
    // Keeps the window above all others while "AlwaysOnTop" is 1.
    static void ApplyAlwaysOnTop(CQuillaDlg& window);
};
