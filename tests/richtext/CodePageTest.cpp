// Escaped bytes (\'hh) are characters of the document's or the font's code page.

#include "RichTextTestSupport.h"
#include "richtext/RichText.h"

#include <gtest/gtest.h>

namespace quilla::richtext {
namespace {

// One decoding case: name becomes the test name suffix, rtf is the input and text the expected
// plain text as UTF-16.
struct CodePageCase
{
    const char* name;
    const char* rtf;
    const char16_t* text;
};

// The cases cover the default when no code page is named, pages named by \ansicpg, the \pc, \pca
// and \mac fallbacks, an unknown page read as Windows-1252, double-byte and UTF-8 pages where two
// escapes make one character, and fonts whose \fcharset or \cpg outweigh the document's page.
const CodePageCase kCases[] = {
    {"Windows1252WhenNoneIsNamed", R"({\rtf1 Caf\'e9 \'80\'93x\'94})",
     u"Caf\u00E9 \u20AC\u201Cx\u201D"},
    {"Windows1252", R"({\rtf1\ansi\ansicpg1252 Caf\'e9 \'80})", u"Caf\u00E9 \u20AC"},
    {"Windows1250", R"({\rtf1\ansi\ansicpg1250 Za\'bf\'f3\'b3\'e6})",
     u"Za\u017C\u00F3\u0142\u0107"},
    {"Windows1251", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})",
     u"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"Windows1253", R"({\rtf1\ansi\ansicpg1253 \'ca\'e1\'eb\'e7\'ec\'dd\'f1\'e1})",
     u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"},
    {"Windows1254", R"({\rtf1\ansi\ansicpg1254 I\'f0d\'fdr \'feeker})",
     u"I\u011Fd\u0131r \u015Feker"},
    {"Windows1257", R"({\rtf1\ansi\ansicpg1257 \'c0\'feuolas \'e7ka})",
     u"\u0104\u017Euolas \u0113ka"},
    {"OemFallbackPc", R"({\rtf1\pc Caf\'82})", u"Caf\u00E9"},
    {"OemFallbackPca", R"({\rtf1\pca \'9dre})", u"\u00D8re"},
    {"MacFallback", R"({\rtf1\mac Caf\'8e})", u"Caf\u00E9"},
    {"UnknownCodePageReadsAsWindows1252", R"({\rtf1\ansi\ansicpg4711 Caf\'e9})", u"Caf\u00E9"},
    {"DoubleByteCodePage", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'82\'a2})", u"\u3042\u3044"},
    {"Utf8CodePage", R"({\rtf1\ansi\ansicpg65001 Zo\'c3\'ab})", u"Zo\u00EB"},
    {"FontCharsetOverridesTheDocument",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial CYR;})"
     R"({\f2\fcharset128 MS Mincho;}}\f0\'e9\f1\'cf\f2\'82\'a0\f0\'e9})",
     u"\u00E9\u041F\u3042\u00E9"},
    {"FontCodePageOverridesItsCharset", R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1253 Greek;}}\f0\'e1})",
     u"\u03B1"},
};

class CodePageTest : public testing::TestWithParam<CodePageCase>
{
};

TEST_P(CodePageTest, EscapedBytesDecodeInTheirCodePage)
{
    // The RTF source is read as UTF-8 and only its plain text is compared.
    EXPECT_EQ(PlainText(QString::fromUtf8(GetParam().rtf)), QString::fromUtf16(GetParam().text));
}

// gtest needs each case name to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CodePageTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CodePageCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CodePageFontTest, FontNameWithEscapedBytesIsDecoded)
{
    // Escapes inside the font table are decoded with that font's own charset, so the first run's
    // family must equal the expected UTF-16 name.
    const RichDocument document = ReadRichText(
        QStringLiteral(R"({\rtf1{\fonttbl{\f0\fcharset204 \'c0\'f0\'e8\'e0\'eb;}}\f0 x})"));
    EXPECT_EQ(document.paragraphs()[0].runs.at(0).format.family,
              QString::fromUtf16(u"\u0410\u0440\u0438\u0430\u043B"));
}

} // namespace
} // namespace quilla::richtext
