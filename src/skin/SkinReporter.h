#pragma once

// Skins and skinned windows never open a message box themselves: they hand the message to a
// reporter. The program's reporter shows a box; tests install a recorder.

#include <QPointer>
#include <QString>
#include <QWidget>

enum class SkinCaption {
    DefaultError, // the platform's default caption of an error box without a title ("Error")
    Error,        // the explicit caption "Error"
    AppTitle,     // "Quilla Suite v3.10"
    AppName,      // the program's name
};

enum class SkinIcon { None, Information, Warning, Error };

struct SkinMessage
{
    QString text;
    SkinCaption caption = SkinCaption::AppName;
    SkinIcon icon = SkinIcon::None;
    QPointer<QWidget> owner; // none: the box has no owner
    bool topmost = false;    // above every other window
    bool taskModal = false;  // blocks every window of the program
};

class SkinReporter
{
public:
    virtual ~SkinReporter() = default;
    virtual void Report(const SkinMessage& message) = 0;

    // The reporter used when none is given. Defaults to message boxes.
    static SkinReporter& Current();
    // Installs a reporter (not owned); nullptr restores the message boxes.
    static void SetCurrent(SkinReporter* reporter);

    static QString CaptionText(SkinCaption caption);
};
