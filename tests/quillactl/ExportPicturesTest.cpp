// Pictures in exported entries: files beside a readable export, or inline on request; JSON
// describes them. Kinds no reader shows (metafiles, objects) are left out of readable exports.

#include "CtlFixture.h"

#include <QByteArray>
#include <QJsonArray>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A 1x1 PNG and a 16x10 JPEG.
constexpr const char* kPngHex =
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d4944415478da63f8cfc0f01f00050001ff56c72f0d0000000049454e44ae426082";
constexpr const char* kJpegHex =
    "ffd8ffe000104a46494600010100000100010000ffdb004300030202020202030202020303030304060404040404"
    "080606050609080a0a090809090a0c0f0c0a0b0e0b09090d110d0e0f101011100a0c12131210130f101010ffdb00"
    "430103030304030408040408100b090b101010101010101010101010101010101010101010101010101010101010"
    "1010101010101010101010101010101010101010ffc0001108000a001003011100021101031101ffc40015000101"
    "00000000000000000000000000000006ffc40014100100000000000000000000000000000000ffc4001501010100"
    "000000000000000000000000000008ffc40014110100000000000000000000000000000000ffda000c0301000211"
    "0311003f00875009c800007fffd9";

// Turns a hex constant into its raw bytes, which the exported picture files are compared against.
std::string Bytes(const char* hex)
{
    return QByteArray::fromHex(hex).toStdString();
}

} // namespace

// Entry 1 has no pictures; entry 2's main text holds a PNG and a metafile, and its second text a
// JPEG, so files are numbered entry-2-1 and entry-2-2 in text order while the metafile gets no
// number.
class ExportPicturesTest : public CtlTest
{
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        AddEntry(1000, kPassword, "plain text of the first entry");
        AddEntry(2000, kPassword,
                 std::string("{\\rtf1 lake {\\pict\\pngblip\\picwgoal300\\pichgoal300 ") + kPngHex +
                     "} and {\\pict\\wmetafile8 0100} shore\\par}",
                 {std::string("{\\rtf1 {\\pict\\jpegblip ") + kJpegHex + "}}", "", "", "", ""});
        exports = scratch + "/my exports";
        fs::create_directories(exports);
    }
    std::string exports;
};

TEST_F(ExportPicturesTest, ReadableExportsLinkPicturesAsFilesBesideTheOutput)
{
    const struct
    {
        const char* format;
        const char* file;
        const char* pngLink;
        const char* jpegLink;
    } cases[] = {
        {"html", "diary.html", "<img src=\"diary.html-pictures/entry-2-1.png\" width=\"20\"",
         "<img src=\"diary.html-pictures/entry-2-2.jpg\""},
        {"markdown", "diary.md", "lake ![](diary.md-pictures/entry-2-1.png) and  shore",
         "![](diary.md-pictures/entry-2-2.jpg)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string output = exports + "/" + c.file;
        const ToolRun run =
            Run({"export", indexPath, "--format", c.format, "--output", output}, kPassword);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string document = ReadBytes(output);
        EXPECT_NE(document.find(c.pngLink), std::string::npos) << document;
        EXPECT_NE(document.find(c.jpegLink), std::string::npos) << document;
        EXPECT_EQ(document.find("base64"), std::string::npos);

        const std::string pictures = output + "-pictures";
        // The pictures folder is private to its owner (0700), and so is each picture file in it
        // (0600).
        EXPECT_EQ(FileMode(pictures), 0700u);
        EXPECT_EQ(ReadBytes(pictures + "/entry-2-1.png"), Bytes(kPngHex));
        EXPECT_EQ(ReadBytes(pictures + "/entry-2-2.jpg"), Bytes(kJpegHex));
        EXPECT_EQ(FileMode(pictures + "/entry-2-1.png"), 0600u);
        // Only the two pictures: the metafile has no file, no temporary file is left.
        EXPECT_EQ(std::distance(fs::directory_iterator(pictures), fs::directory_iterator()), 2);
    }
}

TEST_F(ExportPicturesTest, InlineOnRequestAndOnStandardOutput)
{
    const std::string output = exports + "/inline.html";
    const ToolRun toFile =
        Run({"export", indexPath, "--format", "html", "--inline-pictures", "--output", output},
            kPassword);
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    // With --inline-pictures no pictures folder is made, and the PNG is written as a base64 data
    // URI.
    EXPECT_FALSE(fs::exists(output + "-pictures"));
    const std::string pngUri =
        "data:image/png;base64," + QByteArray::fromHex(kPngHex).toBase64().toStdString();
    EXPECT_NE(ReadBytes(output).find(pngUri), std::string::npos);

    // On standard output there is no folder to put files beside, so markdown inlines the picture
    // with no flag.
    const ToolRun toStdout = Run({"export", indexPath, "--format", "markdown"}, kPassword);
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_NE(toStdout.out.find("![](" + pngUri + ")"), std::string::npos) << toStdout.out;

    const ToolRun text = Run({"export", indexPath, "--format", "text"}, kPassword);
    // Plain text drops every picture and keeps the spaces around them.
    EXPECT_NE(text.out.find("lake  and  shore"), std::string::npos) << text.out;

    // --inline-pictures given to info is a usage error, exit code 2.
    const ToolRun misplaced = Run({"info", indexPath, "--inline-pictures"});
    EXPECT_EQ(misplaced.exitCode, 2);
}

TEST_F(ExportPicturesTest, JsonDescribesEachPicture)
{
    const QJsonObject json = ExportJson();
    const QJsonArray entries = json["entries"].toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].toObject()["pictures"].toArray().isEmpty());
    const QJsonArray pictures = entries[1].toObject()["pictures"].toArray();
    // JSON lists all three pictures, the metafile among them, in the order they appear in the
    // texts.
    ASSERT_EQ(pictures.size(), 3);
    const struct
    {
        const char* kind;
        int bytes;
        QJsonValue width;
    } expected[] = {{"png", static_cast<int>(Bytes(kPngHex).size()), 1},
                    {"other", static_cast<int>(std::string("{\\pict\\wmetafile8 0100}").size()),
                     QJsonValue::Null},
                    {"jpeg", static_cast<int>(Bytes(kJpegHex).size()), 16}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject picture = pictures[i].toObject();
        EXPECT_EQ(picture["kind"].toString().toStdString(), expected[i].kind);
        EXPECT_EQ(picture["bytes"].toInt(), expected[i].bytes);
        EXPECT_EQ(picture["width"], expected[i].width);
    }
    // The PNG comes from the main text ("text"); the JPEG comes from another of the entry's texts.
    EXPECT_EQ(pictures[0].toObject()["text"].toString(), "text");
    EXPECT_NE(pictures[2].toObject()["text"].toString(), "text");
}
