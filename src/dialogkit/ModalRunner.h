#pragma once

// Runs a modal window. The windows of the shell open further modal windows from their
// handlers (the password prompt opens the new-password and reset windows); tests cannot wait
// on those, so with the seam on each one runs a script queued by the test instead of an event
// loop:
//
//     ModalRunner::SetSeamEnabled(true);
//     ModalRunner::QueueScript([](QDialog& d) { ...fill its fields..., press its OK });
//
// A window the test left open is closed with Rejected, like a window the user cancelled.

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

class ModalRunner
{
public:
    using Script = std::function<void(QDialog&)>;

    // dialog.exec(); with the seam: shows it, runs the next script and gives its result.
    static int Exec(QDialog& dialog);

    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static void QueueScript(Script script);
    // The captions of the windows run through the seam, in order.
    static const QStringList& Ran();
    static int PendingScripts();
    static void ClearSeam();
};
