/*
 * Tests importing a version 2 diary into the current one. V2Diary writes the four old files byte
 * by byte, so a test can build, damage or extend an old diary before the import reads it. The
 * fixture reopens the new diary to read entries back in date order. The tests cover merging in
 * date order, an empty diary that first needs a password, re-imports that skip items already
 * present, refusals that leave every diary file unchanged, and the import window's Start button
 * and status text.
 */
#include "tools/V2Import.h"

#include "DiaryFixture.h"
#include "modulekit/ShellServices.h"
#include "platform/MessageBox.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"
#include "storage/TextProtection.h"
#include "tools/CQuillaDlgImportV2.h"

#include <QLineEdit>
#include <QTest>
#include <cstring>
#include <memory>

namespace {

// A version 2 diary written byte by byte: 72-byte index records, protected texts, 44-byte
// reminders and 62-byte planned items.
class V2Diary
{
public:
    // The password is scrambled into each index record and also gives the key that protects each
    // entry text.
    explicit V2Diary(std::string password) : password_(std::move(password)) {}

    // Appends one 72-byte index record and its protected text. The layout written here is:
    // password length at byte 0, scrambled password from byte 4, date at 34, mood at 38, a flag
    // byte at 50, weight at 56, and the text's offset and length at 64 and 68. The offset is the
    // text file's size before appending, so "written first" starts at 14, right after the 14
    // characters of "written second". The length recorded is that of the plain text.
    void Entry(std::int32_t when, std::int32_t mood, const std::string& text)
    {
        std::string r(72, '\0');
        Put(r, 0, static_cast<std::uint32_t>(password_.size()));
        std::string scrambled = password_;
        quilla::storage::ScrambleBytes(reinterpret_cast<std::uint8_t*>(scrambled.data()),
                                       scrambled.size(), quilla::storage::kPasswordMask);
        r.replace(4, scrambled.size(), scrambled);
        Put(r, 34, static_cast<std::uint32_t>(when));
        Put(r, 38, static_cast<std::uint32_t>(mood));
        r[50] = 1;       // copulation
        Put(r, 56, 70U); // weight
        std::string protectedText = text;
        quilla::storage::ProtectText(quilla::storage::TextKey(password_), protectedText);
        Put(r, 64, static_cast<std::uint32_t>(texts.size()));
        Put(r, 68, static_cast<std::uint32_t>(text.size()));
        texts += protectedText;
        index += r;
    }
    // Writes a 44-byte reminder record: the date at byte 0 and the description from byte 4. The
    // remaining zero bytes are read back as interval 0 (yearly), as the first test expects.
    void Reminder(std::int32_t when, const std::string& text)
    {
        std::string r(44, '\0');
        Put(r, 0, static_cast<std::uint32_t>(when));
        r.replace(4, text.size(), text);
        reminders += r;
    }
    // Writes a 62-byte planned record: the date at byte 0, the description from byte 8 and the
    // done flag at byte 58.
    void Planned(std::int32_t when, const std::string& text, std::uint32_t done)
    {
        std::string r(62, '\0');
        Put(r, 0, static_cast<std::uint32_t>(when));
        r.replace(8, text.size(), text);
        Put(r, 58, done);
        planners += r;
    }
    // Writes all four Old files side by side and returns the index path, which is the source
    // V2Import::Run takes. Calling Save again overwrites the files, which the re-import test uses
    // to add records to the same old diary.
    std::string Save(const std::string& folder) const
    {
        WriteBytes(folder + "/Old.iql", index);
        WriteBytes(folder + "/Old.dql", texts);
        WriteBytes(folder + "/Old.rql", reminders);
        WriteBytes(folder + "/Old.pql", planners);
        return folder + "/Old.iql";
    }

    // These are public so a case can cut bytes off a file before Save writes it.
    std::string index, texts, reminders, planners;

private:
    // Writes v little-endian, lowest byte first; for example, 70 is stored as 0x46 0x00 0x00 0x00.
    static void Put(std::string& r, std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            r[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
        }
    }
    std::string password_;
};

class V2ImportTest : public DiaryTest
{
protected:
    // Three entries out of date order (1.5e9, 1.4e9, 1.8e9), so the tests can see sorting. It also
    // adds two reminders exactly 86400 seconds apart and one done planned item, all under
    // "oldpass".
    V2Diary OldDiary()
    {
        V2Diary old("oldpass");
        old.Entry(1500000000, 2, "written second");
        old.Entry(1400000000, -1, "written first");
        old.Entry(1800000000, 0, "written last");
        old.Reminder(1400000000, "Birthday");
        old.Reminder(1400086400, "Anniversary");
        old.Planned(1400000000, "Dentist", 1);
        return old;
    }
    // Opens the diary afresh and collects each entry's date and text in the order ForEachEntry
    // gives them.
    std::vector<std::pair<std::int64_t, std::string>> Entries()
    {
        auto db = Open();
        std::vector<std::pair<std::int64_t, std::string>> out;
        db->ForEachEntry(true, [&] {
            out.emplace_back(db->entry.Get(EntryRecord::kDateTime), db->EntryText(0));
            return true;
        });
        return out;
    }
    V2ImportResult result;
};

TEST_F(V2ImportTest, EntriesRemindersAndPlannedItemsJoinTheDiaryInDateOrder)
{
    // The entry already present, at 1.6e9, should land between the imported ones. Its password
    // "newpass" is the one the imported entries must match below.
    AddEntry(1600000000, "newpass", "already here");
    const std::string old = OldDiary().Save(folder);
    ASSERT_TRUE(V2Import::Run(indexPath, old, "oldpass", result)) << result.error;
    EXPECT_EQ(result.entries, 3);
    EXPECT_EQ(result.reminders, 2);
    EXPECT_EQ(result.planners, 1);

    const auto entries = Entries();
    // Three imported entries plus the one present make four, ordered by date: 1.4e9, 1.5e9, 1.6e9,
    // 1.8e9.
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].second, "written first");
    EXPECT_EQ(entries[1].second, "written second");
    EXPECT_EQ(entries[2].second, "already here");
    EXPECT_EQ(entries[3].second, "written last");
    auto db = Open();
    // Index 0 is the earliest entry, "written first", written with mood -1.
    db->current_index = 0;
    ASSERT_TRUE(db->ReadEntry(true));
    EXPECT_TRUE(db->PasswordMatches("newpass"));
    EXPECT_EQ(db->entry.Get(EntryRecord::kMood), -1);
    // The flag byte at 50 arrives as check mark 2, and the weight 70 from byte 56 arrives as
    // integer 1.
    EXPECT_EQ(db->entry.Get(EntryRecord::kCheckMark2), 1);
    EXPECT_EQ(db->entry.Get(EntryRecord::kInteger1), 70);
    // An old entry has no ratings: none may read as the button "1", and spins start at
    // their lower bound as in the editor.
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        EXPECT_EQ(db->entry.Rating(r), -1) << "rating " << r;
    }
    ASSERT_TRUE(db->ReadConfig());
    EXPECT_EQ(db->entry.Spin(0), db->config.SpinLow(0));
    std::vector<ReminderRecord> reminders;
    ASSERT_TRUE(db->LoadReminders(reminders));
    ASSERT_EQ(reminders.size(), 2U);
    EXPECT_EQ(reminders[0].Interval(), 0);
    EXPECT_EQ(reminders[0].Date(), 1400000000);
    EXPECT_EQ(reminders[1].Description(), "Anniversary");
    std::vector<PlannerRecord> planned;
    ASSERT_TRUE(db->LoadPlanned(planned));
    ASSERT_EQ(planned.size(), 1U);
    EXPECT_TRUE(planned[0].Done());
    EXPECT_EQ(planned[0].Description(), "Dentist");
}

TEST_F(V2ImportTest, ADiaryWithoutEntriesTakesTheEntriesUnderThePasswordChosenForIt)
{
    // Leaves the diary without entries, so there is no existing password to give the imported
    // ones; the index stays empty as checked below.
    Open()->EntryCount();
    const std::string old = OldDiary().Save(folder);
    const auto before = Snapshot(diaryDir);
    // Without a password for it, nothing at all is imported (not even the reminders).
    EXPECT_FALSE(V2Import::Run(indexPath, old, "oldpass", result));
    EXPECT_TRUE(result.needsPassword);
    EXPECT_EQ(result.error, V2Import::NeedsPasswordMessage());
    // The snapshot shows that the refusal wrote nothing in the diary folder.
    EXPECT_TRUE(Snapshot(diaryDir) == before);
    EXPECT_EQ(ReadBytes(indexPath), "");

    EntryRecord chosen;
    chosen.SetPassword("brand new");
    chosen.SetQuestion(0, "Pet?", "Rex");
    // The chosen record supplies the password and recovery question the empty diary lacks. "Rex"
    // must then match as the first of three recovery answers.
    ASSERT_TRUE(V2Import::Run(indexPath, old, "oldpass", result, &chosen)) << result.error;
    EXPECT_EQ(result.entries, 3);
    EXPECT_EQ(result.reminders, 2);
    EXPECT_EQ(result.planners, 1);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].second, "written first");
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_TRUE(db->PasswordMatches("brand new"));
    EXPECT_EQ(db->entry.Question(0), "Pet?");
    EXPECT_TRUE(db->RecoveryAnswersMatch({"Rex", "", ""}));
}

TEST_F(V2ImportTest, ImportingTheSameOldDiaryAgainAddsNothingAndCountsWhatWasSkipped)
{
    AddEntry(1600000000, "newpass", "already here");
    V2Diary old = OldDiary();
    const std::string path = old.Save(folder);
    ASSERT_TRUE(V2Import::Run(indexPath, path, "oldpass", result)) << result.error;
    // Taken after the first import, so the second run can be shown to change no byte.
    const auto afterFirst = Snapshot(diaryDir);
    const std::string indexAfterFirst = ReadBytes(indexPath);

    ASSERT_TRUE(V2Import::Run(indexPath, path, "oldpass", result)) << result.error;
    // Every item matches one already imported, so none is added and each is counted as skipped: 3
    // entries, 2 reminders and 1 planned item.
    EXPECT_EQ(result.entries + result.reminders + result.planners, 0);
    EXPECT_EQ(result.skippedEntries, 3);
    EXPECT_EQ(result.skippedReminders, 2);
    EXPECT_EQ(result.skippedPlanners, 1);
    EXPECT_TRUE(Snapshot(diaryDir) == afterFirst);
    EXPECT_EQ(ReadBytes(indexPath), indexAfterFirst);

    // One more entry and reminder in the old diary: only they are added.
    old.Entry(1900000000, 1, "written later");
    old.Reminder(1900000000, "New one");
    // Overwrites the old files with the extra records. The returned index path is the same, so
    // path still points at them.
    old.Save(folder);
    ASSERT_TRUE(V2Import::Run(indexPath, path, "oldpass", result)) << result.error;
    EXPECT_EQ(result.entries, 1);
    EXPECT_EQ(result.reminders, 1);
    EXPECT_EQ(result.planners, 0);
    // The three entries from before are still counted as skipped alongside the one added.
    EXPECT_EQ(result.skippedEntries, 3);
    EXPECT_EQ(Entries().size(), 5U);
}

TEST_F(V2ImportTest, ARefusedImportLeavesTheDiaryAsItWas)
{
    AddEntry(1600000000, "newpass", "already here");
    struct Case
    {
        const char* name;
        std::string password;
        std::function<void(V2Diary&)> damage;
        std::string message;
    };
    // Each case damages the old diary one way and names text the error must contain. "ol" is
    // refused as too short, and "oldPass" differs from "oldpass" only by case. Cutting 5 of the
    // 216 index bytes leaves 211, which is 2 whole records plus 67 bytes, as the message says.
    // Cutting 3 text bytes leaves the third entry's text past the end of the file. Cutting 61
    // planner bytes leaves only 1 byte of a 62-byte record.
    const std::vector<Case> cases{
        {"two characters", "ol", [](V2Diary&) {}, V2Import::ShortPasswordMessage()},
        {"wrong password", "oldPass", [](V2Diary&) {}, V2Import::WrongPasswordMessage()},
        {"a text beyond the text file", "oldpass",
         [](V2Diary& d) { d.texts.resize(d.texts.size() - 3); }, "text of entry 3"},
        {"a missing planner file", "oldpass", [](V2Diary&) {}, "Old.pql"},
        {"the last index record cut", "oldpass",
         [](V2Diary& d) { d.index.resize(d.index.size() - 5); },
         "Old.iql ends in a cut record (67 bytes after its 2 whole records"},
        {"the last reminder cut", "oldpass",
         [](V2Diary& d) { d.reminders.resize(d.reminders.size() - 1); },
         "Old.rql ends in a cut record"},
        {"the planner file cut", "oldpass",
         [](V2Diary& d) { d.planners.resize(d.planners.size() - 61); },
         "Old.pql ends in a cut record"},
    };
    for (const Case& c : cases) {
        V2Diary old = OldDiary();
        c.damage(old);
        const std::string path = old.Save(folder);
        // The missing-file case is recognised by its expected message; its planner file is deleted
        // after Save has written it.
        if (c.message == "Old.pql") {
            std::remove((folder + "/Old.pql").c_str());
        }
        const auto before = Snapshot(diaryDir);
        const std::string indexBefore = ReadBytes(indexPath);
        EXPECT_FALSE(V2Import::Run(indexPath, path, c.password, result)) << c.name;
        EXPECT_NE(result.error.find(c.message), std::string::npos)
            << c.name << ": " << result.error;
        // Whatever the reason for the refusal, the diary folder and index must match their state
        // before byte for byte.
        EXPECT_TRUE(Snapshot(diaryDir) == before) << c.name;
        EXPECT_EQ(ReadBytes(indexPath), indexBefore) << c.name;
    }
}

class V2ImportWindowTest : public V2ImportTest
{
protected:
    // Selects the fixture diary in a session and marks it opened before any window uses it.
    // TearDown undoes this in reverse order and also clears any password prompt a test installed.
    void SetUp() override
    {
        V2ImportTest::SetUp();
        platform = std::make_unique<quilla::platform::PlatformTestMode>();
        session.Select(QString::fromStdString(indexPath),
                       static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
        session.MarkOpened();
    }
    void TearDown() override
    {
        session.Deselect();
        ShellServices::Clear();
        platform.reset();
        V2ImportTest::TearDown();
    }
    // Clears the password field, then types the text key by key, so the window sees the edits a
    // user would make.
    void Type(CQuillaDlgImportV2& window, const QString& text)
    {
        auto* field = window.Control<QLineEdit>(CQuillaDlgImportV2::kPassword);
        field->clear();
        QTest::keyClicks(field, text);
    }
    bool StartEnabled(CQuillaDlgImportV2& window)
    {
        return window.Item(CQuillaDlgImportV2::kStart)->isEnabled();
    }
    std::unique_ptr<quilla::platform::PlatformTestMode> platform;
    DiarySession session;
};

TEST_F(V2ImportWindowTest, AfterAWrongPasswordTypingAnotherOneEnablesStartAgain)
{
    AddEntry(1600000000, "newpass", "already here");
    CQuillaDlgImportV2 window(session);
    window.show();
    window.SetSource(QString::fromStdString(OldDiary().Save(folder)));
    // For each refused password, Start is enabled after typing and disabled once Start fails.
    // Typing a different password enables it again.
    for (const QString& refused : {QStringLiteral("oldPass"), QStringLiteral("ol")}) {
        Type(window, refused);
        ASSERT_TRUE(StartEnabled(window)) << refused.toStdString();
        EXPECT_FALSE(window.Start());
        EXPECT_FALSE(StartEnabled(window)) << refused.toStdString();
    }
    Type(window, QStringLiteral("oldpass"));
    EXPECT_TRUE(StartEnabled(window));
    ASSERT_TRUE(window.Start());
    EXPECT_EQ(window.Status(), "Successfully converted 3 entries, 2 reminders, 1 planners!");
    EXPECT_EQ(Entries().size(), 4U);

    // The same again: everything is skipped and said so.
    Type(window, QStringLiteral("oldpass"));
    // Typing re-enables Start after the success. The second run skips all six items, and the
    // status adds their counts.
    ASSERT_TRUE(window.Start());
    EXPECT_EQ(window.Status(), "Successfully converted 0 entries, 0 reminders, 0 planners! "
                               "Already in your diary, so skipped: 3 entries, 2 reminders, 1 "
                               "planners.");
    EXPECT_EQ(Entries().size(), 4U);
}

TEST_F(V2ImportWindowTest, ANewDiaryAsksForItsPasswordAndCancellingImportsNothing)
{
    Open()->EntryCount();
    // With a password needed, Start asks the shell's new-password prompt before importing.
    session.SetNeedsPassword(true);
    CQuillaDlgImportV2 window(session);
    window.show();
    window.SetSource(QString::fromStdString(OldDiary().Save(folder)));
    Type(window, QStringLiteral("oldpass"));

    int asked = 0;
    std::optional<NewDiaryPassword> answer;
    // The prompt returns answer; while it stays empty, the prompt counts as cancelled.
    ShellServices::SetNewPasswordPrompt([&](QWidget*, DiarySession&) {
        ++asked;
        return answer;
    });
    // After the cancel, the status shows the needs-password message, Start stays enabled so the
    // user can retry, and the index is still empty.
    EXPECT_FALSE(window.Start()); // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.Status().toStdString(), V2Import::NeedsPasswordMessage());
    EXPECT_TRUE(StartEnabled(window));
    EXPECT_EQ(ReadBytes(indexPath), "");

    // Given a chosen password, the second Start asks once more, imports everything and clears the
    // session's need for a password.
    answer = NewDiaryPassword{QStringLiteral("chosen"), {}, {}};
    ASSERT_TRUE(window.Start());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(window.Status(), "Successfully converted 3 entries, 2 reminders, 1 planners!");
    EXPECT_FALSE(session.NeedsPassword());
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_TRUE(db->PasswordMatches("chosen"));
}

} // namespace
