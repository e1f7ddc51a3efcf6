// quilla-import run as a program: its command line, the dry run, and the round trip
// "Quilla -> quillactl export --format markdown -> quilla-import markdown" that keeps every text.

#include "ImportFixture.h"
#include "richtext/RichText.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace quilla::journalimport::test {
namespace {

namespace fs = std::filesystem;

// Result of one shell command. status stays -1 when popen fails or the child ends without a normal
// exit, for example when a signal kills it. Any real exit code is 0 to 255, so -1 never collides
// with one.
struct Ran
{
    int status = -1;
    std::string output;
};

Ran Shell(const std::string& command)
{
    Ran ran;
    // Appending " 2>&1" merges stderr into the pipe, so the checks on output see messages the
    // program writes to either stream.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return ran;
    }
    char buffer[4096];
    // fread returns 0 at end of file or on error, which ends the loop. Each chunk is appended by
    // its byte count n because the buffer is not null-terminated.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        ran.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // WIFEXITED is false when a signal ends the child, and the status then becomes -1 instead of a
    // bogus WEXITSTATUS.
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// Wraps text in single quotes so that a path with spaces reaches the shell as one word.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

class QuillaImportProgramTest : public ::testing::Test
{
protected:
    // Writes the fixture password plus a newline into "pw" in the fixture directory. Every Import
    // call passes this file with --password-file.
    void SetUp() override
    {
        passwordFile_ = (fx_.Dir() / "pw").string();
        ImportFixture::Write(passwordFile_, std::string(ImportFixture::kPassword) + "\n");
    }
    // Builds "<program> <format> '<source>' '<diary>' --password-file '<pw>' <more>". more is
    // appended unquoted, so it can carry one or several options such as --dry-run.
    Ran Import(const std::string& format, const std::string& source, const std::string& diary,
               const std::string& more = {})
    {
        return Shell(std::string(QUILLA_IMPORT_PATH) + " " + format + " " + Quoted(source) + " " +
                     Quoted(diary) + " --password-file " + Quoted(passwordFile_) + " " + more);
    }

    ImportFixture fx_;
    std::string passwordFile_;
};

TEST_F(QuillaImportProgramTest, CommandLine)
{
    // Exit code 0 is expected for --help and --version. The help text must name all four formats
    // and both options.
    const Ran help = Shell(std::string(QUILLA_IMPORT_PATH) + " --help");
    EXPECT_EQ(help.status, 0);
    for (const char* word :
         {"rednotebook", "markdown", "dayone", "jrnl", "--dry-run", "--password-file"}) {
        EXPECT_NE(help.output.find(word), std::string::npos) << word;
    }
    const Ran version = Shell(std::string(QUILLA_IMPORT_PATH) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("quilla-import 3.10"), std::string::npos);
    // Exit code 2 is expected here for an unknown format, for a jrnl import whose diary path is
    // diary.txt, and for a command line that has only a format.
    EXPECT_EQ(Import("evernote", "x", fx_.Diary()).status, 2);
    EXPECT_EQ(Import("jrnl", "x", fx_.Dir() / "diary.txt").status, 2);
    EXPECT_EQ(Shell(std::string(QUILLA_IMPORT_PATH) + " jrnl").status, 2);
}

TEST_F(QuillaImportProgramTest, PrintsWhatItAddsSkipsAndRefuses)
{
    // The dry run on the markdown sample finds 2 entries and refuses one file. The last two checks
    // prove that neither the diary nor a "diary" path was created.
    const Ran dry = Import("markdown", ImportFixture::Data("markdown"), fx_.Diary(), "--dry-run");
    EXPECT_EQ(dry.status, 3) << dry.output; // a note without a date is refused
    EXPECT_NE(dry.output.find("Found 2 entries"), std::string::npos) << dry.output;
    EXPECT_NE(dry.output.find("Refused: notes-without-date.md"), std::string::npos);
    EXPECT_NE(dry.output.find("nothing was written"), std::string::npos);
    EXPECT_FALSE(fs::exists(fx_.Diary())) << "a dry run makes no diary";
    EXPECT_FALSE(fs::exists(fx_.Dir() / "diary"));

    // The first Day One import, from the folder, adds both entries and names the weather data it
    // drops. The second, from the zip, matches both entries as already present: 0 added, 2
    // skipped, and still exit code 0.
    const Ran first = Import("dayone", ImportFixture::Data("dayone"), fx_.Diary());
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Day One weather (1 entry)"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Added 2 entries, skipped 0"), std::string::npos) << first.output;
    const Ran second = Import("dayone", ImportFixture::Data("dayone.zip"), fx_.Diary());
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("Added 0 entries, skipped 2"), std::string::npos) << second.output;

    // No --password-file is given and stdin is /dev/null, so no password can be read. Exit code 1
    // is expected.
    const Ran wrong = Shell(std::string(QUILLA_IMPORT_PATH) + " jrnl " +
                            Quoted(ImportFixture::Data("jrnl/journal.json")) + " " +
                            Quoted(fx_.Diary()) + " < /dev/null");
    EXPECT_EQ(wrong.status, 1) << wrong.output;
}

// Every line of a text, blank lines aside: the export separates paragraphs by blank lines and
// a paragraph holding only a picture shows as one.
QStringList Lines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        // Both the test and the stored line are trimmed, so a change in indentation or trailing
        // spaces does not count as a difference.
        if (!line.trimmed().isEmpty()) {
            lines << line.trimmed();
        }
    }
    return lines;
}

TEST_F(QuillaImportProgramTest, MarkdownExportImportedAgainKeepsEveryText)
{
    // Each of the four sources holds two entries (see SourcesTest), so one shared diary ends with
    // 2+2+2+2 = 8. The results of these imports are not checked here; the size check below catches
    // a failure.
    for (const auto& [format, source] :
         {std::pair{"jrnl", "jrnl/journal.json"}, std::pair{"dayone", "dayone"},
          std::pair{"rednotebook", "rednotebook"}, std::pair{"markdown", "markdown"}}) {
        Import(format, ImportFixture::Data(source), fx_.Diary());
    }
    const auto original = ImportFixture::Entries(fx_.Diary());
    ASSERT_EQ(original.size(), 8u);
    const std::string exported = (fx_.Dir() / "export.md").string();
    // Shell appends its " 2>&1" after the "> export.md" redirect, so stderr also goes into
    // export.md and exportRun.output stays empty.
    const Ran exportRun = Shell(std::string(QUILLACTL_PATH) + " export " + Quoted(fx_.Diary()) +
                                " --format markdown --password-file " + Quoted(passwordFile_) +
                                " > " + Quoted(exported));
    ASSERT_EQ(exportRun.status, 0) << exportRun.output;

    // The export is imported into a second diary, "again", so the original diary is left untouched
    // for the comparison.
    const Ran back = Import("markdown", exported, fx_.Diary("again"));
    ASSERT_EQ(back.status, 0) << back.output;
    const auto again = ImportFixture::Entries(fx_.Diary("again"));
    ASSERT_EQ(again.size(), original.size());
    // Entries are compared index by index. This relies on both diaries listing entries in the same
    // date order.
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(again[i].when, original[i].when);
        EXPECT_EQ(again[i].description, original[i].description);
        // The export's parameter lines come first; the text follows whole.
        const QStringList before = Lines(original[i].plainText);
        QStringList after = Lines(again[i].plainText);
        // Leading lines of the form "• key: value" are dropped until the first line that does not
        // match. Only then must the rest equal the original text exactly.
        while (!after.isEmpty() &&
               after.front().contains(QRegularExpression(QStringLiteral("^\u2022 [^:]+: ")))) {
            after.removeFirst();
        }
        EXPECT_EQ(after, before) << original[i].description;
        // Each entry must keep as many embedded pictures as the original had.
        EXPECT_EQ(richtext::PicturesIn(QString::fromStdString(again[i].rtf)).size(),
                  richtext::PicturesIn(QString::fromStdString(original[i].rtf)).size())
            << original[i].description;
    }
}

} // namespace
} // namespace quilla::journalimport::test
