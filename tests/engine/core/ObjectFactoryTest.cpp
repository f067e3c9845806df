/*
 * Tests how the object factory finds the native class for a name, builds the object and reports a
 * name it cannot resolve. The fixture joins a Lua state, a factory with one reference-counted
 * class and one shared class, and a message box handler that collects the texts instead of showing
 * them. Tests define further classes in Lua, ask the factory for them and then look at the object,
 * its Lua table and the number of messages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/platform/MessageBox.h"
#include "engine/script/Lua.h"
#include "tests/support/ScriptTestState.h"

using KX::LuaVar;
using KX::utf8string;
using KX::Test::ScriptTestState;

namespace {

class Button : public KX::BaseObject, public KX::RefCount, public KX::LuaObject {
public:
    Button() { BindLuaClass("Button"); }
    void Setup(const LuaVar& description) override {
        // Counted so that a test can show that creation runs Setup exactly once.
        ++setups;
        LuaObject::Setup(description);
    }
    static void RegisterLuaClass(KX::LuaState* state) {
        KX::DefineLuaClass<KX::LuaObject>(state, "Button", "LuaObject");
    }
    int setups = 0;
};

// Has no reference count of its own, so it is registered with the shared factory and handed out as
// a shared object.
class Timer : public KX::BaseObject, public KX::LuaObject {
public:
    Timer() { BindLuaClass("Timer"); }
    static void RegisterLuaClass(KX::LuaState* state) {
        KX::DefineLuaClass<KX::LuaObject>(state, "Timer", "LuaObject");
    }
};

// A factory that makes nothing.
class BrokenFactory : public KX::Factory {
public:
    void RegisterLuaClass(KX::LuaState*) override {}
    KX::SmartPtr<KX::RefCount> Create(const LuaVar&) override { return KX::SmartPtr<KX::RefCount>(); }
};

class ObjectFactoryTest : public ::testing::Test {
protected:
    ObjectFactoryTest() : factory(lua.State()) {
        // The handler holds `this`, so the destructor puts the old one back before the members are
        // destroyed.
        previousHandler = KX::SetMessageBoxHandler(
            [this](const utf8string& text, const utf8string& caption, KX::MessageBoxKind kind) {
                messages.push_back(text.Bytes());
                EXPECT_TRUE(caption.IsEmpty());
                EXPECT_EQ(kind, KX::MessageBoxKinds::Ok);
                return KX::MessageBoxResults::Ok;
            });
        factory.RegisterFactory("Button", std::make_shared<KX::FactoryFor<Button>>());
        factory.RegisterSharedFactory("Timer", std::make_shared<KX::SharedFactoryFor<Timer>>());
    }
    ~ObjectFactoryTest() override { KX::SetMessageBoxHandler(previousHandler); }

    LuaVar Description(const std::string& table) { return lua.Run("return " + table); }

    // Declared before the factory, which takes its state in the constructor. The state is thus
    // built first and destroyed last.
    ScriptTestState lua;
    KX::ObjectFactory factory;
    KX::MessageBoxHandler previousHandler;
    std::vector<std::string> messages;
};

TEST_F(ObjectFactoryTest, EachCreationFormUsesOnlyItsOwnMap) {
    EXPECT_TRUE(factory.CreateObject("Button", Description("{}")));
    EXPECT_TRUE(factory.CreateSharedObject("Timer"));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(factory.CreateSharedObject("Button"));
    EXPECT_FALSE(factory.CreateObject("Timer", Description("{}")));
    // Each of the two refused calls adds one message. A name registered in the other map does not
    // help.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(KX::ObjectFactory::GetMain(), &factory);
}

TEST_F(ObjectFactoryTest, LuaClassesAreMadeAsTheirNearestNativeClass) {
    // The chain is BigOkButton, OkButton, Button. Only the last one has a native factory, so the
    // search has to climb two steps.
    lua.Run(
        "setupMetatable('OkButton', 'Button')\n"
        "setupMetatable('BigOkButton', 'OkButton')\n"
        "function classes.OkButton:init(description) self.initArgument = description end");
    LuaVar description = Description("{ class = 'BigOkButton', caption = 'ok' }");
    KX::SmartPtr<Button> button = factory.CreateObjectAs<Button>("BigOkButton", description);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->setups, 1);
    // The object is a native Button, but its Lua table gets the metatable of the class that was
    // asked for.
    EXPECT_TRUE(button->GetTable().GetMetatable() == lua.State()->GetClass("BigOkButton"));
    // The init function is inherited from OkButton and receives the very table that was passed in,
    // not a copy.
    EXPECT_TRUE(button->GetTable().Get("initArgument") == description);
    EXPECT_EQ(button->GetTable().Get("caption").ToString(), "ok");
    EXPECT_TRUE(messages.empty());

    // From a description, by its string class.
    EXPECT_TRUE(factory.CreateObjectFromDescription(Description("{ class = 'OkButton' }")));
    // A class that is not a string, or is missing, gives an empty result without a message, unlike
    // an unknown name.
    EXPECT_FALSE(factory.CreateObjectFromDescription(Description("{ class = 5 }")));
    EXPECT_FALSE(factory.CreateObjectFromDescription(Description("{}")));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ObjectFactoryTest, AnAncestorWithOnlyASharedFactoryIsNotFoundForANode) {
    lua.Run("setupMetatable('SlowTimer', 'Timer')");
    // The search climbs to Timer, but Timer stands only in the shared map, so this form fails
    // while the shared one below succeeds.
    EXPECT_FALSE(factory.CreateObject("SlowTimer", Description("{}")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(factory.CreateSharedObject("SlowTimer"));
}

TEST_F(ObjectFactoryTest, NotFoundIsReportedInTheLogAndAMessageBox) {
    KX::Log log(KX::LogFlag::Error | KX::LogFlag::ToScreen, "test", "test");
    KX::SetLog(&log);
    // Drops what was captured so far, so that the checks below see only the output of the failed
    // creation.
    lua.ClearDebugText();
    EXPECT_FALSE(factory.CreateObject("Nope", Description("{ class = 'Nope' }")));
    // The log lives on the stack of this test, so the global pointer is cleared before it goes.
    KX::SetLog(nullptr);
    // The message ends with the description written out as a Lua table, so the reader can tell
    // which object was meant.
    const std::string expected = "Type not found: Nope in Lua {\n\t\"class\" = \"Nope\"\n}\n";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], expected);
    EXPECT_NE(lua.DebugText().find("[KX::ObjectFactory::CreateObject]"), std::string::npos) << lua.DebugText();
    EXPECT_NE(lua.DebugText().find(expected), std::string::npos);
}

TEST_F(ObjectFactoryTest, EmptyFactoriesAndEmptyResultsCountAsNotFound) {
    factory.RegisterFactory("Empty", nullptr);
    factory.RegisterFactory("Broken", std::make_shared<BrokenFactory>());
    // The two child classes check that climbing to an ancestor whose factory is null or makes
    // nothing also ends as not found.
    lua.Run("setupMetatable('BrokenChild', 'Broken') setupMetatable('EmptyChild', 'Empty')");
    for (const char* name : {"Empty", "Broken", "BrokenChild", "EmptyChild"})
        EXPECT_FALSE(factory.CreateObject(name, Description("{}"))) << name;
    // Four names give four messages, so a failure is reported once even when an ancestor was
    // tried.
    EXPECT_EQ(messages.size(), 4u);
}

TEST_F(ObjectFactoryTest, ClassNamesTableAndRegistrationWithoutState) {
    factory.RegisterFactory("A", std::make_shared<KX::FactoryFor<Button>>());
    factory.RegisterSharedFactory("A", std::make_shared<KX::SharedFactoryFor<Timer>>());
    factory.RegisterSharedFactory("B", std::make_shared<KX::SharedFactoryFor<Timer>>());
    LuaVar names = lua.Run("return KX.getCppClassNames()");
    ASSERT_TRUE(names.IsTable());
    // A is in both maps but is a single key in the table, so the five registrations give four
    // entries.
    EXPECT_EQ(names.CountEntries(), 4);  // Button, Timer, A, B
    EXPECT_TRUE(names.Get("A").ToBoolean());
    EXPECT_TRUE(names.Get("B").ToBoolean());

    lua.Run("classes.Stateless = nil");
    // Without a state the factory is still stored under its name, but no Lua class is defined for
    // it.
    KX::ObjectFactory stateless(nullptr);
    class Stateless : public Button {
    public:
        static void RegisterLuaClass(KX::LuaState* state) {
            KX::DefineLuaClass<KX::LuaObject>(state, "Stateless", "LuaObject");
        }
    };
    stateless.RegisterFactory("Stateless", std::make_shared<KX::FactoryFor<Stateless>>());
    EXPECT_TRUE(stateless.HasFactory("Stateless"));
    EXPECT_FALSE(KX::IsLuaClassDefined(lua.State(), "Stateless"));
}

TEST_F(ObjectFactoryTest, ClassNamesOutliveTheFactorySafely) {
    {
        KX::ObjectFactory shortLived(lua.State());
        shortLived.RegisterFactory("Short", std::make_shared<KX::FactoryFor<Button>>());
    }
    LuaVar names = lua.Run("return KX.getCppClassNames()");
    // The function is still there in Lua after the factory it reported on is gone. It then returns
    // nil, and does not go back to the fixture's factory.
    EXPECT_TRUE(names.IsNil());
}

}  // namespace
