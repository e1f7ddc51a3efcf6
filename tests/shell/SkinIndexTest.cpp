#include "skin/SkinIndex.h"

#include "skin/Skin.h"

#include <gtest/gtest.h>

TEST(SkinIndex, ColoursAreLittleEndianWithRedInTheLowByte)
{
    QByteArray bytes(SkinIndex::kSize, '\0');
    // 0x00BBGGRR = 0x00302010 at offset 92: red 0x10, green 0x20, blue 0x30.
    bytes[92] = 0x10;
    bytes[93] = 0x20;
    bytes[94] = 0x30;
    const SkinIndex index(bytes);

    EXPECT_EQ(index.Field(92), 0x00302010u);
    EXPECT_EQ(index.Colour(SkinColour::BorderHighlight), QColor(0x10, 0x20, 0x30));

    SkinIndex written;
    written.SetColour(SkinColour::Outline, QColor(1, 2, 3));
    EXPECT_EQ(written.Bytes().mid(160, 4), QByteArray::fromHex("01020300"));
}

TEST(SkinIndex, AuthorEndsAtFirstZeroAndNeverRunsIntoTheColours)
{
    QByteArray bytes(SkinIndex::kSize, 'x');
    bytes.replace(60, 6, QByteArray("Ann B\0", 6));
    EXPECT_EQ(SkinIndex(bytes).Author(), QStringLiteral("Ann B"));

    // No zero byte in the author field: the text stops where the colour table begins.
    const QByteArray unterminated(SkinIndex::kSize, 'y');
    EXPECT_EQ(SkinIndex(unterminated).Author().size(), 32);

    SkinIndex index;
    index.SetColour(SkinColour::BorderHighlight, QColor(255, 255, 255));
    index.SetAuthor(QString(100, QLatin1Char('z')));
    EXPECT_EQ(index.Author().size(), 31);
    EXPECT_EQ(index.Colour(SkinColour::BorderHighlight), QColor(255, 255, 255));
}

TEST(Skin, ColourByOffsetReadsOnlyTheColourTable)
{
    SkinIndex index;
    index.SetColour(SkinColour::ButtonFace, QColor(9, 8, 7));
    index.SetField(56, 0x00FFFFFF);
    Skin::SetColours(index);

    EXPECT_EQ(Skin::Colour(108), QColor(9, 8, 7));
    EXPECT_EQ(Skin::Colour(56), QColor(0, 0, 0));  // before the table
    EXPECT_EQ(Skin::Colour(109), QColor(0, 0, 0)); // not a field start
    EXPECT_EQ(Skin::Colour(164), QColor(0, 0, 0)); // past the end
    Skin::Reset();
}
