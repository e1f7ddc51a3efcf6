/*
 * Wraps the printer the print dialog gives, together with the chosen range, and names the
 * documents printed on it. The first file name is kept only when the printer arrives with PDF
 * output. For PDF output, each BeginDocument then picks that document's file, makes it owner-only
 * and adds it to the output list.
 */
#include "platform/PrintTarget.h"

#include "platform/PrivateFile.h"

#include <QFileInfo>
#include <QPrinter>

namespace quilla::platform {

PrintTarget::PrintTarget(std::unique_ptr<QPrinter> printer, bool selectionOnly)
    : printer_(std::move(printer)), selectionOnly_(selectionOnly)
{
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        firstPdf_ = printer_->outputFileName();
    }
}

PrintTarget::~PrintTarget() = default;
PrintTarget::PrintTarget(PrintTarget&&) noexcept = default;
PrintTarget& PrintTarget::operator=(PrintTarget&&) noexcept = default;

QPrinter& PrintTarget::Printer()
{
    return *printer_;
}

bool PrintTarget::SelectionOnly() const
{
    return selectionOnly_;
}

QPrinter& PrintTarget::BeginDocument(const QString& documentName)
{
    printer_->setDocName(documentName);
    // Counting starts at 1, so the first document keeps the name as given.
    ++documents_;
    if (!firstPdf_.isEmpty()) {
        QString path = firstPdf_;
        // For example, with "/tmp/out.pdf" the third document goes to "/tmp/out-3.pdf", and with
        // "/tmp/out" to "/tmp/out-3". completeBaseName keeps everything before the last dot, so
        // "a.b.pdf" becomes "a.b-2.pdf".
        if (documents_ > 1) {
            const QFileInfo info(firstPdf_);
            const QString suffix =
                info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
            path = info.path() + QLatin1Char('/') + info.completeBaseName() +
                   QStringLiteral("-%1").arg(documents_) + suffix;
        }
        // Made owner-only before the printer writes the entries into it.
        PrivateFile::Prepare(path);
        printer_->setOutputFileName(path);
        outputs_ << path;
    }
    return *printer_;
}

QStringList PrintTarget::OutputFiles() const
{
    return outputs_;
}

} // namespace quilla::platform
