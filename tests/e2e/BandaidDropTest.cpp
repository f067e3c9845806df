// The Bandaid game played with the real pointer (xdotool) in the built
// program, full screen on the display (1280 x 1024) and in a window of
// 1024 x 768: the first day's patient who comes for the game gets it, its
// how-to-play page is closed at its close mark, and a bandaid is carried
// by the pointer onto the middle of its scratch as drawn. The carried
// bandaid hangs centred under the pointer and sticks where it is let go;
// the frame's name tag shows the patient's picture.

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/Xdotool.h"

namespace {

namespace fs = std::filesystem;

using KX::Test::ReadFile;
using KX::Test::RecordField;
using KX::Test::RunResult;
using KX::test::RunXdotool;

// The hook's side. Its action sends every other group home, sends Velmira
// to the table of the group that orders the game, and once the frame is up
// writes, each frame, what the test needs to aim (in screen units): the
// frame's middle, whether the how-to-play page is up, the middles of the
// first bandaid of the round shape and of its scratch, and the name tag's
// picture; while that bandaid is carried, where its middle is drawn. When
// the test has let go it writes whether the bandaid stuck and quits, the
// frame still open for the last picture.
std::string HookAction(const fs::path& folder) {
    const std::string status = (folder / "status.txt").string();
    const std::string released = (folder / "released").string();
    return std::string(KX::Test::kPlayerHelpers) + "local statusPath, releasedPath = '" + status + "', '" + released +
           "'\n" + R"(
        lines = lines or {}
        if written then return end
        local function middle(node)
            return node.screenX - node.x + (node.left + node.right) / 2,
                   node.screenY - node.y + (node.top + node.bottom) / 2
        end
        for _, g in ipairs(groups()) do
            if g.ordersBandaid then
                local frame = scene:getDialog('MINIGAME_' .. g.name)
                if frame then
                    bandaidFrame = frame
                elseif g.state == 'Ordering' and g.order and not sent then
                    sent = true
                    click(g.table)
                end
            elseif g.state == 'Ordering' then
                g:leave(false)
            end
        end
        if not bandaidFrame then return end
        local bandaid, scratch, page
        local icon = bandaidFrame:getChild({ 'portrain_icon' })
        local node = bandaidFrame:firstChild()
        while node do
            local kind = node.className
            if node.name == '' and node.frame == 0 and node.width == 160 then
                if kind == 'Button' and not bandaid then bandaid = node end
                if kind == 'Sprite' and node.visible and not scratch then scratch = node end
            end
            if kind == 'Sprite' and node.width == 2730 and node.visible then page = true end
            node = node:getSibling()
        end
        if not (bandaid and scratch and icon) then return end
        -- Both as they lie before anything is carried (the carried one's
        -- shadow looks like a scratch).
        home = home or { middle(bandaid) }
        spot = spot or { middle(scratch) }
        local bx, by = middle(bandaid)
        local fx, fy = bandaidFrame.screenX, bandaidFrame.screenY
        local sx, sy = spot[1], spot[2]
        local text = table.concat({
            'frame ' .. fx .. ' ' .. fy, 'page ' .. (page and 'yes' or 'no'),
            'bandaid ' .. home[1] .. ' ' .. home[2], 'scratch ' .. sx .. ' ' .. sy,
            'icon ' .. icon.screenX .. ' ' .. icon.screenY .. ' ' .. (icon.screenX + icon.width) .. ' '
                .. (icon.screenY + icon.height),
            'held ' .. bx .. ' ' .. by }, '\n') .. '\n'
        local out = io.open(statusPath, 'w')
        out:write(text)
        out:close()
        local done = io.open(releasedPath)
        if done then
            done:close()
            afterRelease = (afterRelease or 0) + 1
            if afterRelease >= 10 then
                lines[#lines + 1] = 'stuck ' .. (bandaid.visible and 'no' or 'yes')
                lines[#lines + 1] = 'icon ' .. icon.screenX .. ' ' .. icon.screenY .. ' '
                    .. (icon.screenX + icon.width) .. ' ' .. (icon.screenY + icon.height)
)" + KX::Test::WriteLinesAndQuit(folder / "record.txt") +
           R"(
            end
        end
)";
}

// Where the game's window is on the display and how many of its pixels a
// unit takes (the screen is 2048 units wide).
struct Window {
    int x = 0, y = 0, width = 0, height = 0;
    double PixelsPerUnit() const { return width / KX::Test::kUnitWidth; }
    int ScreenX(double units) const { return x + static_cast<int>(std::lround(units * PixelsPerUnit())); }
    int ScreenY(double units) const { return y + static_cast<int>(std::lround(units * PixelsPerUnit())); }
};

bool FindWindow(Window& window) {
    std::string text;
    if (!RunXdotool("search --name '^Maz$' getwindowgeometry", &text)) return false;
    std::istringstream in(text);
    bool position = false, size = false;
    for (std::string line; std::getline(in, line);) {
        position = position || std::sscanf(line.c_str(), " Position: %d,%d", &window.x, &window.y) == 2;
        size = size || std::sscanf(line.c_str(), " Geometry: %dx%d", &window.width, &window.height) == 2;
    }
    return position && size && window.width > 0;
}

// Two numbers after the key in the status the hook writes.
bool StatusPoint(const std::string& status, const char* key, double& x, double& y) {
    return std::sscanf(RecordField(status, key).c_str(), "%lf %lf", &x, &y) == 2;
}

class BandaidDrop : public KX::Test::GameCopyTest {
protected:
    BandaidDrop() : GameCopyTest("maz_bandaid_drop") {}

    // The player's hand, while the game runs: it waits for the frame,
    // closes the page at its close mark, takes the bandaid up and carries it
    // onto its scratch's middle, lets go once the game shows it there, and
    // tells the hook. What it saw goes to `seen`.
    void Play(const std::atomic<bool>& ended, std::string& seen) {
        const fs::path statusFile = folder.Path() / "status.txt";
        std::string status;
        const auto waitFor = [&](const std::function<bool()>& ready) {
            while (!ended) {
                status = ReadFile(statusFile);
                if (ready()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return false;
        };
        double fx = 0, fy = 0, bx = 0, by = 0, sx = 0, sy = 0;
        if (!waitFor([&] { return StatusPoint(status, "frame", fx, fy); })) return;
        Window window;
        if (!FindWindow(window)) {
            seen += "no window\n";
            return;
        }
        seen += "window " + std::to_string(window.width) + "x" + std::to_string(window.height) + "\n";
        // A new player's first game opens on its how-to-play page, whose
        // close mark stands 905 units right of the frame's middle and 648
        // above it.
        if (!waitFor([&] { return RecordField(status, "page") == "yes"; })) return;
        seen += "page\n";
        RunXdotool("mousemove " + std::to_string(window.ScreenX(fx + 905)) + " " +
                   std::to_string(window.ScreenY(fy - 648)) + " click 1");
        if (!waitFor([&] { return RecordField(status, "page") == "no"; })) return;
        if (!StatusPoint(status, "bandaid", bx, by) || !StatusPoint(status, "scratch", sx, sy)) return;
        RunXdotool("mousemove " + std::to_string(window.ScreenX(bx)) + " " + std::to_string(window.ScreenY(by)) +
                   " mousedown 1");
        // Carried in a few steps, as a hand does.
        for (int step = 1; step <= 5; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            RunXdotool("mousemove " + std::to_string(window.ScreenX(bx + (sx - bx) * step / 5)) + " " +
                       std::to_string(window.ScreenY(by + (sy - by) * step / 5)));
        }
        // Let go once the game draws the bandaid there: under the pointer,
        // give or take a pixel's rounding.
        const double near = 2.0 / window.PixelsPerUnit();
        double hx = 0, hy = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool under = waitFor([&] {
            const bool there =
                StatusPoint(status, "held", hx, hy) && std::abs(hx - sx) <= near && std::abs(hy - sy) <= near;
            // A safety net for a hook that never sees it there.
            return there || std::chrono::steady_clock::now() - start > std::chrono::seconds(30);
        });
        seen += "held " + std::to_string(hx - sx) + " " + std::to_string(hy - sy) + "\n";
        if (!under) return;
        RunXdotool("mouseup 1");
        std::ofstream(folder.Path() / "released") << "yes\n";
    }

    // A run of the first day with the hand at work; the record the hook
    // wrote and what the hand saw.
    void PlayDay(std::string& record, std::string& seen, RunResult& run) {
        KX::Test::WriteWardHook(game.content, HookAction(folder.Path()));
        std::atomic<bool> ended{false};
        std::thread hand([&] { Play(ended, seen); });
        run = game.TimedRun(folder.Path() / "last.png", "400", 480);
        ended = true;
        hand.join();
        record = ReadFile(folder.Path() / "record.txt");
    }

    // The patient's picture fills the name tag's picture place: most of it
    // is neither the tag's own cream nor the panel behind it.
    void ExpectThePatientsPicture(const std::string& record) {
        KX::Test::RgbPicture picture;
        ASSERT_TRUE(picture.Read(folder.Path() / "last.png"));
        double left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_EQ(std::sscanf(RecordField(record, "icon").c_str(), "%lf %lf %lf %lf", &left, &top, &right, &bottom), 4)
            << record;
        ASSERT_GT(right - left, 100.0) << "the name tag shows no picture: " << record;
        const double scale = picture.width / KX::Test::kUnitWidth;
        int gown = 0;
        for (double y = top; y < bottom; y += 1.0 / scale)
            for (double x = left; x < right; x += 1.0 / scale) {
                const uint8_t* p = picture.Pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
                // The adult's violet gown or the child's coral shirt.
                const auto near = [&](int r, int g, int b) {
                    return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
                };
                gown += near(0x7a, 0x5c, 0xc4) || near(0xe8, 0x59, 0x4a) ? 1 : 0;
            }
        EXPECT_GT(gown, 20) << "no patient on the name tag";
    }
};

TEST_F(BandaidDrop, FullScreenTheCarriedBandaidHangsUnderThePointerAndSticksWhereItIsLetGo) {
    if (!KX::test::HasXdotool()) GTEST_FAIL() << "needs xdotool";
    std::string record, seen;
    RunResult run;
    PlayDay(record, seen, run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(seen.find("page"), std::string::npos) << seen;
    EXPECT_EQ(RecordField(record, "stuck"), "yes") << seen << record;
    ExpectThePatientsPicture(record);
}

TEST_F(BandaidDrop, InAWindowOf1024x768TheCarriedBandaidHangsUnderThePointerAndSticksWhereItIsLetGo) {
    if (!KX::test::HasXdotool()) GTEST_FAIL() << "needs xdotool";
    // The first start fills the screen; the player leaves full screen.
    std::ofstream(game.content / "Personal.lua")
        << "local frames = 0\n"
           "gameTree:newChild({ class = 'GameNode', name = 'e2e_windowed', onTick = function(self, ms)\n"
           "    frames = frames + 1\n"
           "    if frames == 2 then KX.registry.fullscreen = false elseif frames == 5 then KX.exitApp() end\n"
           "end })\n";
    const RunResult first = game.TimedRun(folder.Path() / "first.png", "60");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string record, seen;
    RunResult run;
    PlayDay(record, seen, run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(seen.find("window 1024x768"), std::string::npos) << seen;
    EXPECT_NE(seen.find("page"), std::string::npos) << seen;
    EXPECT_EQ(RecordField(record, "stuck"), "yes") << seen << record;
    ExpectThePatientsPicture(record);
}

}  // namespace
