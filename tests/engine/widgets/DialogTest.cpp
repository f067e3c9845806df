// The dialog: showing, closing and hiding with their hooks and states, the
// description keys, the minimum size, auto-centring and centring on the
// screen in the window's units, the cover colour drawn over the whole screen
// before the panel, input, components whose clicks reach the dialog's
// command handling, and the Lua class.

#include "engine/widgets/Dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/graphics/Image.h"
#include "engine/io/DataManager.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Layer.h"
#include "tests/engine/framework/ApplicationTestSupport.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/ScriptTestState.h"

#include "engine/widgets/Button.h"
#include "tests/support/DisplayTurn.h"

using namespace KX;

namespace {

// A dialog that notes the commands that reach its native handling.
class RecordingDialog : public Dialog {
public:
    // Notes "command@sender", or the bare command when there is no sender. The base class's
    // handling is not called, so the list is the only effect.
    void HandleCommand(const utf8string& command, GameNode* sender) override {
        commands.push_back(std::string(command.c_str()) + (sender ? "@" + std::string(sender->GetName().c_str()) : ""));
    }
    std::vector<std::string> commands;
};

// The classes a dialog layout uses, on a Lua state of their own.
void RegisterWidgetClasses(ObjectFactory& factory) {
    factory.RegisterFactory("GameNode", std::make_shared<GameNode::GameNodeFactory>());
    factory.RegisterFactory("Sprite", std::make_shared<Sprite::SpriteFactory>());
    factory.RegisterFactory("Layer", std::make_shared<Layer::LayerFactory>());
    factory.RegisterFactory("BorderSprite", std::make_shared<BorderSprite::BorderSpriteFactory>());
    // The recording subclass is registered under the plain name, so descriptions with class =
    // 'Dialog' make one. The casts in both Make helpers depend on this.
    factory.RegisterFactory("Dialog", std::make_shared<FactoryFor<RecordingDialog>>());
    factory.RegisterFactory("Button", std::make_shared<Button::ButtonFactory>());
}

class DialogWorld {
public:
    // The factory becomes the main one before any class is registered or any dialog made from a
    // description.
    DialogWorld() : factory(script.State()) {
        ObjectFactory::SetMain(&factory);
        RegisterWidgetClasses(factory);
        Dialog::RegisterLuaClass(script.State());
    }
    // The main factory is a global pointer to a member of this object, so it is cleared before
    // that member is destroyed.
    ~DialogWorld() { ObjectFactory::SetMain(nullptr); }

    LuaVar Run(const std::string& code) { return script.Run(code); }
    // The description is the source of a Lua table; it is run first and the resulting table is
    // handed to the factory.
    SmartPtr<RecordingDialog> Make(const std::string& description) {
        return SmartPtrCast<RecordingDialog>(factory.CreateObjectFromDescription(Run("return " + description)));
    }

    // Must stay above the factory, which is constructed from this state and has to be destroyed
    // before it.
    Test::ScriptTestState script;
    ObjectFactory factory;
};

TEST(DialogTest, ShowCloseAndHideRunTheirHooksAndSwitchTheComponentsInput) {
    DialogWorld w;
    // note() builds a hook that logs its name and whether it was given the dialog itself. The
    // global d is looked up when the hook runs, not when it is made, so it can be set after the
    // dialog exists.
    w.Run(
        "calls = {}\n"
        "function note(what) return function(self) calls[#calls + 1] = what .. ':' .. tostring(self == d) end end");
    // onHide is a table with a __call metamethod, which shows that a hook may be any callable
    // value and not just a function. The string under onIgnored and the function under onClose2
    // must leave no trace in the log.
    SmartPtr<RecordingDialog> dialog = w.Make(
        "{ class = 'Dialog', width = 100, height = 50, onShow = note('show'), onClose = note('close'),"
        "  onHide = setmetatable({}, { __call = function(t, self) calls[#calls + 1] = 'hide' end }),"
        "  onIgnored = 'not a hook', onClose2 = note('never') }");
    ASSERT_TRUE(dialog);
    // Has to come before the first Show, otherwise the hooks would compare self with nil and log
    // false.
    w.script.State()->GetGlobals()["d"] = dialog->GetTable();

    // Fresh: modal, itself listening, its components not before it is shown.
    EXPECT_EQ(dialog->GetState(), Dialog::kStateNew);
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_TRUE(dialog->IsSelfInputActive());
    EXPECT_FALSE(dialog->IsChildrenInputActive());
    EXPECT_TRUE(dialog->IsInputListener());
    EXPECT_EQ(dialog->GetComponents()->GetParent(), dialog.Get());

    dialog->Show();
    EXPECT_EQ(dialog->GetState(), Dialog::kStateShown);
    EXPECT_TRUE(dialog->IsChildrenInputActive());
    dialog->Close();
    EXPECT_EQ(dialog->GetState(), Dialog::kStateClosed);
    EXPECT_FALSE(dialog->IsChildrenInputActive());
    dialog->Show();
    // Hide ends in the same state as Close but runs its own hook: the log holds "close" once, from
    // the earlier Close, and then "hide".
    dialog->Hide();
    EXPECT_EQ(dialog->GetState(), Dialog::kStateClosed);
    // Neither takes the dialog out of the tree or out of sight.
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(w.Run("return table.concat(calls, ',')").ToString(), "show:true,close:true,show:true,hide");
}

TEST(DialogTest, DescriptionKeysAndWhatIsWrittenBack) {
    DialogWorld w;
    SmartPtr<RecordingDialog> fresh = w.Make("{ class = 'Dialog' }");
    LuaVar written = w.Run("return {}");
    // A fresh dialog writes none of these keys, so a description holds only what differs from the
    // defaults.
    fresh->Describe(written);
    EXPECT_TRUE(written.Get("autoCenter").IsNil());
    EXPECT_TRUE(written.Get("autoEnlarge").IsNil());
    EXPECT_TRUE(written.Get("coverColor").IsNil());

    SmartPtr<RecordingDialog> dialog = w.Make(
        "{ class = 'Dialog', autoCenter = true, autoEnlarge = false, roundAllPositions = true,"
        "  coverColor = { a = 0.5, r = 0, g = 0, b = 0 }, minWidth = 320, minHeight = 200, modal = false,"
        "  components = { { class = 'Sprite', name = 'inner', x = 3.5 }, { class = 'NoSuchClass' } } }");
    EXPECT_TRUE(dialog->IsAutoCenter());
    EXPECT_FALSE(dialog->IsAutoEnlarge());
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_FLOAT_EQ(dialog->GetCoverColor().alpha, 0.5f);
    // The packed form keeps alpha in the top byte. Half of 255 is 127.5, which rounds to 0x80, and
    // the three zero colours fill the rest.
    EXPECT_EQ(dialog->GetCoverColor().packed, 0x80000000u);
    EXPECT_FLOAT_EQ(dialog->GetMinWidth(), 320.0f);
    // The description gives no width or height. The size comes from the minimum setters, which set
    // the size along with the minimum.
    EXPECT_FLOAT_EQ(dialog->GetWidth(), 320.0f);
    EXPECT_FLOAT_EQ(dialog->GetHeight(), 200.0f);
    // Components go into the content layer; what makes nothing is skipped.
    GameNode* inner = dialog->GetComponents()->GetFirstChild();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetName(), "inner");
    EXPECT_EQ(inner->GetNextSibling(), nullptr);
    // Layout rounds every sprite below the dialog.
    EXPECT_TRUE(static_cast<Sprite*>(inner)->HasFlag(roundPos));

    written = w.Run("return {}");
    dialog->Describe(written);
    EXPECT_TRUE(written.Get("autoCenter").ToBoolean());
    // nil counts as false too, so the type is checked first to tell a written false from a key
    // that was left out.
    EXPECT_TRUE(written.Get("autoEnlarge").IsBoolean());
    EXPECT_FALSE(written.Get("autoEnlarge").ToBoolean());
    ASSERT_TRUE(written.Get("coverColor").IsTable());
    EXPECT_DOUBLE_EQ(written.Get("coverColor").Get("a").ToNumber(), 0.5);
    EXPECT_TRUE(written.Get("modal").IsNil());  // the listener writes only "modal" when it is on

    // false turns a cover off; a value of another kind leaves it.
    dialog->Setup(w.Run("return { coverColor = {} }"));
    EXPECT_FLOAT_EQ(dialog->GetCoverColor().alpha, 1.0f) << "a table starts from opaque white";
    dialog->Setup(w.Run("return { coverColor = false }"));
    EXPECT_FLOAT_EQ(dialog->GetCoverColor().alpha, 0.0f);
    // Runs after the false case on purpose: alpha is 0 by now, so a value of true that switched
    // the cover back on would show.
    dialog->Setup(w.Run("return { coverColor = true }"));
    EXPECT_FLOAT_EQ(dialog->GetCoverColor().alpha, 0.0f);

    // Reset restores the defaults but keeps the rounding.
    dialog->Reset();
    EXPECT_FALSE(dialog->IsAutoCenter());
    EXPECT_TRUE(dialog->IsAutoEnlarge());
    // -1 is the value of a dialog for which no minimum has been set.
    EXPECT_FLOAT_EQ(dialog->GetMinWidth(), -1.0f);
    EXPECT_TRUE(dialog->IsRoundAllPositions());
}

TEST(DialogTest, TheMinimumSizeSetsTheSizeOnlyWhenItChanges) {
    DialogWorld w;
    SmartPtr<RecordingDialog> dialog = w.Make("{ class = 'Dialog', width = 400, height = 300 }");
    EXPECT_FLOAT_EQ(dialog->GetMinWidth(), 400.0f) << "the width setter is the minimum width's";
    // SetSize changes the size alone. The width is now 500 while the minimum is still 400, and the
    // next two calls depend on that difference.
    dialog->SetSize(500.0f, 300.0f);
    dialog->SetMinWidth(400.0f);
    EXPECT_FLOAT_EQ(dialog->GetWidth(), 500.0f) << "its current value: the size is not touched";
    // 450 differs from the stored 400, so the width becomes 450 although it was already larger at
    // 500. The minimum replaces the size here; it does not act as a lower bound.
    dialog->SetMinWidth(450.0f);
    EXPECT_FLOAT_EQ(dialog->GetWidth(), 450.0f);
    w.script.State()->GetGlobals()["d"] = dialog->GetTable();
    // Assigning the Lua properties goes through the same setters: minHeight = 120 brings the
    // height down from 300, and width = 200 lowers the minimum width from 450.
    w.Run("d.minHeight = 120; d.width = 200");
    EXPECT_FLOAT_EQ(dialog->GetHeight(), 120.0f);
    EXPECT_FLOAT_EQ(dialog->GetMinWidth(), 200.0f);
    EXPECT_EQ(w.Run("return d.minWidth .. ',' .. d:getMinHeight()").ToString(), "200,120");
}

TEST(DialogTest, WithoutAWindowAutoCentringLeavesTheAnchorOffsetAndTheCentreOffsets) {
    DialogWorld w;
    SmartPtr<RecordingDialog> dialog =
        w.Make("{ class = 'Dialog', width = 400, height = 300, anchor = 'center', autoCenter = true }");
    dialog->SetDialogCenterOffsetX(10.0f);
    dialog->Show();
    // Half the width, 400 / 2 = 200, plus the centre offset of 10. The height has no offset and
    // gives 300 / 2 = 150. With no window there is no screen middle to add.
    EXPECT_FLOAT_EQ(dialog->GetX(), 210.0f);
    EXPECT_FLOAT_EQ(dialog->GetY(), 150.0f);
}

TEST(DialogTest, APressIsTakenInsideAndLeftToOthersOutside) {
    DialogWorld w;
    w.Run("moves = {}");
    SmartPtr<RecordingDialog> dialog = w.Make("{ class = 'Dialog', x = 100, y = 100, width = 200, height = 100 }");
    // The hook logs each press it is told about, with the last constructor argument of the mouse
    // data as n: 0 when it is left out, -1 in the second press.
    dialog->GetTable()["onMouseLeftDown"] = w.Run(
        "return function(s, x, y, flag, n) moves[#moves + 1] = x .. ',' .. y .. ',' .. tostring(flag) .. ',' .. n end");
    dialog->Show();
    EXPECT_TRUE(dialog->OnMouseLeftDown(MouseMessageData(150.0f, 120.0f, MouseMessageData::kLeft)));
    // The point lies outside the dialog's box from (100, 100) to (300, 200), so the press is not
    // taken, but the Lua hook still hears of it. The return value and the hook are independent.
    EXPECT_FALSE(dialog->OnMouseLeftDown(MouseMessageData(50.0f, 50.0f, MouseMessageData::kLeft, 0, -1)));
    // A release and a move are left to others even inside the box; only the press is taken.
    EXPECT_FALSE(dialog->OnMouseLeftUp(MouseMessageData(150.0f, 120.0f, MouseMessageData::kLeft)));
    EXPECT_FALSE(dialog->OnMouseMove(MouseMessageData(150.0f, 120.0f, 0)));
    EXPECT_EQ(w.Run("return table.concat(moves, ';')").ToString(), "150,120,false,0;50,50,false,-1");
}

TEST(DialogTest, TheLuaClassAddsComponentsAndForwardsCommands) {
    DialogWorld w;
    SmartPtr<RecordingDialog> dialog = w.Make("{ class = 'Dialog', width = 400, height = 300 }");
    w.script.State()->GetGlobals()["d"] = dialog->GetTable();
    // addComponent returns the new node, or nil when the description makes nothing.
    // cpp_handleCommand leads to the native HandleCommand with the Lua sender turned back into its
    // node, which is why the recorded command ends in the component's name.
    w.Run(R"(
        made = d:addComponent({ class = 'Sprite', name = 'fromDescription' })
        nothing = d:addComponent({ class = 'NoSuchClass' })
        d:setAutoCenter(true)
        centred = d.autoCenter and d:isAutoCenter()
        d.autoEnlarge = false
        d:cpp_handleCommand('go', made)
    )");
    EXPECT_TRUE(w.Run("return made ~= nil and nothing == nil and d:getComponents():getChild('fromDescription') == made")
                    .ToBoolean());
    EXPECT_TRUE(w.Run("return centred and d.autoEnlarge == false and not d:isAutoEnlarge()").ToBoolean());
    EXPECT_EQ(dialog->commands, std::vector<std::string>{"go@fromDescription"});

    // A node made elsewhere is added as it is.
    SmartPtr<Sprite> sprite(new Sprite());
    sprite->SetName("native");
    // Lua sees the node through its table, and addComponent must hand back that very table instead
    // of making a second node. The parent is the content layer, not the dialog itself.
    w.script.State()->GetGlobals()["native"] = sprite->GetTable();
    EXPECT_TRUE(w.Run("return d:addComponent(native) == native").ToBoolean());
    EXPECT_EQ(sprite->GetParent(), dialog->GetComponents());

    w.Run("d:close()");
    EXPECT_EQ(dialog->GetState(), Dialog::kStateClosed);
}

// --- on a screen of 1024 x 768 units ---

class ThrowingApplication : public Application {
public:
    // Stands in for the real application so that a failed start can be caught.
    ThrowingApplication() : Application("script/Application.lua") {}
    struct Ended {
        int code;
    };
    // The function may not return, so it throws instead. That unwinds to SetUp with the exit code
    // and keeps the test process alive.
    [[noreturn]] void EndProcess(int exitCode) override { throw Ended{exitCode}; }
};

// An application whose game window measures 1024 x 768 units.
class DialogScreenTest : public ::testing::Test {
protected:
    // Declared first, so it is taken before the application exists and given up only after the
    // application has been destroyed.
    KX::Test::DisplayTurn turn;  // its window opens on the shared display
    void SetUp() override {
        // The steps build on one another: the script is written before the working directory is
        // looked for by its path, and scripting starts before the window's description is run on
        // the application's Lua state.
        content.WriteScript("");
        application = std::make_unique<ThrowingApplication>();
        ASSERT_TRUE(application->DetermineWorkingDirectory("script/Application.lua"));
        application->InitScripting();
        // Opening the window can make the application end the process. Here that becomes a failed
        // test with a readable reason.
        try {
            application->ParseCommand(application->GetLuaState()->DoString(
                "return { name = 'GameWindow', width = 1024, height = 768, unitWidth = 1024, unitHeight = 768,"
                "         fullScreen = false }"));
        } catch (const ThrowingApplication::Ended&) {
            FAIL() << "no display for a window";
        }
        ASSERT_TRUE(application->GetGameWindow());
        // Borrowed from the application, which keeps ownership. The dialog classes are added to
        // this factory, so these tests need no main factory of their own.
        factory = application->GetObjectFactory().get();
        RegisterWidgetClasses(*factory);
    }

    LuaVar Run(const std::string& code) { return application->GetLuaState()->DoString(code); }
    SmartPtr<RecordingDialog> Make(const std::string& description) {
        return SmartPtrCast<RecordingDialog>(factory->CreateObjectFromDescription(Run("return " + description)));
    }

    test::ContentFolder content;
    std::unique_ptr<ThrowingApplication> application;
    ObjectFactory* factory = nullptr;
};

TEST_F(DialogScreenTest, AutoCentringPlacesTheUnscaledDialogInTheMiddle) {
    struct Case {
        const char* keys;
        float centerOffsetX;
        float x, y;
    };
    // Without an anchor the position is the top left corner: (1024 - 400) / 2 = 312 and (768 -
    // 300) / 2 = 234. An offset of 10 moves x to 322. A scale of 2 changes nothing, since the
    // unscaled size is used. With a centre anchor the position is the middle of the screen itself,
    // (512, 384).
    const Case cases[] = {
        {"", 0.0f, 312.0f, 234.0f},
        {"", 10.0f, 322.0f, 234.0f},
        {"scale = 2,", 0.0f, 312.0f, 234.0f},
        {"anchor = 'center',", 0.0f, 512.0f, 384.0f},
    };
    for (const Case& c : cases) {
        SmartPtr<RecordingDialog> dialog =
            Make(std::string("{ class = 'Dialog', width = 400, height = 300, autoCenter = true, ") + c.keys + "}");
        // Set before Show, so the position read afterwards includes it.
        dialog->SetDialogCenterOffsetX(c.centerOffsetX);
        dialog->Show();
        EXPECT_FLOAT_EQ(dialog->GetX(), c.x) << c.keys << " offset " << c.centerOffsetX;
        EXPECT_FLOAT_EQ(dialog->GetY(), c.y) << c.keys << " offset " << c.centerOffsetX;
        EXPECT_FLOAT_EQ(dialog->GetScaleX(), dialog->GetScaleY());
    }

    // In a parent, the point is converted into the parent's coordinates.
    SmartPtr<GameNode> parent(new GameNode("parent"));
    // The screen point (312, 234) less the parent's location (100, 50) gives (212, 184). The child
    // is added before Show because the conversion needs its parent.
    parent->SetLocation(100.0f, 50.0f);
    SmartPtr<RecordingDialog> child = Make("{ class = 'Dialog', width = 400, height = 300, autoCenter = true }");
    parent->AddChild(child.Get());
    child->Show();
    EXPECT_FLOAT_EQ(child->GetX(), 212.0f);
    EXPECT_FLOAT_EQ(child->GetY(), 184.0f);

    // The offset setters from Lua centre again at once.
    SmartPtr<RecordingDialog> dialog = Make("{ class = 'Dialog', width = 400, height = 300, autoCenter = true }");
    application->GetLuaState()->GetGlobals()["d"] = dialog->GetTable();
    // Show is never called for this dialog, so the new position can only come from the setter: 234
    // - 34 = 200.
    Run("d.dialogCenterOffsetY = -34");
    EXPECT_FLOAT_EQ(dialog->GetY(), 200.0f);
}

TEST_F(DialogScreenTest, CentringOnTheScreenUsesTheScaledSizeAndWholeUnits) {
    SmartPtr<RecordingDialog> scaled = Make("{ class = 'Dialog', width = 400, height = 300, scale = 2 }");
    // Set as a plain field of the dialog's table, and before Show, which reads it. Unlike
    // autoCenter, this way of centring counts the scale: 400 * 2 = 800 gives (1024 - 800) / 2 =
    // 112, and 300 * 2 = 600 gives (768 - 600) / 2 = 84.
    scaled->GetTable()["centerOnScreen"] = true;
    scaled->Show();
    EXPECT_FLOAT_EQ(scaled->GetX(), 112.0f);
    EXPECT_FLOAT_EQ(scaled->GetY(), 84.0f);

    // The odd width gives (1024 - 401) / 2 = 311.5, and the half unit is dropped to leave 311.
    SmartPtr<RecordingDialog> odd = Make("{ class = 'Dialog', width = 401, height = 300 }");
    odd->GetTable()["centerOnScreen"] = true;
    odd->Show();
    EXPECT_FLOAT_EQ(odd->GetX(), 311.0f);

    // Scaled to fill: the larger of the two ratios of the window's pixels.
    GameWindowAbstract* window = application->GetGameWindow().get();
    SmartPtr<RecordingDialog> scene = Make("{ class = 'Dialog', width = 512, height = 256 }");
    scene->ScaleToFillScreen();
    // The ratios are taken in pixels, and dividing by the scale factor turns the result into
    // units. In a window of 1024 x 768 pixels with a factor of 1 they are 2 and 3, so the scale is
    // 3: the height fits exactly and the width overshoots. The real window may differ in size, so
    // the test computes the value from it.
    const float expected =
        std::max(window->GetWidth() / 512.0f, window->GetHeight() / 256.0f) / window->GetScaleFactor();
    EXPECT_FLOAT_EQ(scene->GetScaleX(), expected);
    EXPECT_FLOAT_EQ(scene->GetScaleY(), expected);
}

// The cover colour is drawn first, over the whole screen, then the panel.
TEST_F(DialogScreenTest, TheCoverColourFillsTheScreenBeforeThePanel) {
    test::RecordingRenderer renderer;
    // The target is as large as the window in units, so the recorded vertices can be compared with
    // 1024 and 768 directly.
    auto target = std::make_shared<test::RecordingTarget>(&renderer, 1024, 768);
    renderer.SetRenderTarget(target);
    std::shared_ptr<Graphics> g = renderer.GetBackBufferGraphics();
    auto data = std::make_shared<test::RecordingImageData>(&renderer, "panel.png", 64, 64);
    auto panelImage = std::make_shared<Image>(data, 1, 1);

    struct Case {
        float cover, own;
        uint32_t expectedAlpha;  // 0 for no cover
    };
    // The dialog's own alpha multiplies the cover's: 0.5 * 0.5 = 0.25 gives 0x40 and 0.5 * 1 gives
    // 0x80. A cover with alpha 0 must not be drawn at all, not even as an invisible quad.
    const Case cases[] = {{0.5f, 0.5f, 0x40}, {0.5f, 1.0f, 0x80}, {0.0f, 1.0f, 0}};
    for (const Case& c : cases) {
        renderer.draws.clear();
        SmartPtr<RecordingDialog> dialog = Make(
            "{ class = 'Dialog', x = 312, y = 234, width = 400, height = 300, borderLeft = 8, borderRight = 8,"
            "  borderTop = 8, borderBottom = 8 }");
        dialog->SetImage(panelImage);
        dialog->SetCoverColor(Color(c.cover, 0.0f, 0.0f, 0.0f));
        dialog->SetAlpha(c.own);
        ASSERT_TRUE(g->Begin());
        dialog->Render(*g);
        g->End();
        // Index of the panel's draw: 1 when a cover comes before it, otherwise 0. The panel with
        // all its borders is one draw, so the total is this index plus one.
        const size_t panel = c.expectedAlpha ? 1u : 0u;
        ASSERT_EQ(renderer.draws.size(), panel + 1) << c.cover << " " << c.own;
        EXPECT_EQ(renderer.draws[panel].command.texture.get(), data.get());
        if (!c.expectedAlpha) continue;
        const test::RecordedDraw& cover = renderer.draws[0];
        // The cover is plain colour without a texture, which is what tells it from the panel.
        EXPECT_EQ(cover.command.texture, nullptr);
        // The bounds start inverted, so the first vertex replaces all four.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const PackedVertex& v : cover.vertices) {
            // The alpha sits in the top byte of the packed vertex colour.
            EXPECT_EQ(v.color >> 24, c.expectedAlpha);
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
        // The dialog's own box starts at (312, 234), so these bounds prove that the cover is not
        // limited to it. It may reach past the screen's edges, hence the inequalities.
        EXPECT_LE(minX, 0.0f);
        EXPECT_LE(minY, 0.0f);
        EXPECT_GE(maxX, 1024.0f);
        EXPECT_GE(maxY, 768.0f);
    }
}

// A dialog from the "dialogs" table: a bordered panel with two buttons, one
// with its own click handler. Centred on the screen, it takes the clicks the
// input handler delivers; the other button's click reaches the dialog.
TEST_F(DialogScreenTest, ADialogFromTheTableCentresAndItsButtonsReportTheirClicks) {
    Run(R"(
        clicked = {}
        dialogs = { test = {
            class = "Dialog", width = 400, height = 300, autoCenter = true,
            borderLeft = 12, borderRight = 12, borderTop = 12, borderBottom = 12,
            coverColor = { a = 0.5, r = 0, g = 0, b = 0 },
            components = {
                { class = "Button", name = "button_yes", x = 40, y = 220, width = 120, height = 50 },
                { class = "Button", name = "button_no", x = 240, y = 220, width = 120, height = 50,
                  onClick = function() clicked[#clicked + 1] = "no" end },
            },
        } }
    )");
    // Works with the application's own factory and Lua state, where the "dialogs" table has just
    // been filled, so CreateDialog yields a RecordingDialog as well.
    DataManager data(factory, application->GetLuaState().get());
    SmartPtr<RecordingDialog> dialog = SmartPtrCast<RecordingDialog>(data.CreateDialog("test"));
    ASSERT_TRUE(dialog);
    SmartPtr<GameNode> root(new GameNode("root"));
    // The input handler and the ticking below both work from this root, so a dialog outside it
    // would get neither clicks nor time.
    root->AddChild(dialog.Get());
    dialog->Show();
    EXPECT_FLOAT_EQ(dialog->GetX(), 312.0f);
    EXPECT_FLOAT_EQ(dialog->GetY(), 234.0f);
    Run("function dialogs_handleCommand(self, name, sender) clicked[#clicked + 1] = 'lua:' .. name end");
    // A handler in the dialog's table runs in addition to the native handling: the first click
    // shows up both in the recorded commands and in the Lua list.
    dialog->GetTable()["handleCommand"] = Run("return dialogs_handleCommand");

    InputHandler input(application->GetGameWindow().get(), root.Get());
    // Sends a press and a release, each followed by its own update, and then ticks the whole tree
    // 60 times by 16. That is 960 units, enough for a flash of up to that length to run out.
    auto click = [&](float x, float y) {
        for (int type : {eMsgMouseLeftDown, eMsgMouseLeftUp}) {
            input.OnMessage(Message(type, std::make_shared<MouseMessageData>(x, y, MouseMessageData::kLeft)));
            input.Update(16);
        }
        // Let a click that waits for its flash fire.
        for (int i = 0; i < 60; ++i)
            GameNode::VisitTree(root.Get(), [](GameNode* node) {
                node->Tick(16);
                return eTraverseContinue;
            });
    };
    // Points are the dialog's corner plus a spot inside it. (100, 245) lies within button_yes,
    // which spans 40 to 160 across and 220 to 270 down; (300, 245) below lies within button_no,
    // from 240 to 360 across.
    click(312.0f + 100.0f, 234.0f + 245.0f);
    // The button has no handler of its own, so its click reaches the dialog as a command that
    // bears the button's name, with the button as the sender.
    EXPECT_EQ(dialog->commands, std::vector<std::string>{"button_yes@button_yes"});
    click(312.0f + 300.0f, 234.0f + 245.0f);
    EXPECT_EQ(dialog->commands.size(), 1u) << "a button with its own handler";
    // The order follows the clicks. "no" stands without the "lua:" prefix because the button's own
    // handler wrote it and the dialog was not asked.
    EXPECT_EQ(Run("return table.concat(clicked, ',')").ToString(), "lua:button_yes,no");
}

}  // namespace
