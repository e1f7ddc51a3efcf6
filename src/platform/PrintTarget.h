#pragma once

// What the print dialog gives: a printer to draw on and the range the user chose. One target
// may print several documents (entry printing prints one job per entry); printing to a PDF
// file, the second and later documents go to numbered files beside the first ("out.pdf",
// "out-2.pdf", "out-3.pdf").
//
// A QTextDocument drawn on the printer comes out tiny unless its layout knows the printer:
// call doc.documentLayout()->setPaintDevice(&target.Printer()) first.

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

namespace quilla::platform {

class PrintTarget
{
public:
    PrintTarget(std::unique_ptr<QPrinter> printer, bool selectionOnly);
    ~PrintTarget();
    PrintTarget(PrintTarget&&) noexcept;
    PrintTarget& operator=(PrintTarget&&) noexcept;

    QPrinter& Printer();
    // The user chose "Selection": print only the selected rows or entries.
    bool SelectionOnly() const;

    // Names the next document and, for PDF output, picks its file. Call before opening a
    // QPainter on the printer for each document.
    QPrinter& BeginDocument(const QString& documentName);
    // The PDF files written or about to be written (empty when printing to a printer).
    QStringList OutputFiles() const;

private:
    std::unique_ptr<QPrinter> printer_;
    bool selectionOnly_ = false;
    QString firstPdf_;
    int documents_ = 0;
    QStringList outputs_;
};

} // namespace quilla::platform
