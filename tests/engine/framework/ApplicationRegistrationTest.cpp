// The engine classes the object factory knows once scripting has started,
// and those the commands add.

#include "engine/framework/Application.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/modifiers/ModifierFraction.h"
#include "engine/script/LuaState.h"
#include "tests/engine/framework/ApplicationTestSupport.h"

namespace KX {
namespace {

using test::ContentFolder;

class ApplicationRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
        application.InitScripting();
        ASSERT_TRUE(application.GetObjectFactory());
    }

    ContentFolder content;
    Application application{"script/Application.lua"};
};

enum class Kind { Shared, Node };

// The engine's registration table: every name, its factory kind and the
// command that registers it (none: the scripting start-up).
struct Row {
    const char* name;
    Kind kind;
    const char* command;
};

const Row kTable[] = {
    {"AnimTree", Kind::Shared, nullptr},
    {"Mask", Kind::Shared, nullptr},
    {"Pyro", Kind::Shared, nullptr},
    {"Modifier", Kind::Shared, nullptr},
    {"ModifierGroup", Kind::Shared, nullptr},
    {"ModifierAlpha", Kind::Shared, nullptr},
    {"ModifierFraction", Kind::Shared, nullptr},
    {"ModifierFrame", Kind::Shared, nullptr},
    {"ModifierDelay", Kind::Shared, nullptr},
    {"ModifierNumberSpinner", Kind::Shared, nullptr},
    {"Layer", Kind::Node, nullptr},
    {"GameNode", Kind::Node, nullptr},
    {"SoundNode", Kind::Node, nullptr},
    {"Sprite", Kind::Node, nullptr},
    {"Button", Kind::Node, nullptr},
    {"ButtonURL", Kind::Node, nullptr},
    {"Label", Kind::Node, nullptr},
    {"InputLabel", Kind::Node, nullptr},
    {"ParticleEffect", Kind::Node, nullptr},
    {"ScrollPanel", Kind::Node, nullptr},
    {"Slider", Kind::Node, nullptr},
    {"Switch", Kind::Node, nullptr},
    {"ToolTipLabel", Kind::Node, nullptr},
    {"TheoraVideo", Kind::Node, nullptr},
    {"Tooltip", Kind::Shared, "GameTree"},
    {"Dialog", Kind::Node, "SceneManager"},
    {"Scene", Kind::Node, "SceneManager"},
    {"Layer", Kind::Node, "SceneManager"},
    {"Image", Kind::Shared, "Renderer"},
    {"Font", Kind::Shared, "Renderer"},
    {"PixelShader", Kind::Shared, "Renderer"},
    {"VertexShader", Kind::Shared, "Renderer"},
    {"Stream", Kind::Shared, "SoundManager"},
    {"Sound", Kind::Shared, "SoundManager"},
};

bool Registered(const ObjectFactory& factory, const Row& row) {
    return row.kind == Kind::Shared ? factory.HasSharedFactory(row.name) : factory.HasFactory(row.name);
}

// Checks every row once the given commands have run: registered with its
// kind when its command is among them, absent while it is not.
void ExpectTableAfter(const ObjectFactory& factory, const std::set<std::string>& ran) {
    std::set<std::string> registeredNames;
    for (const Row& row : kTable) {
        const bool due = !row.command || ran.count(row.command);
        if (due) {
            EXPECT_TRUE(Registered(factory, row)) << row.name;
            registeredNames.insert(row.name);
        } else if (!registeredNames.count(row.name)) {
            EXPECT_FALSE(factory.HasFactory(row.name) || factory.HasSharedFactory(row.name)) << row.name;
        }
    }
}

TEST_F(ApplicationRegistration, EveryBuiltRowIsRegisteredByItsStepWithItsKind) {
    const ObjectFactory& factory = *application.GetObjectFactory();
    std::set<std::string> ran;
    ExpectTableAfter(factory, ran);
    for (const char* command : {"GameTree", "SceneManager", "SoundManager", "GameWindow", "Renderer"}) {
        application.ParseCommand(application.GetLuaState()->DoString(std::string("return { name = '") + command +
                                                                     "', width = 320, height = 240 }"));
        ran.insert(command);
        SCOPED_TRACE(command);
        ExpectTableAfter(factory, ran);
    }
    ASSERT_TRUE(application.GetRenderer());
}

TEST_F(ApplicationRegistration, TheFrontEndWidgetsAreKnownByTheirNamesAndTooltipsComeWithTheTree) {
    ObjectFactory& factory = *application.GetObjectFactory();
    for (const char* name : {"InputLabel", "Slider", "Switch", "ScrollPanel", "ToolTipLabel"})
        EXPECT_TRUE(factory.HasFactory(name)) << name;
    EXPECT_FALSE(factory.HasSharedFactory("Tooltip"));
    application.ParseCommand(application.GetLuaState()->DoString("return { name = 'GameTree' }"));
    EXPECT_TRUE(factory.HasSharedFactory("Tooltip"));
}

TEST_F(ApplicationRegistration, ANumberSpinnerByNameIsAPlainFractionModifier) {
    LuaState& lua = *application.GetLuaState();
    std::shared_ptr<BaseObject> made =
        application.GetObjectFactory()->CreateSharedObject("ModifierNumberSpinner", lua.DoString("return {}"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(std::dynamic_pointer_cast<ModifierFraction>(made));
    EXPECT_TRUE(lua.DoString("return KX.getCppClassNames().ModifierNumberSpinner").ToBoolean());
}

TEST_F(ApplicationRegistration, AGameNodeByNameHasTheCallerAsItsOnlyHolder) {
    SmartPtr<RefCount> node = application.GetObjectFactory()->CreateObject(
        "GameNode", application.GetLuaState()->DoString("return { name = 'made' }"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetRefCount(), 1);
}

TEST_F(ApplicationRegistration, TheSoundCommandAddsTheSoundResourceKinds) {
    application.ParseCommand(application.GetLuaState()->DoString("return { name = 'SoundManager' }"));
    EXPECT_TRUE(application.GetObjectFactory()->HasSharedFactory("Stream"));
    EXPECT_TRUE(application.GetObjectFactory()->HasSharedFactory("Sound"));
}

}  // namespace
}  // namespace KX
