// The product panel beside the choice before the ward's third day, in the
// built program: it opens with the choice and turns the menu bar's map
// button off, its tab slides up to tell more, and its cross slides it away
// and gives the map button back; the shift then starts as always.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class ProductPanel : public KX::Test::GameCopyTest {
protected:
    ProductPanel() : GameCopyTest("maz_product_panel") {}
};

TEST_F(ProductPanel, OpensWithTheChoiceSlidesItsTabAndItsCrossTakesItAwayBeforeTheShift) {
    const fs::path record = folder.Path() / "panel.txt";
    KX::Test::WriteWardHook(game.content,
                            R"(
        if written then return end
        local panel = scene:getDialog('product_chooser')
        local map = level:getChild('map')
        if holdChooser then
            if not panel then
                if not closing then
                    waited = (waited or 0) + 1
                    if waited > 600 then lines = { 'panel none' } holdChooser = false end
                    return
                end
                lines[#lines + 1] = 'gone ' .. tostring(map:isEnabled())
                holdChooser = false
                return
            end
            if not tabAt then
                lines = { 'panel ' .. tostring(map:isEnabled()) }
                local info = panel:getChild('info')
                KX.postClick(info.screenX, info.screenY)
                tabAt = frames
                return
            end
            if closing or frames < tabAt + 30 then return end
            lines[#lines + 1] = 'tab ' .. tostring(panel:getChild('info').collapsed)
            local close = panel:getChild('close')
            KX.postClick(close.screenX, close.screenY)
            closing = true
            return
        end
        if level.elapsedTime > 1000 then
            lines[#lines + 1] = 'shift ' .. tostring(scene:getDialog('product_chooser') == nil)
)" + KX::Test::WriteLinesAndQuit(record) +
                                R"(
        end
)",
                            "holdChooser = true\n" + KX::Test::ShiftFirst("ward_day3.lua"));
    // The hook ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "panel.png", "120", 180, KX::Test::kSteadyFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    // Open, the map button is off; the tab went up; gone, the button is back.
    EXPECT_EQ(KX::Test::RecordField(text, "panel"), "false") << text << run.output;
    EXPECT_EQ(KX::Test::RecordField(text, "tab"), "false") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "gone"), "true") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "shift"), "true") << text;
}

}  // namespace
