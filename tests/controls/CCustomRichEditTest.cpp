/*
 * Tests the rich edit's formatting calls. Character formats apply to the selection, or to the
 * typing format when nothing is selected. A toggle over partly formatted text first applies the
 * format to all of it. Queries give a value only when the whole selection shares it. Paragraph
 * formats cover every block the selection touches. The helpers set a selection with a QTextCursor
 * and read back the format of a single character.
 */
#include "controls/CCustomRichEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// "one two three" with the cursor selecting [from, to).
void Select(CCustomRichEdit& edit, int from, int to)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(from);
    // Anchor at from and cursor at to, so the selection covers characters from up to, but not
    // including, to.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

QTextCharFormat FormatAt(CCustomRichEdit& edit, int position)
{
    QTextCursor cursor(edit.document());
    // So FormatAt(edit, p) describes the character at index p; in "one two three", index 5 is w.
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat();
}

} // namespace

TEST(CCustomRichEdit, PartlyBoldSelectionBecomesWhollyBoldThenPlain)
{
    CCustomRichEdit edit;
    edit.setPlainText(QStringLiteral("one two three"));
    Select(edit, 4, 7);
    // Characters 4 to 7 are "two".
    edit.ToggleBold(); // "two" bold
    Select(edit, 0, 7);
    // A selection only partly bold does not count as bold.
    EXPECT_FALSE(edit.SelectionIsBold());

    // A partly bold selection becomes bold all over; a second toggle clears it.
    edit.ToggleBold();
    EXPECT_TRUE(edit.SelectionIsBold());
    EXPECT_EQ(FormatAt(edit, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(edit, 5).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt(edit, 9).fontWeight(), QFont::Bold);

    edit.ToggleBold();
    EXPECT_FALSE(edit.SelectionIsBold());
    EXPECT_NE(FormatAt(edit, 5).fontWeight(), QFont::Bold);
}

TEST(CCustomRichEdit, ItalicAndUnderlineToggleTheSameWay)
{
    CCustomRichEdit edit;
    edit.setPlainText(QStringLiteral("one two"));
    Select(edit, 0, 3);
    edit.ToggleItalic();
    edit.ToggleUnderline();
    EXPECT_TRUE(FormatAt(edit, 1).fontItalic());
    EXPECT_TRUE(FormatAt(edit, 1).fontUnderline());
    EXPECT_FALSE(FormatAt(edit, 5).fontItalic());
    Select(edit, 0, 7);
    // Only "one" was italic, so the partly italic selection becomes italic all over and index 5
    // turns italic.
    edit.ToggleItalic();
    EXPECT_TRUE(FormatAt(edit, 5).fontItalic());
}

TEST(CCustomRichEdit, SuperscriptAndSubscriptExcludeEachOther)
{
    CCustomRichEdit edit;
    edit.setPlainText(QStringLiteral("H2O"));
    Select(edit, 1, 2);
    // Index 1 is the 2 in H2O.
    edit.ToggleSubscript();
    EXPECT_TRUE(edit.SelectionIsSubscript());
    // Superscript replaces subscript, and toggling it again leaves normal alignment.
    edit.ToggleSuperscript();
    EXPECT_TRUE(edit.SelectionIsSuperscript());
    EXPECT_FALSE(edit.SelectionIsSubscript());
    edit.ToggleSuperscript();
    EXPECT_EQ(FormatAt(edit, 1).verticalAlignment(), QTextCharFormat::AlignNormal);
}

TEST(CCustomRichEdit, FontColourAndSizeApplyToTheSelection)
{
    CCustomRichEdit edit;
    edit.setPlainText(QStringLiteral("one two"));
    Select(edit, 0, 3);
    edit.SetSelectionFontSize(20);
    edit.SetSelectionColour(QColor(200, 10, 10));
    edit.SetSelectionFontFamily(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(edit.SelectionFontSize(), 20);
    EXPECT_EQ(edit.SelectionFontFamily(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(FormatAt(edit, 1).foreground().color(), QColor(200, 10, 10));

    // The selection now spans two sizes and two families, so both queries give no value.
    Select(edit, 0, 7); // mixed sizes and families
    EXPECT_FALSE(edit.SelectionFontSize().has_value());
    EXPECT_FALSE(edit.SelectionFontFamily().has_value());
}

TEST(CCustomRichEdit, NothingSelectedSetsTheTypingFormat)
{
    CCustomRichEdit edit;
    edit.setPlainText(QStringLiteral("plain"));
    // An empty selection at the end: the toggle sets the typing format, so the X typed at index 5
    // is bold.
    Select(edit, 5, 5);
    edit.ToggleBold();
    edit.insertPlainText(QStringLiteral("X"));
    EXPECT_EQ(FormatAt(edit, 5).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt(edit, 2).fontWeight(), QFont::Bold);
}

TEST(CCustomRichEdit, ParagraphFormatsCoverEverySelectedParagraph)
{
    CCustomRichEdit edit;
    edit.setPlainText(QStringLiteral("first\nsecond\nthird"));
    // "first" is 0 to 4, the break 5 and "second" starts at 6, so 2 to 9 touches two blocks and
    // leaves the third untouched.
    Select(edit, 2, 9); // from the first paragraph into the second
    edit.SetParagraphAlignment(Qt::AlignHCenter);
    edit.SetLineSpacing(CCustomRichEdit::LineSpacing::Double);

    const QTextBlock first = edit.document()->firstBlock();
    const QTextBlock second = first.next();
    const QTextBlock third = second.next();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_NE(third.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Double spacing is stored as line height 200 with no bottom margin.
    EXPECT_EQ(second.blockFormat().lineHeight(), 200);
    EXPECT_EQ(second.blockFormat().bottomMargin(), 0);
    // The queries read back the values of the block the selection is in.
    EXPECT_EQ(edit.ParagraphAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(edit.ParagraphLineSpacing(), CCustomRichEdit::LineSpacing::Double);
}
