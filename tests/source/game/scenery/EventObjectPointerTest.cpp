// The event object under the real pointer on the virtual display (xdotool):
// the window shows the event's system cursor only while the pointer is over
// the object, the cursor sprite follows the pointer, and both stop once the
// event is completed; with its drawing off, the frame no longer checks the
// hover.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/framework/GameWindowGLFW.h"
#include "engine/framework/InputHandler.h"
#include "engine/platform/MessagePump.h"
#include "engine/widgets/Sprite.h"
#include "source/game/scenery/EventObject.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/Xdotool.h"

namespace {

using KX::test::RunXdotool;

// A window of 640 x 480 units.
const char* const kWindowedScript = R"(
    { name = "Application", gameId = "MazTest" },
    { name = "GameTree" }, { name = "AnimTree" },
    { name = "TaskManager" },
    { name = "SettingsManager" },
    { name = "GameWindow", width = 640, height = 480 },
    { name = "Lua", files = { { file = "script/Episodes.lua" }, { file = "script/Scenes.lua" } } },
    { name = "ResourceManager", gameResources = "script/Resources.lua" },
    { name = "SceneManager" },
    { name = "PlayerManager" },
)";

class EventObjectPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !KX::test::HasXdotool()) FAIL() << "needs a display and xdotool";
        turn = std::make_unique<KX::Test::DisplayTurn>();
        world = std::make_unique<LevelTest::LevelWorld>(kWindowedScript);
        ASSERT_TRUE(world->Started());
        window = dynamic_cast<KX::GameWindowGLFW*>(world->App().GetGameWindow().get());
        ASSERT_NE(window, nullptr);
        id = std::to_string(KX::test::X11WindowOf(window->GetNativeWindow()));
        // Mapped before the pointer is aimed at it.
        bool seen = false;
        for (int attempt = 0; attempt < 50 && !seen; ++attempt) {
            std::string visible;
            seen = RunXdotool("search --onlyvisible --name '.*'", &visible) &&
                   ("\n" + visible).find("\n" + id + "\n") != std::string::npos;
            if (!seen) PumpFor(100);
        }
        ASSERT_TRUE(seen);
        level = world->MakeLevel();
        ASSERT_NE(level, nullptr);
        // The pointer may still be where the last test left it, and a move to
        // where it is sends nothing: it starts away from the object.
        RunXdotool("windowraise " + id);
        ASSERT_TRUE(MoveTo(10, 10) && MoveTo(20, 20));
        ASSERT_TRUE(PumpUntil([&] { return window->GetMousePosition() == KX::Pointf(20, 20); }, false));
        handler = std::make_unique<KX::InputHandler>(window, world->Root());
        world->App().AddListener(handler.get());

        level->CreateEvent(world->Run("return { class = 'Event' }"), false);
        world->Run("event.customCursor = { image = 'pointer', mousePointer = 'none' }");
        ev = dynamic_cast<EventObject*>(level->GetGameLayer()->AddChildFromDescription(
            world->Run("return { class = 'EventObject', name = 'ev', x = 100, y = 100 }")));
        ASSERT_NE(ev, nullptr);
        world->State()->GetGlobals()["ev"] = ev->GetTable();
        world->Run(
            "function ev:isInside(x, y) return x >= 100 and x < 200 and y >= 100 and y < 200 end "
            "ev:onLevelInitialized()");
        ASSERT_NE(ev->GetCursorSprite(), nullptr);
    }

    void TearDown() override {
        if (handler) world->App().RemoveListener(handler.get());
        handler.reset();
        world.reset();
        turn.reset();
    }

    // Window events, queued messages and the handler's delivery, as a frame
    // runs them (without drawing), until done or the time is up.
    bool PumpUntil(const std::function<bool()>& done, bool deliver = true, int limitMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        do {
            KX::PumpMessages();
            if (deliver && handler) {
                world->App().DispatchQueued();
                handler->Update(16);
            }
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    void PumpFor(int ms) {
        PumpUntil([] { return false; }, false, ms);
    }
    // The pointer to a point in units; the window may be shown larger than
    // asked for, on a screen without a window manager.
    bool MoveTo(int x, int y) {
        const float scale = window->GetScaleFactor();
        return RunXdotool("mousemove --window " + id + " " + std::to_string(int(x * scale)) + " " +
                          std::to_string(int(y * scale)));
    }
    bool SpriteAt(int x, int y) const {
        const KX::Sprite* cursor = ev->GetCursorSprite();
        return cursor->IsVisible() && cursor->GetLocation() == KX::Pointf(float(x), float(y));
    }

    std::unique_ptr<KX::Test::DisplayTurn> turn;
    std::unique_ptr<LevelTest::LevelWorld> world;
    KX::GameWindowGLFW* window = nullptr;
    std::string id;
    Level* level = nullptr;
    std::unique_ptr<KX::InputHandler> handler;
    EventObject* ev = nullptr;
};

TEST_F(EventObjectPointerTest, TheWindowShowsTheEventsCursorOnlyWhileThePointerIsOverTheObject) {
    ASSERT_TRUE(MoveTo(150, 160));
    EXPECT_TRUE(PumpUntil([&] { return window->GetCursor() == 8 && SpriteAt(150, 160); }));
    EXPECT_EQ(ev->GetMouseState(), Object::MouseStateHighlighted);

    ASSERT_TRUE(MoveTo(400, 300));
    EXPECT_TRUE(PumpUntil([&] { return window->GetCursor() != 8; }));
    EXPECT_FALSE(ev->GetCursorSprite()->IsVisible());
    EXPECT_EQ(ev->GetMouseState(), Object::MouseStateNone);

    ASSERT_TRUE(MoveTo(170, 120));
    EXPECT_TRUE(PumpUntil([&] { return window->GetCursor() == 8 && SpriteAt(170, 120); }));

    // Completed: the sprite goes, the rest stays as the event left it.
    world->Run("event.completed = true");
    ASSERT_TRUE(MoveTo(180, 130));
    EXPECT_TRUE(PumpUntil([&] { return !ev->GetCursorSprite()->IsVisible(); }));
    ASSERT_TRUE(MoveTo(400, 300));
    EXPECT_TRUE(PumpUntil([&] { return window->GetMousePosition() == KX::Pointf(400, 300); }));
    EXPECT_FALSE(ev->GetCursorSprite()->IsVisible());
    EXPECT_EQ(ev->GetCursorSprite()->GetLocation(), KX::Pointf(170, 120)) << "no longer follows";
    EXPECT_EQ(window->GetCursor(), 8);
}

TEST_F(EventObjectPointerTest, WithItsDrawingOffTheFrameNoLongerChecksTheHover) {
    KX::test::RecordingRenderer renderer;
    auto target = std::make_shared<KX::test::RecordingTarget>(&renderer, 640, 480);
    std::shared_ptr<KX::Graphics> graphics = target->CreateGraphics();
    // The pointer reaches the window, but its moves are not handed out: only
    // the frame can see it.
    ASSERT_TRUE(MoveTo(150, 160));
    ASSERT_TRUE(PumpUntil([&] { return window->GetMousePosition() == KX::Pointf(150, 160); }, false));
    world->Run("ev.doRender = false");
    ev->Render(*graphics);
    EXPECT_FALSE(ev->GetCursorRequest().IsActive());
    EXPECT_EQ(ev->GetMouseState(), Object::MouseStateNone);
    world->Run("ev.doRender = true");
    ev->Render(*graphics);
    EXPECT_TRUE(PumpUntil([&] { return window->GetCursor() == 8 && SpriteAt(150, 160); }, false));
}

}  // namespace
