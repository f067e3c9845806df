/*
 * Checks how DataManager turns entries of the Lua tables texts, blueprints, dialogs and scenes
 * into strings and nodes. The fixture fills those tables in a script state and registers a factory
 * for each class name they use, except one left unknown on purpose. A Create call then goes from
 * the id to the table row, from its class to a factory, and on to a type check for dialogs and
 * scenes. The last test sends a message and counts script runs instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/Scene.h"
#include "engine/io/DataManager.h"
#include "engine/platform/MessageBox.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Sprite.h"
#include "tests/support/ScriptTestState.h"

using KX::LuaVar;
using KX::utf8string;
using KX::Test::ScriptTestState;

namespace {

// A node class that counts its live instances, so a released object shows.
class CountedNode : public KX::GameNode {
public:
    CountedNode() {
        ++live;
        BindLuaClass("CountedNode");
    }
    ~CountedNode() override { --live; }
    static void RegisterLuaClass(KX::LuaState* state) {
        KX::DefineLuaClass<KX::GameNode>(state, "CountedNode", "GameNode");
    }
    // Shared by all tests in the process, so each test has to release its nodes for the
    // comparisons with 0 to hold.
    static int live;
};
int CountedNode::live = 0;

class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest() : factory(lua.State()), data(&factory, lua.State()) {
        // Answers message boxes with Ok at once, so a failing lookup that raises one does not wait
        // for a user. The handler is set outside the fixture's own objects, so the old one is kept
        // and the destructor puts it back.
        previousHandler = KX::SetMessageBoxHandler(
            [](const utf8string&, const utf8string&, KX::MessageBoxKind) { return KX::MessageBoxResults::Ok; });
        factory.RegisterFactory("CountedNode", std::make_shared<KX::FactoryFor<CountedNode>>());
        factory.RegisterFactory("Sprite", std::make_shared<KX::Sprite::SpriteFactory>());
        factory.RegisterFactory("Dialog", std::make_shared<KX::Dialog::DialogFactory>());
        factory.RegisterFactory("Scene", std::make_shared<KX::Scene::SceneFactory>());
        lua.Run(
            "texts = { PLAIN = 'plain', BOTH = 'plain wins', BOTH_WIN = 'platform', ONLY_WIN = 'platform only',"
            "          NUMBER = 12, TABLE = {}, EMPTY = '' }\n"
            "blueprints = { pill = { class = 'CountedNode', name = 'pill' }, broken = 'not a table',"
            "               badge = { class = 'Sprite' },"
            "               nameless = { class = 'NoSuchClass' } }\n"
            "dialogs = { plain = { class = 'CountedNode' }, sprite = { class = 'Sprite' }, pause = { class = 'Dialog' "
            "} }\n"
            "scenes = { menu = { class = 'CountedNode' }, map = { class = 'Scene' } }");
    }
    ~DataManagerTest() override { KX::SetMessageBoxHandler(previousHandler); }

    // The order of these members matters: the factory needs the state and the manager needs both,
    // and destruction runs the other way round.
    ScriptTestState lua;
    KX::ObjectFactory factory;
    KX::DataManager data;
    KX::MessageBoxHandler previousHandler;
};

TEST_F(DataManagerTest, TextLookupFallsBackToThePlatformId) {
    struct Case {
        const char* id;
        const char* text;
        bool has;
    };
    // "ONLY" has no entry of its own and is found as ONLY_WIN, while "BOTH" does not look further.
    // Numbers and tables do not count as texts. EMPTY and MISSING both give an empty string, and
    // only HasText tells them apart.
    for (const Case& c :
         {Case{"PLAIN", "plain", true}, Case{"BOTH", "plain wins", true}, Case{"ONLY", "platform only", true},
          Case{"MISSING", "", false}, Case{"NUMBER", "", false}, Case{"TABLE", "", false}, Case{"EMPTY", "", true}}) {
        EXPECT_EQ(data.GetText(c.id), utf8string(c.text)) << c.id;
        EXPECT_EQ(data.HasText(c.id), c.has) << c.id;
    }
}

TEST_F(DataManagerTest, TextsAreReadAfreshOnEveryCall) {
    EXPECT_EQ(data.GetText("PLAIN"), utf8string("plain"));
    lua.Run("texts = { PLAIN = 'changed' }");
    EXPECT_EQ(data.GetText("PLAIN"), utf8string("changed"));
    // With the whole table gone, a lookup gives an empty string instead of an error.
    lua.Run("texts = nil");
    EXPECT_EQ(data.GetText("PLAIN"), utf8string());
    EXPECT_FALSE(data.HasText("PLAIN"));
}

TEST_F(DataManagerTest, BlueprintsAreMadeByClassName) {
    KX::SmartPtr<KX::GameNode> node = data.CreateBlueprint("pill");
    ASSERT_TRUE(node);
    EXPECT_NE(dynamic_cast<CountedNode*>(node.Get()), nullptr);
    EXPECT_EQ(node->GetName(), utf8string("pill"));
    // Three ways to fail, each giving a null pointer: no such row, a row that is not a table, and
    // a class without a factory.
    EXPECT_FALSE(data.CreateBlueprint("missing"));
    EXPECT_FALSE(data.CreateBlueprint("broken"));
    EXPECT_FALSE(data.CreateBlueprint("nameless"));
    // Drops the only reference, so the count returns to 0 unless the manager or the factory kept
    // one.
    node = nullptr;
    EXPECT_EQ(CountedNode::live, 0);

    // A drawable node carries its origin as its tooltip.
    KX::SmartPtr<KX::GameNode> badge = data.CreateBlueprint("badge");
    ASSERT_TRUE(badge);
    // The tooltip is "@" followed by the table name, a dot and the id. The cast relies on the
    // Sprite factory registered for this class.
    EXPECT_EQ(static_cast<KX::Sprite*>(badge.Get())->GetTooltip(), utf8string("@blueprints.badge"));
}

TEST_F(DataManagerTest, DialogsAndScenesKeepOnlyTheirOwnClasses) {
    // A plain node is neither a dialog nor a scene: it is made and released.
    EXPECT_FALSE(data.CreateDialog("plain"));
    EXPECT_FALSE(data.CreateScene("menu"));
    // Both rows name a registered class, so a node can be made before its type is found wrong; a
    // leaked one would still be counted here.
    EXPECT_EQ(CountedNode::live, 0);
    EXPECT_FALSE(data.CreateDialog("sprite"));
    // The tables are not mixed up.
    EXPECT_FALSE(data.CreateDialog("menu"));
    // "map" is a valid scene, so a null result here shows that only the dialogs table is searched.
    EXPECT_FALSE(data.CreateDialog("map"));
    EXPECT_FALSE(data.CreateScene("plain"));

    KX::SmartPtr<KX::Dialog> dialog = data.CreateDialog("pause");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetTooltip(), utf8string("@dialogs.pause"));
    KX::SmartPtr<KX::Scene> scene = data.CreateScene("map");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetTooltip(), utf8string("@scenes.map"));
}

TEST_F(DataManagerTest, WithoutAStateNothingIsMade) {
    KX::DataManager none(&factory, nullptr);
    EXPECT_FALSE(none.CreateBlueprint("pill"));
    EXPECT_EQ(none.GetText("PLAIN"), utf8string());
    EXPECT_FALSE(none.HasText("PLAIN"));
    // Has no result to compare: the call must simply return, even for the message that normally
    // triggers a reload.
    none.OnMessage(KX::Message(KX::eMsgFullscreenChanged));
}

TEST_F(DataManagerTest, FullScreenSwitchRerunsTheReloadList) {
    // Must come first, because adding 1 to a missing global is an error in Lua.
    lua.Run("reloads = 0");
    KX::LuaState* state = lua.State();
    // Returns the same one-line script for any file name, so no real file is needed and each run
    // adds exactly 1.
    state->SetFileReader([](const utf8string&, KX::LuaState::ScriptFile& out) {
        out.bytes = "reloads = reloads + 1";
        return true;
    });
    // Runs the script once right away, giving 1. The later step to 2 comes without another DoFile,
    // from the manager's reload alone.
    state->DoFile("counter.lua", 1.0f);
    EXPECT_EQ(lua.Run("return reloads").ToNumber(), 1.0);
    // The neighbouring message number must leave the count at 1, which shows that the manager
    // reacts to the message type and not to just any message.
    data.OnMessage(KX::Message(KX::eMsgFullscreenChanged + 1));
    EXPECT_EQ(lua.Run("return reloads").ToNumber(), 1.0);
    data.OnMessage(KX::Message(KX::eMsgFullscreenChanged));
    EXPECT_EQ(lua.Run("return reloads").ToNumber(), 2.0);
}

}  // namespace
