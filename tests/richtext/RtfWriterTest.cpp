// Writing RTF as a rich-edit control does: 7-bit ASCII that survives Windows-1252 storage.

#include "RichTextTestSupport.h"
#include "richtext/RichText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace quilla::richtext {
namespace {

// The caller owns the returned document, and the tests wrap it in unique_ptr. Arial 12 is the
// default the expected output starts from (\f0 Arial, \fs24).
QTextDocument* NewDocument()
{
    auto* document = new QTextDocument;
    document->setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    return document;
}

TEST(RtfWriterTest, SmallDocumentIsWrittenLikeARichEditControl)
{
    std::unique_ptr<QTextDocument> document(NewDocument());
    QTextCursor cursor(document.get());
    cursor.insertText(QStringLiteral("Hello "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("bold"), bold);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred, QTextCharFormat());
    cursor.insertText(QStringLiteral("centred"), QTextCharFormat());

    // The second insertBlock makes the empty middle paragraph. \pard appears again only where the
    // paragraph format changes, here for the centred one. Font and size are written once because
    // they never change, and \b0 closes bold before the \par.
    EXPECT_EQ(ToRtf(*document),
              QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
                             "Arial;}}\r\n"
                             "\\viewkind4\\uc1\\pard\\f0\\fs24 Hello \\b bold\\b0\\par\r\n"
                             "\\par\r\n"
                             "\\pard\\qc centred\\par\r\n"
                             "}\r\n"));
}

TEST(RtfWriterTest, EmptyDocumentIsAnEmptyText)
{
    std::unique_ptr<QTextDocument> document(NewDocument());
    // A document without characters writes nothing, not even a header, and a bold block format
    // alone does not change that.
    EXPECT_TRUE(ToRtf(*document).isEmpty());
    QTextCursor cursor(document.get());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.setBlockCharFormat(bold); // formatting alone is no text
    EXPECT_TRUE(ToRtf(*document).isEmpty());
    EXPECT_TRUE(ToRtf(RichDocument()).isEmpty());
}

TEST(RtfWriterTest, CharactersAreEscapedIntoSevenBitAscii)
{
    RichDocument document;
    document.appendText(QString::fromUtf16(u"a\\{}\té\u20AC\u00A0\u0100\U0001F600\u2028z 7"),
                        CharFormat{});
    const QString rtf = ToRtf(document);
    EXPECT_TRUE(rtf.contains(QStringLiteral(
        "\\f0\\fs24 a\\\\\\{\\}\\tab\\'e9\\'80\\'a0\\u256?\\u-10179?\\u-8704?\\line z 7\\par")))
        << rtf.toStdString();
    // Every character of the output must be below 0x80.
    for (const QChar c : rtf) {
        ASSERT_LT(c.unicode(), 0x80);
    }
    EXPECT_EQ(ReadRichText(rtf).paragraphs().at(0).runs.at(0).text,
              document.paragraphs()[0].runs[0].text);
}

TEST(RtfWriterTest, TextStartingWithABlankAfterAControlWordKeepsIt)
{
    RichDocument document;
    CharFormat bold;
    bold.bold = true;
    document.appendText(QStringLiteral("a"), CharFormat{});
    document.appendText(QStringLiteral(" b"), bold);
    const QString rtf = ToRtf(document);
    // The space that ends \b is followed by the run's own space, so two spaces are written, and
    // PlainText takes the first as the delimiter.
    EXPECT_TRUE(rtf.contains(QStringLiteral("a\\b  b\\b0\\par"))) << rtf.toStdString();
    EXPECT_EQ(PlainText(rtf), u"a b");
}

TEST(RtfWriterTest, FontAndColourTablesListWhatIsUsed)
{
    RichDocument document;
    CharFormat red;
    red.family = QStringLiteral("Times New Roman");
    red.halfPoints = 40;
    red.foreground = qRgb(255, 0, 0);
    red.background = qRgb(255, 255, 0);
    document.appendText(QStringLiteral("x"), red);
    const QString rtf = ToRtf(document);
    // Arial stays \f0 although no run uses it, so Times New Roman is \f1. The colour table opens
    // with the empty automatic entry, so red is 1 and yellow 2.
    EXPECT_TRUE(rtf.contains(QStringLiteral(
        "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}")));
    EXPECT_TRUE(rtf.contains(
        QStringLiteral("{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\f1\\fs40\\cf1\\highlight2 x")));
}

TEST(RtfWriterTest, LinksAreHyperlinkFields)
{
    RichDocument document;
    CharFormat link;
    link.link = QStringLiteral("http://example.org/a?b=\"c\"");
    link.underline = true;
    document.appendText(QStringLiteral("see "), CharFormat{});
    document.appendText(QStringLiteral("here"), link);
    const QString rtf = ToRtf(document);
    // A quote in the target is written as \\" (an escaped backslash, then the quote) inside the
    // instruction. The link's underline sits in the result group, and reading back restores the
    // target.
    EXPECT_TRUE(rtf.contains(QStringLiteral(
        "see {\\field{\\*\\fldinst{HYPERLINK \"http://example.org/a?b=\\\\\"c\\\\\"\"}}"
        "{\\fldrslt{\\ul here}}}\\par")))
        << rtf.toStdString();
    const auto runs = ReadRichText(rtf).paragraphs().at(0).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].format.link, link.link);
}

TEST(RtfWriterTest, ParagraphFormatsAreWrittenWhenTheyChange)
{
    RichDocument document;
    ParagraphFormat format;
    format.alignment = Alignment::Right;
    format.leftIndent = 720;
    format.firstLineIndent = -360;
    format.spaceAfter = 200;
    format.lineSpacing = 360;
    format.lineSpacingMultiple = true;
    document.appendText(QStringLiteral("a"), CharFormat{});
    document.endParagraph(format, CharFormat{});
    document.appendText(QStringLiteral("b"), CharFormat{});
    document.endParagraph(format, CharFormat{});
    document.appendText(QStringLiteral("c"), CharFormat{});
    const QString rtf = ToRtf(document);
    // Both paragraphs share one format, so \pard and its properties come once, before a and not
    // before b; c's default format gets a bare \pard. Alignment comes first, then indents, spacing
    // after and line spacing, then font and size.
    EXPECT_TRUE(
        rtf.contains(QStringLiteral("\\pard\\qr\\li720\\fi-360\\sa200\\sl360\\slmult1\\f0\\fs24 "
                                    "a\\par\r\nb\\par\r\n\\pard c\\par")))
        << rtf.toStdString();
}

} // namespace
} // namespace quilla::richtext
