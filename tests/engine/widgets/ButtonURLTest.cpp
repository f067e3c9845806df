// The URL button: its address from a description and back, opening it once
// per click after the flash, and what it does with addresses it must not open.

#include "engine/widgets/ButtonURL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/framework/GameNode.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/WidgetServices.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/StandInOpener.h"

namespace KX {
namespace {

// A 100 x 50 URL button at (0, 0) under a root whose input handler is the
// widgets' one; "clicks" counts its Lua handler's runs.
class ButtonURLTest : public ::testing::Test {
protected:
    // Only the URL button's class is registered, on this fixture's own Lua state. The constructor
    // body runs once every member exists, so the services can take the handler's address here.
    ButtonURLTest() {
        ButtonURL::RegisterLuaClass(lua.State());
        lua.Run("clicks = 0");
        WidgetServices services;
        services.inputHandler = &handler;
        SetWidgetServices(services);
    }
    // The services hold a bare pointer to the fixture's handler. Putting default ones back before
    // the members are destroyed keeps that pointer from outliving it.
    ~ButtonURLTest() override { SetWidgetServices(WidgetServices()); }

    // Auto-sizing is switched off before the size is set, so the button stays 100 x 50 and the
    // tests' points are sure to hit or miss. The description is Lua source for a table, and the
    // button goes under the root so that the input handler can find it.
    SmartPtr<ButtonURL> Make(const std::string& description) {
        SmartPtr<ButtonURL> made(new ButtonURL());
        made->SetAutoSize(false);
        made->SetSize(100.0f, 50.0f);
        made->Setup(lua.Run("return " + description));
        root->AddChild(made.Get());
        return made;
    }
    // Both messages go in before the single Update, so one call stands for one whole click within
    // a frame.
    void ClickAt(float x, float y) {
        handler.OnMessage(
            Message(eMsgMouseLeftDown, std::make_shared<MouseMessageData>(x, y, MouseMessageData::kLeft)));
        handler.OnMessage(Message(eMsgMouseLeftUp, std::make_shared<MouseMessageData>(x, y, 0)));
        handler.Update(16);
    }
    // Sends half of a key stroke. A test calls it once with the down type and once with the up
    // type to make a click.
    void Key(int type) {
        handler.OnMessage(Message(type, std::make_shared<KeyboardMessageData>('G', "g", 0, false)));
        handler.Update(16);
    }
    int Clicks() { return static_cast<int>(lua.Run("return clicks").ToNumber()); }

    KX::Test::StandInOpener opener;
    KX::Test::ScriptTestState lua;
    SmartPtr<GameNode> root{new GameNode("root")};
    // Declared after the root because its initialiser uses the root. Members are destroyed in
    // reverse order, so the handler also goes first.
    InputHandler handler{nullptr, root.Get()};
};

TEST_F(ButtonURLTest, TheAddressIsReadUnderEitherKeyAndDescribedAsURL) {
    SmartPtr<ButtonURL> lower = Make("{ url = 'https://a.example/' }");
    SmartPtr<ButtonURL> upper = Make("{ URL = 'https://b.example/' }");
    // A number is not taken as an address: the URL stays empty, and Describe then writes no key
    // for it.
    SmartPtr<ButtonURL> none = Make("{ url = 5 }");
    EXPECT_EQ(lower->GetUrl(), "https://a.example/");
    EXPECT_EQ(upper->GetUrl(), "https://b.example/");
    EXPECT_EQ(none->GetUrl(), "");

    LuaVar description = lua.Run("return {}");
    lower->Describe(description);
    EXPECT_EQ(description.Get("URL").ToString(), "https://a.example/");
    EXPECT_TRUE(description.Get("url").IsNil());
    LuaVar empty = lua.Run("return {}");
    none->Describe(empty);
    EXPECT_TRUE(empty.Get("URL").IsNil());
    // The fixture registers only ButtonURL, yet the Button class must be there as well.
    EXPECT_TRUE(lua.State()->GetClass("ButtonURL").IsTable());
    EXPECT_TRUE(lua.State()->GetClass("Button").IsTable());
}

TEST_F(ButtonURLTest, ItOpensOnceAfterTheFlashEvenWhenInputIsResetMeanwhile) {
    SmartPtr<ButtonURL> button = Make(
        "{ url = 'https://a.example/x', flash = 200, fireKey = { 'g' }, onClick = function() clicks = clicks + 1 end "
        "}");
    ClickAt(50, 25);
    EXPECT_EQ(button->GetFlashTimer(), 200);
    // The click is already waiting for its flash here, and the reset must not drop it. After 199
    // of the 200 units nothing may have happened; the last unit runs the handler and opens the
    // address.
    button->ResetInputState();
    button->Tick(199);
    EXPECT_EQ(opener.SettledRecord(), "");
    EXPECT_EQ(Clicks(), 0);
    button->Tick(1);
    EXPECT_EQ(Clicks(), 1);
    // Each opening leaves two lines in the record, the argument count and the address, so 2 lines
    // mean one opening and 4 mean two.
    EXPECT_EQ(opener.WaitForRecord(2), "argc=1\n[https://a.example/x]\n");

    // A fire key is a click too.
    Key(eMsgKeyDown);
    Key(eMsgKeyUp);
    button->Tick(200);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(opener.WaitForRecord(4), "argc=1\n[https://a.example/x]\nargc=1\n[https://a.example/x]\n");
}

TEST_F(ButtonURLTest, AfterResetAndForAddressesItMustNotOpenOnlyTheHandlersRun) {
    SmartPtr<ButtonURL> reset = Make("{ url = 'https://a.example/', onClick = function() clicks = clicks + 1 end }");
    // Reset clears the address. The handler is assigned afresh afterwards, so the click has
    // something to run while nothing is left to open.
    reset->Reset();
    reset->GetTable()["onClick"] = lua.Run("return function() clicks = clicks + 1 end");
    reset->Click();
    SmartPtr<ButtonURL> local = Make("{ url = 'file:///etc/passwd', onClick = function() clicks = clicks + 1 end }");
    local->Click();
    // One run from each button. Neither description sets a flash, so the handlers run within Click
    // and no Tick is needed.
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(opener.SettledRecord(), "");
}

}  // namespace
}  // namespace KX
