// Readable export forms: Markdown and HTML.

#include "RichTextTestSupport.h"
#include "richtext/RichText.h"

#include <gtest/gtest.h>

namespace quilla::richtext {
namespace {

// One export case: name, RTF input, and the expected Markdown and HTML as UTF-16.
struct ExportCase
{
    const char* name;
    const char* rtf;
    const char16_t* markdown;
    const char16_t* html;
};

// Markdown has no underline, so underline becomes *emphasis* while HTML keeps <u>; blanks at a
// format edge move outside Markdown markers but stay inside HTML tags; a link target with a space
// is wrapped in angle brackets; repeated \line breaks collapse to one in Markdown while HTML keeps
// each <br>; leading spaces are dropped in Markdown only; alignment and scripts appear only in
// HTML; non-RTF input is read as plain text; empty input gives empty output.
const ExportCase kCases[] = {
    {"Paragraphs", R"({\rtf1 one\par\par two\par})", u"one\n\ntwo\n", u"<p>one</p>\n<p>two</p>\n"},
    {"Emphasis", R"({\rtf1 a \b bold\b0 , \i it\i0 , \ul under\ulnone , \strike gone\strike0 .})",
     u"a **bold**, *it*, *under*, ~~gone~~.\n",
     u"<p>a <strong>bold</strong>, <em>it</em>, <u>under</u>, <s>gone</s>.</p>\n"},
    {"BlanksMoveOutsideMarkers", R"({\rtf1 a\b  bold \b0 b})", u"a **bold** b\n",
     u"<p>a<strong> bold </strong>b</p>\n"},
    {"NestedEmphasis", R"({\rtf1\b a \i b\b0  c\i0})", u"**a *b*** *c*\n",
     u"<p><strong>a <em>b</em></strong><em> c</em></p>\n"},
    {"Links",
     R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x.org/a b"}{\fldrslt {\b the} site}} now})",
     u"see [**the** site](<http://x.org/a b>) now\n",
     u"<p>see <a href=\"http://x.org/a b\"><strong>the</strong> site</a> now</p>\n"},
    {"LineBreaks", R"({\rtf1 one\line two\line\line three})", u"one\\\ntwo\\\nthree\n",
     u"<p>one<br>\ntwo<br>\n<br>\nthree</p>\n"},
    {"MarkupCharactersEscaped", R"({\rtf1 *a* _b_ [c](d) <e> & f\\g `h` ~i~ |j|})",
     u"\\*a\\* \\_b\\_ \\[c\\](d) \\<e\\> \\& f\\\\g \\`h\\` \\~i\\~ \\|j\\|\n",
     u"<p>*a* _b_ [c](d) &lt;e&gt; &amp; f\\g `h` ~i~ |j|</p>\n"},
    {"LineStartsThatWouldBeBlocks",
     R"({\rtf1 # no heading\par - no list\par 12. no list\par    no code})",
     u"\\# no heading\n\n\\- no list\n\n12\\. no list\n\nno code\n",
     u"<p># no heading</p>\n<p>- no list</p>\n<p>12. no list</p>\n<p>   no code</p>\n"},
    {"AlignmentAndScripts", R"({\rtf1\qc H\sub 2\nosupersub O\par\pard\qr x\super 2\par})",
     u"H2O\n\nx2\n",
     u"<p style=\"text-align:center\">H<sub>2</sub>O</p>\n<p "
     u"style=\"text-align:right\">x<sup>2</sup></p>\n"},
    {"PlainTextInput", "a < b\r\n\r\n**c**", u"a \\< b\n\n\\*\\*c\\*\\*\n",
     u"<p>a &lt; b</p>\n<p>**c**</p>\n"},
    {"Empty", "", u"", u""},
};

class ExportFormatsTest : public testing::TestWithParam<ExportCase>
{
};

TEST_P(ExportFormatsTest, MarkdownAndHtml)
{
    // Both exporters read the same source.
    const QString rtf = QString::fromUtf8(GetParam().rtf);
    EXPECT_EQ(ToMarkdown(rtf), QString::fromUtf16(GetParam().markdown));
    EXPECT_EQ(ToHtml(rtf), QString::fromUtf16(GetParam().html));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportFormatsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ExportCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace quilla::richtext

namespace quilla::richtext {
namespace {

TEST(ExportFormatsTest, PicturesAreLinkedInlinedOrLeftOut)
{
    // A 1x1 PNG in a paragraph of its own, a metafile, and a JPEG header in a link.
    const QString rtf = QStringLiteral(
        "{\\rtf1 {\\pict\\pngblip\\picwgoal300\\pichgoal150 89504e47}\\par "
        "a{\\pict\\wmetafile8 0100}b "
        "{\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt {\\pict\\jpegblip ffd8}}}}");
    // The linker counts its calls and names each file by that count and the picture's extension.
    int asked = 0;
    const PictureLinker files = [&asked](const EmbeddedPicture& picture) {
        ++asked;
        return QStringLiteral("my pictures/%1.%2").arg(asked).arg(PictureExtension(picture));
    };
    // The 300 by 150 twips goal becomes width 20 and height 10, at 15 twips a pixel; the metafile
    // is left out, so "a" and "b" join.
    EXPECT_EQ(ToHtml(rtf, files),
              u"<p><img src=\"my pictures/1.png\" width=\"20\" height=\"10\" alt=\"\"></p>\n"
              u"<p>ab <a href=\"http://x.org/\"><img src=\"my pictures/2.jpg\" width=\"96\" "
              u"height=\"64\" alt=\"\"></a></p>\n");
    // Reset so the Markdown export numbers its files 1 and 2 again.
    asked = 0;
    EXPECT_EQ(ToMarkdown(rtf, files),
              u"![](<my pictures/1.png>)\n\nab [![](<my pictures/2.jpg>)](http://x.org/)\n");
    EXPECT_EQ(asked, 2); // metafiles are never handed out

    // Without a linker, pictures are inlined as base64 data URIs.
    EXPECT_TRUE(ToHtml(rtf).startsWith(u"<p><img src=\"data:image/png;base64,iVBORw==\""));
    EXPECT_TRUE(ToMarkdown(rtf).contains(u"[![](data:image/jpeg;base64,/9g=)](http://x.org/)"));
    // Plain text drops the pictures; the picture-only paragraph leaves just its line break.
    EXPECT_EQ(PlainText(rtf), u"\nab ");
    // A linker returning an empty string leaves the picture out, keeping its link empty.
    EXPECT_EQ(ToHtml(rtf, [](const EmbeddedPicture&) { return QString(); }),
              u"<p>ab <a href=\"http://x.org/\"></a></p>\n");
}

} // namespace
} // namespace quilla::richtext
