#pragma once

// The colour chooser, with the same kind of seam as the file dialogs.

#include <QColor>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace quilla::platform {

class ColourDialog
{
public:
    static std::optional<QColor> Choose(QWidget* parent, const QColor& initial);

    // Colours are stored as 32-bit values with red in the low byte (0x00BBGGRR).
    static std::uint32_t ToStored(const QColor& colour);
    static QColor FromStored(std::uint32_t stored);

    // Test seam: with it on, Choose takes the next queued colour (or cancel); with nothing
    // queued it is cancelled. The initial colours are recorded.
    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static void QueueChoice(const QColor& colour);
    static void QueueCancel();
    static const std::vector<QColor>& Requests();
    static void ClearSeam();
};

} // namespace quilla::platform
