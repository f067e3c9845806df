// The game's icon on a real window of the virtual display: the window
// manager's property holds every size built from the SVG, with the SVG's
// colours, on every native window the game window makes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/framework/GameWindowGLFW.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/ProgramIcon.h"
#include "engine/platform/MessagePump.h"
#include "source/game/app/MazIcon.h"
#include "tests/support/DisplayTurn.h"

// Last: the X11 headers GLFW's native access brings define names that clash.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

namespace {

// The icon property of an X window: each picture as its width, its height
// and its pixels as 0xAARRGGBB words, by width.
std::map<int, std::vector<unsigned long>> IconOf(unsigned long window) {
    const std::string command =
        "timeout 10 xprop -id " + std::to_string(window) + " -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t count = fread(buffer, 1, sizeof(buffer), pipe)) text.append(buffer, count);
        pclose(pipe);
    }
    std::map<int, std::vector<unsigned long>> pictures;
    const size_t equals = text.find('=');
    if (equals == std::string::npos) return pictures;
    std::string numbers = text.substr(equals + 1);
    for (char& c : numbers)
        if (c == ',') c = ' ';
    std::istringstream in(numbers);
    unsigned long width = 0, height = 0;
    while (in >> width >> height) {
        std::vector<unsigned long>& pixels = pictures[int(width)];
        pixels.resize(width * height);
        for (unsigned long& pixel : pixels) in >> pixel;
    }
    return pictures;
}

bool Near(unsigned long argb, unsigned long want) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((argb >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
        if (std::abs(a - b) > 24) return false;
    }
    return true;
}

void ExpectTheBuiltIcon(unsigned long window, const char* when) {
    SCOPED_TRACE(when);
    const std::map<int, std::vector<unsigned long>> pictures = IconOf(window);
    std::vector<int> sizes;
    for (const auto& [size, pixels] : pictures) sizes.push_back(size);
    ASSERT_EQ(sizes, (std::vector<int>{16, 32, 48, 128}));
    for (const auto& [size, pixels] : pictures) {
        SCOPED_TRACE(size);
        // A point of the SVG's 64-unit square, at the pixel that covers it.
        const auto at = [&, size = size, &pixels = pixels](float x, float y) {
            return pixels[size_t(int(y * size / 64.0f)) * size_t(size) + size_t(int(x * size / 64.0f))];
        };
        EXPECT_EQ(at(0.5f, 0.5f) >> 24, 0u) << "outside the rounded tile";
        EXPECT_TRUE(Near(at(7.0f, 32.0f), 0xFF167A8Cul)) << std::hex << at(7.0f, 32.0f) << " the tile";
        EXPECT_TRUE(Near(at(32.0f, 14.0f), 0xFFFFFFFFul)) << std::hex << at(32.0f, 14.0f) << " the cross";
        if (size >= 32) {
            EXPECT_TRUE(Near(at(32.0f, 35.0f), 0xFFD62839ul)) << std::hex << at(32.0f, 35.0f) << " the heart";
        }
    }
}

void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        while (KX::PumpMessages()) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(MazIcon, EveryWindowShowsTheBuiltSizesBeforeAndAfterFullScreen) {
    if (!std::getenv("DISPLAY") || std::system("command -v xprop >/dev/null 2>&1") != 0)
        FAIL() << "needs a display and xprop";
    KX::Test::DisplayTurn turn;
    KX::MessageSender sender;
    const std::string title = "maz icon test " + std::to_string(getpid());
    const auto open = [&] {
        bool up = KX::GameWindowGLFW::InitializeGlfw();
        for (int attempt = 0; attempt < 30 && !up; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            up = KX::GameWindowGLFW::InitializeGlfw();
        }
        EXPECT_TRUE(up);
        return up ? KX::CreateGameWindow(&sender, KX::utf8string(title), 640, 480, 2048, 1536, 2048, 1536, false)
                  : nullptr;
    };

    // A program that built in no icon leaves its window without one.
    auto window = open();
    ASSERT_TRUE(window);
    PumpFor(100);
    EXPECT_TRUE(IconOf(glfwGetX11Window(window->GetNativeWindow())).empty());
    window.reset();

    KX::SetProgramIcon(MazIconFiles());
    ASSERT_EQ(KX::GetProgramIcon().size(), 4u);
    window = open();
    ASSERT_TRUE(window);
    PumpFor(100);
    ExpectTheBuiltIcon(glfwGetX11Window(window->GetNativeWindow()), "windowed");

    window->SetFullscreen(true);
    ASSERT_TRUE(window->IsFullscreen());
    PumpFor(100);
    ExpectTheBuiltIcon(glfwGetX11Window(window->GetNativeWindow()), "full screen");

    window->SetFullscreen(false);
    ASSERT_FALSE(window->IsFullscreen());
    PumpFor(100);
    ExpectTheBuiltIcon(glfwGetX11Window(window->GetNativeWindow()), "windowed again");
    window.reset();
    KX::SetProgramIcon({});
}

}  // namespace
