// The key file: the password and the reset answers open the diary, nothing else does, a password
// change touches only the key file, and a damaged key file is told apart from a wrong password.

#include "cryptfs/EncryptedDiary.h"

#include "CryptFixture.h"

#include <filesystem>
#include <sodium.h>

using quilla::cryptfs::EncryptedDiary;
using quilla::cryptfs::KdfCost;
using quilla::cryptfs::ResetQuestions;
using Outcome = EncryptedDiary::Outcome;

// Wraps EncryptedDiary's static calls with the fastest key-derivation cost, so the many opens
// below stay quick. The out parameters are optional, for tests that only want the outcome.
class EncryptedDiaryTest : public CryptTest
{
protected:
    EncryptedDiary::Options Fast()
    {
        EncryptedDiary::Options options;
        options.cost = KdfCost::Fastest();
        return options;
    }
    std::unique_ptr<EncryptedDiary> Make(const std::string& password,
                                         const ResetQuestions& reset = {})
    {
        std::unique_ptr<EncryptedDiary> diary;
        std::string message;
        // EXPECT_EQ rather than ASSERT_EQ, because a helper that returns a value cannot use
        // ASSERT. On failure the message explains why.
        EXPECT_EQ(EncryptedDiary::Create(indexPath, password, reset, diary, message, Fast()),
                  Outcome::Done)
            << message;
        return diary;
    }
    Outcome OpenWith(const std::string& password, std::unique_ptr<EncryptedDiary>* out = nullptr)
    {
        std::unique_ptr<EncryptedDiary> diary;
        std::string message;
        const Outcome outcome = EncryptedDiary::Open(indexPath, password, diary, message, Fast());
        // A diary is handed back exactly when the outcome is Done.
        EXPECT_EQ(outcome == Outcome::Done, diary != nullptr);
        if (out != nullptr) {
            *out = std::move(diary);
        }
        return outcome;
    }
    Outcome AnswerWith(const std::vector<std::string>& answers,
                       std::unique_ptr<EncryptedDiary>* out = nullptr)
    {
        std::unique_ptr<EncryptedDiary> diary;
        std::string message;
        const Outcome outcome =
            EncryptedDiary::OpenWithAnswers(indexPath, answers, diary, message, Fast());
        if (out != nullptr) {
            *out = std::move(diary);
        }
        return outcome;
    }
    // The key file sits in the diary folder and takes the index's stem.
    std::string keyPath() const { return diaryDir + "/Travel.qlkey"; }
};

TEST_F(EncryptedDiaryTest, OnlyThePasswordOpensWhatWasWritten)
{
    {
        // The inner scope destroys the diary before the reopen attempts below.
        auto diary = Make("Sésame 1");
        ASSERT_TRUE(PutFile(diary->Files(), indexPath, "the index"));
    }
    EXPECT_EQ(EncryptedDiary::Detect(indexPath), EncryptedDiary::Protection::Encrypted);
    // A one-letter case change and an empty password are both refused.
    EXPECT_EQ(OpenWith("sésame 1"), Outcome::WrongPassword);
    EXPECT_EQ(OpenWith(""), Outcome::WrongPassword);
    std::unique_ptr<EncryptedDiary> diary;
    ASSERT_EQ(OpenWith("Sésame 1", &diary), Outcome::Done);
    std::string back;
    std::string error;
    ASSERT_TRUE(GetFile(diary->Files(), indexPath, back, error)) << error;
    EXPECT_EQ(back, "the index");
    // The password is not stored in the key file as plain UTF-8 bytes.
    EXPECT_EQ(RawBytes(keyPath()).find("Sésame"), std::string::npos);
}

TEST_F(EncryptedDiaryTest, APasswordChangeRewrapsTheKeyAndLeavesTheFilesAlone)
{
    auto diary = Make("old");
    ASSERT_TRUE(PutFile(diary->Files(), InDiary("Travel.qld"), Pattern(10000)));
    const std::string textBefore = RawBytes(InDiary("Travel.qld"));
    const std::string keyBefore = RawBytes(keyPath());
    std::string message;
    ASSERT_TRUE(diary->ChangePassword("new", message)) << message;
    diary.reset();

    // The file's bytes are unchanged while the key file is rewritten. A password change thus only
    // rewraps the key and does not re-encrypt data.
    EXPECT_EQ(RawBytes(InDiary("Travel.qld")), textBefore);
    EXPECT_NE(RawBytes(keyPath()), keyBefore);
    EXPECT_EQ(OpenWith("old"), Outcome::WrongPassword);
    ASSERT_EQ(OpenWith("new", &diary), Outcome::Done);
    std::string back;
    ASSERT_TRUE(GetFile(diary->Files(), InDiary("Travel.qld"), back, message)) << message;
    EXPECT_EQ(back, Pattern(10000));
    // Only the key file is left: no copy of it stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(diaryDir), {}), 2);
}

TEST_F(EncryptedDiaryTest, TheResetAnswersOpenTheDiaryHoweverTheyAreTyped)
{
    // The middle question and its answer are blank. Questions reports only the other two, so
    // answers are given for those two, in order.
    ResetQuestions reset{{"First school?", "", "Pet's name?"}, {"École Jean MOULIN", "", "rex"}};
    {
        auto diary = Make("forgotten", reset);
        ASSERT_TRUE(PutFile(diary->Files(), indexPath, "kept"));
    }
    std::vector<std::string> questions;
    std::string message;
    ASSERT_EQ(EncryptedDiary::Questions(indexPath, questions, message), Outcome::Done);
    EXPECT_EQ(questions, (std::vector<std::string>{"First school?", "Pet's name?"}));

    // A right first answer does not make up for a wrong second one, and too few answers also fail.
    EXPECT_EQ(AnswerWith({"école jean moulin", "Max"}), Outcome::WrongAnswers);
    EXPECT_EQ(AnswerWith({"école jean moulin"}), Outcome::WrongAnswers);
    std::unique_ptr<EncryptedDiary> diary;
    // Leading, trailing and repeated inner spaces are ignored, and so is case, accented capitals
    // included.
    ASSERT_EQ(AnswerWith({"  école   jean moulin ", "REX"}, &diary), Outcome::Done);
    // A diary opened through the answers can set a new password, after which the forgotten one is
    // refused.
    ASSERT_TRUE(diary->ChangePassword("remembered", message)) << message;
    diary.reset();
    EXPECT_EQ(OpenWith("forgotten"), Outcome::WrongPassword);
    ASSERT_EQ(OpenWith("remembered", &diary), Outcome::Done);
    std::string back;
    ASSERT_TRUE(GetFile(diary->Files(), indexPath, back, message)) << message;
    EXPECT_EQ(back, "kept");

    // Without questions there is no second way in.
    ASSERT_TRUE(diary->SetQuestions({}, message)) << message;
    EXPECT_FALSE(diary->HasQuestions());
    EXPECT_EQ(AnswerWith({"école jean moulin", "rex"}), Outcome::NoQuestions);
    // An answer made only of spaces counts as missing, and the change is refused with this
    // message.
    EXPECT_FALSE(diary->SetQuestions({{"Q?"}, {"  "}}, message));
    EXPECT_EQ(message, "Each reset question needs an answer.");
}

TEST_F(EncryptedDiaryTest, ADamagedKeyFileIsToldApartFromAWrongPassword)
{
    // The returned diary is destroyed at once; only the key file with one question is needed.
    Make("pw", {{"Q?"}, {"a"}});
    const std::string good = RawBytes(keyPath());
    struct Case
    {
        const char* what;
        std::string bytes;
        Outcome expected;
    };
    std::string tooNew = good;
    // Setting byte 4 to 2 stands for a newer format. The flip loop below also expects a change at
    // byte 5 to be reported as too new.
    tooNew[4] = 2;
    // The password slot asks for 127 EiB of memory; its checksum is made right, so only the
    // bound on the cost stands in the way.
    std::string huge = good;
    // Offset 23 (8+8+7) is set to 0x7f. The last 32 bytes are then recomputed as an unkeyed
    // BLAKE2b hash of all the bytes before them. Only the cost bound is left to reject the file.
    huge[8 + 8 + 7] = 0x7f;
    crypto_generichash(reinterpret_cast<unsigned char*>(huge.data() + huge.size() - 32), 32,
                       reinterpret_cast<const unsigned char*>(huge.data()), huge.size() - 32,
                       nullptr, 0);
    std::vector<Case> cases = {
        {"empty", "", Outcome::KeyFileDamaged},
        {"cut short", good.substr(0, good.size() - 1), Outcome::KeyFileDamaged},
        {"a byte more", good + "x", Outcome::KeyFileDamaged},
        {"another file", std::string(200, 'k'), Outcome::KeyFileDamaged},
        {"newer format", tooNew, Outcome::KeyFileTooNew},
        {"absurd cost", huge, Outcome::KeyFileDamaged},
    };
    // Flips bit 2 of each byte in turn. Every byte is covered, so no part of the key file goes
    // unchecked: bytes 4 and 5 report a newer format, all others damage.
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x04);
        cases.push_back({"a flipped byte", flipped,
                         at == 4 || at == 5 ? Outcome::KeyFileTooNew : Outcome::KeyFileDamaged});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutRawBytes(keyPath(), c.bytes);
        EXPECT_EQ(OpenWith("pw"), c.expected);
        // The answers path must judge each damaged file exactly as the password path does.
        EXPECT_EQ(AnswerWith({"a"}), c.expected);
    }
    PutRawBytes(keyPath(), good);
    // Restoring the saved bytes opens the diary again. The failures above thus came from the bytes
    // alone.
    EXPECT_EQ(OpenWith("pw"), Outcome::Done);
}

TEST_F(EncryptedDiaryTest, ALostKeyFileIsNamedAndAPlainDiaryIsNotTakenForOne)
{
    // Before Create there is no key file, so the diary is plain and opening it is refused as not
    // encrypted.
    EXPECT_EQ(EncryptedDiary::Detect(indexPath), EncryptedDiary::Protection::Plain);
    EXPECT_EQ(OpenWith("pw"), Outcome::NotEncrypted);
    {
        auto diary = Make("pw");
        ASSERT_TRUE(PutFile(diary->Files(), InDiary("Travel.qlr"), "reminders"));
        std::unique_ptr<EncryptedDiary> again;
        std::string message;
        // A second Create is refused while the first diary still exists.
        EXPECT_EQ(EncryptedDiary::Create(indexPath, "pw2", {}, again, message, Fast()),
                  Outcome::AlreadyEncrypted);
    }
    std::filesystem::remove(keyPath());
    EXPECT_EQ(EncryptedDiary::Detect(indexPath), EncryptedDiary::Protection::KeyFileMissing);
    std::unique_ptr<EncryptedDiary> diary;
    std::string message;
    EXPECT_EQ(EncryptedDiary::Open(indexPath, "pw", diary, message, Fast()),
              Outcome::KeyFileMissing);
    // The message names the missing key file's full path.
    EXPECT_NE(message.find(keyPath()), std::string::npos) << message;
}
