// Hyperlink fields: their result is shown as a link, their instruction is never text.

#include "RichTextTestSupport.h"
#include "richtext/FieldInstruction.h"
#include "richtext/RichText.h"

#include <gtest/gtest.h>

namespace quilla::richtext {
namespace {

TEST(HyperlinkTest, RichEditLinkBecomesALinkedRun)
{
    // The field result carries its own underline and colour index 1 from the colour table. After
    // the field's group closes, \f0\fs20 and " now." follow with no link and no underline, so the
    // field's formatting ends with its group.
    const RichDocument document = ReadRichText(QStringLiteral(
        R"({\rtf1{\colortbl ;\red0\green0\blue255;}See {\field{\*\fldinst{HYPERLINK )"
        R"("http://www.example.com/"}}{\fldrslt{\ul\cf1 our site}}}\f0\fs20  now.\par})"));
    const auto& runs = document.paragraphs().at(0).runs;
    // Three runs: the text before the field, the field result, and the text after it.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, u"See ");
    EXPECT_TRUE(runs[0].format.link.isEmpty());
    EXPECT_EQ(runs[1].text, u"our site");
    EXPECT_EQ(runs[1].format.link, u"http://www.example.com/");
    EXPECT_TRUE(runs[1].format.underline);
    EXPECT_EQ(runs[1].format.foreground, qRgb(0, 0, 255));
    EXPECT_EQ(runs[2].text, u" now.");
    EXPECT_TRUE(runs[2].format.link.isEmpty());
    EXPECT_FALSE(runs[2].format.underline);
    EXPECT_EQ(document.plainText(), u"See our site now.");
}

TEST(HyperlinkTest, LinkKeepsThroughPlainAndNestedGroups)
{
    // The result is split into two groups, and the first resets its formatting with \plain. Its
    // run still carries the target, so \plain does not clear the link.
    const RichDocument document = ReadRichText(QStringLiteral(
        R"({\rtf1{\field{\*\fldinst HYPERLINK "mailto:ann@example.org" }{\fldrslt {\plain a}{\b b}}}c})"));
    const auto& runs = document.paragraphs().at(0).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].format.link, u"mailto:ann@example.org");
    EXPECT_EQ(runs[1].format.link, u"mailto:ann@example.org");
    EXPECT_TRUE(runs[1].format.bold);
    // "c" comes after the field's group has closed and has no link.
    EXPECT_TRUE(runs[2].format.link.isEmpty());
}

TEST(HyperlinkTest, OtherFieldsShowTheirResultWithoutLink)
{
    // PAGE and NUMPAGES are not hyperlinks, so only their results, 7 and 9, appear. The second
    // instruction has no \* before \fldinst and is still not shown as text.
    const RichDocument document = ReadRichText(QStringLiteral(
        R"({\rtf1 Page {\field{\*\fldinst { PAGE }}{\fldrslt {7}}} of {\field{\fldinst NUMPAGES}{\fldrslt 9}}})"));
    EXPECT_EQ(document.plainText(), u"Page 7 of 9");
    for (const TextRun& run : document.paragraphs().at(0).runs) {
        EXPECT_TRUE(run.format.link.isEmpty());
    }
}

TEST(HyperlinkTest, FieldWithoutResultShowsNothing)
{
    // A field with no result group adds nothing between "a" and "b", and its instruction never
    // becomes text.
    EXPECT_EQ(PlainText(QStringLiteral(R"({\rtf1 a{\field{\*\fldinst HYPERLINK "x"}}b})")), u"ab");
}

struct InstructionCase
{
    const char16_t* instruction;
    const char16_t* target;
};

TEST(FieldInstructionTest, HyperlinkTargets)
{
    const InstructionCase cases[] = {
        {u"HYPERLINK \"http://a.example/\"", u"http://a.example/"},
        {u"HYPERLINK http://a.example/", u"http://a.example/"},
        {u"  hyperlink  \"x y\" \\o \"tool tip\"", u"x y"},
        {u"HYPERLINK \\l \"part2\"", u"#part2"},
        {u"HYPERLINK \"doc.html\" \\l \"part2\" \\t \"_blank\"", u"doc.html#part2"},
        {u"HYPERLINK \"C:\\\\dir\\\\a \\\"b\\\".txt\"", u"C:\\dir\\a \"b\".txt"},
        {u"PAGE", u""},
        {u"\"HYPERLINK\" x", u""},
        {u"HYPERLINK", u""},
        {u"HYPERLINK \"unterminated", u"unterminated"},
    };
    for (const InstructionCase& c : cases) {
        // The instruction is streamed with the assertion, so a failure names its case.
        EXPECT_EQ(FieldInstruction::hyperlinkTarget(QString::fromUtf16(c.instruction)),
                  QString::fromUtf16(c.target))
            << QString::fromUtf16(c.instruction).toStdString();
    }
}

TEST(FieldInstructionTest, QuotedTargetReadsBack)
{
    const QString target = QStringLiteral(R"(C:\my "files"\a.txt)");
    // hyperlink() must quote and escape a target holding backslashes and quotes, so that
    // hyperlinkTarget reads back exactly the same string.
    EXPECT_EQ(FieldInstruction::hyperlinkTarget(FieldInstruction::hyperlink(target)), target);
}

} // namespace
} // namespace quilla::richtext
