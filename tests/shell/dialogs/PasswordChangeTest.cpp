/*
 * Tests the change-password window, ChangeDiaryPassword::Run, which rewrites every entry under a
 * new password, and the reset window, which asks the stored questions before it lets the user
 * choose a new password. ReadAll reads every entry back through the storage so passwords and texts
 * can be compared before and after. Modal windows opened by Run or by the reset window are driven
 * by scripts queued with Next, and ModalRunner::Ran shows which windows actually opened. Failing
 * paths are checked by snapshotting the folder and expecting it to be unchanged.
 */
#include "DialogTest.h"
#include "appstate/AppState.h"
#include "shell/dialogs/CQuillaDlgChangePassword.h"
#include "shell/dialogs/CQuillaDlgResetPassword.h"
#include "shell/dialogs/ChangeDiaryPassword.h"
#include "shell/dialogs/FirstEntryProbe.h"

namespace {

using Change = CQuillaDlgChangePassword;
using Reset = CQuillaDlgResetPassword;

// Message texts are compared whole, so any change of wording fails the tests.
const QString kChanged = QStringLiteral("The password has been changed successfully!");
const QString kNotChanged = QStringLiteral("The password was not changed!");
const QString kNoMatch = QStringLiteral("The answers do not match!");

class PasswordChangeTest : public DialogTest
{
protected:
    // One entry as read back: the password kept in its own record and the six texts EntryText
    // gives for indexes 0 to 5.
    struct Stored
    {
        std::string password;
        std::array<std::string, 6> texts;
    };
    // Every entry as the storage reads it back with the password in its own record.
    std::vector<Stored> ReadAll()
    {
        std::vector<Stored> all;
        auto db = Open();
        // The callback returns true to go on to the next entry, and ForEachEntry must report
        // success, so an entry that cannot be read fails the test here.
        EXPECT_TRUE(db->ForEachEntry(true, [&] {
            Stored s;
            s.password = db->entry.Password();
            for (int i = 0; i < 6; ++i) {
                s.texts[static_cast<std::size_t>(i)] = db->EntryText(i);
            }
            all.push_back(s);
            return true;
        }));
        return all;
    }

    static void TypeNewPassword(Change& c, const QString& password, const QString& confirmation)
    {
        // Fills both boxes and presses OK as a user would; the window then either accepts or shows
        // a message and stays open.
        c.SetItemText(Change::kNewBox, password);
        c.SetItemText(Change::kConfirmBox, confirmation);
        c.Command(Change::kIdOK);
    }

    void ExpectEveryEntryUnder(const std::string& password, const std::vector<Stored>& before)
    {
        // The new password is checked twice: in every entry's own record through the storage, with
        // texts unchanged and in the same order, and through the first-entry probe.
        const std::vector<Stored> after = ReadAll();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].password, password) << "entry " << i;
            EXPECT_EQ(after[i].texts, before[i].texts) << "entry " << i;
        }
        const FirstEntryProbe::Result first = FirstEntryProbe::Read(session);
        ASSERT_EQ(first.state, FirstEntryProbe::State::Ok);
        EXPECT_TRUE(
            FirstEntryProbe::PasswordMatches(first.record, QString::fromStdString(password)));
    }
};

} // namespace

TEST_F(PasswordChangeTest, ChangeWindow_RefusesShortAndDifferingPasswords)
{
    struct Case
    {
        QString typed;
        QString confirmation;
        QString message; // empty: accepted
    };
    const QString differ = QStringLiteral(
        "The passwords do not match! Please remember that the passwords are case SeNsItIvE!");
    // Cases: two characters, a long password with a short confirmation, a difference only in
    // letter case, and exactly three characters. 'abcd' with 'ab' gets the length message, not the
    // mismatch one, so length is checked before the two boxes are compared.
    for (const Case& c : {Case{QStringLiteral("ab"), QStringLiteral("ab"),
                               QStringLiteral("You must enter at least 3 characters!")},
                          Case{QStringLiteral("abcd"), QStringLiteral("ab"),
                               QStringLiteral("You must enter at least 3 characters!")},
                          Case{QStringLiteral("Abcd"), QStringLiteral("abcd"), differ},
                          Case{QStringLiteral("abc"), QStringLiteral("abc"), QString()}}) {
        ClearMessages();
        Change change;
        change.show();
        EXPECT_EQ(Edit(change, Change::kNewBox)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Edit(change, Change::kConfirmBox)->echoMode(), QLineEdit::Password);
        TypeNewPassword(change, c.typed, c.confirmation);
        if (c.message.isEmpty()) {
            EXPECT_EQ(change.result(), QDialog::Accepted);
            EXPECT_EQ(change.NewPassword(), c.typed);
        } else {
            // A refused password leaves the window open with exactly one message.
            EXPECT_TRUE(change.isVisible());
            EXPECT_EQ(Messages(), QStringList{c.message});
        }
    }
}

TEST_F(PasswordChangeTest, ChangeDiaryPassword_EveryEntryReadableWithTheNewPasswordOnly)
{
    AddThreeEntries();
    const std::vector<Stored> before = ReadAll();
    // Run needs a session opened with its password; the DiaryNotOpenedWithItsPassword test shows a
    // closed session is refused.
    session.MarkOpened();
    // Queued before Run, because Run opens the change window modally and returns only after the
    // script has closed it.
    Next<Change>([](Change& c) {
        TypeNewPassword(c, QStringLiteral("N3w pass"), QStringLiteral("N3w pass"));
    });

    EXPECT_TRUE(ChangeDiaryPassword::Run(nullptr, session));

    EXPECT_EQ(Messages(), QStringList{kChanged});
    ExpectEveryEntryUnder("N3w pass", before);
    const FirstEntryProbe::Result first = FirstEntryProbe::Read(session);
    // The old password no longer matches the first record.
    EXPECT_FALSE(FirstEntryProbe::PasswordMatches(first.record, QStringLiteral("secret")));
    // The reset questions stay with the diary.
    EXPECT_EQ(first.record.Question(0), "Pet?");
    EXPECT_EQ(first.record.Answer(0), "Rex");
}

TEST_F(PasswordChangeTest, ChangeDiaryPassword_DiscardOrNoDiary_ChangesNothing)
{
    AddThreeEntries();
    session.MarkOpened();
    const auto files = Snapshot(folder);
    // The window is closed through command 2 without a new password being typed, and Run must then
    // report false.
    Next<Change>([](Change& c) { c.Command(2); });
    EXPECT_FALSE(ChangeDiaryPassword::Run(nullptr, session));

    // With no diary selected, Run returns before opening any window, so Ran still lists only the
    // window from the first call.
    session.Deselect();
    EXPECT_FALSE(ChangeDiaryPassword::Run(nullptr, session));
    EXPECT_EQ(ModalRunner::Ran().size(), 1); // no window without a diary
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Snapshot(folder), files);
}

TEST_F(PasswordChangeTest, ChangeDiaryPassword_DiaryNotOpenedWithItsPassword_IsRefused)
{
    AddThreeEntries();
    const auto files = Snapshot(folder);
    // A closed session is selected but not opened with its password; Run refuses it with one
    // message and opens no window.
    session.Close();
    EXPECT_FALSE(ChangeDiaryPassword::Run(nullptr, session));
    EXPECT_TRUE(ModalRunner::Ran().isEmpty());
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Snapshot(folder), files);
}

TEST_F(PasswordChangeTest, ChangeDiaryPassword_DiaryWithoutEntries_HasNoPasswordToChange)
{
    // The fixture's folder has no entries, so there is no first record whose password could be
    // changed.
    session.MarkOpened();
    EXPECT_FALSE(ChangeDiaryPassword::Run(nullptr, session));
    EXPECT_TRUE(ModalRunner::Ran().isEmpty());
    ASSERT_EQ(Messages().size(), 1);
    // Only part of the message is checked.
    EXPECT_TRUE(Messages().front().contains(QStringLiteral("no entries")));
}

TEST_F(PasswordChangeTest, ChangeDiaryPassword_UnreadableEntry_ReportsAndLeavesTheDiaryAsItWas)
{
    AddThreeEntries();
    // The third entry is damaged, not the first, so the probe still passes and the failure shows
    // only when Run reaches that entry during the rewrite.
    PointTextPastTheEnd(indexPath, 2);
    const auto files = Snapshot(folder);
    session.MarkOpened();
    Next<Change>(
        [](Change& c) { TypeNewPassword(c, QStringLiteral("other"), QStringLiteral("other")); });

    EXPECT_FALSE(ChangeDiaryPassword::Run(nullptr, session));

    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().back(), kNotChanged);
    // The folder must equal the snapshot taken before, so no entry is left rewritten, not even the
    // two that come before the damaged one.
    EXPECT_EQ(Snapshot(folder), files);
}

TEST_F(PasswordChangeTest, Reset_RightAnswers_SetsTheNewPasswordOnEveryEntry)
{
    AddThreeEntries();
    const std::vector<Stored> before = ReadAll();
    // The reset window shows the first entry's stored question in a box that cannot be edited, and
    // the answer box starts empty.
    Reset reset(session);
    reset.show();
    EXPECT_EQ(reset.ItemText(Reset::kQuestion1), QStringLiteral("Pet?"));
    EXPECT_TRUE(reset.ItemText(Reset::kAnswer1).isEmpty());
    EXPECT_TRUE(Edit(reset, Reset::kQuestion1)->isReadOnly());
    Set(reset, Reset::kAnswer1, QStringLiteral("Rex"));
    // A right answer makes the reset window open the change window modally, so that window's
    // script is queued before OK is pressed.
    Next<Change>(
        [](Change& c) { TypeNewPassword(c, QStringLiteral("fresh"), QStringLiteral("fresh")); });

    reset.Command(Reset::kIdOK);

    EXPECT_EQ(reset.result(), QDialog::Accepted);
    // Two messages in order: the reset window's go-ahead, then the change window's success.
    EXPECT_EQ(Messages(),
              (QStringList{QStringLiteral("You can now change your password!"), kChanged}));
    ExpectEveryEntryUnder("fresh", before);
}

TEST_F(PasswordChangeTest, Reset_WrongAnswersOrNoStoredQuestion_AreRefused)
{
    using Pairs = std::array<std::pair<std::string, std::string>, 3>;
    using Answers = std::array<QString, 3>;
    struct Case
    {
        Pairs stored;
        Answers typed;
    };
    // An empty pair, which is how a slot without a question is stored.
    const std::pair<std::string, std::string> none;
    // Cases: an answer in the wrong letter case; one of two answers wrong; nothing stored and
    // nothing typed; nothing stored but an answer typed; two half pairs. All must be refused with
    // kNoMatch, so an empty answer never counts as a match and a half pair is never a question.
    const std::vector<Case> cases = {
        {Pairs{{{"Pet?", "Rex"}, none, none}}, Answers{QStringLiteral("rex")}}, // letter case
        {Pairs{{{"Pet?", "Rex"}, {"Town?", "Oslo"}, none}},
         Answers{QStringLiteral("Rex"), QStringLiteral("Bergen")}},
        {Pairs{}, Answers{}}, // nothing stored
        {Pairs{}, Answers{QStringLiteral("Rex")}},
        {Pairs{{{"Pet?", ""}, {"", "Oslo"}, none}}, Answers{QString(), QStringLiteral("Oslo")}},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, since each one stores different questions.
        TearDown();
        SetUp();
        AddSecuredEntry(1'700'000'000, "secret", c.stored, "Text");
        const auto files = Snapshot(folder);
        Reset reset(session);
        reset.show();
        for (int i = 0; i < 3; ++i) {
            Set(reset, Reset::kAnswer1 + i, c.typed[static_cast<std::size_t>(i)]);
        }
        reset.Command(Reset::kIdOK);
        EXPECT_TRUE(reset.isVisible());
        EXPECT_EQ(Messages(), QStringList{kNoMatch});
        // No window opened, so wrong answers never reach the step that asks for a new password.
        EXPECT_TRUE(ModalRunner::Ran().isEmpty());
        EXPECT_EQ(Snapshot(folder), files);
    }
}

TEST_F(PasswordChangeTest, Reset_NewPasswordDiscarded_WindowStaysAndDiaryIsUnchanged)
{
    AddThreeEntries();
    const auto files = Snapshot(folder);
    Reset reset(session);
    reset.show();
    Set(reset, Reset::kAnswer1, QStringLiteral("Rex"));
    // The change window is closed through command 2 without a password; the reset window stays
    // open for another try and no file changes.
    Next<Change>([](Change& c) { c.Command(2); });
    reset.Command(Reset::kIdOK);
    EXPECT_TRUE(reset.isVisible());
    EXPECT_EQ(Snapshot(folder), files);
}

// A damaged first record refuses the right password; resetting it would protect its texts
// anew with a key read from damage, and they would be lost for good. The reset is refused
// before anything is asked, in quillactl check's words, and no byte of the diary changes.
TEST_F(PasswordChangeTest, Reset_DamagedFirstRecord_IsRefusedAndNothingIsRewritten)
{
    // Each case flips bits in one byte of one file and gives the report expected for it, which
    // DamagedMessage then wraps.
    const struct
    {
        const char* name;
        std::size_t file; // 0: the index, 1: the text file
        std::size_t at;
        char flip;
        QString told;
    } cases[] = {
        {"its password", 0, 5, '\x21',
         QStringLiteral("entry 1 (Travel/Travel.qld, offset 0): main text does not read with "
                        "the password stored in its entry (that password is damaged)")},
        {"its password length", 0, 0, '\x60',
         QStringLiteral("entry 1 (Travel.qli, offset 0): password length is 102, more than 29")},
        {"the first bytes of its text", 1, 0, '\x11',
         QStringLiteral("entry 1 (Travel/Travel.qld, offset 0): main text does not start as rich "
                        "text (its first bytes are damaged)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Three entries with the same password and question, each with rich text, which the damage
        // report checks for at the start of the main text.
        for (int i = 0; i < 3; ++i) {
            AddSecuredEntry(1'700'000'000 + i * 86'400, "secret", {{{"Pet?", "Rex"}, {}, {}}},
                            "{\\rtf1\\ansi\\deff0 Day " + std::to_string(i) + "\\par}");
        }
        // Either the index or the diary's text file, as the case selects.
        const std::string path = c.file == 0 ? indexPath : diaryDir + "/Travel.qld";
        std::string bytes = ReadBytes(path);
        // XOR flips only the bits set in flip, so the byte is sure to differ from what was
        // written.
        bytes[c.at] = static_cast<char>(bytes[c.at] ^ c.flip);
        WriteBytes(path, bytes);
        const auto files = Snapshot(folder);

        Reset reset(session);
        reset.show();
        Set(reset, Reset::kAnswer1, QStringLiteral("Rex"));
        reset.Command(Reset::kIdOK);

        // Even after the right answer, the window ends as Rejected.
        EXPECT_EQ(reset.result(), QDialog::Rejected);
        EXPECT_EQ(Messages(), QStringList{FirstEntryProbe::DamagedMessage(c.told)});
        EXPECT_TRUE(ModalRunner::Ran().isEmpty()) << "no new password is asked for";
        EXPECT_EQ(Snapshot(folder), files);
    }
}
