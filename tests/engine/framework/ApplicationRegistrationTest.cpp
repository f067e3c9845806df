// The engine classes the object factory knows once scripting has started,
// and those the commands add.

#include "engine/framework/Application.h"

#include <gtest/gtest.h>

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

TEST_F(ApplicationRegistration, TheEngineClassesThatExistAreKnownByTheirNames) {
    const ObjectFactory& factory = *application.GetObjectFactory();
    for (const char* name : {"AnimTree", "Mask", "Pyro", "Modifier", "ModifierGroup", "ModifierAlpha",
                             "ModifierFraction", "ModifierFrame", "ModifierDelay", "ModifierNumberSpinner"})
        EXPECT_TRUE(factory.HasSharedFactory(name)) << name;
    for (const char* name : {"GameNode", "SoundNode", "Sprite"})
        EXPECT_TRUE(factory.HasFactory(name)) << name;
    // The classes that need an object the commands make come with them.
    for (const char* name : {"Scene", "Image", "Font", "Stream", "Sound"})
        EXPECT_FALSE(factory.HasFactory(name) || factory.HasSharedFactory(name)) << name;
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
