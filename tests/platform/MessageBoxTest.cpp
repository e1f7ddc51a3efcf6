/*
 * Checks the message box wrapper in both of its modes. Under a PlatformTestMode, Show takes
 * answers from a queue in order and falls back to the first button of the box's set when nothing
 * fitting is queued. In that mode it also records each box with its answer in Shown. Without a
 * PlatformTestMode, a real QMessageBox appears and is driven by OnModalBox, which polls for the
 * modal box and acts on it. FileErrorMessage is checked through the recorded box it produces.
 */
#include "platform/MessageBox.h"

#include "platform/AppIdentity.h"
#include "platform/FileErrorMessage.h"
#include "platform/PlatformTestMode.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace quilla::platform;

namespace {

// Acts on the next modal box once it is up; gives up (closing it) after five seconds so a
// fault shows as a failure, not a hang.
void OnModalBox(std::function<void(QMessageBox*)> act)
{
    // The timer is heap-allocated and outlives this function, because it must keep firing while
    // Show runs its modal loop. It deletes itself once it acts or gives up.
    auto* timer = new QTimer;
    // Shared so every copy of the lambda counts the same milliseconds. Each 10 ms tick adds 10, so
    // the failure comes after about 500 ticks.
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The modal widget can be set before the box is shown, so acting waits until the box is
        // visible.
        if (box != nullptr && box->isVisible()) {
            // deleteLater only marks the timer for deletion when control reaches the event loop,
            // so the lambda still runs to its end. stop keeps it from firing again meanwhile.
            timer->deleteLater();
            timer->stop();
            act(box);
        } else if ((*waited += 10) > 5000) {
            timer->deleteLater();
            timer->stop();
            ADD_FAILURE() << "no message box appeared";
        }
    });
    // Started before Show is called, so its ticks are handled inside the box's own modal loop.
    timer->start(10);
}

} // namespace

TEST(MessageBoxTest, Seam_RecordsEveryBoxAndGivesQueuedAnswersInOrder)
{
    PlatformTestMode platform;
    // Two answers are queued for three boxes, so the third box gets its default.
    MessageBox::QueueAnswer(MessageAnswer::No);
    MessageBox::QueueAnswer(MessageAnswer::Retry);

    EXPECT_EQ(MessageBox::Show(nullptr, {QStringLiteral("Delete it?"), QStringLiteral("Title"),
                                         MessageIcon::Question, MessageButtons::YesNo, true}),
              MessageAnswer::No);
    // This box has an empty caption, which is what the recorded caption is later checked against.
    EXPECT_EQ(
        MessageBox::Show(
            nullptr,
            {QStringLiteral("Again?"), {}, MessageIcon::Error, MessageButtons::RetryCancel, false}),
        MessageAnswer::Retry);
    // Nothing queued: the box's first button, recorded like any other.
    EXPECT_EQ(MessageBox::Show(nullptr, {QStringLiteral("Save?"),
                                         {},
                                         MessageIcon::Warning,
                                         MessageButtons::YesNoCancel,
                                         false}),
              MessageAnswer::Yes);

    // Every box is recorded in order, including the one answered by default.
    const auto& shown = MessageBox::Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Delete it?"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Title"));
    EXPECT_EQ(shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(shown[0].taskModal);
    EXPECT_EQ(shown[0].answer, MessageAnswer::No);
    // A box without a caption carries the application name.
    EXPECT_EQ(shown[1].caption, AppIdentity::AppName());
    // Rules out both sides being empty, which would make the equality above prove nothing.
    EXPECT_FALSE(shown[1].caption.isEmpty());
    EXPECT_FALSE(shown[1].taskModal);
    EXPECT_EQ(shown[2].answer, MessageAnswer::Yes);
}

TEST(MessageBoxTest, Seam_QueuedAnswerThatTheBoxDoesNotOfferGivesTheDefault)
{
    PlatformTestMode platform;
    // Yes is not among an Ok box's buttons, so Show answers Ok instead while still taking Yes off
    // the queue.
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    EXPECT_EQ(
        MessageBox::Show(
            nullptr,
            {QStringLiteral("Done"), {}, MessageIcon::Information, MessageButtons::Ok, false}),
        MessageAnswer::Ok);
    // The misfit answer was used up, not left for the next box.
    EXPECT_EQ(
        MessageBox::Show(
            nullptr,
            {QStringLiteral("Sure?"), {}, MessageIcon::Question, MessageButtons::OkCancel, false}),
        MessageAnswer::Ok);
}

TEST(MessageBoxTest, DefaultAnswer_IsTheFirstButtonOfEachSet)
{
    // The default is the first button of each set, in the order the set's name lists them.
    const std::vector<std::pair<MessageButtons, MessageAnswer>> cases = {
        {MessageButtons::Ok, MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageAnswer::Ok},
        {MessageButtons::YesNo, MessageAnswer::Yes},
        {MessageButtons::YesNoCancel, MessageAnswer::Yes},
        {MessageButtons::RetryCancel, MessageAnswer::Retry},
    };
    for (const auto& [buttons, answer] : cases) {
        EXPECT_EQ(MessageBox::DefaultAnswer(buttons), answer);
    }
    // Offers tells whether a set contains an answer: Cancel is in YesNoCancel but not in YesNo.
    EXPECT_FALSE(MessageBox::Offers(MessageButtons::YesNo, MessageAnswer::Cancel));
    EXPECT_TRUE(MessageBox::Offers(MessageButtons::YesNoCancel, MessageAnswer::Cancel));
}

TEST(MessageBoxTest, RealBox_ShowsCaptionIconAndButtonsAndReportsTheClickedOne)
{
    ASSERT_FALSE(MessageBox::SeamEnabled());
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
    // Everything is read inside the callback, while the box is still up.
    OnModalBox([&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        modality = box->windowModality();
        // Clicking No ends the modal loop, and Show maps the clicked button back to
        // MessageAnswer::No.
        box->button(QMessageBox::No)->click();
    });
    const MessageAnswer answer =
        MessageBox::Show(nullptr, {QStringLiteral("Keep it?"), QStringLiteral("Quilla Suite"),
                                   MessageIcon::Question, MessageButtons::YesNoCancel, true});
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(caption, QStringLiteral("Quilla Suite"));
    EXPECT_EQ(text, QStringLiteral("Keep it?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons, 3);
    // A task-modal request is expected to block the whole application.
    EXPECT_EQ(modality, Qt::ApplicationModal);
}

TEST(MessageBoxTest, RealBox_ClosedWithEscapeAnswersCancel)
{
    // reject is what pressing Escape does, and a RetryCancel box must report it as Cancel.
    OnModalBox([](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(MessageBox::Show(nullptr, {QStringLiteral("Retry?"),
                                         {},
                                         MessageIcon::Warning,
                                         MessageButtons::RetryCancel,
                                         false}),
              MessageAnswer::Cancel);
}

TEST(FileErrorMessageTest, NamesTheFileAndTheReasonInAWarning)
{
    PlatformTestMode platform;
    // Called without an action, the text uses "open"; passing Action::Write, as below, changes the
    // verb to "write".
    FileErrorMessage::Show(nullptr, QStringLiteral("/x/y.qlr"),
                           QStringLiteral("Permission denied"));
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    const ShownMessageBox& box = MessageBox::Shown().front();
    EXPECT_EQ(box.text, QStringLiteral("Unable to open /x/y.qlr: Permission denied"));
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.caption, AppIdentity::AppName());
    EXPECT_EQ(FileErrorMessage::Text(QStringLiteral("/t/QLE1"),
                                     QStringLiteral("No space left on device"),
                                     FileErrorMessage::Action::Write),
              QStringLiteral("Unable to write /t/QLE1: No space left on device"));
}
