// Widgets driven by real X input on the virtual display (xdotool): the
// window's cursor follows the cursor requests of the hovered widgets, and
// text typed, selected, copied and pasted between two text fields.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/framework/CursorRequest.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/GameWindowGLFW.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/MessageSender.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/MessagePump.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputLabel.h"
#include "engine/widgets/Label.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/Xdotool.h"

namespace {

using namespace KX;
using KX::test::RunXdotool;

// A window of 640 x 480 units (one unit a pixel) whose messages go to an
// input handler over a root node, and whose cursor follows the requests.
class WidgetPointerDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !KX::test::HasXdotool()) FAIL() << "needs a display and xdotool";
        turn = std::make_unique<KX::Test::DisplayTurn>();
        bool up = GameWindowGLFW::InitializeGlfw();
        for (int attempt = 0; attempt < 30 && !up; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            up = GameWindowGLFW::InitializeGlfw();
        }
        ASSERT_TRUE(up);
        const std::string title = "kx widget test " + std::to_string(getpid());
        window = CreateGameWindow(&sender, utf8string(title), 640, 480, 640, 480, 640, 480, false);
        ASSERT_TRUE(window);
        id = std::to_string(KX::test::X11WindowOf(window->GetNativeWindow()));
        bool seen = false;
        for (int attempt = 0; attempt < 20 && !seen; ++attempt) {
            std::string found;
            seen = RunXdotool("search --sync --onlyvisible --name '^" + title + "$'", &found) && !found.empty();
            if (!seen) PumpFor(100);
        }
        ASSERT_TRUE(seen);
        handler = std::make_unique<InputHandler>(window.get(), root.Get());
        sender.AddListener(handler.get());
        CursorRequest::SetSink([this](int cursorId) { window->SetCursor(cursorId); });
        // The pointer may still stand where the last test left it, and a move
        // to where it stands sends nothing: it starts in a corner, off every widget.
        RunXdotool("windowraise " + id);
        ASSERT_TRUE(MoveTo(10, 10) && MoveTo(20, 20));
        PumpFor(100);
    }

    void TearDown() override {
        // The display is shared: no key stays down after a failed step.
        if (window) RunXdotool("keyup ctrl");
        CursorRequest::SetSink(nullptr);
        root = nullptr;
        handler.reset();
        window.reset();
        turn.reset();
    }

    // Window events, queued messages and the handler's delivery, as a frame
    // runs them, until done or the time is up.
    bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        do {
            KX::PumpMessages();
            sender.DispatchQueued();
            // Set-up pumps while it waits for the window, before the handler exists.
            if (handler) handler->Update(16);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    void PumpFor(int ms) {
        PumpUntil([] { return false; }, ms);
    }
    bool MoveTo(int x, int y) {
        return RunXdotool("mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y));
    }
    bool CursorBecomes(int cursorId) {
        return PumpUntil([&] { return window->GetCursor() == cursorId; });
    }

    SmartPtr<Button> AddButton(float x, float y, const char* description) {
        SmartPtr<Button> button(new Button(x, y));
        button->SetAutoSize(false);
        button->SetSize(100, 50);
        button->Setup(lua.Run(std::string("return ") + description));
        root->AddChild(button.Get());
        return button;
    }
    SmartPtr<InputLabel> AddField(float x, float y) {
        SmartPtr<InputLabel> field(new InputLabel(SmartPtr<Label>(new Label()), x, y, 200, 40));
        root->AddChild(field.Get());
        return field;
    }

    std::unique_ptr<KX::Test::DisplayTurn> turn;
    KX::Test::ScriptTestState lua;
    MessageSender sender;
    std::shared_ptr<GameWindowGLFW> window;
    std::string id;
    SmartPtr<GameNode> root{new GameNode("root")};
    std::unique_ptr<InputHandler> handler;
};

}  // namespace

TEST_F(WidgetPointerDisplayTest, TheCursorShowsWhatTheHoveredWidgetAsksFor) {
    Button::RegisterLuaClass(lua.State());
    SmartPtr<Button> button = AddButton(50, 50, "{}");
    SmartPtr<Button> plain = AddButton(50, 300, "{ handCursor = false }");
    SmartPtr<InputLabel> field = AddField(300, 50);

    ASSERT_TRUE(MoveTo(100, 75));
    EXPECT_TRUE(CursorBecomes(2));
    ASSERT_TRUE(MoveTo(400, 70));
    EXPECT_TRUE(CursorBecomes(3));
    ASSERT_TRUE(MoveTo(600, 450));
    EXPECT_TRUE(CursorBecomes(0));
    ASSERT_TRUE(MoveTo(100, 325));
    PumpFor(200);
    EXPECT_EQ(window->GetCursor(), 0);
    EXPECT_TRUE(plain->GetState() & Button::kHighlight);

    // The hovered button goes: its request goes with it.
    ASSERT_TRUE(MoveTo(100, 75));
    ASSERT_TRUE(CursorBecomes(2));
    button->SetObsolete(true);
    button = nullptr;
    GameNode::PurgeObsolete(root.Get());
    EXPECT_EQ(window->GetCursor(), 0);
}

TEST_F(WidgetPointerDisplayTest, TextTypedSelectedAndCopiedIsPastedIntoASecondField) {
    SmartPtr<InputLabel> first = AddField(50, 50);
    SmartPtr<InputLabel> second = AddField(50, 200);
    ASSERT_TRUE(RunXdotool("mousemove --window " + id + " 100 70 click 1"));
    ASSERT_TRUE(PumpUntil([&] { return first->IsFocused(); }));
    ASSERT_TRUE(RunXdotool("type Ab1"));
    ASSERT_TRUE(PumpUntil([&] { return first->GetText() == utf8string("Ab1"); })) << first->GetText().c_str();
    // Control is held down while the letters go, as a player does it: the
    // field asks for the key's state when it handles the letter.
    ASSERT_TRUE(RunXdotool("keydown ctrl key a"));
    EXPECT_TRUE(PumpUntil([&] { return first->GetSelectionEnd() == 3 && first->GetSelectionStart() == 0; }));
    ASSERT_TRUE(RunXdotool("key c"));
    // Control goes up only once the copy is done: on a busy machine the
    // letter may still wait in the queue after a fixed pause.
    EXPECT_TRUE(PumpUntil([&] { return ReadClipboardText(window.get()) == utf8string("Ab1"); }));
    ASSERT_TRUE(RunXdotool("keyup ctrl"));
    ASSERT_TRUE(RunXdotool("mousemove --window " + id + " 100 220 click 1"));
    ASSERT_TRUE(PumpUntil([&] { return second->IsFocused(); }));
    EXPECT_FALSE(first->IsFocused());
    ASSERT_TRUE(RunXdotool("keydown ctrl key v"));
    EXPECT_TRUE(PumpUntil([&] { return second->GetText() == utf8string("Ab1"); })) << second->GetText().c_str();
    ASSERT_TRUE(RunXdotool("keyup ctrl"));
    EXPECT_EQ(first->GetText(), utf8string("Ab1"));
}
