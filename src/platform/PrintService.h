#pragma once

// The print dialog. Callers say which choices it offers (the range "All" or "Selection",
// printing to a file); page numbers are never offered. The answer is a printer to draw on,
// or nothing when the user cancels.
//
// Printing to a PDF file instead of a printer, without a dialog: queue the file with
// SetNextOutputPdf (tests), or set the environment variable QUILLA_PRINT_PDF to a file path
// (every printout then goes there, the range as preset). When no printer is installed the
// dialog offers printing to a file even where the caller leaves it out, since nothing could
// be printed otherwise.

#include "platform/PrintTarget.h"

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace quilla::platform {

struct PrintRequest
{
    bool offerSelection = false;  // offer the range "Selection" beside "All"
    bool selectionPreset = false; // with "Selection" chosen at first
    bool allowPrintToFile = false;
};

class PrintService
{
public:
    static std::optional<PrintTarget> Ask(QWidget* parent, const PrintRequest& request);

    // The range a queued PDF answer reports.
    enum class Range { AsPreset, All, Selection };
    // The next Ask prints to this PDF file without showing the dialog.
    static void SetNextOutputPdf(const QString& path, Range range = Range::AsPreset);
    // The next Ask is cancelled without showing the dialog.
    static void QueueCancel();

    // Test seam: with it on, an Ask with nothing queued is cancelled instead of showing the
    // dialog; every request is recorded.
    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static const std::vector<PrintRequest>& Requests();
    static void ClearSeam();
};

} // namespace quilla::platform
