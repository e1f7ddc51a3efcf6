/*
 * Names the event by looking up its type in RegisteredMessages.
 */
#include "messages/RegisteredMessageEvent.h"

#include "messages/RegisteredMessages.h"

QString RegisteredMessageEvent::Name() const
{
    return RegisteredMessages::NameOf(type());
}
