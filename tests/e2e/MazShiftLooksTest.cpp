// The built program in a shift, end to end under the virtual display, read
// from its last frame as a player sees it: where the characters' shadows,
// hearts and balloons stand, and the poses of the heroine and her patients.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

using Rgb = uint32_t;

// The heroine's shadow over the ward's floor, and the floor itself.
constexpr Rgb kShadowOnFloor = 0x617475;
constexpr Rgb kFloor = 0x96C1AE;
// The gold of a hidden order's question mark.
constexpr Rgb kQuestionMarkGold = 0xF6C945;
// The paper of a balloon's body.
constexpr Rgb kBalloonPaper = 0xFDFBF4;
// The red of a mood heart.
constexpr Rgb kHeartRed = 0xE03A4E;
// The water in the icon of a glass of water.
constexpr Rgb kWater = 0x4AA8E8;
// The pill of an order icon (art/products/icon_pill.svg).
constexpr Rgb kIconPill = 0xE63946;
// The paper of the heroine's notepad.
constexpr Rgb kNotepad = 0xFFF4B8;
// A patient's bare legs.
constexpr Rgb kShin = 0xE9B892;
// A child patient's shirt.
constexpr Rgb kChildShirt = 0xE8594A;
// The pill on a served cup, and the pictures of the board of the second day.
constexpr Rgb kServedPill = 0xE0524F;
constexpr Rgb kBoardGlass = 0x90CAF9;
constexpr Rgb kBoardPill = 0xEF5350;
constexpr Rgb kBoardHeart = 0xE53935;
// On the second day's screen: where the play table's patient sits (its
// chair's character position) and the board of pictures' top left corner.
constexpr double kPlaySeat[2] = {632, 530};
constexpr double kGestureBoard[2] = {410, 1200};

// The last frame of a run, read in the game's units (2048 across).
struct LastFrame {
    KX::Test::RgbPicture picture;
    double scale = 1.0;

    bool Read(const fs::path& shot) {
        if (!picture.Read(shot)) return false;
        scale = picture.width / KX::Test::kUnitWidth;
        return true;
    }
    // The pixel at window pixel (x, y); black outside.
    Rgb Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 0;
        const uint8_t* p = picture.Pixel(x, y);
        return (Rgb(p[0]) << 16) | (Rgb(p[1]) << 8) | p[2];
    }
    // How many pixels of the rectangle (in units) pass the test.
    int Count(double left, double top, double right, double bottom, const std::function<bool(Rgb)>& test) const {
        int count = 0;
        for (int y = int(top * scale); y < int(bottom * scale); ++y)
            for (int x = int(left * scale); x < int(right * scale); ++x) count += test(Pixel(x, y)) ? 1 : 0;
        return count;
    }
};

bool ColourNear(Rgb got, Rgb want, int tolerance = 16) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance) return false;
    return true;
}
std::function<bool(Rgb)> ColourIs(Rgb want, int tolerance = 16) {
    return [want, tolerance](Rgb got) { return ColourNear(got, want, tolerance); };
}

// The numbers after `key` on the record's line that starts with it.
std::istringstream FieldNumbers(const std::string& record, const std::string& key) {
    return std::istringstream(KX::Test::RecordField(record, key));
}

class MazShiftLooks : public KX::Test::GameCopyTest {
protected:
    MazShiftLooks() : GameCopyTest("maz_shift_looks") {}

    // Runs the first day with the hook's action (see WriteWardHook) and
    // reads back what it wrote and its last frame. The action runs until it
    // has written its lines, into `lines`; the spotlight on the day's first
    // order, which would darken the picture, stays off.
    std::string RunWard(const std::string& action, const std::string& prelude = "") {
        KX::Test::WriteWardHook(game.content,
                                "if written then return end\n"
                                "lines = lines or {}\n"
                                "if level.getFocusLayer then level.getFocusLayer:hide() end\n" +
                                    action,
                                prelude);
        const fs::path shot = folder.Path() / "looks.png";
        // The hook ends the run; the time is a safety net for a busy machine.
        run = game.TimedRun(shot, "240", 300, KX::Test::kQuickFrameMs);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(frame.Read(shot)) << run.output;
        return KX::Test::ReadFile(record);
    }

    const fs::path record = folder.Path() / "looks.txt";
    KX::Test::RunResult run;
    LastFrame frame;
};

TEST_F(MazShiftLooks, TheHeroinesShadowLiesAtHerFeet) {
    // Once she has stood still for a second after her greeting, the hook
    // writes down where her feet are on the screen and quits.
    const std::string text = RunWard(R"(
        local still = hero.state == 'idle' and not taskSystem:hasAnyTaskFor(hero) and
                      not taskSystem:getScriptedAnimation('preShift')
        stillFrames = still and (stillFrames or 0) + 1 or 0
        if stillFrames < 10 then return end
        lines[#lines + 1] = string.format('feet %d %d', hero.screenX, hero.screenY)
        )" + KX::Test::WriteLinesAndQuit(record));
    double x = 0, y = 0;
    ASSERT_TRUE(FieldNumbers(text, "feet") >> x >> y) << text << run.output;
    // The shadow spreads on the floor around her feet, none of it a
    // step's length below them.
    EXPECT_GT(frame.Count(x - 40, y - 12, x + 40, y + 12, ColourIs(kShadowOnFloor)), 20) << x << " " << y;
    EXPECT_EQ(frame.Count(x - 40, y + 30, x + 40, y + 140, ColourIs(kShadowOnFloor)), 0) << x << " " << y;
    EXPECT_GT(frame.Count(x - 40, y + 30, x + 40, y + 140, ColourIs(kFloor, 8)), 0) << "no floor below her";
}

TEST_F(MazShiftLooks, AnOrderAfterTwoLostHeartsShowsWhatItWants) {
    // The first group to order at a table loses two hearts in a row, each
    // as soon as its hearts let it; a second later the hook writes down
    // where its balloon is on the screen and quits.
    const std::string text = RunWard(R"(
        if not watched then
            for _, group in ipairs(groups()) do
                if group.state == 'Ordering' and group.table and group.table.overhead then
                    watched, startMood = group, group.mood
                end
            end
            return
        end
        if watched.state ~= 'Ordering' then
            lines[#lines + 1] = 'left ' .. watched.state
        elseif watched.mood > startMood - 2 then
            watched.moodTimer.duration = 1
            return
        else
            settled = (settled or 0) + 1
            if settled < 10 then return end
            local balloon = watched.table.overhead
            lines[#lines + 1] = string.format('balloon %d %d %d %d', balloon.screenX, balloon.screenY,
                                              balloon.width, balloon.height)
        end
        )" + KX::Test::WriteLinesAndQuit(record),
                                     KX::Test::kPlayerHelpers);
    double x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(FieldNumbers(text, "balloon") >> x >> y >> width >> height) << text << run.output;
    // The balloon stands on its bottom centre. A patient who loses heart
    // tells the order again: its middle shows the water's blue or the
    // pill's red, not the gold of a question mark.
    const auto left = x - width / 2, top = y - height, right = x + width / 2;
    EXPECT_LT(frame.Count(left, top, right, y, ColourIs(kQuestionMarkGold)), 20) << x << " " << y;
    EXPECT_GT(
        frame.Count(left, top, right, y, ColourIs(kWater)) + frame.Count(left, top, right, y, ColourIs(kIconPill)), 100)
        << x << " " << y << " " << width << " " << height;
}

// The hook's action for a patient waiting standing at its lookout (not in
// the waiting room): the first group found so is watched, and `onFound`
// (Lua) runs on it as `group`; a second later the hook writes down where its
// first patient stands on the screen, how tall it is, the group's state and
// what floats over the patient, and quits.
std::string WaitingPatientAction(const fs::path& record, const std::string& onFound) {
    return R"(
        if not watched then
            for _, group in ipairs(groups()) do
                if group.state == 'WaitingAtLookout' and not group.table and group.place ~= 'waitzone' and
                   group.main then
                    watched, since = group, frames
                    )" +
           onFound + R"(
                end
            end
            return
        end
        if frames < since + 10 then return end
        local main = watched.main
        lines[#lines + 1] = string.format('patient %d %d %d %s %s', main.screenX, main.screenY, main.height,
                                          watched.state, main.overhead and main.overhead.className or 'nothing')
        )" +
           KX::Test::WriteLinesAndQuit(record);
}

TEST_F(MazShiftLooks, APatientWaitingWithNoStationAheadShowsNoEmptyBalloon) {
    // On the second day, whose patients each come for one place.
    const std::string text =
        RunWard(WaitingPatientAction(record, ""), KX::Test::kSecondDayFirst + KX::Test::kPlayerHelpers);
    double x = 0, y = 0, height = 0;
    std::string state, over;
    ASSERT_TRUE(FieldNumbers(text, "patient") >> x >> y >> height >> state >> over) << text << run.output;
    // Nothing shows a balloon's paper over its head.
    const double top = y - height;
    EXPECT_LT(frame.Count(x - 70, top - 160, x + 70, top, ColourIs(kBalloonPaper, 4)), 40)
        << x << " " << y << " " << height << " " << over;
}

TEST_F(MazShiftLooks, AStandingPatientsHeartsAndBalloonStandAboveItsHead) {
    // The group is given an order, whose balloon then floats over its first
    // patient.
    const std::string text = RunWard(WaitingPatientAction(record, R"(
                    group.order = { class = 'Order', steps = { { '#water' } } }
                    group:createOrderOverhead(true))"),
                                     KX::Test::kPlayerHelpers);
    double x = 0, y = 0, height = 0;
    std::string state, over;
    ASSERT_TRUE(FieldNumbers(text, "patient") >> x >> y >> height >> state >> over) << text << run.output;
    ASSERT_EQ(state, "WaitingAtLookout") << text;
    ASSERT_EQ(over, "OrderBalloon") << text;
    const double top = y - height;
    // The hearts in a row just above the head, none over the body.
    EXPECT_GT(frame.Count(x - 150, top - 60, x + 150, top, ColourIs(kHeartRed, 12)), 50) << x << " " << y;
    EXPECT_EQ(frame.Count(x - 150, top + 60, x + 150, y, ColourIs(kHeartRed, 12)), 0) << x << " " << y;
    // The balloon, its tip too, keeps clear of the head and the hearts,
    // and shows the glass of water ordered.
    EXPECT_EQ(frame.Count(x - 30, top - 40, x + 30, top + 50, ColourIs(kBalloonPaper, 4)), 0) << x << " " << y;
    EXPECT_GT(frame.Count(x - 70, top - 260, x + 70, top - 40, ColourIs(kWater, 8)), 100) << x << " " << y;
}

// Lua for the hooks that follow the first group to order: every group
// orders a glass of water, and `served` becomes the first group that orders
// at a table.
constexpr const char* kWaterForTheFirstToOrder = R"(
        if not waterOrders then
            waterOrders = true
            level.generateOrderDescription = function(steps, size, group)
                return { class = 'Order', steps = { { '#water' } } }
            end
        end
        if not served then
            for _, group in ipairs(groups()) do
                if group.state == 'Ordering' and group.table then served = group end
            end
        end
)";

// The hook's action for her work at a table: every group orders a glass of
// water; the player waits for the first group that orders, and when `fetch`
// clicks the dispenser once it is ready and she is free, then (with or
// without the glass) the group's table; 300 ms into her work there (it
// lasts 800 ms) the hook writes down where she stands on the screen and
// quits.
std::string WorkAtTableAction(const fs::path& record, bool fetch) {
    return std::string(kWaterForTheFirstToOrder) + R"(
        if not ready then
            ready = true
            local starts = level.onWorkStart
            level.onWorkStart = function(self, task)
                if served and task.actor == hero and task.target == served.table then workAt = frames end
                return starts(self, task)
            end
        end
        if not served then return end
        if workAt then
            if frames < workAt + 3 then return end
            lines[#lines + 1] = string.format('heroine %d %d %d %d %s', hero.screenX, hero.screenY, hero.width,
                                              hero.height, tostring(hero.currentAnimation))
            )" +
           KX::Test::WriteLinesAndQuit(record) + R"(
            return
        end
        local busy = taskSystem:getScriptedAnimation('fetch') or taskSystem:getScriptedAnimation('serve') or
                     hero.state ~= 'idle'
        if busy or served.state ~= 'Ordering' or frames < (nextClick or 0) then return end
        nextClick = frames + 5
        if )" +
           (fetch ? "true" : "false") + R"( and countOnTray('#water') == 0 then
            if level:getObject('water_dispenser').state == 'available' then KX.postClick(1596, 200) end
            return
        end
        click(served.table)
        )";
}

// Whichever way she faces, her notepad shows.
void ExpectTakingNotes(const LastFrame& frame, const std::string& text, const std::string& output) {
    double x = 0, y = 0, width = 0, height = 0;
    std::string pose;
    ASSERT_TRUE(FieldNumbers(text, "heroine") >> x >> y >> width >> height >> pose) << text << output;
    EXPECT_GT(frame.Count(x - width / 2, y - height, x + width / 2, y, ColourIs(kNotepad, 8)), 100)
        << x << " " << y << " " << pose;
}

TEST_F(MazShiftLooks, TheHeroineTakesNotesWhileSheServesAtATable) {
    const std::string text = RunWard(WorkAtTableAction(record, true), KX::Test::kPlayerHelpers);
    ExpectTakingNotes(frame, text, run.output);
}

TEST_F(MazShiftLooks, TheHeroineTakesNotesAtATableSheReachesEmptyHanded) {
    const std::string text = RunWard(WorkAtTableAction(record, false), KX::Test::kPlayerHelpers);
    ExpectTakingNotes(frame, text, run.output);
}

// Seated in profile, a patient's shins come down in front of it, where a
// patient standing would show none; its own legs, under it, do not show.
void ExpectSeatedInProfile(const LastFrame& frame, const std::string& text, const std::string& output) {
    std::istringstream lines(text);
    int seated = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, facing, kind, pose;
        double x = 0, y = 0;
        if (!(words >> word >> x >> y >> facing >> kind >> pose) || word != "seated") continue;
        ++seated;
        const double ahead = (facing == "left" ? -1 : 1) * (kind == "child" ? 24 : 30);
        EXPECT_GT(frame.Count(x + ahead - 3, y - 24, x + ahead + 3, y - 16, ColourIs(kShin, 8)), 0) << line;
        EXPECT_EQ(frame.Count(x - 3, y - 24, x + 3, y - 16, ColourIs(kShin, 8)), 0) << line;
    }
    EXPECT_GT(seated, 0) << text << output;
}

TEST_F(MazShiftLooks, PatientsStaySeatedWhileTheyEat) {
    // Every group orders a glass of water, and the first group to order is
    // handed it at once; a second into its meal the hook writes down where
    // each of its patients sits on the screen, which way it faces and how
    // big a patient it is, and quits.
    const std::string text = RunWard(std::string(kWaterForTheFirstToOrder) + R"(
        if not served then return end
        if not handed then
            handed = true
            served:deliverProductsFromTray(nil, '#water')
        end
        if served.state ~= 'Eating' then return end
        eatingFrames = (eatingFrames or 0) + 1
        if eatingFrames < 10 then return end
        for _, member in ipairs(served.customers) do
            lines[#lines + 1] = string.format('seated %d %d %s %s %s', member.screenX, member.screenY,
                                              tostring(member.direction), tostring(member.traits),
                                              tostring(member.currentAnimation))
        end
        )" + KX::Test::WriteLinesAndQuit(record),
                                     KX::Test::kPlayerHelpers);
    ExpectSeatedInProfile(frame, text, run.output);
}

// The hook's action for the second day's special patients: once the group
// of the class orders, it is handed what it asks for (the untidy child its
// glass of water, then its game); half a second after it entered `state`
// the hook writes that it was shown and quits.
std::string SpecialPatientAction(const fs::path& record, const std::string& groupClass, const std::string& state) {
    return R"(
        for _, group in ipairs(groups()) do
            if group.className == ')" +
           groupClass + R"(' then
                if group.state == 'Ordering' and not handed then
                    handed = true
                    if group.className == 'UntidyCustomerGroup' then
                        group.order = { class = 'Order', steps = { { '#water' }, { '#restock2' } } }
                    end
                    for _, name in ipairs(group.order.currentStep.productNames) do
                        group:deliverProductsFromTray(nil, name)
                    end
                end
                if group.state == ')" +
           state + R"(' then since = since or frames end
            end
        end
        if not since or frames < since + 5 then return end
        lines[#lines + 1] = 'shown yes'
        )" +
           KX::Test::WriteLinesAndQuit(record);
}

TEST_F(MazShiftLooks, TheUntidyChildsStandInPlaysWhereTheChildSat) {
    const std::string text = RunWard(SpecialPatientAction(record, "UntidyCustomerGroup", "Playing"),
                                     KX::Test::kSecondDayFirst + KX::Test::kPlayerHelpers);
    ASSERT_EQ(KX::Test::RecordField(text, "shown"), "yes") << text << run.output;
    // The child is away; its stand-in's shirt shows where it sat, before
    // its chair by the play table.
    EXPECT_GT(frame.Count(kPlaySeat[0] - 10, kPlaySeat[1] - 110, kPlaySeat[0] + 10, kPlaySeat[1] - 60,
                          ColourIs(kChildShirt, 8)),
              50);
}

TEST_F(MazShiftLooks, TheGestureBoardsPlateLeavesItsPicturesInSight) {
    const std::string text = RunWard(SpecialPatientAction(record, "GestureCustomerGroup", "Eating"),
                                     KX::Test::kSecondDayFirst + KX::Test::kPlayerHelpers);
    ASSERT_EQ(KX::Test::RecordField(text, "shown"), "yes") << text << run.output;
    // While its patient gestures the board carries what it was served (a
    // glass of water or a pill in its cup) on its ledge, none of it over its
    // three pictures (a glass, a pill, a heart), which show whole.
    const double left = kGestureBoard[0], top = kGestureBoard[1];
    const auto served = [](Rgb colour) { return ColourIs(kWater, 4)(colour) || ColourIs(kServedPill, 4)(colour); };
    EXPECT_GT(frame.Count(left, top + 44, left + 96, top + 112, served), 30);
    EXPECT_EQ(frame.Count(left - 40, top - 30, left + 96, top + 44, served), 0);
    EXPECT_GT(frame.Count(left + 16, top + 18, left + 36, top + 40, ColourIs(kBoardGlass, 8)), 60);
    EXPECT_GT(frame.Count(left + 42, top + 24, left + 60, top + 34, ColourIs(kBoardPill, 8)), 10);
    EXPECT_GT(frame.Count(left + 64, top + 20, left + 86, top + 40, ColourIs(kBoardHeart, 8)), 10);
}

}  // namespace
