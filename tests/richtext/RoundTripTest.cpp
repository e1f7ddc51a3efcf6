// Round trips: what we write reads back to the same text and formatting, and writing it again
// gives the same bytes.

#include "RichTextTestSupport.h"
#include "richtext/QtDocumentBridge.h"
#include "richtext/RichText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace quilla::richtext {
namespace {

// Loading and writing share one QTextDocument with Arial 12 as its default font, so each rewrite
// starts from the same defaults as the tests that compare them.
QString Rewrite(const QString& text)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    LoadIntoDocument(text, document);
    return ToRtf(document);
}

// Everything the entry editor offers, applied to a document as the editor's buttons would.
void FillLikeTheEditor(QTextDocument& document)
{
    QTextCursor cursor(&document);
    // Each call inserts its text at the cursor with a fresh format that only `change` alters, so
    // every run differs from plain text by its own properties.
    auto add = [&cursor](const QString& text, auto change) {
        QTextCharFormat format;
        change(format);
        cursor.insertText(text, format);
    };
    add(QStringLiteral("plain "), [](QTextCharFormat&) {});
    add(QStringLiteral("bold "), [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
    add(QStringLiteral("italic "), [](QTextCharFormat& f) { f.setFontItalic(true); });
    add(QStringLiteral("underline "), [](QTextCharFormat& f) { f.setFontUnderline(true); });
    add(QStringLiteral("red "), [](QTextCharFormat& f) { f.setForeground(QColor(200, 10, 20)); });
    add(QStringLiteral("courier 18 "), [](QTextCharFormat& f) {
        f.setFontFamilies({QStringLiteral("Courier New")});
        f.setFontPointSize(18);
    });
    add(QStringLiteral("super"),
        [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    add(QStringLiteral("sub"),
        [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    add(QStringLiteral(" link"), [](QTextCharFormat& f) {
        f.setAnchor(true);
        f.setAnchorHref(QStringLiteral("https://example.org/"));
    });
    // Three paragraphs follow, each opened by insertBlock with its own alignment, a proportional
    // line height in percent and no bottom margin. Each holds accented, euro and Cyrillic letters,
    // a character beyond 16 bits and a tab.
    const struct
    {
        Qt::Alignment alignment;
        qreal spacing;
    } paragraphs[] = {{Qt::AlignHCenter, 150}, {Qt::AlignRight, 200}, {Qt::AlignLeft, 100}};
    for (const auto& p : paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(p.alignment);
        block.setLineHeight(p.spacing, QTextBlockFormat::ProportionalHeight);
        block.setBottomMargin(0);
        cursor.insertBlock(block);
        cursor.insertText(QStringLiteral("paragraph \u00E9\u20AC\u0416\U0001F600\ttab"));
    }
    // LineSeparator is a line break inside the last paragraph, not a new paragraph.
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("after a line break"));
}

TEST(RoundTripTest, EditorFormattingSurvivesWritingAndReading)
{
    QTextDocument original;
    original.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    FillLikeTheEditor(original);
    const QString rtf = ToRtf(original);

    QTextDocument reread;
    reread.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    LoadIntoDocument(rtf, reread);

    EXPECT_EQ(reread.toPlainText(), original.toPlainText());
    // Both sides get Arial and 24 half-points (12 points) wherever font or size is unset, so a run
    // that states the default and one that leaves it unset compare equal.
    EXPECT_EQ(test::WithDefaults(QtDocumentBridge::read(reread), QStringLiteral("Arial"), 24),
              test::WithDefaults(QtDocumentBridge::read(original), QStringLiteral("Arial"), 24));
    // Writing what was read must give the same bytes as the first write.
    EXPECT_EQ(ToRtf(reread), rtf);
}

TEST(RoundTripTest, PastedFormattingIsWrittenAsTheEditorWould)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QTextCursor cursor(&document);
    cursor.insertHtml(QStringLiteral("<span style=\"font-size:16px; font-weight:600\">big</span>"));
    QTextCharFormat spelling;
    spelling.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    cursor.insertText(QStringLiteral(" wavy"), spelling);
    const RichDocument read = ReadRichText(ToRtf(document));
    const auto& runs = read.paragraphs().at(0).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, u"big");
    EXPECT_EQ(runs[0].format.halfPoints, 24); // 16 pixels are 12 points
    EXPECT_TRUE(runs[0].format.bold);
    EXPECT_EQ(runs[1].text, u" wavy");
    EXPECT_FALSE(runs[1].format.underline); // a wavy line marks spelling, not formatting
}

TEST(RoundTripTest, ReadingWhatWeWroteAndWritingAgainGivesTheSameBytes)
{
    // The inputs cover empty paragraphs, toggles, font and size changes, a colour table with the
    // automatic colour, adjacent links, extreme indents and spacing, invisible characters in
    // names, plain text with RTF special characters, and empty text.
    const char* inputs[] = {
        R"({\rtf1 a\par\par})",
        R"({\rtf1\b\i\ul x}\par)",
        R"({\rtf1{\fonttbl{\f0 A;}{\f1 B;}}\f1\fs20 x{\f0\fs40 y}\par\fs60\par})",
        R"({\rtf1{\colortbl;\red0\green0\blue0;}\cf1 black\cf0 auto})",
        R"({\rtf1 a{\field{\*\fldinst HYPERLINK "u"}{\fldrslt b}}{\field{\*\fldinst HYPERLINK "v"}{\fldrslt c}}})",
        R"({\rtf1\pard\qj\li-100\ri31680\fi99999\sl-240 x\par\pard\sl0\slmult1 y})",
        // Invisible characters in font names and link targets are not written, so they must
        // not tell fonts or links apart either.
        R"({\rtf1{\fonttbl{\f0 A\'01rial;}{\f1 Arial\tab;}}\f0 a\f1 b})",
        R"({\rtf1{\field{\*\fldinst HYPERLINK "u\'01v"}{\fldrslt a}}{\field{\*\fldinst HYPERLINK "uv"}{\fldrslt b}}})",
        "plain\r\ntext with {braces} and \\backslashes\\",
        "",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        // Only the second rewrite must equal the first; the first may differ from the input in its
        // bytes, but must keep the input's plain text.
        const QString once = Rewrite(QString::fromUtf8(input));
        EXPECT_EQ(Rewrite(once), once);
        EXPECT_EQ(PlainText(once), PlainText(QString::fromUtf8(input)));
    }
}

} // namespace
} // namespace quilla::richtext
