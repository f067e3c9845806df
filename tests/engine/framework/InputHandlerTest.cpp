/*
 * These tests feed messages into an InputHandler and compare the order in which listener nodes are
 * offered them. OnMessage queues input or drops it, Update delivers the queue to the tree below
 * the root, and each node writes its offers to a log shared through the fixture. Beyond the order,
 * the tests pin down when nodes are reset, what happens to input under a lock, and how the handler
 * copes with a tree or queue that changes during delivery.
 */
#include "engine/framework/InputHandler.h"

#include <gtest/gtest.h>

#include "InputHandlerTestSupport.h"
#include "engine/framework/GameWindowGLFW.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/TemplateMessageData.h"

namespace {

using KX::GameNode;
using KX::InputHandler;
using KX::Message;
using KX::MouseMessageData;
using KX::SmartPtr;
using KX::test::AddListener;
using KX::test::ListenerNode;
using Names = std::vector<std::string>;

// The members depend on each other in declaration order: the window takes the address of
// windowMessages, and the handler takes the window and the root. Nodes hold a pointer to log,
// which is destroyed before the root, so a node's destructor must not write to it.
class InputHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A window without a native window: 1024 x 768 pixels, 2048 x 1536 units.
        window.SetUnitSize(2048, 1536);
        window.SetBuiltForSize(2048, 1536);
        window.SetSize(1024, 768);
    }

    static Message Mouse(int type, float x = 10, float y = 20, int flags = 0) {
        return Message(type, std::make_shared<MouseMessageData>(x, y, flags));
    }
    static Message Key(int type, int character = 'a') {
        return Message(type, std::make_shared<KX::KeyboardMessageData>(character, "a", 0, false));
    }
    // Queues two messages and delivers nothing; the log stays as it was until Update runs.
    void Click(float x = 10, float y = 20) {
        handler.OnMessage(Mouse(KX::eMsgMouseLeftDown, x, y, MouseMessageData::kLeft));
        handler.OnMessage(Mouse(KX::eMsgMouseLeftUp, x, y));
    }
    // Clears the log first, so the result holds the offers of this one update and successive calls
    // can be compared separately.
    Names Update() {
        log.clear();
        handler.Update(16);
        return log;
    }

    KX::MessageSender windowMessages;
    KX::GameWindowGLFW window{&windowMessages};
    SmartPtr<GameNode> root{new GameNode("root")};
    InputHandler handler{&window, root.Get()};
    Names log;
};

// Offers run in reverse drawing order with children ahead of their parent. No node accepts at
// first, so each of the two messages visits all three nodes, giving six entries.
TEST_F(InputHandlerTest, TheLaterDrawnListenerIsOfferedInputFirst) {
    ListenerNode* a = AddListener(root.Get(), "a", &log);
    AddListener(a, "a.child", &log);
    ListenerNode* b = AddListener(root.Get(), "b", &log);

    Click();
    EXPECT_EQ(Update(),
              (Names{"b:leftDown", "a.child:leftDown", "a:leftDown", "b:leftUp", "a.child:leftUp", "a:leftUp"}));

    // An accepted message goes no further, so a and a.child drop out of the log.
    b->accepts = true;
    Click();
    EXPECT_EQ(Update(), (Names{"b:leftDown", "b:leftUp"}));
    EXPECT_EQ(handler.GetQueuedCount(), 0);
    EXPECT_EQ(handler.GetName(), "InputHandler");
}

TEST_F(InputHandlerTest, ModalListenerHidesAndResetsThoseBelowIt) {
    // The button would accept, so its absence from the log shows that the modal dialog cut it off,
    // not that it declined.
    ListenerNode* button = AddListener(root.Get(), "button", &log, true);
    ListenerNode* dialog = AddListener(root.Get(), "dialog", &log);
    dialog->SetModal(true);
    ListenerNode* ok = AddListener(dialog, "ok", &log);

    Click();
    EXPECT_EQ(Update(), (Names{"ok:leftDown", "dialog:leftDown", "ok:leftUp", "dialog:leftUp"}));
    // One reset for one update, although the click brought two messages.
    EXPECT_EQ(button->resets, 1);
    EXPECT_EQ(ok->resets, 0);

    // A listener that takes no input itself still lets its children take it.
    dialog->SetSelfInputActive(false);
    // This reset comes from the setter itself, as no update has run since the last check.
    EXPECT_EQ(dialog->resets, 1);
    dialog->SetSelfInputActive(false);
    EXPECT_EQ(dialog->resets, 1);  // only the change resets
    Click();
    EXPECT_EQ(Update(), (Names{"ok:leftDown", "ok:leftUp"}));
    // The dialog still shuts out the button after giving up its own input: the second click raises
    // the count from 1 to 2.
    EXPECT_EQ(button->resets, 2);
}

TEST_F(InputHandlerTest, ChildrenInputOffSkipsAndResetsTheSubtree) {
    ListenerNode* panel = AddListener(root.Get(), "panel", &log);
    ListenerNode* inner = AddListener(panel, "inner", &log);
    ListenerNode* deeper = AddListener(inner, "deeper", &log);
    // Switches off input for everything below the panel, while the panel itself goes on receiving
    // it.
    panel->SetChildrenInputActive(false);

    Click();
    EXPECT_EQ(Update(), (Names{"panel:leftDown", "panel:leftUp"}));
    EXPECT_EQ(inner->resets, 1);
    EXPECT_EQ(deeper->resets, 1);
    EXPECT_EQ(panel->resets, 0);

    // With KeepsChildrenInputState returning true, the children are still skipped but no longer
    // reset, so the count for inner stays at 1 after the second click.
    panel->keepsChildren = true;
    Click();
    EXPECT_EQ(Update(), (Names{"panel:leftDown", "panel:leftUp"}));
    EXPECT_EQ(inner->resets, 1);
}

TEST_F(InputHandlerTest, HiddenAndObsoleteSubtreesGetNothingAndAreResetOnEachCollectingUpdate) {
    GameNode* hidden = root->AddChild(new GameNode("hidden"));
    // The listeners here accept input, so a single wrong offer would show up in the log.
    ListenerNode* inside = AddListener(hidden, "inside", &log, true);
    ListenerNode* deeper = AddListener(inside, "deeper", &log, true);
    ListenerNode* gone = AddListener(root.Get(), "gone", &log, true);
    hidden->SetVisible(false);
    gone->SetObsolete(true);

    Click();
    EXPECT_EQ(Update(), Names{});
    EXPECT_EQ(inside->resets, 1);
    EXPECT_EQ(deeper->resets, 1);
    EXPECT_EQ(gone->resets, 1);

    Update();  // nothing queued: no listeners collected, nothing reset
    EXPECT_EQ(inside->resets, 1);
    Click();
    Update();
    EXPECT_EQ(inside->resets, 2);
}

TEST_F(InputHandlerTest, MovesOverAnInactiveWindowAreDroppedButKeysAreNot) {
    AddListener(root.Get(), "a", &log);
    window.SetActive(false);
    handler.OnMessage(Mouse(KX::eMsgMouseMove));
    handler.OnMessage(Key(KX::eMsgKeyDown));
    // The move is dropped on arrival, not at delivery: only the key is in the queue before Update
    // runs.
    EXPECT_EQ(handler.GetQueuedCount(), 1);
    EXPECT_EQ(Update(), (Names{"a:keyDown"}));

    window.SetActive(true);
    handler.OnMessage(Mouse(KX::eMsgMouseMove));
    EXPECT_EQ(Update(), (Names{"a:move"}));

    // Without a window there is no active state to consult, and the move is kept.
    InputHandler windowless(nullptr, root.Get());
    windowless.OnMessage(Mouse(KX::eMsgMouseMove));
    EXPECT_EQ(windowless.GetQueuedCount(), 1);

    // Messages that are not input are not kept.
    handler.OnMessage(Message(KX::eMsgWindowResized));
    handler.OnMessage(Message(KX::eMsgFullscreenChanged, std::make_shared<KX::TemplateMessageData<bool>>(true)));
    EXPECT_EQ(handler.GetQueuedCount(), 0);
}

// The reset happens inside OnMessage, with no call to Update, and the message itself is not
// queued. Only a change to active triggers it; the false payload leaves the counters alone.
TEST_F(InputHandlerTest, BecomingActiveResetsEveryNodeBelowTheRoot) {
    auto* top = new ListenerNode("top", &log);
    root->AddChild(top);
    ListenerNode* a = AddListener(top, "a", &log);
    ListenerNode* b = AddListener(a, "b", &log);
    a->SetVisible(false);  // hidden nodes too

    handler.OnMessage(Message(KX::eMsgActiveChanged, std::make_shared<KX::TemplateMessageData<bool>>(false)));
    // Counters never go down, so a sum of 0 means that each one is 0.
    EXPECT_EQ(top->resets + a->resets + b->resets, 0);
    handler.OnMessage(Message(KX::eMsgActiveChanged, std::make_shared<KX::TemplateMessageData<bool>>(true)));
    EXPECT_EQ(top->resets, 1);
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(b->resets, 1);
    EXPECT_EQ(handler.GetQueuedCount(), 0);
}

TEST_F(InputHandlerTest, InputWhileTheLockIsHeldIsLostNotDelayed) {
    ListenerNode* button = AddListener(root.Get(), "button", &log, true);
    {
        // The inner scope limits how long the lock is held. Messages arriving meanwhile are
        // discarded, so the queue is empty even before the update, and the update after the scope
        // finds nothing to catch up on.
        KX::LockHolder hold(handler.inputLock, KX::Lockable::kRead);
        Click();
        handler.OnMessage(Key(KX::eMsgKeyUp));
        EXPECT_EQ(handler.GetQueuedCount(), 0);
        EXPECT_EQ(Update(), Names{});
    }
    EXPECT_EQ(Update(), Names{});
    EXPECT_EQ(button->resets, 0);  // the lock itself resets nothing
    Click();
    EXPECT_EQ(Update(), (Names{"button:leftDown", "button:leftUp"}));
}

TEST_F(InputHandlerTest, ContinuousMovesGiveOneMovePerUpdateAtThePointer) {
    ListenerNode* game = AddListener(root.Get(), "game", &log, true);
    // The window is 1024 pixels wide for 2048 units and 768 high for 1536, so each pixel counts as
    // two units: 100 becomes 200 and 50 becomes 100.
    window.OnCursorPos(100, 50);  // pixels; 200, 100 in units
    EXPECT_EQ(Update(), Names{});

    handler.continuousMouseMove = true;
    EXPECT_EQ(Update(), (Names{"game:move"}));
    EXPECT_EQ(Update(), (Names{"game:move"}));
    ASSERT_EQ(game->moves.size(), 2u);
    EXPECT_EQ(game->moves[0].x, 200.0f);
    EXPECT_EQ(game->moves[0].y, 100.0f);
    EXPECT_EQ(game->moves[0].flags, 0);
    EXPECT_EQ(game->moves[0].origin, -1);
    // The made-up moves leave no trace here: -9999 is what lastMousePosition holds after an update
    // without queued mouse input. The click below sets it to 30, 40, and the next empty update
    // puts it back.
    EXPECT_EQ(handler.lastMousePosition, KX::Pointf(-9999, -9999));

    // Queued messages come first; the made-up move follows.
    Click(30, 40);
    EXPECT_EQ(Update(), (Names{"game:leftDown", "game:leftUp", "game:move"}));
    EXPECT_EQ(handler.lastMousePosition, KX::Pointf(30, 40));
    handler.continuousMouseMove = false;
    EXPECT_EQ(Update(), Names{});
    EXPECT_EQ(handler.lastMousePosition, KX::Pointf(-9999, -9999));

    // Shares the root, so the same node records its move. With no window to ask for the pointer,
    // the position falls back to 0.
    InputHandler windowless(nullptr, root.Get());
    windowless.continuousMouseMove = true;
    windowless.Update(16);
    EXPECT_EQ(game->moves.back().x, 0.0f);
}

TEST_F(InputHandlerTest, AListenerMayReleaseOtherListenersNodesWhileItReacts) {
    GameNode* holder = root->AddChild(new GameNode("holder"));
    ListenerNode* below = AddListener(holder, "below", &log, true);
    ListenerNode* beside = AddListener(root.Get(), "beside", &log, true);
    // Added last, so top is offered leftDown first and its callback changes the tree while the
    // other two are still due. It does not accept, and both others would, so either of them would
    // appear in the log if it were not skipped.
    ListenerNode* top = AddListener(root.Get(), "top", &log);
    bool belowDestroyed = false;
    // The flag outlives the node, which makes it the way to observe the destruction; below itself
    // must not be touched after the update.
    below->destroyed = &belowDestroyed;
    top->onOffer = [&](const std::string& event) {
        if (event == "leftDown") {
            GameNode::ReleaseChildren(holder);
            beside->SetObsolete(true);
        }
    };

    Click();
    // Both are skipped: one left the tree, the other became obsolete. The
    // released node lives until the update has ended.
    EXPECT_EQ(Update(), (Names{"top:leftDown", "top:leftUp"}));
    EXPECT_TRUE(belowDestroyed);
}

TEST_F(InputHandlerTest, InputArrivingDuringDeliveryIsDeliveredInTheSameUpdate) {
    ListenerNode* a = AddListener(root.Get(), "a", &log);
    ListenerNode* late = nullptr;
    a->onOffer = [&, a](const std::string& event) {
        if (event != "leftDown") return;
        // Queues a message from inside a delivery. The update picks it up before it ends, which is
        // why a:char follows a:leftDown and the queue is empty afterwards.
        handler.OnMessage(Key(KX::eMsgChar));
        // A listener added meanwhile waits for the next update.
        if (!late) late = AddListener(a, "late", &log);
    };
    handler.OnMessage(Mouse(KX::eMsgMouseLeftDown));
    EXPECT_EQ(Update(), (Names{"a:leftDown", "a:char"}));
    EXPECT_EQ(handler.GetQueuedCount(), 0);
    handler.OnMessage(Key(KX::eMsgChar));
    // The new child now takes part and, as a child, comes ahead of its parent.
    EXPECT_EQ(Update(), (Names{"late:char", "a:char"}));
}

TEST_F(InputHandlerTest, EachInputMessageReachesItsHandler) {
    AddListener(root.Get(), "a", &log);
    using KX::Pointf;
    // Types are written as numbers instead of the named constants, so a renumbered constant would
    // show up as a failure. Message 9 carries no payload and is still delivered.
    const struct {
        Message message;
        const char* handler;
    } routes[] = {
        {Mouse(1), "move"},
        {Mouse(2), "leftDown"},
        {Mouse(3), "leftUp"},
        {Mouse(4), "middleDown"},
        {Mouse(5), "middleUp"},
        {Mouse(6), "rightDown"},
        {Mouse(7), "rightUp"},
        {Message(8, std::make_shared<KX::ScrollMessageData>(0.0f, 1.0f, 1)), "scroll"},
        {Message(9), "cancel"},
        {Message(33, std::make_shared<KX::TouchMessageData>(1.0f, 2.0f, 0)), "touchBegin"},
        {Message(34, std::make_shared<KX::TouchMessageData>(1.0f, 2.0f, 0)), "touchMove"},
        {Message(35, std::make_shared<KX::TouchMessageData>(1.0f, 2.0f, 0)), "touchEnd"},
        {Message(36, std::make_shared<KX::ScaleMessageData>(2.0f, Pointf(1, 2))), "scale"},
        {Key(258), "keyDown"},
        {Key(260), "keyUp"},
        {Key(261), "char"},
    };
    // Each route gets an update of its own, so a failure names the one message type that went
    // astray.
    for (const auto& route : routes) {
        handler.OnMessage(route.message);
        EXPECT_EQ(Update(), (Names{std::string("a:") + route.handler})) << "message " << route.message.type;
    }

    // A payload of another class counts as none: offered to no one.
    handler.OnMessage(Message(KX::eMsgKeyDown, std::make_shared<MouseMessageData>()));
    handler.OnMessage(Message(KX::eMsgMouseLeftDown));
    EXPECT_EQ(Update(), Names{});
}

}  // namespace
