// Damaged entry texts are found with where their damage begins, sound ones pass, and what can
// still be read of a damaged one is read.

#include "richtext/TextCheck.h"

#include "richtext/CodePage.h"
#include "richtext/RichText.h"
#include "storage/TextProtection.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace quilla::richtext {
namespace {

// Encodes the image in the given format into memory and returns its bytes as lowercase hex, the
// form the data takes inside a \pict group.
QString Hex(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return QString::fromLatin1(bytes.toHex());
}

QImage Picture()
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

// Flips the low bit of the hex digit `n` characters after `marker`.
QString Flipped(QString text, const QString& marker, qsizetype n)
{
    const qsizetype at = text.indexOf(marker) + marker.size() + n;
    // A 0 becomes 1 and any other digit becomes 0, so the digit always changes.
    text[at] = text[at] == u'0' ? u'1' : u'0';
    return text;
}

TEST(TextCheckTest, DamageIsFoundWhereItBegins)
{
    const QString png = Hex(Picture(), "PNG");
    const QString jpeg = Hex(Picture(), "JPEG");
    const QString head = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ");
    const QString withPng =
        head + QStringLiteral("a{\\pict\\pngblip ") + png + QStringLiteral("}b\\par}");
    const QString withJpeg =
        head + QStringLiteral("a{\\pict\\jpegblip ") + jpeg + QStringLiteral("}b\\par}");
    // The index of the brace that opens the picture group, right after "a"; damage inside picture
    // data is reported where its group starts.
    const qsizetype pictureAt = head.size() + 1;
    // `at` is a character index into the case's text. The \x01 after "ab" is at head.size()+2, and
    // "cut short" reports head.size()+7, the end of "abc\par". After "a}" the text goes on at
    // head.size()+2. \x63 is written apart so the hex escape \x01 does not take the c into it.
    const struct
    {
        const char* name;
        QString text;
        QString what; // empty: sound
        qsizetype at = 0;
    } cases[] = {
        {"empty", QString(), {}},
        {"plain text of an old diary", QStringLiteral("Day 1:\tsunny\r\nlater"), {}},
        {"rich text with a PNG and a JPEG", withPng + QStringLiteral("\r\n"), {}},
        {"sound JPEG", withJpeg, {}},
        {"binary data holds any byte",
         QStringLiteral("{\\rtf1 a{\\pict\\wmetafile8\\bin3 \x01\x02\x1f}b}"),
         {}},
        {"stray control character", head + QStringLiteral("ab\x01\x63}"),
         QStringLiteral("holds characters no rich text holds (damaged text)"), head.size() + 2},
        {"cut short", head + QStringLiteral("abc\\par"),
         QStringLiteral("is cut short (its rich text does not end)"), head.size() + 7},
        {"goes on after its end", head + QStringLiteral("a}bc}"),
         QStringLiteral("goes on after the end of its rich text (damaged text)"), head.size() + 2},
        {"PNG byte flipped", Flipped(withPng, QStringLiteral("49444154"), 10),
         QStringLiteral("holds a damaged picture (picture 1: its data does not match its "
                        "checksums)"),
         pictureAt},
        {"PNG cut short",
         head + QStringLiteral("a{\\pict\\pngblip ") + png.left(100) + QStringLiteral("}}"),
         QStringLiteral("holds a damaged picture (picture 1: its data is cut short)"), pictureAt},
        {"JPEG without its end",
         head + QStringLiteral("a{\\pict\\jpegblip ") + jpeg.chopped(4) + QStringLiteral("}}"),
         QStringLiteral("holds a damaged picture (picture 1: its data is cut short)"), pictureAt},
        {"JPEG that does not decode",
         head + QStringLiteral("a{\\pict\\jpegblip ffd8") + QString(200, u'7') +
             QStringLiteral("ffd9}}"),
         QStringLiteral("holds a damaged picture (picture 1: it cannot be decoded)"), pictureAt},
        {"first bytes replaced",
         CodePage::fromWindows1252Bytes("\x93\xA7Zt") + head.sliced(4) + QStringLiteral("x}"),
         QStringLiteral("does not start as rich text (its first bytes are damaged)"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TextDamage> damage = TextCheck::Find(c.text);
        if (c.what.isEmpty()) {
            // gtest builds the message only when the expectation fails, that is when damage was
            // found, so damage-> never reads an empty optional.
            EXPECT_FALSE(damage.has_value()) << damage->what.toStdString();
            // A sound text must come back from Readable unchanged.
            EXPECT_EQ(TextCheck::Readable(c.text), c.text);
        } else {
            ASSERT_TRUE(damage.has_value());
            EXPECT_EQ(damage->what, c.what);
            EXPECT_EQ(damage->at, c.at);
        }
    }
}

TEST(TextCheckTest, WhatCanStillBeReadIsReadAndJunkIsNot)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n\\pard\\f0 Dear "
        "diary,\\par today was fine.\\par\r\n}\r\n");
    // Read with the key of another password than the one it was written with; neither key
    // nor their difference is a character of the text, where the reading cannot tell back.
    std::string otherKey = CodePage::windows1252Bytes(rtf).toStdString();
    quilla::storage::ProtectText(quilla::storage::TextKey("old password"), otherKey);
    quilla::storage::UnprotectText(quilla::storage::TextKey("new"), otherKey);
    // Readable must recover the text after damaged first bytes, after a junk header up to a
    // closing brace, after reading with another key, and up to where a text is cut. Bytes with
    // nothing readable give an empty text.
    const struct
    {
        const char* name;
        QString text;
        QString readable; // as plain text
    } cases[] = {
        {"first bytes replaced", CodePage::fromWindows1252Bytes("\x93\xA7Zt") + rtf.sliced(4),
         QStringLiteral("Dear diary,\ntoday was fine.")},
        {"header replaced up to a closing brace",
         QStringLiteral("JUNKJUNK Arial;}}") + rtf.sliced(rtf.indexOf(u"\r\n\\pard")),
         QStringLiteral("Dear diary,\ntoday was fine.")},
        {"read with another key",
         CodePage::fromWindows1252Bytes(QByteArray::fromStdString(otherKey)),
         QStringLiteral("Dear diary,\ntoday was fine.")},
        {"cut short", rtf.left(rtf.indexOf(u"today")), QStringLiteral("Dear diary,")},
        {"bytes no text holds", QStringLiteral("\x01\x02\x03 junk \x04\x05"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must first be found damaged, so Readable is checked here only on damaged
        // texts.
        ASSERT_TRUE(TextCheck::Find(c.text).has_value());
        EXPECT_EQ(PlainText(TextCheck::Readable(c.text)), c.readable);
    }
}

} // namespace
} // namespace quilla::richtext
