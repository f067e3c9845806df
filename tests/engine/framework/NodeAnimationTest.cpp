/*
 * Checks how a Lua description becomes modifiers and how these then run in the animation tree.
 * Fixture opens an animation; its Describe evaluates a table, passes it to
 * NodeAnimation::CreateModifier and moves the tree's head to the result, so that the next
 * description waits for this one. Frames then advance the time. The tests of timing put the frame
 * number into a Lua global, and the scripted calls append it to a list that is compared at the
 * end. A second node stands for the target that a description may name in place of the animated
 * node.
 */
#include "engine/framework/NodeAnimation.h"

#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierLuaFunction.h"
#include "engine/modifiers/ModifierLuaFunctionDelay.h"
#include "engine/modifiers/ModifierLuaNewChild.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierSendCommand.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/SoundServices.h"
#include "tests/engine/modifiers/ScriptedTree.h"

namespace {

using KX::Modifier;
using KXTest::ScriptedTree;

// A node that records the commands it is given.
class CommandNode : public KX::GameNode {
public:
    using KX::GameNode::GameNode;
    // The sender may be null, which is recorded as "nobody".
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
        // Null means that nothing was asked for. Moving the head to it would cut the next
        // description off from the chain built so far.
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
    // Style 0 is the result when no style name is recognised: a number is not taken as a style
    // index, so 4 gives 0, and so do an empty table and a description that is a plain string.
    const StyleCase cases[] = {
        {"{ style = 'easeOut' }", 3},
        {"{ style = 'inover' }", 8},
        {"{ style = 'backOut' }", 7},
        {"{ style = 'BACK' }", 0},
        {"{ style = 4 }", 0},
        {"{}", 0},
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
             // The second cast keeps the delaying variant from passing as a plain call.
             return std::dynamic_pointer_cast<KX::ModifierLuaFunction>(m) &&
                    !std::dynamic_pointer_cast<KX::ModifierLuaFunctionDelay>(m);
         }},
        {"{ command = 'open' }", [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierSendCommand>(m); }},
        {"{ play = 'click' }", [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierSound>(m); }},
        {"{ sound = 'click' }", [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierSound>(m); }},
        {"{ particle = 'sparkle' }", [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierParticles>(m); }},
        {"{ delay = function() end }",
         [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierLuaFunctionDelay>(m); }},
        {"{ delay = 250.7 }",
         [](auto& m) {
             auto d = std::dynamic_pointer_cast<KX::ModifierDelay>(m);
             // Fractions of a millisecond are cut off, not rounded: 250.7 gives 250.
             return d && d->GetRemaining() == 250;
         }},
        {"{ delay = -40 }",
         [](auto& m) {
             auto d = std::dynamic_pointer_cast<KX::ModifierDelay>(m);
             // A negative delay is held at 0.
             return d && d->GetRemaining() == 0;
         }},
        // The last keyword in the fixed order gives the result.
        {"{ delay = 100, call = function() end, remove = true }",
         [](auto& m) { return !!std::dynamic_pointer_cast<KX::ModifierDelay>(m); }},
    };
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(c.description);
        // A fresh fixture for each case, so that the modifiers of one description don't queue up
        // behind those of the last.
        Fixture f;
        Modifier::Ptr m = f.Describe(c.description);
        ASSERT_TRUE(m);
        EXPECT_TRUE(c.isExpected(m));
    }
}

TEST(NodeAnimation, DescriptionsThatAskForNothingLeaveTheTreeAlone) {
    Fixture f;
    Modifier::Ptr head = f.t.tree->GetHead();
    // Values of the wrong type count as absent: a delay that is neither a number nor a function, a
    // command that is a number, a call that is a string. A duration alone makes nothing either.
    for (const char* description : {"{}", "{ duration = 300 }", "{ delay = 'soon' }", "{ command = 5 }",
                                    "{ call = 'notafunction' }", "{ particle = '' }", "'text'"}) {
        EXPECT_FALSE(f.Describe(description, 300)) << description;
    }
    // A null result alone would not show that the tree was left alone, so the head must be the
    // same object and still be empty.
    EXPECT_EQ(f.t.tree->GetHead(), head);
    EXPECT_FALSE(head->HasContents());
}

// Records the sound names looked up while it lives; no name gives a sound.
struct SoundLookups {
    SoundLookups() {
        KX::SoundServices services;
        // The services are global and the lambda keeps this pointer, so the object must stay where
        // it was built for as long as they are installed.
        services.getSound = [this](KX::Application*, const KX::utf8string& name) {
            names.push_back(name.c_str());
            return std::shared_ptr<KX::Sound>();
        };
        KX::SetSoundServices(services);
    }
    // Puts empty services back before names is destroyed, so no later lookup can write into a dead
    // vector.
    ~SoundLookups() { KX::SetSoundServices(KX::SoundServices()); }
    std::vector<std::string> names;
};

TEST(NodeAnimation, SoundKeywordsGiveTheNameAndTheLoopAndWaitBits) {
    struct SoundCase {
        const char* description;
        const char* name;
        int mode;
    };
    // A string in play wins over sound, while a play that is a number is passed over and sound is
    // used. The two flags are read differently: wait = 1 sets its bit, but loop = 'yes' does not.
    const SoundCase cases[] = {
        {"{ play = 'click' }", "click", 0},
        {"{ play = 'bell', sound = 'click', loop = true }", "bell", KX::ModifierSound::kModeLoop},
        {"{ play = 5, sound = 'click', wait = 1 }", "click", KX::ModifierSound::kModeWait},
        {"{ sound = 'hum', loop = true, wait = true }", "hum",
         KX::ModifierSound::kModeLoop | KX::ModifierSound::kModeWait},
        {"{ sound = 'hum', loop = 'yes', wait = false }", "hum", 0},  // loop must be a boolean
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.description);
        Fixture f;
        // Has to exist before Describe, because the name is looked up while the modifier is
        // created, before a frame runs.
        SoundLookups lookups;
        auto sound = std::dynamic_pointer_cast<KX::ModifierSound>(f.Describe(c.description, 300));
        ASSERT_TRUE(sound);
        EXPECT_EQ(lookups.names, std::vector<std::string>{c.name});
        EXPECT_EQ(sound->GetMode(), c.mode);
        // Without a target in the description, the animated node is the client.
        EXPECT_EQ(sound->LockClient(), f.node);
    }
    // Without a sound of that name the modifier is over in its first tick, and
    // the chain goes on in the same frame.
    Fixture f;
    SoundLookups lookups;
    f.t.Run("order = {}");
    f.Describe("{ play = 'missing', wait = true }");
    f.Describe("{ call = function() order[#order + 1] = 'next' end }");
    f.t.Frame(16);
    EXPECT_STREQ(f.t.Run("return table.concat(order, ', ')").ToString().c_str(), "next");
}

TEST(NodeAnimation, ParticleKeywordsReachTheModifierOnTheTarget) {
    struct ParticleCase {
        const char* description;
        float ex, ey, scale;
        const char* emitter;
        int interval, loops;
    };
    // The interval is cut to whole milliseconds, 250.9 to 250. Of the strings for loopCount,
    // 'infinite' gives -1 and 'forever' falls back to the default of 1. A number written as a
    // string, such as ex = '7', is ignored and leaves 0.
    const ParticleCase cases[] = {
        {"{ particle = 'sparkle' }", 0.0f, 0.0f, 1.0f, "", 0, 1},
        {"{ particle = 'sparkle', section = 'fx', ex = 3, ey = -4.5, scale = 2, emitter = 'pop', interval = 250.9,"
         " loopCount = 3 }",
         3.0f, -4.5f, 2.0f, "pop", 250, 3},
        {"{ particle = 'sparkle', loopCount = 'infinite' }", 0.0f, 0.0f, 1.0f, "", 0, -1},
        {"{ particle = 'sparkle', loopCount = 'forever', ex = '7' }", 0.0f, 0.0f, 1.0f, "", 0, 1},
    };
    for (const ParticleCase& c : cases) {
        SCOPED_TRACE(c.description);
        Fixture f;
        KX::LuaVar description = f.t.Run(std::string("return ") + c.description);
        // The description is built from text, which cannot name this node, so its table is added
        // afterwards.
        description["target"] = f.target->GetTable();
        auto particles = std::dynamic_pointer_cast<KX::ModifierParticles>(
            KX::NodeAnimation::CreateModifier(*f.node, *f.t.tree, description, 500));
        ASSERT_TRUE(particles);
        EXPECT_EQ(particles->GetX(), c.ex);
        EXPECT_EQ(particles->GetY(), c.ey);
        EXPECT_EQ(particles->GetScale(), c.scale);
        EXPECT_STREQ(particles->GetEmitterName().c_str(), c.emitter);
        EXPECT_EQ(particles->GetDuration(), c.interval);
        EXPECT_EQ(particles->GetRepeatCount(), c.loops);
        EXPECT_EQ(particles->LockClient(), f.target);  // the target is the client
        EXPECT_FALSE(particles->GetLibrary());         // no application, no resources
    }
    // Particles never lengthen a side-by-side block.
    Fixture f;
    // The block takes the 500 passed in as the delay's length, not the 200 of the delay itself.
    // With particles alone, the same 500 leaves the block at 0.
    f.t.tree->BeginSimultaneous();
    f.Describe("{ particle = 'sparkle', delay = 200 }", 500);
    EXPECT_EQ(f.t.tree->GetBlockDuration(), 500);  // the delay's bookkeeping
    f.t.tree->EndSimultaneous(nullptr);
    f.t.tree->BeginSimultaneous();
    f.Describe("{ particle = 'sparkle' }", 500);
    EXPECT_EQ(f.t.tree->GetBlockDuration(), 0);
    f.t.tree->EndSimultaneous(nullptr);
}

TEST(NodeAnimation, ASequenceAddedFramesAfterThePreviousOneWasPurgedRuns) {
    Fixture f;
    // The sequence is added by a script calling the node's own method, so the class has to be
    // registered before the node's table is used.
    KX::GameNode::RegisterLuaClass(f.t.script.State());
    KX::SmartPtr<KX::GameNode> node(new KX::GameNode("scripted"));
    f.t.script.State()->GetGlobals()["node"] = node->GetTable();
    f.t.Run("order = {}");
    for (int frame = 1; frame <= 6; ++frame) {
        f.t.Run("frame = " + std::to_string(frame));
        // A delay of 20 ms outlasts the first 16 ms frame and ends in the second, so a sequence
        // added in frame 1 calls in frame 2, and one added in frame 5 calls in frame 6.
        if (frame == 1 || frame == 5) {
            f.t.Run(
                "node:addSequentialAnimation{ delay = 20 }\n"
                "node:addSequentialAnimation{ call = function() order[#order + 1] = frame end }");
        }
        f.t.Frame(16);
    }
    EXPECT_STREQ(f.t.Run("return table.concat(order, ', ')").ToString().c_str(), "2, 6");
    // Both sequences have been purged, so nothing piles up in the tree.
    EXPECT_TRUE(f.t.tree->GetChildren().IsEmpty());
}

TEST(NodeAnimation, KeywordsOfOneDescriptionRunSideBySide) {
    Fixture f;
    f.t.Run("order = {}");
    // The delay runs beside the call, and the next description waits for the
    // returned modifier (the delay, the last one created).
    f.Describe("{ call = function() order[#order + 1] = 'call ' .. frame end, delay = 40 }");
    f.Describe("{ call = function() order[#order + 1] = 'next ' .. frame end }");
    // The elapsed time is 16, 32, then 48 ms: the delay of 40 ends in frame 3, and the next call
    // runs in that same frame. The call beside the delay already ran in frame 1.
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
    // The target receives the command, but the animated node is still its sender, as "open from
    // node" shows below.
    EXPECT_EQ(command->LockClient(), f.target);  // the target is the command's client
    f.t.tree->SetHead(command);
    // The presence of the key is what counts: remove = false still removes the node. No target is
    // given, so it applies to the animated node.
    f.Describe("{ remove = false }");
    // One frame is enough for both: the command finishes at once and the removal follows it.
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
    // In frames of 100 ms the members end at 300 and 800 ms. The call waits for the longer one and
    // runs in frame 8.
    for (int frame = 1; frame <= 10; ++frame) {
        f.t.Run("frame = " + std::to_string(frame));
        f.t.Frame(100);
    }
    EXPECT_STREQ(f.t.Run("return table.concat(order, ', ')").ToString().c_str(), "8");
}

}  // namespace
