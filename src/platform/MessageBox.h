#pragma once

// Message boxes: the only way the program reports to the user. Tests switch on the seam,
// queue the answers they want and read back every box that was shown, so no test ever waits
// on a modal window.

#include <QString>
#include <vector>

class QWidget;

namespace quilla::platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageBoxRequest
{
    QString text;
    QString caption; // empty: the application name
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool taskModal = false; // blocks every window of the program, not only the owner
};

// One box as the seam saw it, with the answer it gave.
struct ShownMessageBox
{
    QString text;
    QString caption; // as shown, so never empty
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool taskModal = false;
    MessageAnswer answer = MessageAnswer::Ok;
};

class MessageBox
{
public:
    static MessageAnswer Show(QWidget* parent, const MessageBoxRequest& request);

    // The usual shapes. Warnings are task-modal with the warning icon; questions are Yes/No.
    static void Inform(QWidget* parent, const QString& text, const QString& caption = {});
    static void Warn(QWidget* parent, const QString& text, const QString& caption = {});
    static void Error(QWidget* parent, const QString& text, const QString& caption = {});
    static bool AskYesNo(QWidget* parent, const QString& text, const QString& caption = {});

    // The text as a box shows it: long runs without spaces (paths) get places to wrap.
    static QString Wrappable(const QString& text);

    // The first button of each set: what Enter picks, and what the seam answers by itself.
    static MessageAnswer DefaultAnswer(MessageButtons buttons);
    static bool Offers(MessageButtons buttons, MessageAnswer answer);

    // Test seam. While it is on, no window appears: each box takes the next queued answer
    // (or its default answer when none is queued, or the queued one does not fit) and is
    // recorded.
    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static void QueueAnswer(MessageAnswer answer);
    static const std::vector<ShownMessageBox>& Shown();
    static void ClearSeam();
};

} // namespace quilla::platform
