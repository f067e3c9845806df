/*
 * Checks the work area arithmetic on plain numbers, then the real screen in two states, without
 * GLFW and with it initialised. The test without a window needs the GLFW flag unset, so the other
 * one clears it at its end. Clipboard text is written and read back in the second state.
 */
#include "engine/platform/Screen.h"

#include "engine/platform/Clipboard.h"
#include "engine/platform/PlatformWindow.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

void ExpectArea(const KX::WorkArea& area, int x, int y, int width, int height) {
    EXPECT_EQ(area.x, x);
    EXPECT_EQ(area.y, y);
    EXPECT_EQ(area.width, width);
    EXPECT_EQ(area.height, height);
}

TEST(Screen, WorkAreaTakesTheTaskbarOff) {
    // The rectangles are left, top, right, bottom. The bottom bar begins at 1040, leaving a height
    // of 1040; the left one ends at 60, which moves x to 60 and leaves 1920 - 60 = 1860.
    const KX::TaskbarRect bottom{0, 1040, 1920, 1080};
    const KX::TaskbarRect top{0, 0, 1920, 40};
    const KX::TaskbarRect left{0, 0, 60, 1080};
    const KX::TaskbarRect right{1860, 0, 1920, 1080};
    ExpectArea(KX::ComputeWorkArea(1920, 1080, &bottom), 0, 0, 1920, 1040);
    ExpectArea(KX::ComputeWorkArea(1920, 1080, &top), 0, 40, 1920, 1040);
    ExpectArea(KX::ComputeWorkArea(1920, 1080, &left), 60, 0, 1860, 1080);
    ExpectArea(KX::ComputeWorkArea(1920, 1080, &right), 0, 0, 1860, 1080);
    ExpectArea(KX::ComputeWorkArea(1920, 1080, nullptr), 0, 0, 1920, 1080);
}

// The test command's virtual display is 1280 x 1024 at 24 bits. It is read
// before any window exists (the log's machine line is written first); without
// a display every value is 0.
TEST(Screen, ThePrimaryScreenIsReadWithoutAWindow) {
    ASSERT_FALSE(KX::IsGlfwInitialized());
    const char* display = std::getenv("DISPLAY");
    if (!display) FAIL() << "no display";
    EXPECT_EQ(KX::GetScreenWidth(), 1280);
    EXPECT_EQ(KX::GetScreenHeight(), 1024);
    EXPECT_EQ(KX::GetScreenColorDepth(), 24);
    ExpectArea(KX::GetWorkArea(), 0, 0, 1280, 1024);

    // Copied, because unsetenv may invalidate the pointer from getenv. The zeros that follow show
    // that the display is looked up again on later calls.
    const std::string saved = display;
    ::unsetenv("DISPLAY");
    EXPECT_EQ(KX::GetScreenWidth(), 0);
    EXPECT_EQ(KX::GetScreenHeight(), 0);
    EXPECT_EQ(KX::GetScreenColorDepth(), 0);
    ExpectArea(KX::GetWorkArea(), 0, 0, 0, 0);
    ::setenv("DISPLAY", saved.c_str(), 1);
}

// Runs under the virtual display of the test command.
TEST(Screen, WithGlfwTheMonitorAndClipboardAreTheDisplays) {
    if (!glfwInit()) FAIL() << "no display";
    KX::SetGlfwInitialized(true);
    const int width = KX::GetScreenWidth();
    const int height = KX::GetScreenHeight();
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_GE(KX::GetScreenColorDepth(), 15);
    const KX::WorkArea area = KX::GetWorkArea();
    EXPECT_GT(area.width, 0);
    EXPECT_LE(area.x + area.width, width);
    EXPECT_LE(area.y + area.height, height);

    // The two-byte character shows that UTF-8 passes through whole.
    KX::WriteClipboardText(nullptr, "caf\xC3\xA9 clip");
    EXPECT_EQ(KX::ReadClipboardText(nullptr), "caf\xC3\xA9 clip");

    // Cleared before glfwTerminate, so that the flag does not stay set once GLFW is down.
    KX::SetGlfwInitialized(false);
    glfwTerminate();
}

}  // namespace
