#include "engine/framework/NodeAnimation.h"

#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierLuaFunction.h"
#include "engine/modifiers/ModifierLuaFunctionDelay.h"
#include "engine/modifiers/ModifierLuaNewChild.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierSendCommand.h"
#include "tests/engine/modifiers/ScriptedTree.h"

namespace {

using KX::Modifier;
using KXTest::ScriptedTree;

// A node that records the commands it is given.
class CommandNode : public KX::GameNode {
public:
    using KX::GameNode::GameNode;
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override {
        received.push_back(std::string(command.c_str()) + " from " +
                           (sender ? std::string(sender->GetName().c_str()) : std::string("nobody")));
    }
    std::vector<std::string> received;
};

struct Fixture {
    Fixture() : node(new CommandNode("node")), target(new CommandNode("target")) {
        t.Run("calls = 0");
        t.tree->BeginAnimation(t.tree, "");
    }
    // What addSequentialAnimation does with the node as client.
    Modifier::Ptr Describe(const std::string& table, int durationMs = 0) {
        Modifier::Ptr result = KX::NodeAnimation::CreateModifier(*node, *t.tree, t.Run("return " + table), durationMs);
        if (result) t.tree->SetHead(result);
        return result;
    }
    ScriptedTree t;
    KX::SmartPtr<CommandNode> node;
    KX::SmartPtr<CommandNode> target;
};

TEST(NodeAnimation, StyleNamesGiveTheirEasing) {
    ScriptedTree t;
    struct StyleCase {
        const char* description;
        int style;
    };
    const StyleCase cases[] = {
        {"{ style = 'easeOut' }", 3}, {"{ style = 'inover' }", 8}, {"{ style = 'backOut' }", 7},
        {"{ style = 'BACK' }", 0},    {"{ style = 4 }", 0},        {"{}", 0},
        {"'easeIn'", 0},
    };
    for (const StyleCase& c : cases) {
        EXPECT_EQ(KX::NodeAnimation::ParseEasing(t.Run(std::string("return ") + c.description)).GetStyle(), c.style)
            << c.description;
    }
}

TEST(NodeAnimation, EachKeywordMakesItsModifier) {
    struct KeywordCase {
        const char* description;
        std::function<bool(const Modifier::Ptr&)> isExpected;
    };
    const KeywordCase cases[] = {
        {"{ remove = false }", [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierObsolete>(m); }},
        {"{ obsolete = 1 }", [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierObsolete>(m); }},
        {"{ newchild = { class = 'GameNode' } }",
         [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierLuaNewChild>(m); }},
        {"{ call = function() end }",
         [](auto& m) {
             return std::dynamic_pointer_cast<KX::ModifierLuaFunction>(m) &&
                    !std::dynamic_pointer_cast<KX::ModifierLuaFunctionDelay>(m);
         }},
        {"{ command = 'open' }", [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierSendCommand>(m); }},
        {"{ delay = function() end }",
         [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierLuaFunctionDelay>(m); }},
        {"{ delay = 250.7 }",
         [](auto& m) {
             auto d = std::dynamic_pointer_cast<KX::ModifierDelay>(m);
             return d && d->GetRemaining() == 250;
         }},
        {"{ delay = -40 }",
         [](auto& m) {
             auto d = std::dynamic_pointer_cast<KX::ModifierDelay>(m);
             return d && d->GetRemaining() == 0;
         }},
        // The last keyword in the fixed order gives the result.
        {"{ delay = 100, call = function() end, remove = true }",
         [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierDelay>(m); }},
    };
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(c.description);
        Fixture f;
        Modifier::Ptr m = f.Describe(c.description);
        ASSERT_TRUE(m);
        EXPECT_TRUE(c.isExpected(m));
    }
}

TEST(NodeAnimation, DescriptionsThatAskForNothingLeaveTheTreeAlone) {
    Fixture f;
    Modifier::Ptr head = f.t.tree->GetHead();
    for (const char* description :
         {"{}", "{ duration = 300 }", "{ delay = 'soon' }", "{ command = 5 }", "{ call = 'notafunction' }",
          "{ particle = '' }", "'text'"}) {
        EXPECT_FALSE(f.Describe(description, 300)) << description;
    }
    EXPECT_EQ(f.t.tree->GetHead(), head);
    EXPECT_FALSE(head->HasContents());
}

TEST(NodeAnimation, KeywordsOfLaterSubsystemsMakeNothingYet) {
    Fixture f;
    for (const char* description : {"{ play = 'click' }", "{ particle = 'sparkle' }"}) {
        EXPECT_FALSE(f.Describe(description, 300)) << description;
    }
}

TEST(NodeAnimation, KeywordsOfOneDescriptionRunSideBySide) {
    Fixture f;
    f.t.Run("order = {}");
    // The delay runs beside the call, and the next description waits for the
    // returned modifier (the delay, the last one created).
    f.Describe("{ call = function() order[#order + 1] = 'call ' .. frame end, delay = 40 }");
    f.Describe("{ call = function() order[#order + 1] = 'next ' .. frame end }");
    for (int frame = 1; frame <= 4; ++frame) {
        f.t.Run("frame = " + std::to_string(frame));
        f.t.Frame(16);
    }
    EXPECT_STREQ(f.t.Run("return table.concat(order, ', ')").ToString().c_str(), "call 1, next 3");
}

TEST(NodeAnimation, RemovalAndCommandsReachTheirNodes) {
    Fixture f;
    KX::LuaVar description = f.t.Run("return { command = 'open' }");
    description["target"] = f.target->GetTable();
    Modifier::Ptr command = KX::NodeAnimation::CreateModifier(*f.node, *f.t.tree, description, 0);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->LockClient(), f.target);  // the target is the command's client
    f.t.tree->SetHead(command);
    f.Describe("{ remove = false }");
    f.t.Frame(16);
    EXPECT_EQ(f.target->received, (std::vector<std::string>{"open from node"}));
    EXPECT_TRUE(f.node->IsObsolete());
    EXPECT_FALSE(f.target->IsObsolete());
}

TEST(NodeAnimation, BlockOfDescriptionsWaitsForItsLongestMember) {
    Fixture f;
    f.t.Run("order = {}");
    f.t.tree->BeginSimultaneous();
    f.Describe("{ delay = 300 }", 300);
    f.Describe("{ delay = 800 }", 800);
    f.t.tree->EndSimultaneous(f.node.Get());
    f.Describe("{ call = function() order[#order + 1] = frame end }");
    for (int frame = 1; frame <= 10; ++frame) {
        f.t.Run("frame = " + std::to_string(frame));
        f.t.Frame(100);
    }
    EXPECT_STREQ(f.t.Run("return table.concat(order, ', ')").ToString().c_str(), "8");
}

}  // namespace
