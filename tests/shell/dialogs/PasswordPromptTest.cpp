/*
 * Tests the password prompt shown when a diary is opened or created, the confirmation window it
 * opens for a new password, and how both work with the session and the app state. On OK the prompt
 * checks the password's length and whether its characters can be stored. In new-password mode OK
 * opens the confirmation window modally, so its script is queued with Next first, and only a
 * matching confirmation with one full question and answer pair lets the prompt accept. While it
 * exists, the prompt also turns off the main shortcuts; it removes the splash when shown and
 * records that a reset was tried.
 */
#include "DialogTest.h"
#include "appstate/AppState.h"
#include "shell/dialogs/CQuillaDlgResetPassword.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/dialogs/CQuillaDlgSecConfirm.h"
#include "shell/dialogs/FirstEntryProbe.h"

#include <QPushButton>
#include <QTest>

namespace {

using Prompt = CQuillaDlgSec;
using Confirm = CQuillaDlgSecConfirm;

// The prompt and the confirmation window both use this wording.
const QString kTooShort = QStringLiteral("You must enter at least 3 characters!");

class PasswordPromptTest : public DialogTest
{
};

// Writes the confirmation and all three question and answer boxes, empty ones included, so each
// case sets every box.
void FillConfirm(Confirm& c, const QString& confirmation, const std::array<QString, 3>& questions,
                 const std::array<QString, 3>& answers)
{
    c.SetItemText(Confirm::kConfirmBox, confirmation);
    for (int i = 0; i < 3; ++i) {
        c.SetItemText(Confirm::kQuestion1 + i, questions[static_cast<std::size_t>(i)]);
        c.SetItemText(Confirm::kAnswer1 + i, answers[static_cast<std::size_t>(i)]);
    }
}

} // namespace

TEST_F(PasswordPromptTest, PasswordLength_FewerThanThreeRefused_ThreeAccepted)
{
    struct Case
    {
        QString typed;
        bool accepted;
    };
    // Boundaries: empty and two characters are refused, three and twenty-nine are accepted;
    // twenty-nine is the most the box takes, as the next test shows.
    for (const Case& c :
         {Case{QString(), false}, Case{QStringLiteral("ab"), false},
          Case{QStringLiteral("abc"), true}, Case{QString(29, QLatin1Char('x')), true}}) {
        ClearMessages();
        Prompt prompt(session);
        prompt.SetDiaryName(QStringLiteral("Travel"));
        prompt.show();
        Set(prompt, Prompt::kPasswordBox, c.typed);
        prompt.Command(Prompt::kIdOK);
        // An accepted prompt hides itself; a refused one stays visible with exactly the length
        // message.
        EXPECT_EQ(prompt.result() == QDialog::Accepted, c.accepted) << c.typed.toStdString();
        EXPECT_EQ(prompt.isVisible(), !c.accepted);
        EXPECT_EQ(Messages(), c.accepted ? QStringList() : QStringList{kTooShort});
        if (c.accepted) {
            EXPECT_EQ(prompt.TypedPassword(), c.typed);
        }
    }
}

TEST_F(PasswordPromptTest, PasswordBoxes_HideTheTextAndTakeAtMost29Characters)
{
    Prompt prompt(session);
    prompt.show();
    QLineEdit* box = Edit(prompt, Prompt::kPasswordBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    // Typing thirty keys keeps only twenty-nine, so the box drops the last key.
    QTest::keyClicks(box, QString(30, QLatin1Char('k')));
    EXPECT_EQ(box->text(), QString(29, QLatin1Char('k')));

    Confirm confirm;
    EXPECT_EQ(Edit(confirm, Confirm::kConfirmBox)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit(confirm, Confirm::kConfirmBox)->maxLength(), 29);
    // Checks one box of each kind through offsets from the first question and answer ids.
    EXPECT_EQ(Edit(confirm, Confirm::kQuestion1 + 2)->maxLength(), 29);
    EXPECT_EQ(Edit(confirm, Confirm::kAnswer1 + 1)->maxLength(), 29);
}

TEST_F(PasswordPromptTest, AcceptedPromptForgetsTheTypedTextInItsBox)
{
    Prompt prompt(session);
    prompt.show();
    Set(prompt, Prompt::kPasswordBox, QStringLiteral("secret"));
    prompt.Command(Prompt::kIdOK);
    // Accepting empties the box, but TypedPassword keeps the text until ForgetSecrets clears it.
    EXPECT_TRUE(Edit(prompt, Prompt::kPasswordBox)->text().isEmpty());
    EXPECT_EQ(prompt.TypedPassword(), QStringLiteral("secret"));
    prompt.ForgetSecrets();
    EXPECT_TRUE(prompt.TypedPassword().isEmpty());
}

TEST_F(PasswordPromptTest, WrongPassword_IsTellableFromTheRightOne)
{
    AddThreeEntries();
    const FirstEntryProbe::Result first = FirstEntryProbe::Read(session);
    ASSERT_EQ(first.state, FirstEntryProbe::State::Ok);
    // Other letter case, one letter short, a trailing space, all capitals and another word: only
    // the exact password matches.
    for (const char* wrong : {"Secret", "secre", "secret ", "SECRET", "xyz"}) {
        EXPECT_FALSE(FirstEntryProbe::PasswordMatches(first.record, QString::fromLatin1(wrong)))
            << wrong;
    }
    EXPECT_TRUE(FirstEntryProbe::PasswordMatches(first.record, QStringLiteral("secret")));
}

TEST_F(PasswordPromptTest, CharactersADiaryCannotHold_AreRefusedWithTheirNames)
{
    Prompt prompt(session);
    prompt.show();
    // Cyrillic letters are refused, and the message must name the offending character.
    Set(prompt, Prompt::kPasswordBox, QStringLiteral("пароль1"));
    prompt.Command(Prompt::kIdOK);
    EXPECT_TRUE(prompt.isVisible());
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().front().contains(QStringLiteral("п")))
        << Messages().front().toStdString();

    // Western European letters are stored as they are.
    ClearMessages();
    Set(prompt, Prompt::kPasswordBox, QStringLiteral("Café€"));
    prompt.Command(Prompt::kIdOK);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(PasswordPromptTest, OpeningExistingDiary_ShowsItsNameAndOffersCancelAndReset)
{
    Prompt prompt(session);
    prompt.SetDiaryName(QStringLiteral("Travel"));
    prompt.show();
    EXPECT_EQ(prompt.ItemText(Prompt::kNameBox), QStringLiteral("Travel"));
    EXPECT_TRUE(prompt.Item(Prompt::kIdCancel)->isEnabled());
    EXPECT_TRUE(prompt.Item(Prompt::kResetButton)->isEnabled());
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Security - Quilla™ Suite v3.10"));
}

TEST_F(PasswordPromptTest, NewPasswordMode_NoWorkingCancelButEscapeCloses)
{
    // Runs once in new-password mode and once with no diary name; both ways must show the
    // new-diary text and disable Cancel and Reset.
    for (const bool newMode : {true, false}) {
        DiarySession fresh; // whose first prompt is still to close
        Prompt prompt(fresh);
        prompt.SetNewPasswordMode(newMode);
        prompt.SetDiaryName(newMode ? QStringLiteral("Travel") : QString());
        prompt.show();
        EXPECT_EQ(prompt.ItemText(Prompt::kNameBox),
                  QStringLiteral("You are creating a new diary"));
        auto* cancel = prompt.Control<QPushButton>(Prompt::kIdCancel);
        EXPECT_FALSE(cancel->isEnabled());
        EXPECT_FALSE(prompt.Item(Prompt::kResetButton)->isEnabled());
        // Clicking the disabled button does nothing, and the prompt stays open.
        cancel->click();
        EXPECT_TRUE(prompt.isVisible());

        // Escape still rejects the prompt, and the session records that its first prompt has
        // closed.
        QTest::keyClick(&prompt, Qt::Key_Escape);
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_EQ(prompt.result(), QDialog::Rejected);
        EXPECT_TRUE(fresh.FirstPromptClosed());
    }
}

TEST_F(PasswordPromptTest, NewPassword_ConfirmedWithOnePair_GivesPasswordQuestionsAndAnswers)
{
    Prompt prompt(session);
    prompt.SetNewPasswordMode(true);
    prompt.show();
    Set(prompt, Prompt::kPasswordBox, QStringLiteral("Secret"));
    // Queued before OK, because OK opens the confirmation window modally.
    Next<Confirm>([](Confirm& c) {
        // Slot pairs: a question only, an answer only, and a full third pair.
        FillConfirm(c, QStringLiteral("Secret"),
                    {QStringLiteral("Only a question"), QString(), QStringLiteral("Pet?")},
                    {QString(), QStringLiteral("lonely answer"), QStringLiteral("Rex")});
        c.Command(Confirm::kIdOK);
    });
    prompt.Command(Prompt::kIdOK);

    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(prompt.TypedPassword(), QStringLiteral("Secret"));
    // Incomplete pairs are cleared; the full one is kept in its place.
    EXPECT_EQ(prompt.Questions(),
              (std::array<QString, 3>{QString(), QString(), QStringLiteral("Pet?")}));
    EXPECT_EQ(prompt.Answers(),
              (std::array<QString, 3>{QString(), QString(), QStringLiteral("Rex")}));
    // A confirmed new password closes the session's first prompt.
    EXPECT_TRUE(session.FirstPromptClosed());
}

TEST_F(PasswordPromptTest, NewPassword_ConfirmationDiffers_PromptStaysOpen)
{
    Prompt prompt(session);
    prompt.SetNewPasswordMode(true);
    prompt.show();
    Set(prompt, Prompt::kPasswordBox, QStringLiteral("Secret"));
    Next<Confirm>([](Confirm& c) {
        // The confirmation differs only in letter case, and that is enough to refuse it.
        FillConfirm(c, QStringLiteral("secret"), {QStringLiteral("Pet?"), {}, {}},
                    {QStringLiteral("Rex"), {}, {}});
        c.Command(Confirm::kIdOK);
    });
    prompt.Command(Prompt::kIdOK);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("The passwords do not match!")});
    // The prompt is still open, so the session does not mark its first prompt as closed.
    EXPECT_FALSE(session.FirstPromptClosed());
}

TEST_F(PasswordPromptTest, NewPassword_ConfirmationWindowClosedWithoutConfirming_PromptStaysOpen)
{
    Prompt prompt(session);
    prompt.SetNewPasswordMode(true);
    prompt.show();
    Set(prompt, Prompt::kPasswordBox, QStringLiteral("Secret"));
    Next<Confirm>([](Confirm& c) {
        // The right password typed, but no question: the user closes the window.
        c.SetItemText(Confirm::kConfirmBox, QStringLiteral("Secret"));
        // Escape closes the confirmation without accepting it; the prompt stays open and shows no
        // message.
        QTest::keyClick(&c, Qt::Key_Escape);
    });
    prompt.Command(Prompt::kIdOK);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(PasswordPromptTest, ConfirmWindow_RefusesShortConfirmationAndMissingPairs)
{
    using Texts = std::array<QString, 3>;
    struct Case
    {
        QString confirmation;
        Texts questions;
        Texts answers;
        QString message; // empty: the window closes
    };
    const QString noPair =
        QStringLiteral("You must provide at least one full pair of question and answer!");
    const QString q = QStringLiteral("Q");
    const QString a = QStringLiteral("A");
    const QString abc = QStringLiteral("abc");
    // Cases: a short confirmation; no pair; questions in slots 1 and 2 but the only answer in slot
    // 3, which forms no pair; one full pair in slot 2, accepted; a question with ß and an answer
    // in Japanese script, refused with a message naming answer 1.
    const std::vector<Case> cases = {
        {QStringLiteral("ab"), Texts{q}, Texts{a}, kTooShort},
        {abc, Texts{}, Texts{}, noPair},
        {abc, Texts{q, q}, Texts{QString(), QString(), a}, noPair},
        {abc, Texts{QString(), q}, Texts{QString(), a}, QString()},
        {abc, Texts{QStringLiteral("Straße?")}, Texts{QStringLiteral("日本")},
         QStringLiteral("The answer 1 contains")},
    };
    for (const Case& c : cases) {
        ClearMessages();
        Confirm confirm;
        confirm.show();
        FillConfirm(confirm, c.confirmation, c.questions, c.answers);
        confirm.Command(Confirm::kIdOK);
        if (c.message.isEmpty()) {
            EXPECT_EQ(confirm.result(), QDialog::Accepted);
            EXPECT_TRUE(Messages().isEmpty());
        } else {
            EXPECT_TRUE(confirm.isVisible());
            ASSERT_EQ(Messages().size(), 1);
            // Only the opening of the message is compared.
            EXPECT_TRUE(Messages().front().startsWith(c.message))
                << Messages().front().toStdString();
        }
    }
}

TEST_F(PasswordPromptTest, ShortcutsStaySuspendedUntilThePromptCloses)
{
    AddThreeEntries();
    {
        // The prompt turns the main shortcuts off as soon as it is built, before it is shown, and
        // they come back when it is destroyed at the end of this block.
        Prompt prompt(session);
        EXPECT_FALSE(app::MainShortcutsEnabled);
        prompt.SetDiaryName(QStringLiteral("Travel"));
        prompt.show();
        // Shortcuts stay off while the reset window runs over the prompt.
        Next<CQuillaDlgResetPassword>(
            [](CQuillaDlgResetPassword&) { EXPECT_FALSE(app::MainShortcutsEnabled); });
        prompt.Command(Prompt::kResetButton);
        // The reset window has gone; the prompt is still open.
        EXPECT_FALSE(app::MainShortcutsEnabled);
    }
    // They are on again only after the prompt's destructor has run.
    EXPECT_TRUE(app::MainShortcutsEnabled);
}

TEST_F(PasswordPromptTest, ResetButton_MarksThePasswordAsPossiblyResetWhateverTheOutcome)
{
    AddThreeEntries();
    Prompt prompt(session);
    prompt.SetDiaryName(QStringLiteral("Travel"));
    prompt.show();
    EXPECT_FALSE(prompt.PasswordWasReset());
    // Closes the reset window through command 2, without resetting.
    Next<CQuillaDlgResetPassword>([](CQuillaDlgResetPassword& reset) { reset.Command(2); });
    prompt.Command(Prompt::kResetButton);
    // Pressing Reset sets this flag whatever the reset window's result.
    EXPECT_TRUE(prompt.PasswordWasReset());
    // Ran lists the titles of the windows that opened, and only the reset window did.
    EXPECT_EQ(ModalRunner::Ran(), QStringList{QStringLiteral("Reset Diary Password")});
}

TEST_F(PasswordPromptTest, ShownOverTheSplash_RemovesIt)
{
    int dismissed = 0;
    // Counts the calls of the dismisser the prompt uses.
    Prompt::SetSplashDismisser([&dismissed] { ++dismissed; });
    // The second prompt finds SplashShown false and does not call the dismisser, so the count
    // stays at one.
    app::SplashShown = true;
    {
        Prompt prompt(session);
        prompt.show();
    }
    EXPECT_FALSE(app::SplashShown);
    EXPECT_EQ(dismissed, 1);
    {
        Prompt prompt(session);
        prompt.show();
    }
    EXPECT_EQ(dismissed, 1);
    // Clears the static dismisser, since it holds a reference to this test's local counter.
    Prompt::SetSplashDismisser({});
}
