/*
 * Shows message boxes through QMessageBox, or, while the test seam is on, answers them from a
 * queue and records each one without opening a window. Both paths go through Show, which fills an
 * empty caption with the application name first. The button set decides the rest: AnswersOf gives
 * its answers in button order, the first is the default, and EscapeAnswer picks what closing the
 * box means.
 */
#include "platform/MessageBox.h"

#include "platform/AppIdentity.h"

#include <QMessageBox>
#include <deque>

namespace quilla::platform {
namespace {

// Test seam state shared by the whole program: the switch, the answers still queued and the boxes
// seen so far.
struct Seam
{
    bool enabled = false;
    std::deque<MessageAnswer> answers;
    std::vector<ShownMessageBox> shown;
};

Seam& TheSeam()
{
    static Seam seam;
    return seam;
}

QMessageBox::Icon ToQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQt(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    case MessageAnswer::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

// The order is the button order and matters: DefaultAnswer takes the first one.
std::vector<MessageAnswer> AnswersOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return {MessageAnswer::Ok};
    case MessageButtons::OkCancel:
        return {MessageAnswer::Ok, MessageAnswer::Cancel};
    case MessageButtons::YesNo:
        return {MessageAnswer::Yes, MessageAnswer::No};
    case MessageButtons::YesNoCancel:
        return {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    case MessageButtons::RetryCancel:
        return {MessageAnswer::Retry, MessageAnswer::Cancel};
    }
    return {MessageAnswer::Ok};
}

// What closing the box without a button means: Cancel where there is one, else No, else OK.
MessageAnswer EscapeAnswer(MessageButtons buttons)
{
    if (MessageBox::Offers(buttons, MessageAnswer::Cancel)) {
        return MessageAnswer::Cancel;
    }
    if (MessageBox::Offers(buttons, MessageAnswer::No)) {
        return MessageAnswer::No;
    }
    return MessageAnswer::Ok;
}

MessageAnswer ShowWindow(QWidget* parent, const MessageBoxRequest& request, const QString& caption)
{
    QMessageBox box(ToQt(request.icon), caption, MessageBox::Wrappable(request.text),
                    QMessageBox::NoButton, parent);
    // Plain text keeps "<" and "&" in paths from being read as markup.
    box.setTextFormat(Qt::PlainText);
    for (const MessageAnswer answer : AnswersOf(request.buttons)) {
        box.addButton(ToQt(answer));
    }
    box.setDefaultButton(ToQt(MessageBox::DefaultAnswer(request.buttons)));
    box.setEscapeButton(ToQt(EscapeAnswer(request.buttons)));
    // Window modality blocks only the parent's window, so a box with no parent blocks the whole
    // application instead.
    box.setWindowModality(request.taskModal || parent == nullptr ? Qt::ApplicationModal
                                                                 : Qt::WindowModal);
    box.exec();
    const auto* clicked = box.clickedButton();
    // When the box closes without a clicked button, the escape answer stands.
    if (clicked == nullptr) {
        return EscapeAnswer(request.buttons);
    }
    for (const MessageAnswer answer : AnswersOf(request.buttons)) {
        if (box.button(ToQt(answer)) == clicked) {
            return answer;
        }
    }
    return EscapeAnswer(request.buttons);
}

} // namespace

MessageAnswer MessageBox::Show(QWidget* parent, const MessageBoxRequest& request)
{
    // The caption is settled before the seam branch, so recorded boxes hold the caption a window
    // would show.
    const QString caption = request.caption.isEmpty() ? AppIdentity::AppName() : request.caption;
    Seam& seam = TheSeam();
    if (!seam.enabled) {
        return ShowWindow(parent, request, caption);
    }
    MessageAnswer answer = DefaultAnswer(request.buttons);
    if (!seam.answers.empty()) {
        const MessageAnswer queued = seam.answers.front();
        // The queued answer is used up even when it does not fit, so the next box takes the next
        // one; a Retry queued for a Yes/No box gives Yes.
        seam.answers.pop_front();
        if (Offers(request.buttons, queued)) {
            answer = queued;
        } else {
            qWarning("MessageBox seam: the queued answer does not fit the box \"%s\"",
                     qPrintable(request.text));
        }
    }
    seam.shown.push_back(
        {request.text, caption, request.icon, request.buttons, request.taskModal, answer});
    return answer;
}

void MessageBox::Inform(QWidget* parent, const QString& text, const QString& caption)
{
    Show(parent, {text, caption, MessageIcon::Information, MessageButtons::Ok, false});
}

void MessageBox::Warn(QWidget* parent, const QString& text, const QString& caption)
{
    Show(parent, {text, caption, MessageIcon::Warning, MessageButtons::Ok, true});
}

void MessageBox::Error(QWidget* parent, const QString& text, const QString& caption)
{
    Show(parent, {text, caption, MessageIcon::Error, MessageButtons::Ok, true});
}

bool MessageBox::AskYesNo(QWidget* parent, const QString& text, const QString& caption)
{
    return Show(parent, {text, caption, MessageIcon::Question, MessageButtons::YesNo, true}) ==
           MessageAnswer::Yes;
}

QString MessageBox::Wrappable(const QString& text)
{
    // A box wraps its text at spaces only: a long path would stretch it off the screen. Long
    // runs without a space may break after each "/" and, failing that, every kRun characters.
    constexpr int kRun = 40;
    const QChar breakHere(0x200B); // zero-width space
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    int sinceBreak = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            run = sinceBreak = 0;
            out += c;
            continue;
        }
        ++run;
        ++sinceBreak;
        out += c;
        // Inserted breaks reset sinceBreak, so a 100-character run without slashes gets breaks
        // after characters 40 and 80.
        if (sinceBreak >= kRun) {
            out += breakHere;
            sinceBreak = 0;
        } else if (c == QLatin1Char('/') && run > 1) {
            out += breakHere;
            sinceBreak = 0;
        }
    }
    return out;
}

MessageAnswer MessageBox::DefaultAnswer(MessageButtons buttons)
{
    // Every button set yields at least one answer, so front() is always defined.
    return AnswersOf(buttons).front();
}

bool MessageBox::Offers(MessageButtons buttons, MessageAnswer answer)
{
    for (const MessageAnswer offered : AnswersOf(buttons)) {
        if (offered == answer) {
            return true;
        }
    }
    return false;
}

void MessageBox::SetSeamEnabled(bool enabled)
{
    TheSeam().enabled = enabled;
}

bool MessageBox::SeamEnabled()
{
    return TheSeam().enabled;
}

void MessageBox::QueueAnswer(MessageAnswer answer)
{
    TheSeam().answers.push_back(answer);
}

const std::vector<ShownMessageBox>& MessageBox::Shown()
{
    return TheSeam().shown;
}

void MessageBox::ClearSeam()
{
    // The switch is left as it is; only the queued answers and the record are emptied.
    TheSeam().answers.clear();
    TheSeam().shown.clear();
}

} // namespace quilla::platform
