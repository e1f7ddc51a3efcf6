// The draft kept while an entry is written, the warning about pictures that an edit drops,
// and spelling.

#include "EntriesTest.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CCustomRichEdit.h"
#include "dialogkit/ModalRunner.h"
#include "entries/CQuillaPPDiary.h"
#include "entries/EntryDraft.h"
#include "entries/SpellingDialog.h"
#include "entries/SpellingOptionsDialog.h"
#include "entries/SpellingSupport.h"
#include "modulekit/ShellServices.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "richtext/RichText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

using quilla::platform::MessageAnswer;
using quilla::platform::MessageBox;

namespace {

// Appends plain text at the end of the diary page's text edit directly, without key events, unlike
// the QTest::keyClicks used by the auto-correct test.
void Type(CQuillaPDAvari& e, const QString& text)
{
    e.DiaryPage()->TextEdit()->setFocus();
    e.DiaryPage()->TextEdit()->moveCursor(QTextCursor::End);
    e.DiaryPage()->TextEdit()->insertPlainText(text);
}

} // namespace

class DraftTest : public EntriesTest
{
protected:
    // The draft file sits in the diary folder under EntryDraft::kFileName; the tests tell whether
    // a draft was kept by checking for that file.
    QString DraftPath() const
    {
        return QString::fromStdString(diaryDir) + QStringLiteral("/") +
               QLatin1String(EntryDraft::kFileName);
    }
};

TEST_F(DraftTest, DraftIsPrivateProtectedAndGoesWithSave)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    NextEditor([&](CQuillaPDAvari& e) {
        Type(e, QStringLiteral("secret thoughts"));
        e.KeepDraft();
        ASSERT_TRUE(QFile::exists(DraftPath()));
        // The mask keeps only the group and other read and write bits, so an empty result means
        // only the owner may read or write the draft.
        EXPECT_EQ(QFileInfo(DraftPath()).permissions() &
                      (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                       QFileDevice::WriteOther),
                  QFileDevice::Permissions());
        QFile file(DraftPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The typed words must not appear as plain bytes anywhere in the draft file.
        EXPECT_FALSE(bytes.contains("secret thoughts"));
    });
    page->Command(CQuillaDlgDiary::kNew);
    // The draft must be gone once the new-entry command has returned.
    EXPECT_FALSE(QFile::exists(DraftPath()));
}

TEST_F(DraftTest, ClosedWindowKeepsTheDraftAndTheNextOpenOffersIt)
{
    Add(Day(0), "Old");
    {
        CQuillaPDAvari editor(QStringLiteral("Create a new entry"), session);
        editor.SetPassword(QStringLiteral("secret"));
        editor.show();
        Type(editor, QStringLiteral("half a thought"));
        editor.DiaryPage()
            ->Control<QLineEdit>(CQuillaPPDiary::kDescription)
            ->setText(QStringLiteral("Kept"));
        // The scope ends here, so the editor is destroyed before the draft file is checked.
        editor.close(); // the window's close box, not "Discard"
    }
    ASSERT_TRUE(QFile::exists(DraftPath()));
    // The queued Yes accepts the message offering the draft; the next editor must open with the
    // kept text.
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    NextEditor([](CQuillaPDAvari& e) {
        EXPECT_EQ(e.DiaryPage()->TextEdit()->toPlainText(), QStringLiteral("half a thought"));
    });
    // Creating the page is what finds the draft: the offer, whose text mentions "not saved", has
    // been shown by the time MakePage returns.
    auto page = MakePage();
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("not saved")));
    EXPECT_EQ(Descriptions(*page), (QStringList{"Old", "Kept"}));
    EXPECT_FALSE(QFile::exists(DraftPath()));
}

TEST_F(DraftTest, DiscardRemovesTheDraft)
{
    Add(Day(0), "Old");
    auto page = MakePage();
    // With false as its second argument the editor does not save, as the list below, still holding
    // only "Old", confirms; the draft must still be removed.
    NextEditor(
        [&](CQuillaPDAvari& e) {
            Type(e, QStringLiteral("never mind"));
            e.KeepDraft();
            EXPECT_TRUE(QFile::exists(DraftPath()));
        },
        false);
    page->Command(CQuillaDlgDiary::kNew);
    EXPECT_FALSE(QFile::exists(DraftPath()));
    EXPECT_EQ(Descriptions(*page), QStringList{"Old"});
}

TEST_F(DraftTest, EditingATextWithPicturesKeepsThemWithoutAsking)
{
    // The text holds one embedded PNG picture and one embedded object; after an edit both must
    // survive byte for byte, and no message may be shown.
    Add(Day(0), "Pictured",
        "{\\rtf1\\ansi Before{\\pict\\pngblip\\picw10\\pich10 89504e47}"
        "{\\object\\objemb{\\*\\objclass Paint.Picture}{\\*\\objdata 0105}}After\\par}");
    auto page = MakePage();
    page->List()->SelectRow(0);
    NextEditor([](CQuillaPDAvari& e) { Type(e, QStringLiteral(" more")); });
    page->Command(CQuillaDlgDiary::kEdit);
    EXPECT_TRUE(MessageBox::Shown().empty());
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    const std::string saved = db->EntryText(0);
    EXPECT_NE(saved.find("more"), std::string::npos);
    EXPECT_NE(saved.find("\\pngblip"), std::string::npos);
    EXPECT_NE(saved.find("89504e47"), std::string::npos);
    EXPECT_NE(saved.find("{\\object\\objemb{\\*\\objclass Paint.Picture}{\\*\\objdata 0105}}"),
              std::string::npos);
}

// Each case answers the pictures warning: No leaves the stored text exactly as it was, and Yes
// saves the edit, so the stored text differs.
TEST_F(DraftTest, EditingATextWithADamagedPictureWarnsAndNoKeepsTheEntry)
{
    // Cut off by the end of the text: it cannot be kept.
    const std::string withPicture = "{\\rtf1\\ansi Before{\\pict\\pngblip\\picw10\\pich10 89504e";
    Add(Day(0), "Pictured", withPicture);
    auto page = MakePage();
    const struct
    {
        MessageAnswer answer;
        bool changed;
    } cases[] = {{MessageAnswer::No, false}, {MessageAnswer::Yes, true}};
    for (const auto& c : cases) {
        // Cleared before each case, so Shown holds only the one warning that this case raises.
        MessageBox::ClearSeam();
        MessageBox::QueueAnswer(c.answer);
        page->List()->SelectRow(0);
        NextEditor([](CQuillaPDAvari& e) { Type(e, QStringLiteral(" more")); });
        page->Command(CQuillaDlgDiary::kEdit);
        ASSERT_EQ(MessageBox::Shown().size(), 1u);
        EXPECT_TRUE(Messages().first().contains(QStringLiteral("pictures")));
        auto db = Open();
        ASSERT_TRUE(db->FirstEntry(true));
        EXPECT_EQ(db->EntryText(0) == withPicture, !c.changed);
    }
}

class SpellingTest : public EntriesTest
{
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // XDG_DATA_HOME points into the test folder, so data written under it, such as the
        // personal dictionary read back below, stays inside that folder.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder + "/data"));
        Add(Day(0), "Old");
    }
};

TEST_F(SpellingTest, CheckNowChangesIgnoresAndAddsWords)
{
    auto page = MakePage();
    NextEditor(
        [](CQuillaPDAvari& e) {
            SpellingSupport* spelling = e.DiaryPage()->Spelling();
            if (!spelling->IsReady()) {
                // GTEST_SKIP returns only from the lambda and marks the test as skipped.
                GTEST_SKIP() << "no en_US dictionary";
            }
            Type(e, QStringLiteral("A helo from Quillaa and the the end."));
            // The script runs on the spelling dialog that the spell-now command opens. It walks
            // the mistakes in text order: "helo" is changed, "Quillaa" is added, and the doubled
            // "the" is removed. After that no word is current.
            ModalRunner::QueueScript([](QDialog& d) {
                auto& dialog = dynamic_cast<SpellingDialog&>(d);
                EXPECT_TRUE(
                    SpellingSupport::InstalledDictionaries().contains(QStringLiteral("en_US")));
                EXPECT_EQ(dialog.Control<QComboBox>(SpellingDialog::kDictionary)->currentText(),
                          QStringLiteral("en_US"));
                EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("helo"));
                dialog.SetItemText(SpellingDialog::kChangeTo, QStringLiteral("hello"));
                dialog.Change();
                EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("Quillaa"));
                dialog.Add();
                EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("the"));
                dialog.Change(); // the doubled word goes
                EXPECT_EQ(dialog.CurrentWord(), QString());
            });
            e.DiaryPage()->Command(CQuillaPPDiary::kSpellNow);
            EXPECT_EQ(e.DiaryPage()->TextEdit()->toPlainText(),
                      QStringLiteral("A hello from Quillaa and the end."));
            QFile personal(SpellingSupport::PersonalDictionaryPath());
            ASSERT_TRUE(personal.open(QIODevice::ReadOnly));
            // Adding wrote exactly one word, followed by a newline, to the personal dictionary.
            EXPECT_EQ(personal.readAll(), QByteArray("Quillaa\n"));
        },
        false);
    page->Command(CQuillaDlgDiary::kNew);
}

TEST_F(SpellingTest, AutomaticCheckUnderlinesMistakesWithoutChangingTheText)
{
    auto page = MakePage();
    NextEditor(
        [](CQuillaPDAvari& e) {
            if (!e.DiaryPage()->Spelling()->IsReady()) {
                GTEST_SKIP() << "no en_US dictionary";
            }
            // The box is checked and then its command sent, which are the two things a click would
            // do.
            e.DiaryPage()->SetChecked(CQuillaPPDiary::kAutoSpelling, true);
            e.DiaryPage()->Command(CQuillaPPDiary::kAutoSpelling);
            Type(e, QStringLiteral("good wrold"));
            const QTextBlock block = e.DiaryPage()->TextEdit()->document()->firstBlock();
            bool underlined = false;
            // "wrold" spans characters 5 to 9 of "good wrold", so the underline range must start
            // at 5 and have length 5.
            for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
                underlined = underlined || (range.start == 5 && range.length == 5 &&
                                            range.format.underlineStyle() ==
                                                QTextCharFormat::SpellCheckUnderline);
            }
            EXPECT_TRUE(underlined);
            // The underline is held only in the layout's additional formats, so the exported RTF
            // must have no underline control word.
            EXPECT_EQ(quilla::richtext::ToRtf(*e.DiaryPage()->TextEdit()->document())
                          .contains(QStringLiteral("\\ul")),
                      false);
        },
        false);
    page->Command(CQuillaDlgDiary::kNew);
}

TEST_F(DraftTest, FirstEntryDraftOpensWithThePasswordTypedAgain)
{
    // No entry holds a password yet: the one chosen for the first entry is asked again.
    {
        CQuillaPDAvari editor(QStringLiteral("Create a new entry"), session);
        editor.SetPassword(QStringLiteral("first"));
        editor.show();
        Type(editor, QStringLiteral("my very first words"));
        editor.DiaryPage()
            ->Control<QLineEdit>(CQuillaPPDiary::kDescription)
            ->setText(QStringLiteral("Begun"));
        editor.close();
    }
    ASSERT_TRUE(QFile::exists(DraftPath()));

    const struct
    {
        // Each prompt takes the next typed password; the prompt returns nothing when that password
        // is empty or none is left, which stands for cancelling.
        QStringList typed; // one per prompt; empty: cancelled
        std::vector<MessageAnswer> answers;
        bool stored;
    } cases[] = {
        // Cancelling the prompt keeps the draft for next time.
        {{QString()}, {MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Ok}, false},
        // A wrong password and no second try keep it too.
        {{QStringLiteral("wrong")},
         {MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::No},
         false},
        {{QStringLiteral("wrong"), QStringLiteral("first")},
         {MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Yes, MessageAnswer::Ok},
         true},
    };
    for (const auto& c : cases) {
        MessageBox::ClearSeam();
        for (const MessageAnswer answer : c.answers) {
            MessageBox::QueueAnswer(answer);
        }
        QStringList typed = c.typed;
        ShellServices::SetNewPasswordPrompt(
            [&typed](QWidget*, DiarySession&) -> std::optional<NewDiaryPassword> {
                const QString password = typed.isEmpty() ? QString() : typed.takeFirst();
                if (password.isEmpty()) {
                    return std::nullopt;
                }
                return NewDiaryPassword{
                    password, {QStringLiteral("Pet?"), {}, {}}, {QStringLiteral("Rex"), {}, {}}};
            });
        // An editor opens only when the entry is stored, and then it must hold the draft's text.
        if (c.stored) {
            NextEditor([](CQuillaPDAvari& e) {
                EXPECT_EQ(e.DiaryPage()->TextEdit()->toPlainText(),
                          QStringLiteral("my very first words"));
            });
        }
        auto page = MakePage();
        // Every typed password must have been used by a prompt.
        EXPECT_TRUE(typed.isEmpty());
        EXPECT_EQ(QFile::exists(DraftPath()), !c.stored);
        EXPECT_EQ(Descriptions(*page), c.stored ? QStringList{"Begun"} : QStringList());
    }
    // After the last case, the stored first entry carries the password and question given at the
    // prompt in the third case.
    auto db = Open();
    ASSERT_TRUE(db->FirstEntry(true));
    EXPECT_EQ(db->entry.Password(), "first");
    EXPECT_EQ(db->entry.Question(0), "Pet?");
}

TEST_F(SpellingTest, AutoCorrectFixesSlipsAsTheUserTypesAndUndoBringsThemBack)
{
    const struct
    {
        int autoCorrect;
        const char* typed;
        const char* shown;
    } cases[] = {
        {1, "I saw teh cat. THe ", "I saw the cat. The "},
        {1, "a helo there", "a helo there"},
        {0, "I saw teh cat", "I saw teh cat"},
    };
    for (const auto& c : cases) {
        // The setting is written before the page and its editor are created, once for each case.
        quilla::platform::SettingsStore::WriteSettingInt(QStringLiteral("AutoCorrect"),
                                                         c.autoCorrect);
        auto page = MakePage();
        NextEditor(
            [&](CQuillaPDAvari& e) {
                if (!e.DiaryPage()->Spelling()->IsReady()) {
                    GTEST_SKIP() << "no en_US dictionary";
                }
                CCustomRichEdit* text = e.DiaryPage()->TextEdit();
                text->setFocus();
                QTest::keyClicks(text, QString::fromLatin1(c.typed));
                // Runs the deferred correction without painting the page.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
                EXPECT_EQ(text->toPlainText(), QString::fromLatin1(c.shown)) << c.typed;
                // Only the first case, which has "THe" corrected to "The", checks undo.
                if (c.autoCorrect == 1 && QByteArray(c.typed).contains("THe")) {
                    text->undo(); // the last correction goes back to what was typed
                    EXPECT_EQ(text->toPlainText(), QStringLiteral("I saw the cat. THe "));
                }
            },
            false);
        page->Command(CQuillaDlgDiary::kNew);
    }
}

TEST_F(SpellingTest, OptionsWindowAppliesAndKeepsTheOptionsOnlyWithOk)
{
    auto page = MakePage();
    NextEditor(
        [](CQuillaPDAvari& e) {
            SpellingSupport* spelling = e.DiaryPage()->Spelling();
            if (!spelling->IsReady()) {
                GTEST_SKIP() << "no en_US dictionary";
            }
            const QString shouting = QStringLiteral("XQZTW");
            ASSERT_FALSE(spelling->Checker().IsCorrect(shouting));
            // Button 2 cancels and button 1 accepts; ShowOptions must return true only for OK.
            for (const int button : {2, 1}) { // Cancel, then OK
                ModalRunner::QueueScript([button](QDialog& d) {
                    auto& options = dynamic_cast<SpellingOptionsDialog&>(d);
                    // Checked on both runs: after Cancel, all-caps ignoring is still off when the
                    // window opens again.
                    EXPECT_FALSE(options.IsChecked(SpellingOptionsDialog::kAllCaps));
                    EXPECT_TRUE(options.IsChecked(SpellingOptionsDialog::kAutoCorrect));
                    options.SetChecked(SpellingOptionsDialog::kAllCaps, true);
                    options.Command(button);
                });
                EXPECT_EQ(spelling->ShowOptions(e.DiaryPage()), button == 1);
            }
            // Only after OK do all-caps words pass the checker and the setting is stored as 1.
            EXPECT_TRUE(spelling->Checker().IsCorrect(shouting));
            EXPECT_EQ(quilla::platform::SettingsStore::ReadSettingInt(
                          QStringLiteral("IgnoreAllCapsWords")),
                      1);
        },
        false);
    page->Command(CQuillaDlgDiary::kNew);
}
