// The modifiers that call Lua or reach the node tree: call, delay with a
// function, new child and command.

#include <gtest/gtest.h>

#include "engine/framework/GameNode.h"
#include "engine/modifiers/ModifierLuaFunction.h"
#include "engine/modifiers/ModifierLuaFunctionDelay.h"
#include "engine/modifiers/ModifierLuaNewChild.h"
#include "engine/modifiers/ModifierSendCommand.h"
#include "tests/engine/modifiers/RecordingModifier.h"
#include "tests/engine/modifiers/ScriptedTree.h"

namespace {

using KXTest::Log;
using KXTest::Recording;
using KXTest::ScriptedTree;

// Reads the Lua global that the test functions count up. Each test must set it to 0 before the
// first call.
int Calls(ScriptedTree& t) { return static_cast<int>(t.Run("return calls").ToNumber()); }

TEST(ModifierLuaFunction, CallRunsOnceAndPassesTheWholeStepOn) {
    ScriptedTree t;
    Log log;
    // Besides counting, the function stores its argument in a global, so the test can see that the
    // nil handed to the constructor is what arrives.
    const KX::LuaVar fn = t.Run("calls = 0; return function(arg) calls = calls + 1; seen = arg end");
    auto call = std::make_shared<KX::ModifierLuaFunction>(fn.MakeNil(), fn);
    // The follower is ticked in the same frame as the call and gets the full 16 ms, because the
    // call itself uses no time.
    t.tree->AtEnd(call)->AtEndNow(Recording(log, "move", -1));
    t.Frame(16);
    t.Frame(16);
    EXPECT_EQ(Calls(t), 1);
    EXPECT_TRUE(t.Run("return seen == nil").ToBoolean());
    EXPECT_EQ(log, (Log{"move:1:16", "move:2:16"}));

    // Finished before it is reached, it calls just the same, once.
    auto early = std::make_shared<KX::ModifierLuaFunction>(fn.MakeNil(), fn);
    early->Finish();
    // The second Finish does nothing: the count goes from 1 to 2, not to 3.
    early->Finish();
    EXPECT_EQ(Calls(t), 2);
}

TEST(ModifierLuaFunction, DelayFunctionHoldsTheChainWhileItAnswersTrue) {
    struct DelayCase {
        const char* function;
        int expectedCalls;
        Log expected;
    };
    // The middle number in a log entry is the frame, so "next:3:16" first means that two frames
    // were held back and the third was passed on whole. A script error ends the delay like a false
    // answer, after one call. Of several results only the first counts, so the 'more' beside a
    // false doesn't hold the chain.
    const DelayCase cases[] = {
        {"local answers = {true, true, false}; return function() calls = calls + 1; return answers[calls] end",
         3,
         {"next:3:16", "next:4:16"}},
        {"return function() calls = calls + 1; error('broken') end",
         1,
         {"next:1:16", "next:2:16", "next:3:16", "next:4:16"}},
        {"return function() calls = calls + 1; return calls < 3, 'more' end", 3, {"next:3:16", "next:4:16"}},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.function);
        ScriptedTree t;
        Log log;
        // The counter has to exist before the script is used, since the functions add to it
        // without setting it up.
        t.Run("calls = 0");
        const KX::LuaVar fn = t.Run(c.function);
        t.tree->AtEnd(std::make_shared<KX::ModifierLuaFunctionDelay>(fn.MakeNil(), fn))
            ->AtEndNow(Recording(log, "next", -1));
        for (int i = 0; i < 4; ++i) t.Frame(16);
        EXPECT_EQ(Calls(t), c.expectedCalls);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(ModifierLuaFunction, FinishingARunningDelayCallsOnceMore) {
    ScriptedTree t;
    t.Run("calls = 0");
    const KX::LuaVar fn = t.Run("return function() calls = calls + 1; return true end");
    auto delay = std::make_shared<KX::ModifierLuaFunctionDelay>(fn.MakeNil(), fn);
    t.tree->AtEnd(delay);
    t.Frame(16);
    t.Frame(16);
    // Two frames made two calls and Finish makes the third. The answer true no longer holds
    // anything, and the tick after it hands back its 16 ms without calling.
    delay->Finish();
    EXPECT_EQ(Calls(t), 3);
    EXPECT_EQ(delay->Tick(16), 16);
    EXPECT_EQ(Calls(t), 3);
}

// A node that records the commands it is given.
class CommandNode : public KX::GameNode {
public:
    // Writes the sender's name into the record, or "nobody" for a null sender, so one string shows
    // both the command and who sent it.
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override {
        received.push_back(std::string(command.c_str()) +
                           (sender ? " from " + std::string(sender->GetName().c_str()) : " from nobody"));
    }
    std::vector<std::string> received;
};

TEST(ModifierSendCommand, DeliversToTheClientWithTheSender) {
    KX::SmartPtr<CommandNode> target(new CommandNode());
    KX::SmartPtr<KX::GameNode> sender(new KX::GameNode("button"));
    auto command = std::make_shared<KX::ModifierSendCommand>("open", sender.Get());
    command->SetClient(target.Get());
    EXPECT_EQ(command->Tick(16), 16);
    EXPECT_EQ(target->received, (std::vector<std::string>{"open from button"}));
    // The client is let go once the command is delivered, and a later Finish doesn't deliver it
    // again.
    EXPECT_FALSE(command->LockClient());
    command->Finish();
    EXPECT_EQ(target->received.size(), 1u);
}

TEST(ModifierSendCommand, DestroyedSenderArrivesAsNoSender) {
    KX::SmartPtr<CommandNode> target(new CommandNode());
    KX::SmartPtr<KX::GameNode> sender(new KX::GameNode("button"));
    // The modifier must not keep the sender alive, yet it has to notice its end: the command still
    // arrives, with a null sender instead of a dangling pointer.
    auto command = std::make_shared<KX::ModifierSendCommand>("close", sender.Get());
    command->SetClient(target.Get());
    sender.Release();  // destroys the sender before the command is delivered
    command->Tick(16);
    EXPECT_EQ(target->received, (std::vector<std::string>{"close from nobody"}));
}

TEST(ModifierSendCommand, DestroyedClientGetsNothingAndTheModifierFinishes) {
    KX::SmartPtr<CommandNode> target(new CommandNode());
    auto command = std::make_shared<KX::ModifierSendCommand>("open", nullptr);
    command->SetClient(target.Get());
    target.Release();
    // With no receiver left the modifier still finishes and passes the whole step on, so a chain
    // behind it isn't stuck.
    EXPECT_EQ(command->Tick(16), 16);
    EXPECT_TRUE(command->IsFinishedBit());
}

TEST(ModifierLuaNewChild, AddsNothingWithoutALiveClientOrASprite) {
    ScriptedTree t;
    // With the class registered, the factory can build the node, so the first case is turned down
    // because a plain GameNode is no sprite and not because its class is unknown.
    t.factory.RegisterFactory("GameNode", std::make_shared<KX::FactoryFor<KX::GameNode>>());
    KX::SmartPtr<KX::GameNode> client(new KX::GameNode("client"));

    auto plainNode = std::make_shared<KX::ModifierLuaNewChild>(t.Run("return { class = 'GameNode', name = 'kid' }"));
    plainNode->SetClient(client.Get());
    EXPECT_EQ(plainNode->Tick(16), 16);
    EXPECT_TRUE(plainNode->IsFinishedBit());
    EXPECT_EQ(client->GetFirstChild(), nullptr);

    // Without a class key there is nothing to create, and the client stays without children.
    auto noClass = std::make_shared<KX::ModifierLuaNewChild>(t.Run("return { name = 'kid' }"));
    noClass->SetClient(client.Get());
    noClass->Tick(16);
    EXPECT_EQ(client->GetFirstChild(), nullptr);

    // No client is set here at all; the modifier finishes in its first tick just the same.
    auto orphan = std::make_shared<KX::ModifierLuaNewChild>(t.Run("return { class = 'GameNode' }"));
    EXPECT_EQ(orphan->Tick(16), 16);
    EXPECT_TRUE(orphan->IsFinishedBit());
}

}  // namespace
