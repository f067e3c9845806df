/*
 * Checks how MessageSender hands messages to its listeners, both at once and through its queue.
 * SendMessage and PostMessage with mode 0 reach the listeners before they return, while mode 2
 * stores the message until DispatchQueued. The listeners write into one shared log, so a single
 * comparison shows who was called and in what order. Hooks run inside a delivery and add, remove
 * or destroy listeners, post again or dispatch again, as this is where the two routes follow
 * different rules. The last test covers payloads: they are found by class and shared between
 * copies of a message.
 */
#include "engine/framework/MessageSender.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/framework/CancelMessage.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/StringPairMessage.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/framework/iMessageListener.h"

namespace {

using KX::Message;
using KX::MessageSender;

// Records "<name>:<type>" for every message and runs an optional hook.
class RecordingListener : public KX::iMessageListener {
public:
    // The log is borrowed and must outlive the listener.
    RecordingListener(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

    void OnMessage(const Message& message) override {
        m_log->push_back(m_name + ":" + std::to_string(message.type));
        // The entry is logged before the hook runs, so whatever the hook sets off, such as a
        // nested dispatch, appears after it. Calling an empty std::function would throw, hence the
        // test.
        if (onMessage) onMessage(message);
    }

    std::function<void(const Message&)> onMessage;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

using Log = std::vector<std::string>;

TEST(MessageSenderTest, ListenerRegisteredTwiceReceivesEachMessageOnce) {
    MessageSender sender;
    Log log;
    RecordingListener a("a", &log);
    sender.AddListener(&a);
    sender.AddListener(&a);
    sender.PostMessage(Message(7), 0);
    EXPECT_EQ(log, (Log{"a:7"}));
    EXPECT_EQ(sender.GetListenerCount(), 1);
}

TEST(MessageSenderTest, AtOnceDeliveryOvertakesTheQueue) {
    MessageSender sender;
    Log log;
    RecordingListener a("a", &log);
    sender.AddListener(&a);
    // The key press has type 258 and waits in the queue; the mouse press has type 2 and is
    // delivered inside PostMessage, so the later message is logged first.
    sender.PostMessage(Message(KX::eMsgKeyDown), 2);
    sender.PostMessage(Message(KX::eMsgMouseLeftDown), 0);
    EXPECT_EQ(log, (Log{"a:2"}));
    sender.DispatchQueued();
    EXPECT_EQ(log, (Log{"a:2", "a:258"}));
    EXPECT_EQ(sender.GetQueuedCount(), 0);
}

TEST(MessageSenderTest, ListenerRemovingItselfAndAnotherDuringAtOnceSend) {
    MessageSender sender;
    Log log;
    RecordingListener a("a", &log), b("b", &log), c("c", &log);
    sender.AddListener(&a);
    sender.AddListener(&b);
    sender.AddListener(&c);
    a.onMessage = [&](const Message&) {
        sender.RemoveListener(&a);
        sender.RemoveListener(&b);
        // Assigning nullptr destroys the lambda that is running, with its captures, so this has to
        // stay its last statement.
        a.onMessage = nullptr;
    };
    sender.SendMessage(Message(1), nullptr);
    // b was removed before its turn: skipped; c still hears this message.
    EXPECT_EQ(log, (Log{"a:1", "c:1"}));
    EXPECT_FALSE(sender.HasListener(&a));
    EXPECT_FALSE(sender.HasListener(&b));
    sender.SendMessage(Message(2), nullptr);
    EXPECT_EQ(log, (Log{"a:1", "c:1", "c:2"}));
}

TEST(MessageSenderTest, ListenerDestroyedDuringAtOnceSendIsNeverCalled) {
    MessageSender sender;
    Log log;
    RecordingListener a("a", &log);
    auto b = std::make_unique<RecordingListener>("b", &log);
    RecordingListener c("c", &log);
    sender.AddListener(&a);
    sender.AddListener(b.get());
    sender.AddListener(&c);
    // No RemoveListener call is made here: the destruction itself takes b off the list, and the
    // count drops from 3 to 2.
    a.onMessage = [&](const Message&) { b.reset(); };
    sender.SendMessage(Message(1), nullptr);
    EXPECT_EQ(log, (Log{"a:1", "c:1"}));
    EXPECT_EQ(sender.GetListenerCount(), 2);
}

TEST(MessageSenderTest, ListenerAddedDuringAtOnceSendHearsOnlyLaterMessages) {
    MessageSender sender;
    Log log;
    RecordingListener a("a", &log), late("late", &log);
    sender.AddListener(&a);
    // The list grows while message 1 is being delivered; late has to wait for message 2.
    a.onMessage = [&](const Message&) { sender.AddListener(&late); };
    sender.SendMessage(Message(1), nullptr);
    EXPECT_EQ(log, (Log{"a:1"}));
    a.onMessage = nullptr;
    sender.SendMessage(Message(2), nullptr);
    EXPECT_EQ(log, (Log{"a:1", "a:2", "late:2"}));
}

TEST(MessageSenderTest, QueuedDispatchFollowsTheQueueAndDefersListChanges) {
    MessageSender sender;
    Log log;
    RecordingListener poster("p", &log), remover("r", &log), late("late", &log);
    sender.AddListener(&poster);
    sender.AddListener(&remover);
    // The queue holds 1 and 2. Handling 1 appends 3, so one DispatchQueued delivers 1, 2 and 3.
    poster.onMessage = [&](const Message& m) {
        if (m.type == 1) {
            // Posted during the dispatch: delivered by it, after 2.
            sender.PostMessage(Message(3), 2);
            sender.AddListener(&late);
        }
    };
    remover.onMessage = [&](const Message& m) {
        // Removed while handling 2, so 3 reaches the poster alone.
        if (m.type == 2) sender.RemoveListener(&remover);
    };
    sender.PostMessage(Message(1), 2);
    sender.PostMessage(Message(2), 2);
    sender.DispatchQueued();
    // late hears none of this dispatch; remover stops once removed.
    EXPECT_EQ(log, (Log{"p:1", "r:1", "p:2", "r:2", "p:3"}));
    EXPECT_EQ(sender.GetQueuedCount(), 0);

    log.clear();
    // The deferred changes have been applied by now: remover is gone and late follows the poster.
    sender.PostMessage(Message(4), 2);
    sender.DispatchQueued();
    EXPECT_EQ(log, (Log{"p:4", "late:4"}));
}

TEST(MessageSenderTest, ListenerDestroyedDuringQueuedDispatchIsSkipped) {
    MessageSender sender;
    Log log;
    RecordingListener a("a", &log);
    auto b = std::make_unique<RecordingListener>("b", &log);
    sender.AddListener(&a);
    sender.AddListener(b.get());
    a.onMessage = [&](const Message& m) {
        // Unlike an added listener, a destroyed one takes effect at once: b misses message 1,
        // whose delivery is under way, as well as message 2.
        if (m.type == 1) b.reset();
    };
    sender.PostMessage(Message(1), 2);
    sender.PostMessage(Message(2), 2);
    sender.DispatchQueued();
    EXPECT_EQ(log, (Log{"a:1", "a:2"}));
    EXPECT_EQ(sender.GetListenerCount(), 1);
}

TEST(MessageSenderTest, ListenerAddedAndDestroyedDuringDispatchLeavesNoTrace) {
    MessageSender sender;
    Log log;
    RecordingListener a("a", &log);
    sender.AddListener(&a);
    a.onMessage = [&](const Message&) {
        // It dies when the hook returns, so its addition and its removal both fall inside the
        // dispatch. An addition still pending afterwards would make message 2 call a dead object.
        RecordingListener temporary("t", &log);
        sender.AddListener(&temporary);
    };
    sender.PostMessage(Message(1), 2);
    sender.DispatchQueued();
    a.onMessage = nullptr;
    sender.PostMessage(Message(2), 0);
    EXPECT_EQ(log, (Log{"a:1", "a:2"}));
    EXPECT_EQ(sender.GetListenerCount(), 1);
}

TEST(MessageSenderTest, NestedDispatchDeliversEveryMessageOnceInOrder) {
    // A frame run from inside a listener (the window's size callback) empties
    // the queue again while the outer dispatch is delivering.
    MessageSender sender;
    Log log;
    RecordingListener a("a", &log);
    sender.AddListener(&a);
    bool nested = false;
    a.onMessage = [&](const Message&) {
        // The flag limits the nesting to one level. Message 1 is logged, the inner call delivers 2
        // and 3, and the outer call then finds the queue empty.
        if (!nested) {
            nested = true;
            sender.DispatchQueued();
        }
    };
    for (int type = 1; type <= 3; ++type) sender.PostMessage(Message(type), 2);
    sender.DispatchQueued();
    EXPECT_EQ(log, (Log{"a:1", "a:2", "a:3"}));
}

TEST(MessageSenderTest, ListenerAndSenderMayDieInEitherOrder) {
    Log log;
    auto listener = std::make_unique<RecordingListener>("a", &log);
    {
        MessageSender sender;
        sender.AddListener(listener.get());
        sender.PostMessage(Message(1), 2);  // dropped undelivered
    }
    // The sender died with this listener still registered, so the listener's destructor must not
    // reach back to it.
    listener.reset();
    EXPECT_TRUE(log.empty());

    MessageSender sender;
    {
        // The reverse order: the listener dies first and has to leave the list of a sender that
        // lives on.
        RecordingListener shortLived("s", &log);
        sender.AddListener(&shortLived);
    }
    EXPECT_EQ(sender.GetListenerCount(), 0);
    sender.PostMessage(Message(1), 0);
    EXPECT_TRUE(log.empty());
}

TEST(MessageSenderTest, MessagesPostedFromAnotherThreadAreAllDelivered) {
    MessageSender sender;
    Log log;
    RecordingListener a("a", &log);
    sender.AddListener(&a);
    constexpr int kCount = 2000;
    std::thread poster([&] {
        for (int i = 0; i < kCount; ++i) sender.PostMessage(Message(i), 2);
    });
    // Listeners are called on the thread that dispatches, so the log is touched by this thread
    // alone and needs no lock.
    while (static_cast<int>(log.size()) < kCount) {
        sender.DispatchQueued();
        std::this_thread::yield();
    }
    poster.join();
    // The loop ends once the log holds 2000 entries. This extra dispatch would bring up a message
    // delivered twice, and the size check would then fail.
    sender.DispatchQueued();
    ASSERT_EQ(static_cast<int>(log.size()), kCount);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(log[i], "a:" + std::to_string(i));
}

TEST(MessagePayloadTest, ReceiversFindTheirPayloadByClass) {
    Message withFlag(KX::eMsgActiveChanged, std::make_shared<KX::TemplateMessageData<bool>>(true));
    ASSERT_TRUE(withFlag.GetData<KX::TemplateMessageData<bool>>());
    EXPECT_TRUE(withFlag.GetData<KX::TemplateMessageData<bool>>()->value);
    // A payload of another class counts as none.
    EXPECT_FALSE(withFlag.GetData<KX::CancelMessage>());
    EXPECT_FALSE(Message(1).GetData<KX::CancelMessage>());

    // Copies share the payload: a listener's veto is seen by the sender.
    auto cancel = std::make_shared<KX::CancelMessage>();
    EXPECT_FALSE(cancel->cancelled);
    Message copy = Message(KX::eMsgCloseRequest, cancel);
    copy.GetData<KX::CancelMessage>()->cancelled = true;
    EXPECT_TRUE(cancel->cancelled);

    KX::StringPairMessage command;
    command.Set("dialog", "settings");
    // Setting a key again replaces its value, so one pair remains.
    command.Set("dialog", "credits");
    EXPECT_EQ(command.Get("dialog"), "credits");
    EXPECT_EQ(command.Get("missing"), "");
    EXPECT_EQ(command.GetPairs().size(), 1u);
}

}  // namespace
