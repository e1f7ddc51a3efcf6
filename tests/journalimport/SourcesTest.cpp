// Each importer on a source written as its program writes it: a picture, a link, a list and
// non-ASCII text in every one, and the date, description and tags each entry must get.

#include "ImportFixture.h"
#include "journalimport/JournalImport.h"
#include "richtext/RichText.h"

#include <QDateTime>
#include <array>
#include <gtest/gtest.h>

namespace quilla::journalimport::test {
namespace {

// One row of the parameterized test. name becomes the instance suffix, so it may contain only
// letters, digits and underscores (hence "dayone_folder").
struct SourceCase
{
    const char* name;
    SourceFormat format;
    const char* source;
    // entries is checked three times: against the preview, against outcome.added and against the
    // stored count. refused is the number of source files the preview turns down.
    int entries;
    int refused;
    // The entry that carries the picture, link, list and non-ASCII text.
    int rich;
    const char* when; // local "yyyy-MM-dd HH:mm", or UTC in ISO 8601
    const char* description;
    const char* link;
    std::array<const char*, 4> texts; // each found in the entry's plain text (nullptr: none)
    const char* lost;                 // a loss the preview must name, or nullptr
};

class SourcesTest : public ::testing::TestWithParam<SourceCase>
{
};

TEST_P(SourcesTest, ImportsEveryEntryWithItsDateTextPictureLinkAndTags)
{
    const SourceCase& c = GetParam();
    ImportFixture fx;
    // The order of calls is fixed: Prepare reads the source and fills the preview, and Run writes
    // the diary only after Prepare has returned Ready.
    JournalImport job(c.format, ImportFixture::Data(c.source), fx.Diary());
    ImportPreview preview;
    std::string error;
    ASSERT_EQ(job.Prepare(ImportFixture::kPassword, preview, error), JournalImport::Prepared::Ready)
        << error;
    EXPECT_EQ(preview.entries, c.entries);
    EXPECT_EQ(static_cast<int>(preview.refused.size()), c.refused);
    // Each case builds a fresh fixture, so the diary must not exist yet.
    EXPECT_FALSE(preview.diaryExists);
    if (c.lost != nullptr) {
        // lost is counted by key, so a count of 1 means the preview names exactly that loss.
        EXPECT_EQ(preview.lost.count(c.lost), 1u) << c.lost;
    }
    const ImportOutcome outcome = job.Run();
    ASSERT_EQ(outcome.status, ImportOutcome::Status::Done) << outcome.error;
    EXPECT_EQ(outcome.added, c.entries);

    const std::vector<StoredEntry> stored = ImportFixture::Entries(fx.Diary());
    ASSERT_EQ(static_cast<int>(stored.size()), c.entries);
    // Starting at 1 compares neighbours for non-decreasing dates; an empty or one-entry diary
    // passes without a check.
    for (std::size_t i = 1; i < stored.size(); ++i) {
        EXPECT_LE(stored[i - 1].when, stored[i].when) << "entries are sorted by date";
    }
    const StoredEntry& e = stored[static_cast<std::size_t>(c.rich)];
    const QString whenText = QString::fromLatin1(c.when);
    // A trailing Z selects ISO parsing as UTC, for example "2023-03-10T09:30:00Z". Any other value
    // is parsed as local time, so those cases expect the importer to use the same time zone as the
    // test machine.
    const QDateTime when = whenText.endsWith(u'Z')
                               ? QDateTime::fromString(whenText, Qt::ISODate)
                               : QDateTime::fromString(whenText, "yyyy-MM-dd HH:mm");
    EXPECT_EQ(e.when, when.toSecsSinceEpoch());
    EXPECT_EQ(e.description, c.description);
    const QString rtf = QString::fromStdString(e.rtf);
    EXPECT_TRUE(richtext::IsRtf(rtf));
    // The rich entry must carry exactly one picture, and it must be a PNG.
    ASSERT_EQ(richtext::PicturesIn(rtf).size(), 1u) << "the picture is embedded";
    EXPECT_EQ(richtext::PicturesIn(rtf).front().kind, richtext::EmbeddedPicture::Kind::Png);
    // linked becomes true if any run in any paragraph has c.link as its link target.
    bool linked = false;
    const richtext::RichDocument document = richtext::ReadRichText(rtf);
    for (const auto& paragraph : document.paragraphs()) {
        for (const auto& run : paragraph.runs) {
            linked = linked || run.format.link == QString::fromLatin1(c.link);
        }
    }
    EXPECT_TRUE(linked) << "link " << c.link << " in " << e.rtf;
    // Unused slots of texts are nullptr. The rednotebook row gives three strings and dayone_zip
    // gives two, and aggregate initialization sets the rest to nullptr, so they are skipped.
    for (const char* text : c.texts) {
        if (text == nullptr) {
            continue;
        }
        EXPECT_TRUE(e.plainText.contains(QString::fromUtf8(text))) << "\"" << text << "\" not in:\n"
                                                                   << e.plainText.toStdString();
    }
}

// The last argument names each instance after param.name, for example
// Formats/SourcesTest.ImportsEveryEntryWithItsDateTextPictureLinkAndTags/jrnl.
INSTANTIATE_TEST_SUITE_P(
    Formats, SourcesTest,
    ::testing::Values(
        SourceCase{"jrnl",
                   SourceFormat::Jrnl,
                   "jrnl/journal.json",
                   2,
                   0,
                   0,
                   "2023-01-05 17:45",
                   "Walk by the river.",
                   "https://example.org/river",
                   {"Walk by the river.\nSaw herons and two swans.\nShopping:", "\u2022 bread",
                    "\u2022 K\u00e4se", "Tags: @walk"},
                   "jrnl stars"},
        SourceCase{"markdown",
                   SourceFormat::Markdown,
                   "markdown",
                   2,
                   1,
                   0,
                   "2023-02-01 12:00",
                   "Dentist",
                   "https://example.org/clinic",
                   {"Dentist\nThe dentist said all is fine.\nNext visit in June.", "1. floss",
                    "2. brush", "Z\u00fcrich \u2713"},
                   nullptr},
        SourceCase{"dayone_folder",
                   SourceFormat::DayOne,
                   "dayone",
                   2,
                   0,
                   0,
                   "2023-03-10T09:30:00Z",
                   "Market day",
                   "https://example.org/market",
                   {"Bought *fresh* apples and pears.", "\u2022 apples",
                    "Cr\u00e8me br\u00fbl\u00e9e!", "Tags: food, market"},
                   "Day One weather"},
        SourceCase{"dayone_zip",
                   SourceFormat::DayOne,
                   "dayone.zip",
                   2,
                   0,
                   0,
                   "2023-03-10T09:30:00Z",
                   "Market day",
                   "https://example.org/market",
                   {"\u2022 pears", "Tags: food, market"},
                   "Day One places"},
        SourceCase{"rednotebook",
                   SourceFormat::RedNotebook,
                   "rednotebook",
                   2,
                   0,
                   1,
                   "2023-04-15 12:00",
                   "Garden",
                   "http://example.org/garden",
                   {"Garden\nPlanted tomatoes and basil.\n\u2022 seeds\n\u2022 soil\nSee the guide",
                    "\u00c0 bient\u00f4t \u2014 \u2600 1 + 1 = 2, a/b", "Tags: Work: Meeting"},
                   nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the prepared entries without calling Run, because Entries() is already filled after
// Prepare. Index 1 is the same RedNotebook entry that the "rednotebook" case above marks as rich.
TEST(SourcesDetailTest, MarkupBecomesFormatting)
{
    ImportFixture fx;
    JournalImport job(SourceFormat::RedNotebook, ImportFixture::Data("rednotebook"), fx.Diary());
    ImportPreview preview;
    std::string error;
    ASSERT_EQ(job.Prepare(ImportFixture::kPassword, preview, error),
              JournalImport::Prepared::Ready);
    const richtext::RichDocument doc =
        richtext::ReadRichText(QString::fromStdString(job.Entries()[1].rtf));
    bool bold = false;
    bool italic = false;
    bool heading = false;
    for (const auto& paragraph : doc.paragraphs()) {
        for (const auto& run : paragraph.runs) {
            bold = bold || (run.text == "tomatoes" && run.format.bold);
            italic = italic || (run.text == "basil" && run.format.italic);
            // halfPoints is in half points, so a value above 24 means text larger than 12 pt. The
            // heading must also be bold.
            heading =
                heading || (run.text == "Garden" && run.format.bold && run.format.halfPoints > 24);
        }
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);
    EXPECT_TRUE(heading);
}

} // namespace
} // namespace quilla::journalimport::test
