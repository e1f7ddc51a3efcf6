// Reading RTF: the visible text, and the formatting the editor offers.

#include "RichTextTestSupport.h"
#include "richtext/RichText.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace quilla::richtext {
namespace {

// One parameterised case: name becomes the gtest name, rtf is UTF-8 input, and text is the
// expected visible text in UTF-16.
struct TextCase
{
    const char* name;
    const char* rtf;
    const char16_t* text;
};

const TextCase kTextCases[] = {
    {"Paragraphs", R"({\rtf1 one\par two\par three})", u"one\ntwo\nthree"},
    {"FinalParIsTheLastParagraphMark", R"({\rtf1 one\par})", u"one"},
    {"EmptyParagraphsKept", R"({\rtf1 a\par\par b\par})", u"a\n\nb"},
    {"TrailingEmptyParagraph", R"({\rtf1 a\par\par})", u"a\n"},
    {"LineBreakAndTab", R"({\rtf1 a\line b\tab c})", u"a\nb\tc"},
    {"SpaceAfterControlWordIsItsDelimiter", R"({\rtf1\b bold\b0  text\b0, end})",
     u"bold text, end"},
    {"EscapedSpecialCharacters", R"({\rtf1 a\\b \{c\} d})", u"a\\b {c} d"},
    {"SourceLineEndsAreNotText", "{\\rtf1 ab\r\ncd\nef}", u"abcdef"},
    {"BackslashBeforeLineEndIsParagraph", "{\\rtf1 a\\\nb}", u"a\nb"},
    {"NamedCharacters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
     u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D"},
    {"NoBreakSpaceShowsAsSpaceOptionalHyphenAsNothing", R"({\rtf1 a\~b\-c\_d})", u"a bc\u2011d"},
    {"StarredDestinationsSkipped", R"({\rtf1{\*\generator Msftedit 5.41;}{\*\foo {bar} baz}x})",
     u"x"},
    {"KnownDestinationsSkipped",
     R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}{\stylesheet{\s0 Normal;}})"
     R"({\info{\title T}{\author A}}{\header H}{\footer F}x{\footnote note}y})",
     u"xy"},
    {"UnknownControlWordsIgnored", R"({\rtf1\foo\bar12\baz-3 text})", u"text"},
    {"TextOfUnknownGroupsKept", R"({\rtf1{\foo shown}})", u"shown"},
    {"HiddenTextNotShown", R"({\rtf1 a{\v hidden}b\v c\v0 d})", u"abd"},
    {"ListTextShownAsText", R"({\rtf1{\pntext\f1\'B7\tab}Item\par{\listtext 2.\tab}Next})",
     u"\u00B7\tItem\n2.\tNext"},
    {"PicturesAndObjectsAddNoText",
     R"({\rtf1 a{\pict\pngblip\picw10\pich10 89504e470d0a1a0a}b)"
     R"({\object\objemb{\*\objclass Paint.Picture}{\*\objdata 0105}{\result{\pict 00}}}c})",
     u"abc"},
    {"ShapesAddNoText", R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn x}{\sv y}}}}{\nonshppict{\pict 00}}b})",
     u"ab"},
    {"BinaryDataSkipped", "{\\rtf1 a{\\pict\\bin4 {}\\\\}b\\bin2 xyc}", u"abc"},
    {"WordTableFlattenedToTabs",
     R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl A\cell B\cell\row)"
     R"(\trowd\cellx1000\cellx2000\pard\intbl C\cell D\cell\row\pard after\par})",
     u"A\tB\nC\tD\nafter"},
    {"TableWithParagraphsInCellsAndEmptyCell",
     R"({\rtf1{\trowd\cellx1\cellx2\cellx3{\pard\intbl A\par}\cell{\pard\intbl\par}\cell)"
     R"({\pard\intbl C\par}\cell\row}})",
     u"A\t\tC"},
    {"PageAndSectionBreaksEndParagraphsOnce", R"({\rtf1 a\page b\par\sect c\par\page})",
     u"a\nb\nc"},
    {"Unicode", R"({\rtf1\uc1 caf\u233?})", u"caf\u00E9"},
    {"UnicodeFallbackOfTwoSkipped", R"({\rtf1\uc2 \u8364XY z})", u"\u20AC z"},
    {"UnicodeWithoutFallback", R"({\rtf1\uc0 \u8364 x})", u"\u20ACx"},
    {"UnicodeFallbackMaySkipAnEscapedByte", R"({\rtf1\uc1\u8364\'80euro})", u"\u20ACeuro"},
    {"UnicodeFallbackEndsWithTheGroup", R"({\rtf1\uc2{\u8364}x})", u"\u20ACx"},
    {"UnicodeSkipCountBelongsToItsGroup", R"({\rtf1{\uc2\u8364ab}\u8364c d})", u"\u20AC\u20AC d"},
    {"NegativeUnicodeValuesFormSurrogatePairs", R"({\rtf1\u-10179?\u-8704?})", u"\U0001F600"},
    {"UnsignedSurrogateValues", R"({\rtf1\u55357?\u56832?})", u"\U0001F600"},
    {"CodePointBeyondSixteenBits", R"({\rtf1\u128512?})", u"\U0001F600"},
    {"ControlCharactersDropped", R"({\rtf1 a\'01\'7f\u0?\u8233?b\'81c})", u"a\nbc"},
    {"TextAfterTheDocumentIgnored", R"({\rtf1 a}b{c})", u"a"},
    {"ParagraphFormattingDoesNotChangeText", R"({\rtf1\pard\qc\li720\sa200\sl360\slmult1 a\par})",
     u"a"},
    {"EmptyDocument", R"({\rtf1})", u""},
    {"NotRtfIsPlainText", "first\r\nsecond\rthird\nfourth", u"first\nsecond\nthird\nfourth"},
    {"PlainTextWithBracesIsNoRtf", "{not rtf} \\b text", u"{not rtf} \\b text"},
    {"PlainTextTrailingLineEnd", "line\r\n", u"line\n"},
    {"EmptyText", "", u""},
    {"LeadingBlanksBeforeRtf", " \r\n{\\rtf1 x}", u"x"},
};

class RtfTextTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(RtfTextTest, PlainTextIsTheVisibleText)
{
    const TextCase& c = GetParam();
    const QString rtf = QString::fromUtf8(c.rtf);
    const QString expected = QString::fromUtf16(c.text);
    // Each case goes through three readers: PlainText, ReadRichText and a loaded QTextDocument.
    // The last one needs PlainTextOf because pictures leave object replacement characters there.
    EXPECT_EQ(PlainText(rtf), expected);
    EXPECT_EQ(ReadRichText(rtf).plainText(), expected);
    QTextDocument document;
    LoadIntoDocument(rtf, document);
    EXPECT_EQ(test::PlainTextOf(document), expected);
}

// The case's name field becomes the test name, so names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RtfTextTest, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

std::vector<TextRun> RunsOf(const QString& rtf, std::size_t paragraph = 0)
{
    const RichDocument document = ReadRichText(rtf);
    return document.paragraphs().at(paragraph).runs;
}

TEST(RtfReaderTest, CharacterFormattingTogglesAndPlainReset)
{
    const auto runs = RunsOf(QStringLiteral(
        R"({\rtf1 a\b b\i c\b0\i0\ul d\ulnone\strike e\strike0\super f\sub g\nosupersub h\b\i\plain i})"));
    ASSERT_EQ(runs.size(), 8u); // "h" and "i" are both plain and share a run
    EXPECT_FALSE(runs[0].format.bold);
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_TRUE(runs[2].format.bold && runs[2].format.italic);
    EXPECT_TRUE(runs[3].format.underline);
    EXPECT_FALSE(runs[3].format.bold || runs[3].format.italic);
    EXPECT_TRUE(runs[4].format.strike && !runs[4].format.underline);
    EXPECT_EQ(runs[5].format.position, VerticalPosition::Superscript);
    EXPECT_EQ(runs[6].format.position, VerticalPosition::Subscript);
    EXPECT_EQ(runs[7].format.position, VerticalPosition::Normal);
    EXPECT_EQ(runs[7].text, u"hi");
    EXPECT_EQ(runs[7].format, runs[0].format);
}

TEST(RtfReaderTest, UnderlineVariantsAndOffsetsCount)
{
    const auto runs =
        RunsOf(QStringLiteral(R"({\rtf1{\uldb a}{\ulw b}{\ul0 c}{\up6 d}{\dn4 e}{\up0 f}})"));
    ASSERT_EQ(runs.size(), 5u); // c and f are plain and merge
    EXPECT_TRUE(runs[0].format.underline);
    EXPECT_EQ(runs[1].text, u"c");
    EXPECT_EQ(runs[2].format.position, VerticalPosition::Superscript);
    EXPECT_EQ(runs[3].format.position, VerticalPosition::Subscript);
    EXPECT_EQ(runs[4].text, u"f");
}

TEST(RtfReaderTest, GroupsScopeCharacterFormatting)
{
    // Entering and leaving each group changes the format, so a, b, c, d and e each form a run.
    const auto runs = RunsOf(QStringLiteral(R"({\rtf1 a{\b b{\i c}d}e})"));
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, u"a");
    EXPECT_TRUE(runs[2].format.bold && runs[2].format.italic);
    EXPECT_TRUE(runs[3].format.bold && !runs[3].format.italic);
    EXPECT_FALSE(runs[4].format.bold);
}

TEST(RtfReaderTest, FontsSizesAndColoursComeFromTheTables)
{
    // \deff1 makes Arial the font before any \f, and \fs counts half-points. \cf and \highlight
    // index the colour table, whose entry 0 is the empty one before the first semicolon, so \cf1
    // is red and \highlight2 the blue entry. The \falt group in a font entry is not part of its
    // name.
    const auto runs = RunsOf(QStringLiteral(
        R"({\rtf1\ansi\deff1{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss\fcharset0 Arial;})"
        R"({\f2\fnil Courier New{\*\falt Courier};}}{\colortbl ;\red255\green0\blue0;)"
        R"(\red0\green128\blue255;}\fs20 a\f0\fs36\cf1 b\f2\highlight2 c\plain d\f9 e})"));
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].format.family, u"Arial");
    EXPECT_EQ(runs[0].format.halfPoints, 20);
    EXPECT_FALSE(runs[0].format.foreground.has_value());
    EXPECT_EQ(runs[1].format.family, u"Times New Roman");
    EXPECT_EQ(runs[1].format.halfPoints, 36);
    EXPECT_EQ(runs[1].format.foreground, qRgb(255, 0, 0));
    EXPECT_EQ(runs[2].format.family, u"Courier New");
    EXPECT_EQ(runs[2].format.background, qRgb(0, 128, 255));
    EXPECT_EQ(runs[3].format.family, u"Arial"); // \plain: the default font and 12 points
    EXPECT_EQ(runs[3].format.halfPoints, 24);
    EXPECT_FALSE(runs[3].format.background.has_value());
    EXPECT_TRUE(runs[4].format.family.isEmpty()); // a font the table does not hold
}

TEST(RtfReaderTest, FontTableWithoutInnerGroups)
{
    // Font entries that only semicolons separate, without braces of their own, still map \f1 to
    // its name.
    const auto runs = RunsOf(
        QStringLiteral(R"({\rtf1{\fonttbl\f0\fswiss Helvetica;\f1\fmodern Courier;}\f1 x})"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].format.family, u"Courier");
}

TEST(RtfReaderTest, ParagraphFormattingAppliesAtTheParagraphMark)
{
    // \pard resets paragraph properties and a bare \par does not. Indents and spacing are in twips
    // (\li720 is half an inch). With \slmult1, \sl is a multiple of 240 (360 is 1.5 lines); a
    // negative \sl is an exact height.
    const RichDocument document = ReadRichText(QStringLiteral(
        R"({\rtf1\pard\qc a\par\qr b\par\pard\qj\li720\ri360\fi-360\sb120\sa240 c\par)"
        R"(\pard\sl360\slmult1 d\par\pard\sl-300\slmult0 e\par\pard\sl280 f\par{\qc g}\par})"));
    const auto& paragraphs = document.paragraphs();
    ASSERT_EQ(paragraphs.size(), 7u);
    EXPECT_EQ(paragraphs[0].format.alignment, Alignment::Center);
    EXPECT_EQ(paragraphs[1].format.alignment, Alignment::Right); // \par keeps the properties
    const ParagraphFormat& c = paragraphs[2].format;
    EXPECT_EQ(c.alignment, Alignment::Justify);
    EXPECT_EQ(c.leftIndent, 720);
    EXPECT_EQ(c.rightIndent, 360);
    EXPECT_EQ(c.firstLineIndent, -360);
    EXPECT_EQ(c.spaceBefore, 120);
    EXPECT_EQ(c.spaceAfter, 240);
    EXPECT_EQ(paragraphs[3].format.lineSpacing, 360);
    EXPECT_TRUE(paragraphs[3].format.lineSpacingMultiple);
    EXPECT_EQ(paragraphs[3].format.alignment, Alignment::Left);
    EXPECT_EQ(paragraphs[4].format.lineSpacing, -300);
    EXPECT_FALSE(paragraphs[4].format.lineSpacingMultiple);
    EXPECT_EQ(paragraphs[5].format.lineSpacing, 280);
    // Properties set in a group that closes before \par no longer hold at the mark.
    EXPECT_EQ(paragraphs[6].format.alignment, Alignment::Left);
}

TEST(RtfReaderTest, ParagraphMarkKeepsItsFormatForEmptyParagraphs)
{
    // The second paragraph has no text, yet the \fs48\b before its \par stay on its mark; \fs20\b0
    // then apply to the third paragraph.
    const RichDocument document =
        ReadRichText(QStringLiteral(R"({\rtf1 a\par\fs48\b\par\fs20\b0 c\par})"));
    ASSERT_EQ(document.paragraphs().size(), 3u);
    EXPECT_TRUE(document.paragraphs()[1].runs.empty());
    EXPECT_EQ(document.paragraphs()[1].mark.halfPoints, 48);
    EXPECT_TRUE(document.paragraphs()[1].mark.bold);
    EXPECT_EQ(document.paragraphs()[2].mark.halfPoints, 20);
}

TEST(RtfReaderTest, LastParagraphWithoutParTakesTheFormatAtTheEnd)
{
    // With no \par, the properties in force at the end of the document decide the only paragraph's
    // format.
    const RichDocument document = ReadRichText(QStringLiteral(R"({\rtf1\qc centred})"));
    ASSERT_EQ(document.paragraphs().size(), 1u);
    EXPECT_EQ(document.paragraphs()[0].format.alignment, Alignment::Center);
}

TEST(RtfReaderTest, PicturesAndObjectsAreReportedSoThatSavingCanWarn)
{
    EXPECT_FALSE(HasPicturesOrObjects(QStringLiteral(R"({\rtf1 text{\*\generator x;}})")));
    // Pictures count only in the text itself: a \pict inside \header does not count, nor one in
    // text that is not RTF. A \shppict group counts.
    EXPECT_FALSE(HasPicturesOrObjects(QStringLiteral(R"({\rtf1 a{\header{\pict 00}}})")));
    EXPECT_FALSE(HasPicturesOrObjects(QStringLiteral("plain \\pict text")));
    EXPECT_TRUE(HasPicturesOrObjects(QStringLiteral(R"({\rtf1 a{\pict\pngblip 00}})")));
    EXPECT_TRUE(HasPicturesOrObjects(QStringLiteral(R"({\rtf1{\object\objemb{\*\objdata 01}}})")));
    EXPECT_TRUE(HasPicturesOrObjects(
        QStringLiteral(R"({\rtf1{\*\shppict{\pict 00}}{\nonshppict{\pict 00}}})")));
    // A stored fixture in which a picture sits beside a footnote.
    EXPECT_TRUE(HasPicturesOrObjects(
        test::ReadFixture(QStringLiteral("input/libreoffice-footnote-picture.rtf"))));
}

TEST(RtfReaderTest, RawCharactersAreTakenAsTheyCame)
{
    // The storage has already turned stored bytes into characters.
    EXPECT_EQ(PlainText(QStringLiteral("{\\rtf1\\ansicpg1251 caf\u00E9 \u0416}")),
              QStringLiteral("caf\u00E9 \u0416"));
}

} // namespace
} // namespace quilla::richtext
