/*
 * Tests entry passwords, recovery questions and the text key taken from a password: the
 * 29-character limit, exact matching, keys from byte sums, the ProtectText and UnprotectText byte
 * transform, mask bytes, and ChangePassword. Entries are written through the fixture's AddEntry or
 * by filling db->entry and calling AddEntry, then reread through a fresh Open(). ChangePassword is
 * expected either to rekey every entry and leave only the index and text file, or to change no
 * file and file exactly one report.
 */
#include "DiaryFixture.h"
#include "storage/TextProtection.h"

#include <filesystem>

using namespace quilla::storage;

class PasswordTest : public DiaryTest
{
};

TEST_F(PasswordTest, TwentyNineCharacterPasswordSurvivesIntact)
{
    const std::string pw = "abcdefghijklmnopqrstuvwxyz012";
    ASSERT_EQ(pw.size(), 29u);
    // The 37-character password is stored cut to its first 29 characters.
    AddEntry(1, pw + "TOO LONG", "text");
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_EQ(db->entry.Password(), pw);
    EXPECT_EQ(db->entry.PasswordLength(), 29u);
    EXPECT_TRUE(db->PasswordMatches(pw));
    // Matching compares the whole stored password exactly, so one extra character or a change of
    // case fails.
    EXPECT_FALSE(db->PasswordMatches(pw + "x"));
    EXPECT_FALSE(db->PasswordMatches("ABCDEFGHIJKLMNOPQRSTUVWXYZ012")); // case counts
}

TEST_F(PasswordTest, PasswordsWithTheSameByteSumProtectTextsAlike)
{
    // 'a' + 'b' and 'b' + 'a' are the same sum, so both passwords give one key and protect a text
    // to the same bytes.
    EXPECT_EQ(TextKey("ab"), TextKey("ba"));
    std::string a = "same text", b = "same text";
    ProtectText(TextKey("ab"), a);
    ProtectText(TextKey("ba"), b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, "same text");
}

TEST_F(PasswordTest, ProtectionNeverMakesZeroAndLeavesTheKeyByteAlone)
{
    const std::uint8_t key = TextKey("pw"); // 'p' + 'w' = 0xE7
    std::string text;
    // Byte i of the text holds the value i + 1, covering every value from 1 to 255.
    for (int b = 1; b < 256; ++b) {
        text.push_back(static_cast<char>(b));
    }
    std::string protectedText = text;
    ProtectText(key, protectedText);
    EXPECT_EQ(protectedText.find('\0'), std::string::npos);
    // The byte equal to the key sits at index key - 1, here 0xE7 at 0xE6, and is stored unchanged.
    EXPECT_EQ(static_cast<std::uint8_t>(protectedText[key - 1]), key);
    UnprotectText(key, protectedText);
    EXPECT_EQ(protectedText, text);

    std::string unchanged = "abc";
    // Key 0 leaves the text as it was.
    ProtectText(0, unchanged);
    EXPECT_EQ(unchanged, "abc");
}

TEST_F(PasswordTest, MaskBytesInPasswordsQuestionsAndAnswersSurvive)
{
    // The mask constants are placed in the fields so their own values are what gets stored.
    const std::string pw{static_cast<char>(kPasswordMask), 'x'};
    const std::string q{'q', static_cast<char>(kQuestionMask)};
    const std::string a{static_cast<char>(kAnswerMask)};
    auto db = Open();
    db->ClearEntry();
    db->entry.SetRawText(EntryRecord::kPassword, pw);
    db->entry.SetQuestion(1, "placeholder", "x");
    // Raw bytes, so that the masks themselves are what is stored.
    db->entry.SetRawText({36 + 62 + 1, 30}, q);
    // Length 2 for the two question bytes just written.
    db->entry.bytes[36 + 62] = 2;
    db->entry.SetRawText({36 + 62 + 32, 30}, a);
    db->entry.bytes[36 + 62 + 31] = 1;
    db->SetEntryText(0, "t");
    ASSERT_TRUE(db->AddEntry());
    // Stored form: a mask byte stays itself, the others are changed and none is zero.
    EXPECT_EQ(static_cast<std::uint8_t>(db->entry.PasswordBytes()[0]), kPasswordMask);
    EXPECT_EQ(db->entry.PasswordBytes().size(), 2u);

    // A fresh database must read back the same raw bytes that were given, mask bytes included.
    auto again = Open();
    ASSERT_TRUE(again->FirstEntry(true));
    EXPECT_EQ(again->entry.PasswordBytes(), pw);
    EXPECT_EQ(again->entry.QuestionBytes(1), q);
    EXPECT_EQ(again->entry.AnswerBytes(1), a);
    EXPECT_EQ(again->EntryText(0), "t");
}

TEST_F(PasswordTest, ChangePasswordRekeysEveryEntryAndDropsDeadBytes)
{
    // The extras fill text slots 1 and 2, so "extra two" is read back as EntryText(2).
    AddEntry(1, "old", "first text", {"", "extra two"});
    AddEntry(2, "old", "second");
    AddEntry(3, "old", "to be deleted");
    {
        auto db = Open();
        // The deleted entry's text stays in the text file as dead bytes until a rewrite.
        ASSERT_TRUE(db->DeleteEntry(2));
    }
    auto db = Open();
    db->current_index = 1;
    // The current position, 1, must be the same after the rekey.
    ASSERT_TRUE(db->ChangePassword("new pass"));
    EXPECT_EQ(db->current_index, 1);
    // Only live texts are kept: "first text" (10), "extra two" (9) and "second" (6) make 25 bytes.
    EXPECT_EQ(db->TextFileSize(),
              std::string("first text").size() + std::string("extra two").size() + 6);

    std::vector<std::string> texts;
    ASSERT_TRUE(db->ForEachEntry(true, [&] {
        // Every remaining entry matches the new password and no longer the old one.
        EXPECT_TRUE(db->PasswordMatches("new pass"));
        EXPECT_FALSE(db->PasswordMatches("old"));
        texts.push_back(db->EntryText(0) + "|" + db->EntryText(2));
        return true;
    }));
    EXPECT_EQ(texts, (std::vector<std::string>{"first text|extra two", "second|"}));
    EXPECT_TRUE(reporter.reports.empty());
    // Only the index and the text file remain.
    EXPECT_EQ(Snapshot(folder).size(), 2u); // no temporary file left behind
}

TEST_F(PasswordTest, ChangePasswordKeepsEachEntrysQuestions)
{
    auto db = Open();
    db->ClearEntry();
    db->entry.SetPassword("pw");
    db->entry.SetQuestion(0, "First pet?", "Rex");
    db->entry.SetQuestion(2, "Town?", "Bergen");
    db->SetEntryText(0, "x");
    ASSERT_TRUE(db->AddEntry());
    ASSERT_TRUE(db->ChangePassword("other"));
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_EQ(db->entry.Question(0), "First pet?");
    EXPECT_EQ(db->entry.Answer(2), "Bergen");
    // One answer is given per question slot; slot 1 has no question and gets "". Answers match
    // exactly, so "bergen" and an empty answer fail.
    EXPECT_TRUE(db->RecoveryAnswersMatch({"Rex", "", "Bergen"}));
    EXPECT_FALSE(db->RecoveryAnswersMatch({"Rex", "", "bergen"}));
    EXPECT_FALSE(db->RecoveryAnswersMatch({"Rex", "", ""}));
}

TEST_F(PasswordTest, ResetIsRefusedWithoutACompleteQuestion)
{
    auto db = Open();
    db->ClearEntry();
    // A question with an empty answer does not make a usable question, so no set of answers
    // passes.
    db->entry.SetQuestion(0, "Question without answer", "");
    EXPECT_FALSE(db->RecoveryAnswersMatch({"", "", ""}));
    db->ClearEntry();
    // With no questions at all, recovery is refused as well.
    EXPECT_FALSE(db->RecoveryAnswersMatch({"", "", ""}));
}

TEST_F(PasswordTest, ChangePasswordChangesNothingWhenAnEntryCannotBeRead)
{
    AddEntry(1, "old", "one");
    AddEntry(2, "old", "two");
    std::string index = ReadBytes(indexPath);
    // 420 is where the second entry's record starts and 364 is its text length field; 0x50 makes
    // it 80 bytes while the text file holds only the 6 bytes of "one" and "two".
    index[420 + 364] = '\x50'; // second entry's text runs past the end of the file
    WriteBytes(indexPath, index);
    const auto before = Snapshot(folder);
    auto db = Open();
    // The failed read stops the change before any file is written, and is reported once as a
    // FileError.
    EXPECT_FALSE(db->ChangePassword("new"));
    EXPECT_EQ(Snapshot(folder), before);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].kind, StorageReportKind::FileError);
}

// A diary stores passwords in Windows-1252, where a character it cannot hold would become "?":
// such a character must never match, or "ЖЖЖЖЖЖ" would open the diary of "??????".
TEST_F(PasswordTest, CharactersADiaryCannotStoreNeverMatch)
{
    // Six plain question marks used as both the password and the first answer.
    const std::string questionMarks(6, '?');
    auto writer = Open();
    writer->ClearEntry();
    writer->entry.SetPassword(questionMarks);
    writer->entry.SetQuestion(0, "Pet", questionMarks);
    writer->SetEntryText(0, "text");
    ASSERT_TRUE(writer->AddEntry());

    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_TRUE(db->PasswordMatches(questionMarks));
    // Cyrillic letters, byte sequences that are not whole UTF-8 characters, and a mix of both;
    // none may match the stored question marks, as password or as answer.
    for (const std::string typed : {"ЖЖЖЖЖЖ", "??????\xE2\x82", "?????Ж", "\xFF?????"}) {
        EXPECT_FALSE(db->PasswordMatches(typed)) << typed;
        EXPECT_FALSE(db->RecoveryAnswersMatch({typed, "", ""})) << typed;
    }
    EXPECT_TRUE(db->RecoveryAnswersMatch({questionMarks, "", ""}));
    // Characters of Windows-1252 beyond ASCII are stored and match.
    EXPECT_TRUE(CDiaryDatabase::PasswordStorable("Grüße€"));

    // Nor can such a password be given to the diary: it could never be typed again.
    const auto before = Snapshot(folder);
    // Refused as a Warning, not a FileError, with no file touched.
    EXPECT_FALSE(db->ChangePassword("ЖЖЖЖЖЖ"));
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_EQ(reporter.Count(StorageReportKind::Warning), 1);
}

// Re-protecting a text that does not read back with its entry's password would make its damage
// permanent: a damaged password in a record (the right password is refused, the texts read
// with another key), or damaged text bytes. Nothing is rewritten, and the message places it.
TEST_F(PasswordTest, ChangePasswordRefusesTextsThatDoNotReadBack)
{
    const struct
    {
        const char* name;
        // File 0 is the index, file 1 the companion text file.
        std::size_t file; // 0: the index, 1: the text file
        std::size_t at;
        // Byte XORed into the chosen position; '\0' instead means the byte is set to zero.
        char flip;
        std::string told;
    } cases[] = {
        {"password of the first record", 0, 5, '\x21',
         "entry 1 (Travel/Travel.qld, offset 0): main text does not read with the password "
         "stored in its entry"},
        {"first bytes of the second entry's text", 1, 15, '\x40',
         "entry 2 (Travel/Travel.qld, offset 15): main text does not start as rich text"},
        {"a zero byte in a diary-type text", 1, 40, '\0',
         "entry 2 (Travel/Travel.qld, offset 40): diary-type text 2 holds 1 zero bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from freshly written files.
        std::filesystem::remove_all(diaryDir);
        std::filesystem::remove(indexPath);
        reporter.Clear();
        AddEntry(1, "old", "{\\rtf1 one\\par}");                       // text bytes 0..14
        // The main text "{\rtf1\ansi two}" takes bytes 15 to 30 and the 10-byte extra " {\rtf1 x}"
        // 31 to 40, so 40 is the closing brace of the extra.
        AddEntry(2, "old", "{\\rtf1\\ansi two}", {"", " {\\rtf1 x}"}); // 15..30, 31..40
        const std::string path = c.file == 0 ? indexPath : diaryDir + "/Travel.qld";
        std::string bytes = ReadBytes(path);
        // XOR with zero would change nothing, so the zero case is written directly; '{' (0x7B) XOR
        // 0x40 becomes ';' (0x3B), no longer rich text.
        bytes[c.at] = c.flip == '\0' ? '\0' : static_cast<char>(bytes[c.at] ^ c.flip);
        WriteBytes(path, bytes);
        const auto before = Snapshot(folder);

        auto db = Open();
        EXPECT_FALSE(db->ChangePassword("new password"));
        EXPECT_EQ(Snapshot(folder), before);
        ASSERT_EQ(reporter.reports.size(), 1u);
        EXPECT_EQ(reporter.reports[0].kind, StorageReportKind::Warning);
        // The message names the entry, the file and the text's offset in it.
        EXPECT_NE(reporter.reports[0].text.find(c.told), std::string::npos)
            << reporter.reports[0].text;
        EXPECT_NE(reporter.reports[0].text.find("the password was not changed"), std::string::npos);
    }
}
