/*
 * Name looks up this event's type among the registered message names.
 */
#include "RegisteredMessageEvent.h"

#include "RegisteredMessages.h"

QString RegisteredMessageEvent::Name() const
{
    return RegisteredMessages::NameOf(type());
}
