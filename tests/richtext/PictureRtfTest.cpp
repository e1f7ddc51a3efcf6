// Pictures in RTF: PNG and JPEG are read and written with their size, every other picture or
// object is kept byte for byte, and what cannot be kept is refused without losing the text.

#include "RichTextTestSupport.h"
#include "richtext/CodePage.h"
#include "richtext/PictureFormat.h"
#include "richtext/QtDocumentBridge.h"
#include "richtext/RichDocumentSink.h"
#include "richtext/RichText.h"
#include "richtext/RtfParser.h"

#include <QBuffer>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quilla::richtext {
namespace {

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Red rises with x and green with y, so every pixel differs and a changed image would show.
// Integer division applies: at width 40, x = 20 gives red 20 * 255 / 40 = 127.
QImage Gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
        }
    }
    return image;
}

// Copies the picture of every run that has one, in document order, and skips text runs.
std::vector<EmbeddedPicture> PicturesOf(const RichDocument& document)
{
    std::vector<EmbeddedPicture> pictures;
    for (const Paragraph& paragraph : document.paragraphs()) {
        for (const TextRun& run : paragraph.runs) {
            if (run.picture) {
                pictures.push_back(*run.picture);
            }
        }
    }
    return pictures;
}

// Encodes as JPEG only for Kind::Jpeg and as PNG for any other kind. The pixel size is the image's
// size, and shown defaults to an empty size.
EmbeddedPicture Picture(EmbeddedPicture::Kind kind, const QImage& image, QSizeF shown = {})
{
    return EmbeddedPicture{kind,
                           Encoded(image, kind == EmbeddedPicture::Kind::Jpeg ? "JPEG" : "PNG"),
                           image.size(), shown};
}

TEST(PictureRtfTest, PngAndJpegSurviveTheEditorUnchanged)
{
    // A PNG with no shown size, and a 64 x 48 JPEG shown at 32 x 24.
    const EmbeddedPicture png = Picture(EmbeddedPicture::Kind::Png, Gradient(40, 30));
    const EmbeddedPicture jpeg =
        Picture(EmbeddedPicture::Kind::Jpeg, Gradient(64, 48), QSizeF(32, 24));

    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("before "));
    PictureFormat::Insert(cursor, png);
    cursor.insertText(QStringLiteral(" between "));
    PictureFormat::Insert(cursor, jpeg);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("after"));

    const QString rtf = ToRtf(document);
    // A shown unit is written as 15 twips. The PNG has no shown size, so its goal is its pixel
    // size: 40 x 15 = 600 and 30 x 15 = 450. The JPEG's 32 x 24 gives 480 and 360.
    EXPECT_TRUE(rtf.contains(u"{\\pict\\pngblip\\picw40\\pich30\\picwgoal600\\pichgoal450\r\n"));
    EXPECT_TRUE(rtf.contains(u"{\\pict\\jpegblip\\picw64\\pich48\\picwgoal480\\pichgoal360\r\n"));
    for (const QString& line : rtf.split(QStringLiteral("\r\n"))) {
        EXPECT_LE(line.size(), 128); // hex lines wrapped as rich-edit controls wrap them
    }
    // Pictures add no text, so "before " and " between " meet with two spaces, and the new block
    // becomes "\n".
    EXPECT_EQ(PlainText(rtf), QStringLiteral("before  between \nafter"));

    QTextDocument reread;
    LoadIntoDocument(rtf, reread);
    // After the RTF is reloaded, both pictures come back with unchanged bytes. The PNG's shown
    // size is now its 40 x 30, taken from the goal that was written.
    const std::vector<EmbeddedPicture> pictures = PicturesOf(QtDocumentBridge::read(reread));
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].bytes, png.bytes);
    EXPECT_EQ(pictures[0].shown, QSizeF(40, 30));
    EXPECT_EQ(pictures[1].bytes, jpeg.bytes);
    EXPECT_EQ(pictures[1].shown, QSizeF(32, 24));
    EXPECT_EQ(PictureFormat::Decode(pictures[0]), PictureFormat::Decode(png));
    EXPECT_EQ(PictureFormat::Decode(pictures[1]), PictureFormat::Decode(jpeg));
    // Saving the reloaded document gives exactly the RTF it was loaded from.
    EXPECT_EQ(ToRtf(reread), rtf);
}

TEST(PictureRtfTest, AResizedPictureWritesItsNewGoalSize)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    PictureFormat::Insert(cursor, Picture(EmbeddedPicture::Kind::Png, Gradient(40, 30)));

    // Resize the object as the editor does: a new width and height on its format.
    QTextCursor select(&document);
    // Selects the object's single character, so setCharFormat replaces that character's format.
    select.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    QTextImageFormat format = select.charFormat().toImageFormat();
    format.setWidth(80);
    format.setHeight(60);
    select.setCharFormat(format);

    const QString rtf = ToRtf(document);
    // The new 80 x 60 size gives goals of 80 x 15 = 1200 and 60 x 15 = 900 twips, while \picw and
    // \pich still give the 40 x 30 pixels.
    EXPECT_TRUE(rtf.contains(u"\\picw40\\pich30\\picwgoal1200\\pichgoal900"));
    const std::vector<EmbeddedPicture> pictures = PicturesOf(ReadRichText(rtf));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].shown, QSizeF(80, 60));
}

TEST(PictureRtfTest, AnOldEntryEditedKeepsItsMetafilesAndObjectsByteForByte)
{
    const QString original =
        test::ReadFixture(QStringLiteral("input/wordpad-link-picture-object.rtf"));
    // Each group is cut out of the fixture from its opening words to a closing marker. The +1, +3
    // and +2 keep the marker's closing characters ("}", "}}}", "x}") in the slice.
    const qsizetype metafileAt = original.indexOf(u"{\\pict\\wmetafile8\\picw1058");
    const qsizetype objectAt = original.indexOf(u"{\\object");
    const qsizetype binaryAt = original.indexOf(u"{\\pict\\wmetafile8\\picw10\\");
    const QString metafile =
        original.mid(metafileAt, original.indexOf(u"}\\par", metafileAt) + 1 - metafileAt);
    const QString object =
        original.mid(objectAt, original.indexOf(u"}}}\\par", objectAt) + 3 - objectAt);
    const QString binary =
        original.mid(binaryAt, original.indexOf(u"x} done", binaryAt) + 2 - binaryAt);
    // These checks stop the test early if the slices are not the groups expected, before any
    // comparison with the saved text.
    ASSERT_TRUE(metafile.endsWith(u"0000}"));
    ASSERT_TRUE(object.contains(u"\\objdata") && object.contains(u"\\result"));
    ASSERT_TRUE(binary.contains(u"\\bin8"));

    QTextDocument document;
    LoadIntoDocument(original, document);
    // Nothing in this fixture is lost by reading it.
    EXPECT_FALSE(LosesPicturesOrObjects(original));
    QTextCursor cursor(&document);
    // "Edited. " goes at the start and " And more." at the end, so the three groups stay in the
    // middle of the text.
    cursor.insertText(QStringLiteral("Edited. "));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" And more."));
    const QString saved = ToRtf(document);

    EXPECT_TRUE(saved.contains(metafile));
    EXPECT_TRUE(saved.contains(object));
    EXPECT_TRUE(saved.contains(binary));
    EXPECT_TRUE(PlainText(saved).startsWith(u"Edited. Found a recipe"));
    // What the storage writes for the saved text holds the same bytes for each group.
    const QByteArray stored = CodePage::windows1252Bytes(saved);
    for (const QString& group : {metafile, object, binary}) {
        EXPECT_TRUE(stored.contains(CodePage::windows1252Bytes(group)));
    }
}

TEST(PictureRtfTest, BinaryDataKeepsEveryByte)
{
    // Bytes 0x80 to 0x9F, undefined ones included, reach us as the storage's characters.
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b) {
        all[b] = static_cast<char>(b);
    }
    // Each of the 256 byte values maps to a character and back again, so raw bytes can travel
    // inside RTF held in a QString.
    const QString raw = CodePage::fromWindows1252Bytes(all);
    EXPECT_EQ(CodePage::windows1252Bytes(raw), all);

    const QByteArray png = Encoded(Gradient(5, 4), "PNG");
    // The PNG's \bin count is its exact length, so exactly those bytes are read as data. The
    // metafile's 256 bytes include braces and backslashes, which must not be read as syntax.
    const QString rtf = QStringLiteral("{\\rtf1 a{\\pict\\pngblip\\bin%1 ").arg(png.size()) +
                        CodePage::fromWindows1252Bytes(png) +
                        QStringLiteral("}b{\\pict\\wmetafile8\\bin256 ") + raw +
                        QStringLiteral("}c}");
    const RichDocument document = ReadRichText(rtf);
    EXPECT_EQ(document.plainText(), QStringLiteral("abc"));
    const std::vector<EmbeddedPicture> pictures = PicturesOf(document);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].bytes, png);
    // The PNG read through \bin is decoded to find its 5 x 4 pixels. The metafile is kept as an
    // opaque group whose bytes end with the 256 raw bytes and its closing brace.
    EXPECT_EQ(pictures[0].pixels, QSize(5, 4));
    EXPECT_EQ(pictures[1].kind, EmbeddedPicture::Kind::Opaque);
    EXPECT_TRUE(pictures[1].bytes.endsWith(all + '}'));
    // The opaque group is written back as it was read, raw bytes included.
    EXPECT_TRUE(
        ToRtf(document).contains(QStringLiteral("{\\pict\\wmetafile8\\bin256 ") + raw + u'}'));
}

TEST(PictureRtfTest, PicturesWrittenByLibreOfficeAndPandocAreRead)
{
    // The same page: a 12 x 8 red PNG in the text, a 16 x 10 JPEG as a link of its own.
    for (const char* name : {"libreoffice-pictures.rtf", "pandoc-pictures.rtf"}) {
        SCOPED_TRACE(name);
        const QString rtf = test::ReadFixture(QStringLiteral("input/") + QLatin1StringView(name));
        RichDocument document = ReadRichText(rtf);
        const std::vector<EmbeddedPicture> pictures = PicturesOf(document);
        ASSERT_EQ(pictures.size(),
                  2u); // LibreOffice's metafile copies are not pictures of their own
        EXPECT_EQ(pictures[0].kind, EmbeddedPicture::Kind::Png);
        EXPECT_EQ(pictures[0].pixels, QSize(12, 8));
        EXPECT_EQ(PictureFormat::Decode(pictures[0]).pixelColor(3, 3), QColor(200, 30, 30));
        // The PNG's shown height keeps its 12 x 8 proportion: 16 * 8 / 12 is about 10.67.
        EXPECT_NEAR(pictures[0].shown.width(), 16, 0.1);
        EXPECT_NEAR(pictures[0].shown.height(), 10.66, 0.1);
        EXPECT_EQ(pictures[1].kind, EmbeddedPicture::Kind::Jpeg);
        EXPECT_EQ(pictures[1].pixels, QSize(16, 10));
        EXPECT_FALSE(PictureFormat::Decode(pictures[1]).isNull());
        EXPECT_FALSE(LosesPicturesOrObjects(rtf));

        QTextDocument loaded;
        LoadIntoDocument(rtf, loaded);
        // Saved, the pictures keep their bytes and their shown size to the twip.
        const std::vector<EmbeddedPicture> saved = PicturesOf(ReadRichText(ToRtf(loaded)));
        ASSERT_EQ(saved.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(saved[k].bytes, pictures[k].bytes);
            // The tolerance of 1 / 15 is one twip, since one shown unit is written as 15 twips.
            EXPECT_NEAR(saved[k].shown.width(), pictures[k].shown.width(), 1 / 15.0);
        }
    }
    // LibreOffice's linked picture sits in a hyperlink field's result.
    const RichDocument libreOffice =
        ReadRichText(test::ReadFixture(QStringLiteral("input/libreoffice-pictures.rtf")));
    bool linked = false;
    for (const Paragraph& paragraph : libreOffice.paragraphs()) {
        for (const TextRun& run : paragraph.runs) {
            // The flag is set by any run that is a picture and carries the lake link, wherever
            // that run falls in the document.
            linked = linked || (run.picture && run.format.link == u"https://example.org/lake");
        }
    }
    EXPECT_TRUE(linked);
}

struct ReadCase
{
    // One reading case: the input, its text, how many pictures decode, the single opaque group
    // expected, and optionally the first picture's shown size.
    const char* name;
    const char* rtf;
    const char16_t* text;
    int pictures;          // PNG or JPEG pictures read
    const char* opaque;    // the one group kept as it is, or null
    double shownWidth = 0; // of the first picture, 0: not checked
    double shownHeight = 0;
};

// A 1x1 PNG.
#define PNG_HEX                                                                                    \
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"                                   \
    "1f15c4890000000d49444154789c6360f8cfc0f01f0005000201e2b4b4cb0000000049454e44ae426082"

// Worked sizes, at 15 twips per unit: a goal of 1500 at 50% is 750 twips (50), and 750 at 200% is
// 1500 (100). A goal of 300 is 20, and the metafile's 600 and 300 give 40 and 20. The shape's
// fallback metafile adds no second picture. Pictures in a header or in hidden text are neither
// read nor kept.
const ReadCase kReadCases[] = {
    {"PngWithGoalAndScale",
     "{\\rtf1 a{\\pict\\pngblip\\picw1\\pich1\\picwgoal1500\\pichgoal750"
     "\\picscalex50\\picscaley200 " PNG_HEX "}b}",
     u"ab", 1, nullptr, 50, 100},
    {"PngWithoutGoalIsItsOwnSize", "{\\rtf1 {\\pict\\pngblip " PNG_HEX "}}", u"", 1, nullptr, 0, 0},
    {"ShapeWrappingReadsItsPictureAndSkipsTheFallback",
     "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip\\picwgoal300"
     "\\pichgoal300{\\*\\blipuid 0123}" PNG_HEX "}}{\\nonshppict{\\pict\\wmetafile8 0100}}b}",
     u"ab", 1, nullptr, 20, 20},
    // A \pict written in the shape's own group ends with that group, not with a later one.
    {"PictureWordInTheShapesOwnGroup", "{\\rtf1 a{\\*\\shppict\\pict\\emfblip 0100}{b}}", u"ab", 0,
     "{\\*\\shppict\\pict\\emfblip 0100}"},
    {"ShapeWrappingOfAMetafileIsKept", "{\\rtf1 a{\\*\\shppict{\\pict\\emfblip 0100}}b}", u"ab", 0,
     "{\\*\\shppict{\\pict\\emfblip 0100}}"},
    {"PictureInAFieldResult",
     "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"x.png\"}{\\fldrslt{\\pict\\pngblip " PNG_HEX
     "}}}x}",
     u"x", 1, nullptr},
    {"MetafileKept", "{\\rtf1 a{\\pict\\wmetafile8\\picwgoal600\\pichgoal300 0100\r\n09}b}", u"ab",
     0, "{\\pict\\wmetafile8\\picwgoal600\\pichgoal300 0100\r\n09}", 40, 20},
    {"DamagedPngKeptAsItIs", "{\\rtf1 {\\pict\\pngblip}x}", u"x", 0, "{\\pict\\pngblip}"},
    {"ObjectWithResultKept",
     "{\\rtf1 a{\\object\\objemb{\\*\\objdata 0105}{\\result{\\pict\\pngblip " PNG_HEX "}}}b}",
     u"ab", 0, "{\\object\\objemb{\\*\\objdata 0105}{\\result{\\pict\\pngblip " PNG_HEX "}}}"},
    {"DrawingObjectKept", "{\\rtf1 a{\\*\\do\\dobxcolumn{\\dptxbxtext x}}b}", u"ab", 0,
     "{\\*\\do\\dobxcolumn{\\dptxbxtext x}}"},
    {"ShapeKept", "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn x}{\\sv y}}}}b}", u"ab", 0,
     "{\\shp{\\*\\shpinst{\\sp{\\sn x}{\\sv y}}}}"},
    {"PictureInAHeaderIsNotShown", "{\\rtf1 a{\\header{\\pict\\pngblip " PNG_HEX "}}b}", u"ab", 0,
     nullptr},
    {"HiddenPictureIsNotShown", "{\\rtf1 a{\\v{\\pict\\pngblip " PNG_HEX "}}b}", u"ab", 0, nullptr},
    {"PictureStartsItsParagraph", "{\\rtf1 a\\par{\\pict\\pngblip " PNG_HEX "}}", u"a\n", 1,
     nullptr},
};

class PictureReadTest : public testing::TestWithParam<ReadCase>
{
};

TEST_P(PictureReadTest, ReadsKeepsAndWritesBack)
{
    const ReadCase& c = GetParam();
    const QString rtf = QString::fromUtf8(c.rtf);
    const RichDocument document = ReadRichText(rtf);
    EXPECT_EQ(document.plainText(), QString::fromUtf16(c.text));
    EXPECT_EQ(PlainText(rtf), QString::fromUtf16(c.text));

    int read = 0;
    std::vector<QByteArray> opaque;
    for (const EmbeddedPicture& picture : PicturesOf(document)) {
        if (picture.kind == EmbeddedPicture::Kind::Opaque) {
            opaque.push_back(picture.bytes);
        } else {
            ++read;
            // Every decoded picture is the 1 x 1 PNG.
            EXPECT_EQ(picture.pixels, QSize(1, 1));
        }
    }
    EXPECT_EQ(read, c.pictures);
    // An expected opaque group's bytes are the group text verbatim, braces included, and writing
    // puts that same text back.
    if (c.opaque != nullptr) {
        ASSERT_EQ(opaque.size(), 1u);
        EXPECT_EQ(opaque[0], QByteArray(c.opaque));
        EXPECT_TRUE(ToRtf(document).contains(QString::fromUtf8(c.opaque)));
    } else {
        EXPECT_TRUE(opaque.empty());
    }
    // A zero width means the case does not check the shown size.
    if (c.shownWidth > 0) {
        const std::vector<EmbeddedPicture> pictures = PicturesOf(document);
        EXPECT_EQ(pictures[0].shown, QSizeF(c.shownWidth, c.shownHeight));
    }
    // Written and read again, the document is the same.
    const RichDocument reread = ReadRichText(ToRtf(document));
    // Whole pictures are compared, so kinds, bytes and sizes must all survive a write and a read.
    EXPECT_EQ(PicturesOf(reread), PicturesOf(document));
    EXPECT_EQ(reread.plainText(), document.plainText());
    // No case here counts as lossy, including the header and hidden pictures that are not shown.
    EXPECT_FALSE(LosesPicturesOrObjects(rtf));
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PictureRtfTest, WhatCannotBeKeptIsRefusedAndTheTextStillRead)
{
    const struct
    {
        const char* name;
        QString rtf;
        const char16_t* text;
    } cases[] = {
        {"truncated picture", QStringLiteral("{\\rtf1 a{\\pict\\pngblip 89504e"), u"a"},
        {"truncated object", QStringLiteral("{\\rtf1 a{\\object{\\*\\objdata 01"), u"a"},
        {"binary data past the end", QStringLiteral("{\\rtf1 a{\\pict\\wmetafile8\\bin999 }}b}"),
         u"a"},
        {"text before the picture in its group",
         QStringLiteral("{\\rtf1 {a\\pict\\wmetafile8 01}b}"), u"ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRichText(c.rtf).plainText(), QString::fromUtf16(c.text));
        EXPECT_TRUE(PicturesOf(ReadRichText(c.rtf)).empty());
        EXPECT_TRUE(HasPicturesOrObjects(c.rtf));
        EXPECT_TRUE(LosesPicturesOrObjects(c.rtf));
    }
}

TEST(PictureRtfTest, WhatIsInsideAKeptGroupDoesNotChangeTheRestOfTheDocument)
{
    // Words inside a kept group name the old document's fonts and code page: they neither give
    // the group's run its format nor change how the text after it reads.
    const QString fonts =
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Alpha;}{\\f1 Beta;}}\\f1 x{\\f0\\b\\do y}z}");
    const QString once = ToRtf(ReadRichText(fonts));
    // The kept group, with font words inside it, is written the same again on a second pass.
    EXPECT_EQ(ToRtf(ReadRichText(once)), once);
    EXPECT_TRUE(once.contains(u"{\\f0\\b\\do y}"));

    const QString codePage = QStringLiteral("{\\rtf1 {\\*\\shppict\\ansicpg1251\\uc0}\\'e9}");
    EXPECT_EQ(ReadRichText(codePage).plainText(), QStringLiteral("\u00E9"));
    EXPECT_EQ(PlainText(codePage), QStringLiteral("\u00E9"));
}

TEST(PictureRtfTest, APictureLargerThanTheLimitIsRefused)
{
    QImage noise(100, 100, QImage::Format_RGB32);
    // Each pixel gets a different value, so the encoded PNG stays larger than the limit.
    for (int i = 0; i < 100 * 100; ++i) {
        noise.setPixel(i % 100, i / 100, static_cast<QRgb>(i * 2654435761u));
    }
    const QByteArray big = Encoded(noise, "PNG");
    // Guarantees the large picture exceeds the 1000 passed to the parser below.
    ASSERT_GT(big.size(), 1000);
    const QString hex = QString::fromLatin1(big.toHex());
    const QString binary = CodePage::fromWindows1252Bytes(big);
    const QString small = QStringLiteral(PNG_HEX);
    for (const QString& data :
         {QStringLiteral(" ") + hex, QStringLiteral("\\bin%1 ").arg(big.size()) + binary}) {
        const QString rtf = QStringLiteral("{\\rtf1 a{\\pict\\pngblip") + data +
                            QStringLiteral("}b{\\pict\\pngblip ") + small + QStringLiteral("}c}");
        RichDocumentSink sink;
        RtfParser parser(sink, 1000);
        parser.parse(rtf);
        const RichDocument document = sink.take();
        // Refusing the large picture keeps all the text, and the small 1 x 1 PNG after it is still
        // read.
        EXPECT_EQ(document.plainText(), QStringLiteral("abc"));
        ASSERT_EQ(PicturesOf(document).size(), 1u);
        EXPECT_EQ(PicturesOf(document)[0].bytes, QByteArray::fromHex(small.toLatin1()));
        // refusedEmbedded reports that something was dropped.
        EXPECT_TRUE(parser.refusedEmbedded());
    }
}

// Groups that claim gigabytes (binary data, pixels) are read in a child whose address space
// is limited to what it already uses plus 256 MB: nothing may allocate what they claim.
TEST(PictureRtfTest, GroupsClaimingGigabytesAreReadWithinBoundedMemory)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
    // The first field of /proc/self/statm is the program's size in pages, and multiplying by the
    // page size gives the bytes of address space in use.
    const rlim_t used = statm.readAll().split(' ').front().toULongLong() * ::getpagesize();
    // A PNG header claiming 100000 x 100000 pixels, and nothing after it.
    const QString hugePng =
        QStringLiteral("89504e470d0a1a0a0000000d49484452000186a0000186a00806000000");
    // Three inputs: a \bin claiming 4000000000 bytes with only 1000 characters after it, an object
    // \bin of 2147483647 with nothing after it, and a PNG whose size words and header all claim
    // huge sizes.
    const QString texts[] = {
        QStringLiteral("{\\rtf1 a{\\pict\\pngblip\\bin4000000000 ") + QString(1000, u'x') + u'}',
        QStringLiteral("{\\rtf1 a{\\object\\bin2147483647 }}b}"),
        QStringLiteral(
            "{\\rtf1 a{\\pict\\pngblip\\picw2000000000\\pich2000000000\\picwgoal2000000000"
            "\\pichgoal2000000000\\picscalex2000000000\\picscaley2000000000 ") +
            hugePng + QStringLiteral("}b}"),
    };

    // The limit is set only in the child process, so an allocation that exceeds it ends the child,
    // not the test runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The soft and hard limits are both set to current use plus 256 MB (256 << 20 bytes).
        const rlimit limit{used + (rlim_t{256} << 20), used + (rlim_t{256} << 20)};
        ::setrlimit(RLIMIT_AS, &limit);
        bool ok = true;
        for (const QString& text : texts) {
            QTextDocument document;
            LoadIntoDocument(text, document);
            // Each text only needs to keep its leading "a", both when loaded and after writing.
            ok = ok && test::PlainTextOf(document).startsWith(u'a');
            ok = ok && PlainText(ToRtf(document)).startsWith(u'a');
        }
        // The picture whose header claims too many pixels is kept, not decoded.
        const std::vector<EmbeddedPicture> kept = PicturesOf(ReadRichText(texts[2]));
        // The child reports success through its exit status. _exit leaves without running the exit
        // handlers inherited from the parent.
        ok = ok && kept.size() == 1 && PictureFormat::Decode(kept[0]).isNull();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the child did not exit normally it was ended by a signal, and that signal's number is
    // shown.
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace quilla::richtext
