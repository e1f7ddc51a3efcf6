#include "messages/RegisteredMessages.h"

#include "messages/RegisteredMessageEvent.h"
#include "messages/SliderRangeEvent.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <vector>

// This test runs in a process of its own: the order in which the types are made is a property
// of the first registration in a process.

namespace {

// Keeps every registered message it receives and answers sent ones with wParam + lParam.
class Receiver : public QObject
{
public:
    std::vector<RegisteredMessages::Message> received;
    std::vector<const char*> classes;

protected:
    void customEvent(QEvent* event) override
    {
        const auto message = RegisteredMessages::Decode(event);
        if (!message) {
            return;
        }
        received.push_back(*message);
        classes.push_back(dynamic_cast<SliderRangeEvent*>(event) ? "slider" : "message");
        if (auto* sent = dynamic_cast<RegisteredMessageEvent*>(event)) {
            sent->SetResult(message->wParam + message->lParam);
        }
    }
};

} // namespace

TEST(RegisteredMessages, SixteenNamesAreRegisteredOnceInTheirOrder)
{
    RegisteredMessages::RegisterAll();
    const QStringList expected = {
        "QLSNotifyIcon",    "QLSNotifySpin",   "QLSNotifySB",     "QLSNotifyTCSB",
        "QLSNotifySLC",     "QLSSetText",      "QLSDrawGraph",    "QLSListTrnsfr",
        "QLSInitFonts",     "QLSNavigatorIn",  "QLSNavigatorOut", "QLSCalculatorIn",
        "QLSCalculatorOut", "QLSNavigatorSel", "QLSScratchPadIn", "QLSScratchPadOut"};
    ASSERT_EQ(RegisteredMessages::Names(), expected);

    // Qt hands out user types from the top down, so registration order is falling order.
    int previous = QEvent::MaxUser + 1;
    for (const QString& name : expected) {
        SCOPED_TRACE(qPrintable(name));
        const int type = RegisteredMessages::Type(name);
        EXPECT_GE(type, QEvent::User);
        EXPECT_LT(type, previous);
        previous = type;
        EXPECT_EQ(RegisteredMessages::NameOf(static_cast<QEvent::Type>(type)), name);
    }
    // Registering again, as every window that asks does, gives the same numbers.
    const QEvent::Type setText = RegisteredMessages::Type("QLSSetText");
    RegisteredMessages::RegisterAll();
    EXPECT_EQ(RegisteredMessages::Type("QLSSetText"), setText);

    EXPECT_EQ(RegisteredMessages::Type("QLSNotifySLC"), SliderRangeEvent::Type());
    EXPECT_EQ(RegisteredMessages::Type("QLSSomethingElse"), QEvent::None);
    EXPECT_TRUE(RegisteredMessages::NameOf(QEvent::MouseButtonPress).isEmpty());
}

TEST(RegisteredMessages, PostAndSendByName_DeliverBothNumbers)
{
    Receiver receiver;

    EXPECT_TRUE(RegisteredMessages::Post(&receiver, "QLSNavigatorSel", 'e', 0));
    EXPECT_TRUE(receiver.received.empty()); // posted: not before the next turn of the loop
    QCoreApplication::sendPostedEvents(&receiver);
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].name, "QLSNavigatorSel");
    EXPECT_EQ(receiver.received[0].wParam, 'e');

    // Sent: at once, with the receiver's answer.
    EXPECT_EQ(RegisteredMessages::Send(&receiver, "QLSNotifySpin", 3, 250), 253);
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[1].name, "QLSNotifySpin");
    EXPECT_EQ(receiver.received[1].lParam, 250);

    // Unknown names and missing receivers deliver nothing.
    EXPECT_FALSE(RegisteredMessages::Post(&receiver, "QLSNoSuchMessage"));
    EXPECT_FALSE(RegisteredMessages::Post(nullptr, "QLSSetText"));
    EXPECT_EQ(RegisteredMessages::Send(&receiver, "QLSNoSuchMessage", 1, 1), 0);
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.received.size(), 2u);
}

TEST(RegisteredMessages, SliderRangeByName_IsTheSlidersOwnEvent)
{
    Receiver receiver;
    // Low byte: selection start; high byte: selection end; lParam: the slider's id.
    RegisteredMessages::Post(&receiver, "QLSNotifySLC", (9 << 8) | 2, 3050);
    // And the slider posting its own event is seen under the same name.
    QCoreApplication::postEvent(&receiver, new SliderRangeEvent(4, 7, 3051));
    QCoreApplication::sendPostedEvents(&receiver);

    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_STREQ(receiver.classes[0], "slider");
    EXPECT_EQ(receiver.received[0].name, "QLSNotifySLC");
    EXPECT_EQ(receiver.received[0].wParam, (9 << 8) | 2);
    EXPECT_EQ(receiver.received[0].lParam, 3050);
    EXPECT_EQ(receiver.received[1].name, "QLSNotifySLC");
    EXPECT_EQ(receiver.received[1].wParam, (7 << 8) | 4);
    EXPECT_EQ(receiver.received[1].lParam, 3051);
}
