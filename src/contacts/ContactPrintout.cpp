/*
 * Print asks for a printer, starts a PrintPager and draws each contact's Block as the lines
 * WrappedLines gives. A running y moves down one body line height per line, and by kAfterRow after
 * each block. A block that would run past the page starts a new page first, unless y is still at
 * the first page's top. The lines are then checked one by one, so a block taller than a page
 * continues on the next.
 */
#include "contacts/ContactPrintout.h"

#include "controls/PrintPager.h"
#include "platform/PrintService.h"

#include <QTextLayout>

using namespace quilla::platform;

namespace {

// The block's lines as the body font wraps them to the width; each text line of the block
// wraps on its own.
QStringList WrappedLines(const QString& block, const QFont& font, QPaintDevice* device, int width)
{
    QStringList lines;
    QString text = block;
    // Block ends in a newline; without the chop, the split would yield one extra blank line at the
    // end.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // An empty text line still takes one printed line, so blank lines inside a field stay in
        // the printout.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        QTextOption option;
        // A word longer than the width is broken inside it instead of running past the margin.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace

QString ContactPrintout::Block(const ContactFields& c)
{
    using F = ContactFields;
    // The first arg call fills %1 to %9; the second fills %10 with the Miscellaneous field.
    return QStringLiteral("------------------------------\n%1 --------\nCompany: %2   Work phone: "
                          "%3\nAddress: %4\nHome phone: %5   Mobile phone: %6   Fax: %7\n"
                          "e-mail: %8   WWW: %9\nMiscellaneous: %10\n"
                          "------------------------------\n")
        .arg(c[F::kName], c[F::kCompany], c[F::kPhoneWork], c[F::kAddress], c[F::kPhoneHome],
             c[F::kPhoneMobile], c[F::kFax], c[F::kEmail], c[F::kWebSite])
        .arg(c[F::kMiscellaneous]);
}

bool ContactPrintout::Print(QWidget* parent, const std::vector<ContactFields>& contacts,
                            const std::vector<bool>& selected)
{
    PrintRequest request;
    request.offerSelection = true;
    request.selectionPreset = true;
    std::optional<PrintTarget> target = PrintService::Ask(parent, request);
    if (!target) {
        return false;
    }
    PrintPager pager(*target, PrintPager::Settings::Read(), QLatin1String(kTitle));
    if (!pager.Begin()) {
        return false;
    }
    QPainter& painter = pager.Painter();
    int y = pager.StartPage();
    const int top = y;
    const int lineHeight = pager.BodyHeight();
    const int width = pager.PrintableWidth() - pager.LeftMargin();
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        // With Selection chosen, a contact is printed only when its flag is true; an index past
        // the end of selected counts as not selected.
        if (target->SelectionOnly() && !(i < selected.size() && selected[i])) {
            continue;
        }
        const QStringList lines =
            WrappedLines(Block(contacts[i]), pager.BodyFont(), painter.device(), width);
        const int height = static_cast<int>(lines.size()) * lineHeight;
        // No new page is started while y is at top, since a new page would give no more room; a
        // block too tall for the page is split by the per-line check below.
        if (y != top && !pager.Fits(y, height)) {
            y = pager.StartPage();
        }
        painter.setFont(pager.BodyFont());
        painter.setPen(Qt::black);
        for (const QString& line : lines) {
            if (y != top && !pager.Fits(y, lineHeight)) {
                y = pager.StartPage();
                // Font and pen are set again for the lines drawn on the new page, as they were
                // before the first line.
                painter.setFont(pager.BodyFont());
                painter.setPen(Qt::black);
            }
            // Plain text: an ampersand is printed as it is.
            painter.drawText(QRect(pager.LeftMargin(), y, width, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += lineHeight;
        }
        y += PrintPager::kAfterRow;
    }
    pager.End();
    return true;
}
