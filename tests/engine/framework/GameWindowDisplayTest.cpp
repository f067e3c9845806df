// The game window on the virtual display, driven by real X input (xdotool).
// The tests share one display with every other test that runs at the same
// time, so they take turns among themselves through a lock file, and each
// waits for what it expects with a time limit rather than for a fixed time.
#include "engine/framework/GameWindowGLFW.h"

#include <GLFW/glfw3.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/file.h>
#include <unistd.h>
#include <string>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "GameWindowTestDesktop.h"
#include "GameWindowTestSupport.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Keys.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/Screen.h"
#include "tests/support/DisplayTurn.h"

namespace {

using KX::GameWindowGLFW;
using KX::KeyboardMessageData;
using KX::MouseMessageData;
using KX::test::LogCapture;
using KX::test::MessageRecorder;
using KX::test::RunXdotool;

using KX::Test::DisplayTurn;

// The GLFW errors the log holds, less those of a full-screen window that lost
// the focus to another test's window on the shared display: without a window
// manager X cannot iconify it, which says nothing of the window under test.
int GlfwErrorsBesidesIconifying(const std::string& text) {
    int errors = 0;
    for (size_t at = text.find("GLFW error"); at != std::string::npos; at = text.find("GLFW error", at + 1)) {
        const std::string line = text.substr(at, text.find('\n', at) - at);
        if (line.find("Iconification of full screen windows") == std::string::npos) ++errors;
    }
    return errors;
}

class GameWindowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !KX::test::HasXdotool()) FAIL() << "needs a display and xdotool";
        turn = std::make_unique<DisplayTurn>();
        // The X server starts afresh whenever its last client has gone (as
        // one test process ends before the next begins) and refuses
        // connections meanwhile: a failed start is tried again, before the
        // log that must stay free of GLFW errors begins.
        bool up = GameWindowGLFW::InitializeGlfw();
        for (int attempt = 0; attempt < 30 && !up; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            up = GameWindowGLFW::InitializeGlfw();
        }
        ASSERT_TRUE(up);
        log = std::make_unique<LogCapture>();
        title = "kx window test " + std::to_string(getpid());
        window = KX::CreateGameWindow(&sender, KX::utf8string(title), 1024, 768, 2048, 1536, 2048, 1536, false);
        ASSERT_TRUE(window);
        window->SetAspectRatioLimits(4.0f / 3.0f, 16.0f / 9.0f);
        id = std::to_string(KX::test::X11WindowOf(window->GetNativeWindow()));
        // Mapped and placed before anything is sent to it.
        // Other programs' windows come and go on the shared display, and a
        // search that trips over one of them fails: it is tried again.
        std::string found;
        bool seen = false;
        for (int attempt = 0; attempt < 20 && !seen; ++attempt) {
            seen = RunXdotool("search --sync --onlyvisible --name '^" + title + "$'", &found) && !found.empty();
            if (!seen) PumpFor(100);
        }
        ASSERT_TRUE(seen);
        ASSERT_EQ(std::stoul(found), std::stoul(id));
        PumpFor(100);
        recorder.Clear();
    }

    void TearDown() override {
        if (log) {
            EXPECT_EQ(GlfwErrorsBesidesIconifying(log->Text()), 0) << log->Text();
        }
        window.reset();
        log.reset();
        turn.reset();
    }

    // Handles window events (as the main loop does, through the platform's
    // message pump) and delivers the queued messages, until done says so or
    // the time is up.
    // With present set, frames are shown as the render task shows them, which
    // polls the events too.
    bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000, int stepMs = 10, bool present = false) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        do {
            if (present)
                window->Present();
            else
                KX::PumpMessages();
            if (keeper) keeper->Pump();
            recorder.Dispatch();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    void PumpFor(int ms) {
        PumpUntil([] { return false; }, ms);
    }
    // Windows of tests that do not take turns (they never drive input) can
    // open over this one at any moment and take a click meant for it: the
    // window is raised and the click sent again until it has arrived.
    bool ClickUntil(int x, int y, const std::function<bool()>& arrived, bool present = false) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            RunXdotool("windowraise " + id);
            if (RunXdotool("mousemove --sync --window " + id + " " + std::to_string(x) + " " + std::to_string(y) +
                           " click 1") &&
                PumpUntil(arrived, 1500, 10, present))
                return true;
        }
        return false;
    }

    static bool FlagOf(const MessageRecorder::Entry& entry) {
        auto flag = entry.message.GetData<KX::TemplateMessageData<bool>>();
        return flag && flag->value;
    }

    std::unique_ptr<DisplayTurn> turn;
    std::unique_ptr<LogCapture> log;
    KX::MessageSender sender;
    MessageRecorder recorder{&sender};
    std::shared_ptr<GameWindowGLFW> window;
    std::unique_ptr<KX::test::IconicStateKeeper> keeper;
    std::string title;
    std::string id;
};

TEST_F(GameWindowDisplayTest, AClickIsSentAtOnceInUnitCoordinates) {
    EXPECT_EQ(window->GetFramebufferWidth(), 1024);
    EXPECT_EQ(window->GetFramebufferHeight(), 768);
    EXPECT_EQ(window->GetUnitWidth(), 2048.0f);
    EXPECT_EQ(window->GetUnitHeight(), 1536.0f);
    EXPECT_EQ(window->GetScaleFactor(), 0.5f);
    EXPECT_TRUE(log->Contains("OpenGL Renderer: "));

    ASSERT_TRUE(ClickUntil(100, 50, [&] { return recorder.Has(KX::eMsgMouseLeftUp); }));
    for (int type : {KX::eMsgMouseLeftDown, KX::eMsgMouseLeftUp}) {
        auto entries = recorder.OfType(type);
        ASSERT_EQ(entries.size(), 1u) << type;
        EXPECT_FALSE(entries[0].fromQueue) << type;
        auto mouse = entries[0].message.GetData<MouseMessageData>();
        ASSERT_TRUE(mouse);
        EXPECT_EQ(mouse->x, 200.0f);
        EXPECT_EQ(mouse->y, 100.0f);
        EXPECT_EQ(mouse->flags, type == KX::eMsgMouseLeftDown ? MouseMessageData::kLeft : 0);
    }
    EXPECT_EQ(window->GetMousePosition(), KX::Pointf(200, 100));

    // The wheel is queued.
    recorder.Clear();
    ASSERT_TRUE(RunXdotool("click 4"));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(KX::eMsgScroll); }));
    EXPECT_TRUE(recorder.OfType(KX::eMsgScroll)[0].fromQueue);

    // A standard cursor: no warning, and the change is announced.
    window->SetCursor(GameWindowGLFW::kCursorText);
    EXPECT_EQ(window->GetCursor(), GameWindowGLFW::kCursorText);
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(KX::eMsgCursorChanged); }));
    EXPECT_FALSE(log->Contains("doesn't exists"));
}

TEST_F(GameWindowDisplayTest, EveryCursorTheObjectsAskForHasAShape) {
    // 8 is "none": an object drawing its own pointer hides the system one.
    for (int id : {GameWindowGLFW::kCursorNone, GameWindowGLFW::kCursorHand, GameWindowGLFW::kCursorStartup,
                   GameWindowGLFW::kCursorNone, GameWindowGLFW::kCursorArrow}) {
        window->SetCursor(id);
        EXPECT_EQ(window->GetCursor(), id);
    }
    EXPECT_FALSE(log->Contains("doesn't exists"));
}

TEST_F(GameWindowDisplayTest, PlatformFunctionsUseTheWindow) {
    EXPECT_EQ(KX::GetPlatformWindow(), window->GetNativeWindow());
    EXPECT_TRUE(KX::IsGlfwInitialized());
    KX::WriteClipboardText(window.get(), KX::utf8string("pasted \xC3\xA9"));
    EXPECT_EQ(KX::ReadClipboardText(window.get()), "pasted \xC3\xA9");

    ASSERT_TRUE(RunXdotool("windowfocus --sync " + id));
    ASSERT_TRUE(RunXdotool("keydown shift"));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(KX::eMsgKeyDown); }));
    EXPECT_TRUE(KX::IsKeyDown(6));
    ASSERT_TRUE(RunXdotool("keyup shift"));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(KX::eMsgKeyUp); }));
    EXPECT_FALSE(KX::IsKeyDown(6));

    window->SetFullscreen(true);
    EXPECT_EQ(KX::GetPlatformWindow(), window->GetNativeWindow());
    window.reset();
    EXPECT_FALSE(KX::IsGlfwInitialized());
    EXPECT_EQ(KX::GetPlatformWindow(), nullptr);
}

TEST_F(GameWindowDisplayTest, ShiftOneGivesTheExclamationMark) {
    ASSERT_TRUE(RunXdotool("windowfocus --sync " + id));
    // Shift held over the whole stroke of the 1 key, as a player types it.
    ASSERT_TRUE(RunXdotool("keydown shift keydown 1 keyup 1 keyup shift"));
    auto isOne = [](const MessageRecorder::Entry& entry) {
        auto key = entry.message.GetData<KeyboardMessageData>();
        return key && key->keyCode == 0 && key->character == '!';
    };
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& entry : recorder.OfType(KX::eMsgKeyUp))
            if (isOne(entry)) return true;
        return false;
    }));
    // Press, typed character and release of the 1 key, all through the queue.
    std::vector<int> oneKey;
    for (const auto& entry : recorder.entries) {
        if (!isOne(entry)) continue;
        oneKey.push_back(entry.message.type);
        EXPECT_TRUE(entry.fromQueue);
        EXPECT_EQ(entry.message.GetData<KeyboardMessageData>()->text, "!");
    }
    EXPECT_EQ(oneKey, (std::vector<int>{KX::eMsgKeyDown, KX::eMsgChar, KX::eMsgKeyUp}));
    // The shift key itself: engine key code 7, down before and up after.
    auto shift = recorder.LastData<KeyboardMessageData>(KX::eMsgKeyUp);
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->keyCode, 7);
}

TEST_F(GameWindowDisplayTest, RestoreIsSeenWhileTheLoopIdles) {
    keeper = std::make_unique<KX::test::IconicStateKeeper>(std::stoul(id));
    ASSERT_TRUE(keeper->IsRunning());

    ASSERT_TRUE(RunXdotool("windowminimize " + id));
    ASSERT_TRUE(PumpUntil([&] { return window->IsMinimized(); }));
    auto minimised = recorder.OfType(KX::eMsgMinimizedChanged);
    ASSERT_EQ(minimised.size(), 1u);
    EXPECT_TRUE(FlagOf(minimised[0]));
    EXPECT_TRUE(minimised[0].fromQueue);
    recorder.Clear();

    // The main loop only sleeps 40 ms per pass while the window is minimised;
    // the message pump is all that runs.
    ASSERT_TRUE(RunXdotool("windowmap " + id));
    ASSERT_TRUE(PumpUntil([&] { return !window->IsMinimized(); }, 5000, 40));
    minimised = recorder.OfType(KX::eMsgMinimizedChanged);
    ASSERT_EQ(minimised.size(), 1u);
    EXPECT_FALSE(FlagOf(minimised[0]));
    EXPECT_TRUE(recorder.Has(KX::eMsgWindowResized));
}

TEST_F(GameWindowDisplayTest, FullScreenOnAndOffPostsTheirMessages) {
    GLFWwindow* windowed = window->GetNativeWindow();
    window->SetFullscreen(true);
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_NE(window->GetNativeWindow(), windowed);
    EXPECT_EQ(glfwGetCurrentContext(), window->GetNativeWindow());
    EXPECT_EQ(window->GetWidth(), KX::GetScreenWidth());
    EXPECT_EQ(window->GetHeight(), KX::GetScreenHeight());
    EXPECT_EQ(window->GetUnitWidth(), 2048.0f);
    EXPECT_TRUE(recorder.entries.empty());  // queued, not sent
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(KX::eMsgFullscreenChanged); }));
    EXPECT_TRUE(FlagOf(recorder.OfType(KX::eMsgFullscreenChanged)[0]));
    EXPECT_TRUE(recorder.Has(KX::eMsgWindowResized));
    PumpFor(100);
    recorder.Clear();

    window->SetFullscreen(false);
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_EQ(window->GetWidth(), 1024);
    EXPECT_EQ(window->GetHeight(), 768);
    EXPECT_GE(window->GetX(), 10);
    EXPECT_GE(window->GetY(), 60);
    EXPECT_EQ(window->GetUnitHeight(), 1536.0f);
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(KX::eMsgFullscreenChanged); }));
    EXPECT_FALSE(FlagOf(recorder.OfType(KX::eMsgFullscreenChanged)[0]));
    std::string found;
    EXPECT_TRUE(RunXdotool("search --sync --onlyvisible --name '^" + title + "$'", &found));
}

// A player who left the game full screen starts it full screen: the window is
// opened so, with one GL context, and posts no switch (whose message would
// have the scripts loaded again); switched off, it takes the size asked for.
TEST_F(GameWindowDisplayTest, AWindowAskedForFullScreenOpensSoAtOnce) {
    window.reset();
    ASSERT_TRUE(GameWindowGLFW::InitializeGlfw());
    log->Clear();
    recorder.Clear();
    window = KX::CreateGameWindow(&sender, KX::utf8string(title), 1024, 768, 2048, 1536, 2048, 1536, true);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_NE(glfwGetWindowMonitor(window->GetNativeWindow()), nullptr);
    EXPECT_EQ(glfwGetCurrentContext(), window->GetNativeWindow());
    EXPECT_EQ(window->GetWidth(), KX::GetScreenWidth());
    EXPECT_EQ(window->GetHeight(), KX::GetScreenHeight());
    EXPECT_EQ(window->GetFramebufferWidth(), KX::GetScreenWidth());
    EXPECT_EQ(window->GetUnitWidth(), 2048.0f);
    EXPECT_EQ(log->Count("OpenGL Renderer: "), 1) << log->Text();
    PumpFor(100);
    EXPECT_FALSE(recorder.Has(KX::eMsgFullscreenChanged));

    window->SetFullscreen(false);
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_EQ(glfwGetWindowMonitor(window->GetNativeWindow()), nullptr);
    EXPECT_EQ(window->GetWidth(), 1024);
    EXPECT_EQ(window->GetHeight(), 768);
    EXPECT_GE(window->GetX(), 10);
    EXPECT_GE(window->GetY(), 60);
    EXPECT_EQ(window->GetUnitHeight(), 1536.0f);
}

TEST_F(GameWindowDisplayTest, FullScreenAskedForDuringAClickWaitsForPollingToReturn) {
    bool pendingInside = false;
    recorder.onMessage = [&](const KX::Message& message) {
        if (message.type != KX::eMsgMouseLeftDown) return;
        window->SetFullscreen(true);
        pendingInside = window->HasPendingFullscreenSwitch() && !window->IsFullscreen();
    };
    ASSERT_TRUE(ClickUntil(
        10, 10, [&] { return recorder.Has(KX::eMsgMouseLeftDown); }, true));
    ASSERT_TRUE(PumpUntil([&] { return window->IsFullscreen(); }, 5000, 10, true));
    EXPECT_TRUE(pendingInside);
    EXPECT_FALSE(window->HasPendingFullscreenSwitch());
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(KX::eMsgFullscreenChanged); }));
    recorder.onMessage = nullptr;
}

}  // namespace
