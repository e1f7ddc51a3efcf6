/*
 * Runs dialogs either through their own event loop or, with the seam on, through scripts that
 * tests queue, taken in queue order. The seam is one function-local static shared by every caller.
 * ClearSeam empties the queue and the captions but leaves the seam on or off.
 */
#include "dialogkit/ModalRunner.h"

#include <QDialog>
#include <deque>

namespace {

struct Seam
{
    bool enabled = false;
    std::deque<ModalRunner::Script> scripts;
    QStringList ran;
};

Seam& TheSeam()
{
    static Seam seam;
    return seam;
}

} // namespace

int ModalRunner::Exec(QDialog& dialog)
{
    Seam& seam = TheSeam();
    if (!seam.enabled) {
        return dialog.exec();
    }
    seam.ran << dialog.windowTitle();
    // Rejected stays the result unless the script accepts the dialog.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!seam.scripts.empty()) {
        // The script is taken off the queue before it runs, so a modal window it opens gets the
        // next script.
        const Script script = std::move(seam.scripts.front());
        seam.scripts.pop_front();
        script(dialog);
    }
    if (dialog.isVisible()) {
        dialog.done(QDialog::Rejected);
    }
    return dialog.result();
}

void ModalRunner::SetSeamEnabled(bool enabled)
{
    TheSeam().enabled = enabled;
}

bool ModalRunner::SeamEnabled()
{
    return TheSeam().enabled;
}

void ModalRunner::QueueScript(Script script)
{
    TheSeam().scripts.push_back(std::move(script));
}

const QStringList& ModalRunner::Ran()
{
    return TheSeam().ran;
}

int ModalRunner::PendingScripts()
{
    return static_cast<int>(TheSeam().scripts.size());
}

void ModalRunner::ClearSeam()
{
    TheSeam().scripts.clear();
    TheSeam().ran.clear();
}
