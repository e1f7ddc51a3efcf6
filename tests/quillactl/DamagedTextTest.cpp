// Bytes flipped in the text file: check finds each damaged text with its entry and offset, and
// the export marks the entry incomplete with the same words, in JSON and in the readable
// formats. A sound diary of rich texts and pictures passes both.

#include "CtlFixture.h"
#include "storage/TextProtection.h"

#include <QJsonArray>

namespace {

// A valid 1x1 PNG; its image data begins after the IDAT chunk's name.
constexpr const char* kPngHex =
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d4944415478da63f8cfc0f01f00050001ff56c72f0d0000000049454e44ae426082";

// Wraps words in a minimal rich text document with CR LF line ends, so each stored text starts
// with {\rtf1 and ends with a closing brace.
std::string RichText(const std::string& words)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n\\pard\\f0 " + words +
           "\\par\r\n}";
}

} // namespace

class DamagedTextTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        // The first entry gets a main text and five diary-type texts, the fifth holding the PNG
        // picture; the second entry stays sound and must stay complete in every case.
        AddEntry(1'700'000'000, kPassword, RichText("a walk"),
                 {RichText("money"), RichText("draft"), RichText("journal"), RichText("mail"),
                  RichText(std::string("a poem {\\pict\\pngblip ") + kPngHex + "}")});
        AddEntry(1'700'086'400, kPassword, RichText("the next day"));
        auto db = Open();
        ASSERT_TRUE(db->FirstEntry(false));
        // The stored record gives each text's offset in the text file, and the snapshot restores
        // every file before each case.
        record = db->entry;
        pristine = Snapshot(folder);
    }

    std::string TextFile() const { return Companion('d'); }
    // Flips bits of the stored bytes at `at` of the text file: read back, the text's own
    // characters are flipped the same way.
    void Flip(std::size_t at, const std::string& bits)
    {
        std::string bytes = ReadBytes(TextFile());
        for (std::size_t i = 0; i < bits.size(); ++i) {
            // XOR leaves bytes outside the range untouched; bits[i] applies to the byte at at + i.
            bytes[at + i] = static_cast<char>(bytes[at + i] ^ bits[i]);
        }
        WriteBytes(TextFile(), bytes);
    }

    EntryRecord record; // the first entry as stored
    std::map<std::string, std::string> pristine;
};

TEST_F(DamagedTextTest, SoundRichTextsAndPicturesPass)
{
    const ToolRun check = Run({"check", indexPath});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_TRUE(check.err.empty()) << check.err;
    ToolRun run;
    const QJsonObject doc = ExportJson(&run);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(doc["complete"].toBool());
    EXPECT_TRUE(doc["entries"].toArray()[0].toObject()["complete"].toBool());
}

TEST_F(DamagedTextTest, EachDamagedTextIsFoundAndItsEntryMarked)
{
    const std::string file = "Travel/Travel.qld";
    // Gives the offset of byte n of text number `text` within the text file.
    const auto at = [&](int text, std::size_t n) {
        return static_cast<std::size_t>(record.TextOffset(text)) + n;
    };
    const std::string pictureText =
        RichText(std::string("a poem {\\pict\\pngblip ") + kPngHex + "}");
    // Skips the 8 hex characters searched for and 6 more, so the flip lands inside the image data;
    // the expected message still points at the {\pict group, not at the flipped byte.
    const std::size_t imageData = pictureText.find("49444154") + 8 + 6; // in the zlib stream
    const struct
    {
        std::string name;
        std::size_t at;
        std::string bits;
        std::string expected;
    } cases[] = {
        {"main text", at(0, 0), "\x5A\x5A",
         "entry 1 (" + file + ", offset " + std::to_string(at(0, 0)) +
             "): main text does not start as rich text (its first bytes are damaged)"},
        {"diary-type text 1", at(1, 0), "\x30\x30",
         "entry 1 (" + file + ", offset " + std::to_string(at(1, 0)) +
             "): diary-type text 1 does not start as rich text (its first bytes are damaged)"},
        {"diary-type text 2: its last brace", at(2, RichText("draft").size() - 1), "\x04",
         "entry 1 (" + file + ", offset " + std::to_string(at(2, RichText("draft").size())) +
             "): diary-type text 2 is cut short (its rich text does not end)"},
        {"diary-type text 3: a control character", at(3, 50), "\x60",
         "entry 1 (" + file + ", offset " + std::to_string(at(3, 50)) +
             "): diary-type text 3 holds characters no rich text holds (damaged text)"},
        {"diary-type text 4: a zero byte", at(4, 20), std::string(1, '\0'),
         ""}, // filled below: a stored byte made zero
        {"diary-type text 5: a byte of its picture", at(5, imageData), "\x01",
         "entry 1 (" + file + ", offset " + std::to_string(at(5, pictureText.find("{\\pict"))) +
             "): diary-type text 5 holds a damaged picture (picture 1: its data does not match "
             "its checksums)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restoring the pristine files keeps one case's damage out of the next.
        for (const auto& [path, bytes] : pristine) {
            WriteBytes(path, bytes);
        }
        std::string expected = c.expected;
        // XOR with a zero byte changes nothing, so this case overwrites the stored byte with zero
        // instead of flipping it.
        if (c.bits == std::string(1, '\0')) {
            std::string bytes = ReadBytes(TextFile());
            bytes[c.at] = '\0';
            WriteBytes(TextFile(), bytes);
            expected = "entry 1 (" + file + ", offset " + std::to_string(c.at) +
                       "): diary-type text 4 holds 1 zero bytes (damaged text)";
        } else {
            Flip(c.at, c.bits);
        }
        // The damaged files are kept so the last check can show that check and both exports only
        // read the diary.
        const auto damaged = Snapshot(folder);

        const ToolRun check = Run({"check", indexPath});
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_NE(check.out.find(expected + "\n"), std::string::npos) << check.out;
        EXPECT_NE(check.out.find(": 1 problem found."), std::string::npos) << check.out;
        EXPECT_TRUE(check.err.empty()) << check.err; // no decoder chatter either

        ToolRun run;
        const QJsonObject doc = ExportJson(&run);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(doc["complete"].toBool());
        // The diary-wide list and the first entry's list of problems must each hold exactly the
        // message that check printed.
        EXPECT_EQ(doc["problems"].toArray(), QJsonArray{QString::fromStdString(expected)});
        const QJsonArray entries = doc["entries"].toArray();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_FALSE(entries[0].toObject()["complete"].toBool());
        EXPECT_EQ(entries[0].toObject()["problems"].toArray(),
                  QJsonArray{QString::fromStdString(expected)});
        EXPECT_TRUE(entries[1].toObject()["complete"].toBool());

        const ToolRun text = Run({"export", indexPath, "--format", "text"}, kPassword);
        EXPECT_EQ(text.exitCode, 1);
        EXPECT_NE(text.out.find("This entry's text is damaged: " + expected), std::string::npos)
            << text.out;
        // The damaged text must not be shown raw: no rich text control word may appear in the
        // readable export.
        EXPECT_EQ(text.out.find("rtf1"), std::string::npos) << "junk shown as text:\n" << text.out;
        EXPECT_EQ(Snapshot(folder), damaged);
    }
}
