// Documents written by rich-edit controls, LibreOffice and pandoc, and plain texts of older
// diaries: each input under tests/data/richtext/input has its visible text under expected/.

#include "RichTextTestSupport.h"
#include "richtext/RichText.h"

#include <QDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace quilla::richtext {
namespace {

// Lists every regular file under the fixture input directory, sorted by name. Each name becomes
// one test parameter, so a file added to that directory becomes a new case with no change here.
std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    const QDir dir(test::FixtureDir() + QStringLiteral("/input"));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        names.push_back(name.toStdString());
    }
    return names;
}

class FixtureTest : public testing::TestWithParam<std::string>
{
protected:
    // Reads the parameter's input file anew on every call. The tests call it more than once
    // instead of keeping a copy.
    QString input() const
    {
        return test::ReadFixture(QStringLiteral("input/") + QString::fromStdString(GetParam()));
    }
};

TEST_P(FixtureTest, PlainTextIsWhatTheUserSees)
{
    const QString name = QString::fromStdString(GetParam());
    // The expected file has the input's base name with its last extension replaced by .txt.
    // section(u'.', 0, -2) keeps everything before the final dot, so "a.b.rtf" looks up
    // "expected/a.b.txt".
    const QString expected = test::ReadFixture(QStringLiteral("expected/") +
                                               name.section(u'.', 0, -2) + QStringLiteral(".txt"));
    const QString plain = PlainText(input());
    EXPECT_EQ(plain, expected);
    QTextDocument document;
    LoadIntoDocument(input(), document);
    // Loading into a QTextDocument, as the editor does, must show the same text as the direct
    // plain-text reading, not merely match the expected file.
    EXPECT_EQ(test::PlainTextOf(document), plain);
}

TEST_P(FixtureTest, WritingKeepsTextAndFormattingAndIsStable)
{
    const RichDocument read = ReadRichText(input());
    // Writes the read document once and reads that back. Text and formatting must both survive,
    // and writing the reread document must give the same RTF, so repeated saves do not drift.
    const QString once = ToRtf(read);
    const RichDocument reread = ReadRichText(once);
    EXPECT_EQ(reread.plainText(), read.plainText());
    // Both documents pass through the same WithDefaults call with the same font and size, so they
    // are compared on equal terms.
    EXPECT_EQ(test::WithDefaults(reread, QStringLiteral("Arial"), 24),
              test::WithDefaults(read, QStringLiteral("Arial"), 24));
    EXPECT_EQ(ToRtf(reread), once);
    // Through QTextDocument, as the editor saves what it loaded.
    EXPECT_EQ(test::WithDefaults(test::ThroughQTextDocument(once), QStringLiteral("Arial"), 24),
              test::WithDefaults(test::ThroughQTextDocument(input()), QStringLiteral("Arial"), 24));
}

INSTANTIATE_TEST_SUITE_P(Documents, FixtureTest, testing::ValuesIn(FixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Test names may only hold letters, digits and underscores, so every
                             // other character becomes '_'; "a-b.rtf" names the case "a_b_rtf".
                             // The cast to unsigned char keeps std::isalnum defined for bytes
                             // above 0x7F.
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
} // namespace quilla::richtext
