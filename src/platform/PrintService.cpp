/*
 * Shows the print dialog or answers it without one. Ask records the request when the seam is on,
 * then uses the oldest queued answer if there is one. Failing that, it cancels under the seam,
 * prints to the file named by QUILLA_PRINT_PDF, or runs the Qt dialog, in that order. Queued
 * answers are used first in, first out, whether or not the seam is on. Every path that does not
 * cancel returns a PrintTarget that owns a high-resolution QPrinter and records whether only the
 * selection is printed.
 */
#include "platform/PrintService.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <deque>

namespace quilla::platform {
namespace {

struct Answer
{
    // An empty pdf path is how QueueCancel is told apart from a PDF answer.
    QString pdf; // empty: cancel
    PrintService::Range range = PrintService::Range::AsPreset;
};

struct Seam
{
    bool enabled = false;
    std::deque<Answer> answers;
    std::vector<PrintRequest> requests;
};

Seam& TheSeam()
{
    static Seam seam;
    return seam;
}

// The selection flag starts from the preset, and an explicit range replaces it. "Selection" counts
// only when the request offers it, so offerSelection false with Range::Selection still prints all
// pages.
std::optional<PrintTarget> PrintToPdf(const PrintRequest& request, const Answer& answer)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(answer.pdf);
    bool selection = request.offerSelection && request.selectionPreset;
    if (answer.range != PrintService::Range::AsPreset) {
        selection = request.offerSelection && answer.range == PrintService::Range::Selection;
    }
    printer->setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
    return PrintTarget(std::move(printer), selection);
}

// Printing to a file is offered when the caller allows it or no printer is installed. No
// page-range option is ever set, so the user chooses only between all pages and the selection.
std::optional<PrintTarget> RunDialog(QWidget* parent, const PrintRequest& request)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    if (request.offerSelection) {
        options |= QAbstractPrintDialog::PrintSelection;
    }
    if (request.allowPrintToFile || QPrinterInfo::availablePrinterNames().isEmpty()) {
        options |= QAbstractPrintDialog::PrintToFile;
    }
    dialog.setOptions(options);
    dialog.setPrintRange(request.offerSelection && request.selectionPreset
                             ? QAbstractPrintDialog::Selection
                             : QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The range the user picked is read back from the printer after the dialog closes.
    const bool selection = request.offerSelection && printer->printRange() == QPrinter::Selection;
    return PrintTarget(std::move(printer), selection);
}

} // namespace

std::optional<PrintTarget> PrintService::Ask(QWidget* parent, const PrintRequest& request)
{
    Seam& seam = TheSeam();
    if (seam.enabled) {
        seam.requests.push_back(request);
    }
    // Queued answers win even with the seam off, so SetNextOutputPdf also works outside test mode.
    if (!seam.answers.empty()) {
        const Answer answer = seam.answers.front();
        seam.answers.pop_front();
        if (answer.pdf.isEmpty()) {
            return std::nullopt;
        }
        return PrintToPdf(request, answer);
    }
    // With the seam on and nothing queued, the request is cancelled, so a test never sees a modal
    // dialog.
    if (seam.enabled) {
        return std::nullopt;
    }
    const QString pdf = qEnvironmentVariable("QUILLA_PRINT_PDF");
    if (!pdf.isEmpty()) {
        return PrintToPdf(request, {pdf, Range::AsPreset});
    }
    return RunDialog(parent, request);
}

void PrintService::SetNextOutputPdf(const QString& path, Range range)
{
    // An empty path is not queued, since it would act as a cancel; QueueCancel is the way to queue
    // one.
    if (!path.isEmpty()) {
        TheSeam().answers.push_back({path, range});
    }
}

void PrintService::QueueCancel()
{
    TheSeam().answers.push_back({});
}

void PrintService::SetSeamEnabled(bool enabled)
{
    TheSeam().enabled = enabled;
}

bool PrintService::SeamEnabled()
{
    return TheSeam().enabled;
}

const std::vector<PrintRequest>& PrintService::Requests()
{
    return TheSeam().requests;
}

// The enabled flag stays as it is; only the queue and the record are emptied.
void PrintService::ClearSeam()
{
    TheSeam().answers.clear();
    TheSeam().requests.clear();
}

} // namespace quilla::platform
