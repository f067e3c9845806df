/*
 * Exercises a node's self, children and modal input flags, from C++ and from Lua. The first two
 * tests take the flags through a Lua description, read by Setup and written back by Describe, on
 * listeners that stand alone. The third builds a small tree and counts resets in it. The last
 * drives the same flags as Lua properties of an InputNode, so it registers the Lua classes before
 * it constructs the node, whose constructor binds to its class by name.
 */
#include "engine/framework/iInputListener.h"

#include <gtest/gtest.h>

#include "InputHandlerTestSupport.h"
#include "engine/script/LuaObject.h"
#include "tests/support/ScriptTestState.h"

namespace {

using KX::GameNode;
using KX::LuaVar;
using KX::SmartPtr;
using KX::test::AddListener;
using KX::test::ListenerNode;

// A node class that mixes the listener in, with its own Lua class.
class InputNode : public ListenerNode {
public:
    InputNode() : ListenerNode("input", nullptr) { BindLuaClass("InputNode"); }

    static void RegisterLuaClass(KX::LuaState* state) {
        // The next call names GameNode, so that class has to be defined first; the check avoids
        // defining it twice in one state.
        if (!KX::IsLuaClassDefined(state, "GameNode")) GameNode::RegisterLuaClass(state);
        LuaVar classTable = KX::DefineLuaClass(state, "InputNode", "GameNode");
        KX::iInputListener::RegisterLuaMethods(classTable);
    }
};

class iInputListenerTest : public ::testing::Test {
protected:
    LuaVar Description(const std::string& code) { return script.Run("return " + code); }

    KX::Test::ScriptTestState script;
};

TEST_F(iInputListenerTest, SetupReadsOnlyBooleans) {
    struct Case {
        const char* description;
        bool self, children, modal;
    };
    // The key inputActive sets both flags, and a more specific key overrides its own half: false
    // with selfInputActive = true gives true, false. In the last row the values are not booleans,
    // so the defaults stay; 'yes' is true by Lua's own rules, and a plain truth test would have
    // made the listener modal.
    const Case cases[] = {
        {"{}", true, true, false},
        {"{inputActive = false}", false, false, false},
        {"{inputActive = false, selfInputActive = true}", true, false, false},
        {"{childrenInputActive = false, modal = true}", true, false, true},
        {"{selfInputActive = 0, modal = 'yes', inputActive = 'no'}", true, true, false},
    };
    for (const Case& c : cases) {
        ListenerNode listener("l", nullptr);
        listener.iInputListener::Setup(Description(c.description));
        EXPECT_EQ(listener.IsSelfInputActive(), c.self) << c.description;
        EXPECT_EQ(listener.IsChildrenInputActive(), c.children) << c.description;
        EXPECT_EQ(listener.IsModal(), c.modal) << c.description;
        // Whatever the row set, a reset has to return to active, active, not modal.
        listener.iInputListener::Reset();
        EXPECT_TRUE(listener.IsSelfInputActive() && listener.IsChildrenInputActive() && !listener.IsModal());
    }
}

TEST_F(iInputListenerTest, DescribeWritesOnlyWhatDiffersFromAFreshListener) {
    struct Case {
        bool self, children, modal;
        const char* expected;
    };
    // Two cleared flags collapse into the single key inputActive. If just one is cleared, that one
    // is written under its own name, and a flag that is still true is left out.
    const Case cases[] = {
        {true, true, false, ""},
        {false, false, false, "inputActive=false;"},
        {true, false, false, "childrenInputActive=false;"},
        {false, true, true, "modal=true;selfInputActive=false;"},
    };
    for (const Case& c : cases) {
        ListenerNode listener("l", nullptr);
        listener.SetSelfInputActive(c.self);
        listener.SetChildrenInputActive(c.children);
        listener.SetModal(c.modal);
        LuaVar description = Description("{}");
        listener.iInputListener::Describe(description);
        script.State()->GetGlobals()["d"] = description;
        // Lua's pairs visits keys in no fixed order, so the entries are sorted before they are
        // joined; without that the comparison could fail at random.
        const LuaVar text = script.Run(
            "local keys = {} for k, v in pairs(d) do keys[#keys + 1] = k .. '=' .. tostring(v) .. ';' end "
            "table.sort(keys) return table.concat(keys)");
        EXPECT_EQ(text.ToString(), c.expected);
    }
}

TEST_F(iInputListenerTest, ResettingChildrenResetsEveryDescendantButNotTheNode) {
    SmartPtr<GameNode> root(new ListenerNode("root", nullptr));
    ListenerNode* a = AddListener(root.Get(), "a", nullptr);
    ListenerNode* b = AddListener(a, "b", nullptr);
    ListenerNode* c = AddListener(root.Get(), "c", nullptr);
    KX::iInputListener::ResetInputStateOfChildren(root.Get());
    EXPECT_EQ(static_cast<ListenerNode*>(root.Get())->resets, 0);
    // One reset each for a, b and c. As b hangs below a, a walk over root's direct children alone
    // would give 2.
    EXPECT_EQ(a->resets + b->resets + c->resets, 3);
    // A null start node has to be accepted.
    KX::iInputListener::ResetInputStateOfChildren(nullptr);
}

TEST_F(iInputListenerTest, ScriptsReachTheFlagsAndResets) {
    InputNode::RegisterLuaClass(script.State());
    SmartPtr<GameNode> root(new GameNode("root"));
    auto* node = new InputNode();
    root->AddChild(node);
    ListenerNode* child = AddListener(node, "child", nullptr);
    script.State()->GetGlobals()["node"] = node->GetTable();

    EXPECT_TRUE(script.Run("return node.selfInputActive and node.childrenInputActive").ToBoolean());
    script.Run("node.selfInputActive = false");
    EXPECT_FALSE(node->IsSelfInputActive());
    // Switching selfInputActive off resets the node once. The two later assignments add nothing,
    // as the count is exactly 2 after the explicit reset below.
    EXPECT_EQ(node->resets, 1);
    script.Run("node.childrenInputActive = false");
    EXPECT_FALSE(node->IsChildrenInputActive());
    script.Run("node.inputActive = true");
    EXPECT_TRUE(node->IsSelfInputActive() && node->IsChildrenInputActive());
    EXPECT_TRUE(script.Run("return node.inputActive == nil").ToBoolean());  // no getter

    script.Run("node:resetInputState()");
    EXPECT_EQ(node->resets, 2);
    // The start node is an argument, not the receiver: its own count stays at 2 while the child's
    // goes to 1.
    script.Run("node:resetInputStateOfChildren(node)");
    EXPECT_EQ(node->resets, 2);
    EXPECT_EQ(child->resets, 1);
    // The second call uses a dot, so nil arrives as the receiver itself; both calls have to return
    // without an error and without a reset.
    script.Run("node:resetInputStateOfChildren(nil); node.resetInputState(nil)");
    EXPECT_EQ(node->resets, 2);
}

}  // namespace
