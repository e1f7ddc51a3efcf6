// Texts read back with their entry's password: sound ones pass, damaged ones and those read
// with a damaged password's key are found, with where the damage begins.

#include "storage/EntryTextCheck.h"

#include "storage/TextProtection.h"

#include <gtest/gtest.h>

using namespace quilla::storage;

TEST(EntryTextCheckTest, SoundTextsPassAndDamagedOnesAreFoundWhereTheyBegin)
{
    const std::string notText =
        "does not read as text (damaged text, or a damaged password in the entry's record)";
    const struct
    {
        const char* name;
        std::string text;
        std::string what; // empty: sound
        std::size_t at = 0;
    } cases[] = {
        {"empty", "", ""},
        {"rich text", "{\\rtf1\\ansi x\\par}", ""},
        {"rich text after blanks", "\r\n {\\rtf1 x}", ""},
        {"plain text of an old diary", "Day 1:\tsunny\r\ncaf\xE9 au lait.", ""},
        {"short text of accented letters", "\xC4\xD6\xDC", ""},
        {"zero bytes", std::string("{\\rtf1 ab\0\0}", 12), "holds 2 zero bytes (damaged text)", 9},
        {"control character", "plain \x01 text", notText, 6},
        {"byte no character has", "plain \x8D text", notText, 6},
        {"mostly bytes beyond ASCII", std::string(20, '\xE9'), notText, 0},
        {"first bytes replaced", "\x93\xA7Zt\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}} x}",
         "does not start as rich text (its first bytes are damaged)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TextDamage> damage = FindTextDamage(c.text);
        if (c.what.empty()) {
            EXPECT_FALSE(damage.has_value()) << damage->what;
        } else {
            ASSERT_TRUE(damage.has_value());
            EXPECT_EQ(damage->what, c.what);
            EXPECT_EQ(damage->at, c.at);
        }
    }
}

// Whatever the password and whatever other key a damaged record gives, rich text read with
// that other key is never taken for a text: the first case of a bytes-equal-to-the-key rule
// included.
TEST(EntryTextCheckTest, RichTextReadWithAnyOtherKeyIsFound)
{
    const std::string texts[] = {
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs24 Hello world\\par\r\n}\r\n",
        "{\\rtf1 Hello \\par}",
    };
    for (const std::string& text : texts) {
        for (int written = 0; written < 256; ++written) {
            std::string stored = text;
            ProtectText(static_cast<std::uint8_t>(written), stored);
            for (int read = 0; read < 256; ++read) {
                std::string back = stored;
                UnprotectText(static_cast<std::uint8_t>(read), back);
                ASSERT_EQ(FindTextDamage(back).has_value(), read != written)
                    << "written with " << written << ", read with " << read;
            }
        }
    }
}
