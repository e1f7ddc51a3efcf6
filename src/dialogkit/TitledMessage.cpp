/*
 * Wraps MessageBox::Show for the shell's windows. Each box carries the program title with its own
 * icon and buttons, and only Ask gives an answer back.
 */
#include "dialogkit/TitledMessage.h"

#include "platform/AppIdentity.h"
#include "platform/MessageBox.h"

using namespace quilla::platform;

void TitledMessage::Warn(QWidget* parent, const QString& text)
{
    MessageBox::Show(
        parent, {text, AppIdentity::AppTitle(), MessageIcon::Warning, MessageButtons::Ok, true});
}

void TitledMessage::Inform(QWidget* parent, const QString& text)
{
    MessageBox::Show(parent, {text, AppIdentity::AppTitle(), MessageIcon::Information,
                              MessageButtons::Ok, true});
}

bool TitledMessage::Ask(QWidget* parent, const QString& text)
{
    // Any answer but Yes gives false.
    return MessageBox::Show(parent, {text, AppIdentity::AppTitle(), MessageIcon::Question,
                                     MessageButtons::YesNo, true}) == MessageAnswer::Yes;
}
