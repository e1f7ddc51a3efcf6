/*
 * Wraps the colour dialog and the packing of colours for storage. With the seam on, Choose records
 * every initial colour and answers from a first-in, first-out queue; otherwise a modal
 * QColorDialog runs.
 */
#include "platform/ColourDialog.h"

#include <QColorDialog>
#include <deque>

namespace quilla::platform {
namespace {

struct Seam
{
    bool enabled = false;
    std::deque<std::optional<QColor>> choices; // nullopt: cancel
    std::vector<QColor> requests;
};

Seam& TheSeam()
{
    static Seam seam;
    return seam;
}

} // namespace

std::optional<QColor> ColourDialog::Choose(QWidget* parent, const QColor& initial)
{
    Seam& seam = TheSeam();
    if (seam.enabled) {
        seam.requests.push_back(initial);
        // An empty queue counts as a cancel, so a test that queues nothing never waits on a
        // dialog.
        if (seam.choices.empty()) {
            return std::nullopt;
        }
        std::optional<QColor> choice = seam.choices.front();
        seam.choices.pop_front();
        return choice;
    }
    QColorDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedColor();
}

std::uint32_t ColourDialog::ToStored(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    // Red goes in bits 0–7, green in 8–15 and blue in 16–23, and the top byte stays zero. For
    // example, red 0x12, green 0x34 and blue 0x56 give 0x563412; alpha is dropped.
    return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
           (static_cast<std::uint32_t>(rgb.blue()) << 16);
}

QColor ColourDialog::FromStored(std::uint32_t stored)
{
    // The top byte is ignored, and the colour comes back opaque.
    return QColor(static_cast<int>(stored & 0xFFu), static_cast<int>((stored >> 8) & 0xFFu),
                  static_cast<int>((stored >> 16) & 0xFFu));
}

void ColourDialog::SetSeamEnabled(bool enabled)
{
    TheSeam().enabled = enabled;
}

bool ColourDialog::SeamEnabled()
{
    return TheSeam().enabled;
}

void ColourDialog::QueueChoice(const QColor& colour)
{
    TheSeam().choices.emplace_back(colour);
}

void ColourDialog::QueueCancel()
{
    TheSeam().choices.emplace_back(std::nullopt);
}

const std::vector<QColor>& ColourDialog::Requests()
{
    return TheSeam().requests;
}

void ColourDialog::ClearSeam()
{
    // Clears the queue and the record; the enabled flag is left as it is.
    TheSeam().choices.clear();
    TheSeam().requests.clear();
}

} // namespace quilla::platform
