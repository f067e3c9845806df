/*
 * Drives scene nodes through their Lua tables and checks that script and C++ see the same node.
 * Typically a test publishes a node's table as a global, runs short snippets against it and
 * compares the outcome with the C++ object, or changes the object and asks the script. Nodes made
 * by AddRecording can write their ticks and destruction to a shared log, which turns questions of
 * order into a comparison of strings. The node class has to be registered with the script state
 * before a node is made, and a table may outlive its node, so several tests look at what is left
 * in it.
 */
#include "engine/framework/GameNode.h"

#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/modifiers/ModifierDelay.h"
#include "tests/support/ScriptTestState.h"

namespace {

using KX::GameNode;
using KX::SmartPtr;
using KX::test::AddRecording;
using KX::test::ChildNames;
using Names = std::vector<std::string>;

// Gives each test a script state of its own with the node class registered, so globals and class
// changes made by one test do not reach the next.
class GameNodeLuaTest : public ::testing::Test {
protected:
    void SetUp() override { GameNode::RegisterLuaClass(script.State()); }

    // Makes the node's table the global `name`.
    void Expose(const char* name, GameNode* node) { script.State()->GetGlobals()[name] = node->GetTable(); }
    KX::LuaVar Run(const std::string& code) { return script.Run(code); }
    // The text is put behind a return, so it must be a single Lua expression; statements go
    // through Run.
    bool True(const std::string& expression) { return Run("return " + expression).ToBoolean(); }
    double Number(const std::string& expression) { return Run("return " + expression).ToNumber(); }
    // The result is copied into a std::string before the temporary that ToString returned is gone.
    std::string Text(const std::string& expression) { return Run("return " + expression).ToString().c_str(); }

    KX::Test::ScriptTestState script;
};

TEST_F(GameNodeLuaTest, PropertiesAndAccessorsReadAndWriteTheNode) {
    SmartPtr<GameNode> node(new GameNode("door"));
    Expose("node", node.Get());

    Run("node.x = 5");
    EXPECT_EQ(node->GetX(), 5.0f);
    EXPECT_EQ(Number("node.x"), 5);
    Run("node:setX(6); node:setY(7)");
    // Mixes a getter with a property read, 6 + 7 = 13, to show that both forms reach the same
    // values.
    EXPECT_EQ(Number("node:getX() + node.y"), 13);
    Run("node.location = {1, 2}");
    EXPECT_EQ(node->GetLocation(), KX::Pointf(1, 2));
    // A coordinate missing from the table becomes 0 and does not keep its old value: y was 2 and
    // is 0 afterwards.
    Run("node:setLocation({x = 3})");
    EXPECT_EQ(node->GetLocation(), KX::Pointf(3, 0));
    EXPECT_EQ(Number("node.location.x + node:getLocation().y"), 3);

    Run("node.name = 'window'");
    EXPECT_EQ(node->GetName(), "window");
    EXPECT_EQ(Text("node:getName()"), "window");
    // Fractions are cut towards zero, not rounded down: 2.9 becomes 2, and -2.9 below becomes -2,
    // not -3.
    Run("node.tag = 2.9");
    EXPECT_EQ(node->GetTag(), 2);
    Run("node:setTag(-2.9)");
    EXPECT_EQ(Number("node.tag"), -2);
    Run("node.visible = false; node.suspended = true");
    EXPECT_FALSE(node->IsVisible());
    EXPECT_TRUE(True("node:isSuspended() and not node.visible"));
    Run("node:setVisible(0)");  // any value but nil and false counts as true
    EXPECT_TRUE(node->IsVisible());
    Run("node.obsolete = true");
    EXPECT_TRUE(True("node:isObsolete()"));

    // Wrong types arrive as the adaptors' empty values.
    Run("node:setX('abc'); node:setName({})");
    // The write is carried out and not skipped: x was 3 and the name was 'window' before these
    // calls.
    EXPECT_EQ(node->GetX(), 0.0f);
    EXPECT_EQ(node->GetName(), "");
}

TEST_F(GameNodeLuaTest, ReadOnlyPropertiesIgnoreWrites) {
    SmartPtr<GameNode> root(new GameNode("root"));
    GameNode* child = AddRecording(root.Get(), "child");
    AddRecording(root.Get(), "sibling");
    Expose("root", root.Get());
    Expose("child", child);

    EXPECT_TRUE(True("root.tooltip == nil and root:getTooltip() == nil"));
    // Making the root a child of its own child would close a loop in the tree, so setParent counts
    // as a write to ignore too.
    Run("root.tooltip = 'hint'; child.parent = nil; child.sibling = nil; root:setParent(child)");
    // rawget goes past the metatable. A plain field stored here would be found before the property
    // and hide it from then on, so the ignored write must leave no trace in the table.
    EXPECT_TRUE(True("rawget(root, 'tooltip') == nil"));
    EXPECT_TRUE(True("child.parent == root and child:getParent() == root"));
    EXPECT_EQ(Text("child.sibling.name"), "sibling");
    EXPECT_EQ(root->GetParent(), nullptr);
    // Without a parent the position of the parent reads as 0, not nil, so scripts can calculate
    // with it.
    EXPECT_TRUE(True("root.parent == nil and root.parentX == 0"));
}

TEST_F(GameNodeLuaTest, LookupAndPreOrderFromScripts) {
    SmartPtr<GameNode> root(new GameNode("root"));
    GameNode* first = AddRecording(root.Get(), "first");
    AddRecording(first, "door");
    AddRecording(root.Get(), "door");
    Expose("root", root.Get());
    Expose("first", first);

    EXPECT_TRUE(True("root:getChild('door'):getParent() == first"));        // the whole subtree
    EXPECT_TRUE(True("root:getChild('door', false):getParent() == root"));  // direct children only
    // The name may also come inside a table; the search still covers the whole subtree, so the
    // door below first is found before the root's own.
    EXPECT_TRUE(True("root:child({'door'}):getParent() == first"));
    EXPECT_TRUE(True("root:getChild() == first and root:firstChild() == first"));
    EXPECT_TRUE(True("root:getChild('nothing') == nil"));
    // The walk visits a node before its children: root, first, the inner door, then the outer
    // door, where it ends with nil.
    EXPECT_TRUE(True("root.next == first and first.next.name == 'door'"));
    EXPECT_TRUE(True("root:getChild('door', false).next == nil"));
    // The argument bounds the walk. Unbounded, the inner door would be followed by the outer one,
    // but that lies outside first.
    EXPECT_TRUE(True("first:getChild('door'):getNext(first) == nil"));
}

TEST_F(GameNodeLuaTest, RearrangingFromScripts) {
    SmartPtr<GameNode> root(new GameNode("root"));
    GameNode* a = AddRecording(root.Get(), "a");
    GameNode* b = AddRecording(root.Get(), "b");
    GameNode* c = AddRecording(root.Get(), "c");
    // The two locations only matter for becomeChildOf further down, where c moves below a.
    c->SetLocation(100, 50);
    a->SetLocation(30, 20);
    for (auto [name, node] : {std::pair{"root", root.Get()}, {"a", a}, {"b", b}, {"c", c}}) Expose(name, node);

    // Front is the end of the child list and back is its start.
    Run("a:bringToFront()");
    EXPECT_EQ(ChildNames(root.Get()), (Names{"b", "c", "a"}));
    Run("a:sendToBack()");
    EXPECT_EQ(ChildNames(root.Get()), (Names{"a", "b", "c"}));
    Run("c:moveBehind(a)");
    EXPECT_EQ(ChildNames(root.Get()), (Names{"c", "a", "b"}));
    Run("c:moveInFrontOf(b)");
    EXPECT_EQ(ChildNames(root.Get()), (Names{"a", "b", "c"}));
    // A node without a parent has no siblings to pass, and a nil target names no place, so both
    // calls leave the order as it was.
    Run("root:bringToFront(); c:moveBehind(nil)");
    EXPECT_EQ(ChildNames(root.Get()), (Names{"a", "b", "c"}));
    Run("c:becomeChildOf(a)");
    EXPECT_EQ(ChildNames(a), (Names{"c"}));
    // Changing the parent keeps the node's place on the screen, so its location is recalculated:
    // 100 - 30 = 70 and 50 - 20 = 30.
    EXPECT_EQ(c->GetLocation(), KX::Pointf(70, 30));
    EXPECT_TRUE(True("c.screenX == 100 and c:getScreenLocation().y == 50"));
    // c is at (100, 50) on the screen, so its local (1, 2) has the global x 101, and the global y
    // 52 is the local y 2.
    EXPECT_TRUE(True("c:toGlobal(1, 2).x == 101 and c:toLocal(101, 52).y == 2"));
    EXPECT_TRUE(True("c:toNodeGlobal(0, 0).x == 100 and c:toNodeLocal(100, 50).x == 0"));
    EXPECT_TRUE(True("root:toNodeGlobal(3, 4).x == 3"));
    // Compares the functions themselves: each pair is one function under two names.
    EXPECT_TRUE(True("root.remove == root.removeFromParent and root.child == root.getChild"));
    // Removal marks the node obsolete but does not destroy it at once. That is why b can still be
    // read here, and why adding it to a below can bring it back with the mark cleared.
    Run("b:removeFromParent()");
    EXPECT_TRUE(b->IsObsolete());
    // Releasing drops the parent's hold on its children, so the raw pointer c must not be used
    // after this.
    Run("a:releaseChildren()");
    EXPECT_EQ(a->GetFirstChild(), nullptr);
    EXPECT_TRUE(True("a:addChild(b) == b and b.parent == a and a:addChild(5) == nil"));
    EXPECT_FALSE(b->IsObsolete());
}

TEST_F(GameNodeLuaTest, OnTickReplacesTheNodesTickUntilDisarmed) {
    Names log;
    SmartPtr<GameNode> root(new GameNode("root"));
    GameNode* node = AddRecording(root.Get(), "n", &log);
    Expose("node", node);
    Run("ticks = {}; node.onTick = function(self, ms) ticks[#ticks + 1] = ms end");
    EXPECT_TRUE(node->HasLuaTick());
    KX::TaskTickUpdate::TickTree(root.Get(), 16);
    // The log stays empty because onTick took the place of the node's own tick, which is what
    // writes to it.
    EXPECT_TRUE(log.empty());
    // One entry plus its value: 1 + 16 = 17.
    EXPECT_EQ(Number("#ticks + ticks[1]"), 17);

    // The method tick runs the node's own tick, never onTick.
    Run("node:tick(16)");
    EXPECT_EQ(log, (Names{"tick 16 n"}));

    Run("node.onTick = nil");
    KX::TaskTickUpdate::TickTree(root.Get(), 20);
    EXPECT_EQ(log, (Names{"tick 16 n", "tick 20 n"}));
    // Still one entry, so the function taken away was not called in the second frame.
    EXPECT_EQ(Number("#ticks"), 1);

    // A failing onTick: the call yields nothing, the node's own tick does not
    // run, and the next frame tries again.
    Run("fails = 0; node:setOnTick(function() fails = fails + 1; error('boom') end)");
    KX::TaskTickUpdate::TickTree(root.Get(), 5);
    KX::TaskTickUpdate::TickTree(root.Get(), 5);
    EXPECT_EQ(Number("fails"), 2);
    // Two failing frames added nothing to the two earlier entries, so an error does not fall back
    // to the node's own tick.
    EXPECT_EQ(log.size(), 2u);

    // Reset disarms the stored function but looks again on the next tick.
    node->Reset();
    EXPECT_TRUE(True("rawget(node, 'onTick') == nil"));
    KX::TaskTickUpdate::TickTree(root.Get(), 7);
    EXPECT_EQ(log.back(), "tick 7 ");  // Reset also cleared the name
}

TEST_F(GameNodeLuaTest, OnTickThatReleasesItsParentsChildrenMidWalk) {
    Names log;
    SmartPtr<GameNode> root(new GameNode("root"));
    GameNode* parent = AddRecording(root.Get(), "parent", &log);
    GameNode* first = AddRecording(parent, "first", &log);
    AddRecording(first, "grandchild", &log);
    GameNode* releaser = AddRecording(parent, "releaser", &log);
    AddRecording(parent, "after", &log);
    AddRecording(root.Get(), "uncle", &log);
    // Only the releaser needs a global, as its onTick finds the parent through self.
    Expose("releaser", releaser);
    Run("releaser.onTick = function(self) self.parent:releaseChildren() end");

    // The log has no tick for the releaser, whose onTick stands in for it, and none for "after",
    // which was destroyed before the walk got there. "first" and its child had their turn before
    // the release.
    KX::TaskTickUpdate::TickTree(root.Get(), 16);
    // The releaser and everything else under the parent went during the walk;
    // the walk carried on with the parent's sibling.
    // Last child first; the releaser, held by the walk, goes when the walk
    // lets go of it.
    EXPECT_EQ(log, (Names{"tick 16 parent", "tick 16 first", "tick 16 grandchild", "~after", "~first", "~grandchild",
                          "~releaser", "tick 16 uncle"}));
    // The parent itself stays in the tree; only what was below it is gone.
    EXPECT_EQ(parent->GetFirstChild(), nullptr);
    // The script's global keeps the table alive after the node, so the table is marked as deleted
    // to let scripts tell.
    EXPECT_TRUE(True("releaser.__deleted == true and releaser.__cpp == '<deleted>'"));
    // Its table has no methods any more; calling one is a script error, not a crash.
    EXPECT_TRUE(Run("return pcall(function() releaser:setX(1) end)").ToBoolean() == false);
}

TEST_F(GameNodeLuaTest, DeletedOrForeignSelfDoesNothing) {
    SmartPtr<GameNode> node(new GameNode("n"));
    Expose("node", node.Get());
    // The functions are fetched while the node lives, because its table loses its methods with it.
    // Called directly, they have to check self on their own.
    Run("setX = node.setX; getX = node.getX; saved = node");
    node = nullptr;
    // Three kinds of bad self give nil and no error: the table of a deleted node, a plain table
    // and nil.
    EXPECT_TRUE(True("getX(saved) == nil and getX({}) == nil and getX(nil) == nil"));
    Run("setX(saved, 3); setX({}, 3)");
}

TEST_F(GameNodeLuaTest, SetupReadsItsKeysStrictly) {
    // A node made before scripting started has no table: only the node's own
    // reading of the description applies (no script copies entries through
    // the property setters first).
    KX::LuaState* state = script.State();
    // With no main state set, the constructor makes no table. The state is put back straight
    // after, before anything else needs it.
    KX::LuaState::SetMain(nullptr);
    SmartPtr<GameNode> node(new GameNode());
    KX::LuaState::SetMain(state);
    ASSERT_FALSE(node->GetTable().IsTable());
    // A value other than the default, so that a skipped y can be told from one set to 0.
    node->SetY(1);
    node->Setup(
        Run("return {name = 'door', x = 4, y = '5', tag = -2.9, visible = 0, suspended = true,"
            " onTick = 3}"));
    EXPECT_EQ(node->GetName(), "door");
    EXPECT_EQ(node->GetX(), 4.0f);
    EXPECT_EQ(node->GetY(), 1.0f);  // a string is not a number here
    EXPECT_EQ(node->GetTag(), -2);
    EXPECT_TRUE(node->IsVisible());  // a number is not a boolean here
    EXPECT_TRUE(node->IsSuspended());
    // The second description shows that a real boolean is taken where the number 0 was not, and
    // that a positive tag is cut to 2 as well.
    node->Setup(Run("return {tag = 2.9, visible = false}"));
    EXPECT_EQ(node->GetTag(), 2);
    EXPECT_FALSE(node->IsVisible());
}

TEST_F(GameNodeLuaTest, SetupAndDescribeFromScripts) {
    SmartPtr<GameNode> node(new GameNode());
    Expose("node", node.Get());
    Run("node:setup({name = 'door', x = 4, suspended = true, onTick = function() end})");
    EXPECT_EQ(node->GetName(), "door");
    EXPECT_EQ(node->GetX(), 4.0f);
    EXPECT_TRUE(node->IsSuspended());
    // A function among the entries arms the tick just as an assignment to onTick does.
    EXPECT_TRUE(node->HasLuaTick());

    KX::LuaVar description(script.State());
    // Values still at their default are left out, here y, tag and visible. The function is left
    // out too, although it is armed.
    node->Describe(description);
    script.State()->GetGlobals()["d"] = description;
    EXPECT_TRUE(True("d.name == 'door' and d.x == 4 and d.y == nil and d.tag == nil"));
    EXPECT_TRUE(True("d.suspended == true and d.visible == nil and d.onTick == nil"));

    // A fresh node writes its class and nothing else.
    SmartPtr<GameNode> fresh(new GameNode());
    KX::LuaVar described(script.State());
    fresh->Describe(described);
    EXPECT_EQ(described.Get("class").ToString(), "GameNode");
    // The class alone is written even for a node without changes, since the description could not
    // be turned back into a node without it.
    EXPECT_EQ(described.CountEntries(), 1);
}

TEST_F(GameNodeLuaTest, DescribeWritesTheClassTheNodeWasMadeAs) {
    KX::ObjectFactory factory(script.State());
    factory.RegisterFactory("GameNode", std::make_shared<GameNode::GameNodeFactory>());
    // Door exists in the script only, derived from GameNode, and no factory is registered under
    // its name. It is still made as a GameNode in C++, so the name of its class has to be kept
    // through its table.
    Run("setupMetatable('Door', 'GameNode')");
    for (const char* name : {"GameNode", "Door"}) {
        // Adds the class name to a failure message, as both rounds run the same checks.
        SCOPED_TRACE(name);
        KX::LuaVar description = Run(std::string("return {class = '") + name + "', name = 'd', x = 2}");
        SmartPtr<KX::RefCount> made = factory.CreateObjectFromDescription(description);
        auto* node = dynamic_cast<GameNode*>(made.Get());
        ASSERT_NE(node, nullptr);
        KX::LuaVar written(script.State());
        node->Describe(written);
        EXPECT_EQ(written.Get("class").ToString(), name);
        EXPECT_EQ(written.Get("name").ToString(), "d");
        EXPECT_EQ(written.Get("x").ToNumber(), 2);
        // What it wrote makes a node of the same class again.
        SmartPtr<KX::RefCount> again = factory.CreateObjectFromDescription(written);
        auto* copy = dynamic_cast<GameNode*>(again.Get());
        ASSERT_NE(copy, nullptr);
        // The class table serves as metatable of the node's table, so comparing the two proves the
        // class and not just a matching name.
        EXPECT_TRUE(copy->GetTable().GetMetatable() == script.State()->GetClass(name));
    }
}

TEST_F(GameNodeLuaTest, ModifiersOfADestroyedNodeEnd) {
    auto tree = std::make_shared<KX::AnimTree>(script.State());
    KX::AnimTree::SetGlobal(tree);
    // The tree is not ticked in this test, so the delay cannot run out by itself.
    auto modifier = std::make_shared<KX::ModifierDelay>(1000);
    tree->AtEnd(modifier);
    SmartPtr<GameNode> node(new GameNode("n"));
    modifier->SetClient(node.Get());
    Expose("node", node.Get());
    // This call leaves the delay running, so the end seen below comes from the destruction of the
    // node alone.
    Run("node:cancelAnimations('everything')");
    EXPECT_FALSE(modifier->IsDone());
    node = nullptr;
    EXPECT_TRUE(modifier->IsDone());
    // Takes the tree out of the global place, so that later tests do not find it.
    KX::AnimTree::SetGlobal(nullptr);
}

TEST_F(GameNodeLuaTest, ChildrenFromDescriptions) {
    KX::ObjectFactory factory(script.State());
    factory.RegisterFactory("GameNode", std::make_shared<GameNode::GameNodeFactory>());
    SmartPtr<GameNode> node(new GameNode("root"));
    Expose("node", node.Get());

    // Entries that are not tables, or make nothing, are skipped.
    node->Setup(Run("return {children = {5, {name = 'noClass'}, {class = 'GameNode', name = 'made', x = 3}}}"));
    // The number is no table and the second entry names no class, so one child of three entries is
    // left.
    EXPECT_EQ(ChildNames(node.Get()), (Names{"made"}));
    EXPECT_EQ(node->GetFirstChild()->GetX(), 3.0f);
    // The parent holds the only reference; one left over from the making would keep the child
    // alive after its parent.
    EXPECT_EQ(node->GetFirstChild()->GetRefCount(), 1);

    // Both calls take a description and return the table of the new child. A bare class name or an
    // empty table gives nil and adds nothing, as the list of names at the end confirms.
    EXPECT_TRUE(True("node:newChild({class = 'GameNode', name = 'second'}).parent == node"));
    EXPECT_TRUE(True("node:addChild({class = 'GameNode', name = 'third'}).name == 'third'"));
    EXPECT_TRUE(True("node:newChild('GameNode') == nil and node:newChild({}) == nil"));
    EXPECT_EQ(ChildNames(node.Get()), (Names{"made", "second", "third"}));
}

TEST_F(GameNodeLuaTest, GameTreeIsTheGlobalGameTree) {
    // Creating the tree is enough to set the global gameTree; nothing is exposed by hand here.
    SmartPtr<GameNode> tree(new KX::GameTree(script.State()));
    EXPECT_TRUE(True("gameTree ~= nil and gameTree.name == ''"));
    // One function is called with the tree as self and the other without any; both accept that and
    // return nothing.
    EXPECT_TRUE(True("gameTree.logAll(gameTree) == nil and gameTree.logVisibleSprites() == nil"));
    EXPECT_TRUE(True("tostring(gameTree) ~= nil"));
}

}  // namespace
