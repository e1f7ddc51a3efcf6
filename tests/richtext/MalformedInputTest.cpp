// Hostile and broken input: reading never crashes, never recurses without bound, and yields the
// text that could be read.

#include "RichTextTestSupport.h"
#include "richtext/RichText.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>

namespace quilla::richtext {
namespace {

// Every way of reading, so that each path meets the input.
QString ReadAllWays(const QString& rtf)
{
    // Every path must agree with PlainText: the rich reading, loading into a QTextDocument, and
    // writing that document out and reading it back.
    const QString plain = PlainText(rtf);
    EXPECT_EQ(ReadRichText(rtf).plainText(), plain);
    QTextDocument document;
    LoadIntoDocument(rtf, document);
    EXPECT_EQ(test::PlainTextOf(document), plain);
    const QString written = ToRtf(document);
    EXPECT_EQ(PlainText(written), plain);
    QTextDocument reread;
    LoadIntoDocument(written, reread);
    // Writing the reloaded document must reproduce the written RTF exactly, so a second save gives
    // the same text.
    EXPECT_EQ(ToRtf(reread), written);
    // Markdown and HTML output are only run, not compared. They must simply finish on this input.
    ToMarkdown(rtf);
    ToHtml(rtf);
    return plain;
}

TEST(MalformedInputTest, HundredThousandOpeningBracesThenText)
{
    const QString rtf =
        QStringLiteral("{\\rtf1 before") + QString(100000, u'{') + QStringLiteral("\\b deep text");
    EXPECT_EQ(ReadAllWays(rtf), u"beforedeep text");
}

TEST(MalformedInputTest, DeepNestingThatClosesAgainKeepsReading)
{
    // The nesting closes again, so "b" is read at the outer level. The depth is tracked through
    // all 100000 levels.
    const QString rtf = QStringLiteral("{\\rtf1 a") + QString(100000, u'{') + u'x' +
                        QString(100000, u'}') + QStringLiteral("b\\par}");
    EXPECT_EQ(ReadAllWays(rtf), u"axb");
}

TEST(MalformedInputTest, SkippedDestinationBeyondTheDepthLimitEndsWithItsGroup)
{
    // The \* destination sits 1001 groups deep. Its content, nested group included, is skipped,
    // and "shown" right after its closing brace is text again, so skipping ends where that group
    // ends.
    QString rtf = QStringLiteral("{\\rtf1 a");
    for (int i = 0; i < 1000; ++i) {
        rtf += u'{';
    }
    rtf += QStringLiteral("{\\*\\secret {hidden} text}shown");
    for (int i = 0; i < 1000; ++i) {
        rtf += u'}';
    }
    rtf += QStringLiteral("b}");
    EXPECT_EQ(ReadAllWays(rtf), u"ashownb");
}

TEST(MalformedInputTest, HugeBinaryCountSkipsToTheEnd)
{
    // A \bin count larger than what remains, or one that overflows, takes the rest of the input,
    // so "after" is lost. A negative count reads no bytes, and the text goes on.
    EXPECT_EQ(ReadAllWays(QStringLiteral("{\\rtf1 before\\bin2147483647 after}")), u"before");
    EXPECT_EQ(ReadAllWays(QStringLiteral("{\\rtf1 before\\bin99999999999999999999 after}")),
              u"before");
    EXPECT_EQ(ReadAllWays(QStringLiteral("{\\rtf1 a\\bin-5 b}")), u"ab");
}

TEST(MalformedInputTest, TruncatedDocumentsYieldWhatWasRead)
{
    // Each input is cut short, and the text read before the cut must appear. Font and colour
    // tables cut mid-entry add nothing. An unclosed field instruction leaves only "x", while a cut
    // field result still shows the "li" it holds.
    const struct
    {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {"{\\rtf1 abc\\b de", u"abcde"},
        {"{\\rtf1 abc\\par de\\", u"abc\nde"},
        {"{\\rtf1 abc\\'4", u"abc4"}, // a broken escape is no byte; what follows is text
        {"{\\rtf1 abc\\u12", u"abc"},
        {"{\\rtf1 abc\\u233", u"abc\u00E9"},
        {"{\\rtf1{\\fonttbl{\\f0 Ari", u""},
        {"{\\rtf1{\\colortbl;\\red255", u""},
        {"{\\rtf1 x{\\field{\\*\\fldinst HYPERLINK \"http://a", u"x"},
        {"{\\rtf1 x{\\field{\\*\\fldinst HYPERLINK \"http://a\"}{\\fldrslt li", u"xli"},
        {"{\\rtf1 x{\\pict 0102", u"x"},
        {"{\\rtf", u""},
        {"{\\rtf1 \\'e9\\'", u"\u00E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(ReadAllWays(QString::fromUtf8(c.rtf)), QString::fromUtf16(c.text));
    }
}

TEST(MalformedInputTest, BrokenTokensAreSkipped)
{
    const struct
    {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {"{\\rtf1 a}}}}} b", u"a"},
        {"{\\rtf1 a\\'zzb\\'4g}", u"azzb4g"},
        {"{\\rtf1 a\\'\\'\\'\\'b}", u"ab"},
        {"{\\rtf1 \\fs99999999999999999 x\\fs-5 y\\f-2 z}", u"xyz"},
        {"{\\rtf1\\uc1000000 \\u65 abc}", u"A"},
        {"{\\rtf1\\u99999999?a\\u-99999?b}", u"ab"},
        {"{\\rtf1\\ansicpg-1 \\'e9}", u"\u00E9"},
        {"{\\rtf1\\cf99\\highlight-1\\cb2147483647 x}", u"x"},
        {"{\\rtf1\\*x\\*}", u"x"},
        {"{\\rtf1{\\*}y}", u"y"},
        {"{\\rtf1 \\cell\\cell\\row\\cell z}", u"\tz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(ReadAllWays(QString::fromUtf8(c.rtf)), QString::fromUtf16(c.text));
    }
}

TEST(MalformedInputTest, OverlongControlWordIsUnknown)
{
    // A control word of 100000 letters is treated as one unknown word and dropped, leaving only x.
    const QString rtf = QStringLiteral("{\\rtf1\\") + QString(100000, u'b') + QStringLiteral(" x}");
    EXPECT_EQ(ReadAllWays(rtf), u"x");
}

TEST(MalformedInputTest, EveryCharacterValueIsHandled)
{
    QString rtf = QStringLiteral("{\\rtf1 ");
    // Every UTF-16 value from 1 to 0x2FFF, plus a lone high surrogate and U+FFFF, goes in as raw
    // text. Only the printable run from space to '9' is checked, because the backslash and braces
    // come later in that range and are read as syntax.
    for (char16_t c = 1; c < 0x3000; ++c) {
        rtf += QChar(c);
    }
    rtf += QChar(0xD800); // a lone surrogate
    rtf += QChar(0xFFFF);
    rtf += u'}';
    const QString plain = ReadAllWays(rtf);
    EXPECT_TRUE(plain.contains(u" !\"#$%&'()*+,-./0123456789"));
}

TEST(MalformedInputTest, ManyFieldsAndTablesStayBounded)
{
    QString rtf = QStringLiteral("{\\rtf1");
    // 20000 fields link to targets that cycle through seven values, and each is followed by its
    // own font table and a colour table. Only the 20000 "x" results may become text; the tables
    // add none.
    for (int i = 0; i < 20000; ++i) {
        rtf += QStringLiteral("{\\field{\\*\\fldinst HYPERLINK \"u%1\"}{\\fldrslt x}}").arg(i % 7);
        rtf += QStringLiteral("{\\fonttbl{\\f%1 F;}}{\\colortbl;;\\red1;}").arg(i);
    }
    rtf += u'}';
    EXPECT_EQ(ReadAllWays(rtf), QString(20000, u'x'));
}

// Mutated real documents, through every path including QTextDocument, which the fuzz target
// cannot reach without a GUI application.
TEST(MalformedInputTest, MutatedDocumentsKeepEveryInvariant)
{
    // RTF fragments inserted at random positions: escapes cut short, a bare backslash, a \bin
    // count, field and table words, among others.
    static const char* const pieces[] = {"{",          "}",           "\\par ",
                                         "\\b ",       "\\b0 ",       "\\'e9",
                                         "\\'8",       "\\u8364?",    "\\u-10179?",
                                         "\\uc2 ",     "\\*",         "\\cell ",
                                         "\\row ",     "\\line ",     "\\tab ",
                                         "\\f1 ",      "\\fs40 ",     "\\cf1 ",
                                         "\\fldrslt ", "\\field ",    "\\fldinst HYPERLINK \"x\" ",
                                         "\\bin3 ",    "\\pard\\qc ", "\\sl-300 ",
                                         "\\plain ",   "\\v ",        "\\pict ",
                                         ";",          "\\",          "\\~"};
    const QDir dir(test::FixtureDir() + QStringLiteral("/input"));
    std::vector<QString> inputs;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        inputs.push_back(test::ReadFixture(QStringLiteral("input/") + name));
    }
    ASSERT_FALSE(inputs.empty());
    // A fixed seed makes the 1000 rounds identical on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 1000; ++round) {
        QString text = inputs[random() % inputs.size()];
        // One to eight edits per round. Each edit inserts a piece, removes up to 19 characters, or
        // cuts the text just after the chosen position.
        const int edits = 1 + static_cast<int>(random() % 8);
        // Removal can empty the text. The isEmpty check stops random() % text.size() from dividing
        // by zero.
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const auto at = static_cast<qsizetype>(random() % text.size());
            switch (random() % 3) {
            case 0:
                text.insert(at, QString::fromLatin1(pieces[random() % std::size(pieces)]));
                break;
            case 1:
                text.remove(at, static_cast<qsizetype>(random() % 20));
                break;
            default:
                text.truncate(at + 1);
                break;
            }
        }
        SCOPED_TRACE(text.toStdString());
        ReadAllWays(text);
        if (HasFailure()) {
            return; // one failing input is enough to look at
        }
    }
}

// The rich-text fuzz target's corpus, findings included, keeps the fuzzer's invariants here too,
// and those of every path through QTextDocument, which the fuzz target cannot reach. The first
// byte of each file chooses how the rest becomes text, as in the fuzz target.
TEST(MalformedInputTest, FuzzCorpusKeepsEveryInvariant)
{
    // The corpus directory comes from a string macro defined outside this file.
    const QDir dir(QStringLiteral(QUILLA_RICHTEXT_CORPUS));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    // The named regression file must be present. Otherwise an empty or wrong directory would pass
    // with nothing read.
    ASSERT_TRUE(names.contains(QStringLiteral("regression-picture-word-in-shape-group.rtf")));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An empty file has no first byte to choose the decoding, so it is skipped.
        if (bytes.isEmpty()) {
            continue;
        }
        const QByteArray rest = bytes.mid(1);
        // An odd first byte reads the rest as Latin-1 and an even one as UTF-8. For example, 0x41
        // selects Latin-1 and 0x42 selects UTF-8.
        const QString text = (bytes[0] & 1) ? QString::fromLatin1(rest) : QString::fromUtf8(rest);
        const QString plain = ReadAllWays(text);
        // The rich reading, written once and read again, must keep the text, and writing again
        // must give the same RTF.
        const QString once = ToRtf(ReadRichText(text));
        const RichDocument reread = ReadRichText(once);
        EXPECT_EQ(reread.plainText(), plain);
        EXPECT_EQ(ToRtf(reread), once);
    }
}

} // namespace
} // namespace quilla::richtext
