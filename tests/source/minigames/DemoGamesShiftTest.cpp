// A shift in which a patient orders each of the demo's minigames in turn,
// in a real window with the demo's pictures and tables: the hero's work at
// the patient opens the game's frame, its tutorial page is clicked away as
// on a first play, and the game is won by input through the application's
// input handler. After each game the shift's pause and clock are as they
// were before it, and the patient's group holds the hearts and the score
// the frame pays.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/framework/InputHandler.h"
#include "engine/framework/Scene.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/math/Random.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/WorkTask.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/shift/ShiftState.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/minigames/Minigame.h"
#include "tests/source/dialogs/DemoDrawSupport.h"
#include "tests/source/minigames/DemoFrameInput.h"
#include "tests/source/minigames/DemoGameWinners.h"
#include "tests/support/LogCapture.h"

namespace {

// Every game a patient can order: its id, the global table its demo
// description fills and the script that holds it.
struct OrderedGame {
    const char* id;
    const char* table;
    const char* script;
};
const OrderedGame kOrderedGames[] = {
    {"bandaid", "Bandaid", "content/script/Minigames.lua"},
    {"removal", "Removal", "content/script/minigames/Removal.lua"},
    {"laser", "Laser", "content/script/minigames/Laser.lua"},
    {"serummatch", "SerumMatch", "content/script/minigames/SerumMatch.lua"},
    {"sorespot", "SoreSpot", "content/script/minigames/SoreSpot.lua"},
    {"xray", "XRay", "content/script/minigames/XRay.lua"},
    {"yoga", "Yoga", "content/script/minigames/Yoga.lua"},
    {"bloodpressure", "BloodPressure", "content/script/minigames/BloodPressure.lua"},
    {"lung", "Lung", "content/script/minigames/Lung.lua"},
    {"germmatch", "GermMatch", "content/script/minigames/GermMatch.lua"},
    {"ultrasound", "Ultrasound", "content/script/minigames/Ultrasound.lua"},
    {"vitamin", "Vitamin", "content/script/minigames/Vitamin.lua"},
};

// The group's mood before its game: room for three hearts below the full
// mood, at which the frame pays no hearts.
constexpr int32_t kMoodBeforeGame = 3;
constexpr int kHeaderHearts = 3;
// Frames the frame may take to show its page, or to close once won.
constexpr int kFramesToSettle = 200;

class DemoGamesShift : public DemoDraw::DemoWorld {
protected:
    DemoGamesShift() : DemoWorld(DemoDraw::kDemoWindowedGame + "{ name = 'InputHandler' },\n") {}

    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        for (const OrderedGame& game : kOrderedGames) RunCheckoutFile(game.script);
        KX::Random::Get().SetSeed(20240611);
        ASSERT_NE(world.App().GetUpdateTask(), nullptr);

        // The shift: running, with a long day on its clock, every game in
        // its list, each at its table's hardest difficulty.
        shift = new MazLevel();
        world.Root()->AddChild(shift.Get());
        shift->CreateLayers(Level::kLayerCount);
        shift->SetGameLayer(shift->GetLayer(0));
        shift->SetGroundLayer(shift->GetLayer(1));
        shift->SetSystemLayer(shift->GetLayer(4));
        shift->SetTopLayer(shift->GetLayer(8));
        world.State()->GetGlobals()["level"] = shift->GetTable();
        world.Run(
            "level.values = { closeDelay = 3600000 } "
            "levelDesc = {} "
            "for _, game in ipairs({ " +
            IdsAndTables() +
            " }) do "
            "    local variations = _G[game[2]].variations "
            "    levelDesc[game[1]] = { variations[#variations].difficulty } "
            "end");
        shift->ReadMinigames(world.Run("return { minigames = { " + Ids() + " } }"));
        shift->ComputeLevelDuration();
        shift->SetTimerActive(true);
        shift->SetShiftState(ShiftState::Running);
        hero = dynamic_cast<Character*>(
            shift->GetGameLayer()->AddChildFromDescription(world.Run("return { class = 'Character', name = 'hero' }")));
        ASSERT_NE(hero, nullptr);
        shift->SetHero(KX::SmartPtr<Character>(hero));
    }

    // The ids, and the ids with their tables, as Lua list entries.
    static std::string Ids() {
        std::string list;
        for (const OrderedGame& game : kOrderedGames) list += std::string("'") + game.id + "', ";
        return list;
    }
    static std::string IdsAndTables() {
        std::string list;
        for (const OrderedGame& game : kOrderedGames)
            list += std::string("{ '") + game.id + "', '" + game.table + "' }, ";
        return list;
    }

    // One frame: the shift's tree first, then the application's (the scene
    // with its dialogs, and the animations), so a frame that closes gives
    // the shift back its clock from the next frame on.
    void Play(int ms) {
        world.Tick(ms);
        world.App().GetUpdateTask()->Update(ms);
    }

    // A patient waiting in the shift whose order is the game.
    Customer* PatientOrdering(const char* id) {
        KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
        group->SetName(KX::utf8string(std::string("patients_") + id));
        shift->GetGameLayer()->AddChild(group.Get());
        KX::SmartPtr<Customer> patient(new Customer());
        patient->SetName(KX::utf8string(std::string("patient_") + id));
        shift->GetGameLayer()->AddChild(patient.Get());
        patient->SetGroup(group.Get());
        group->AddCustomer(patient.Get());
        auto order = std::make_shared<Order>();
        order->AddStep()->AddProduct(KX::utf8string(id));
        group->SetOrder(order);
        group->OverwriteState(CustomerGroupState::Ordering);
        group->SetMood(kMoodBeforeGame);
        return patient.Get();
    }

    // The hero's work at the patient, started and finished.
    void Serve(Customer* patient) {
        auto work = std::make_shared<WorkTask>();
        work->SetActor(hero);
        work->SetWorkObject(patient);
        patient->OnWorkStart(work.get());
        patient->OnWorkFinish(work.get());
    }

    // The frame the serving opened for the group.
    MinigameDialog* FrameOf(CustomerGroup* group) {
        KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
        for (const KX::SmartPtr<KX::Dialog>& dialog : scene->GetDialogs()) {
            auto* frame = dynamic_cast<MinigameDialog*>(dialog.Get());
            if (frame && frame->GetGroup() == group) return frame;
        }
        return nullptr;
    }

    static int KeptHearts(MinigameDialog* frame) {
        int kept = 0;
        for (const KX::SmartPtr<KX::Sprite>& heart : frame->GetHearts())
            if (heart && heart->GetFrame() == 1) ++kept;
        return kept;
    }

    int HeartPoints(const OrderedGame& game) {
        return static_cast<int>(world.State()->GetGlobals().Get(game.table).Get("heartPoints").AsNumber());
    }

    KX::TestSupport::LogCapture log;
    KX::SmartPtr<MazLevel> shift;
    Character* hero = nullptr;
};

TEST_F(DemoGamesShift, EveryOrderedGameIsWonAndTheShiftRunsOnWithTheGroupPaid) {
    std::map<std::string, DemoWin::Winner> winners = DemoWin::FirstWinners();
    for (const auto& [id, winner] : DemoWin::SecondWinners()) winners.emplace(id, winner);
    KX::InputHandler* handler = world.App().GetInputHandler().get();
    ASSERT_NE(handler, nullptr);

    for (const OrderedGame& game : kOrderedGames) {
        SCOPED_TRACE(game.id);
        const auto winner = winners.find(game.id);
        if (winner == winners.end()) {
            ADD_FAILURE() << "no winner plays it";
            continue;
        }
        Customer* patient = PatientOrdering(game.id);
        CustomerGroup* group = patient->GetGroup();
        // The shift's clock runs before the patient is served.
        for (int f = 0; f < 6; ++f) Play(16);
        const float clock = shift->GetElapsedTime();
        const int pauses = shift->GetPauseCount();
        ASSERT_EQ(pauses, 0);
        const int32_t mood = group->GetMood();

        Serve(patient);
        // What the hand-over itself earns is not the frame's to pay.
        const int32_t score = shift->GetScore().GetValue();
        MinigameDialog* frame = FrameOf(group);
        ASSERT_NE(frame, nullptr) << "serving opened no frame";
        const KX::SmartPtr<MinigameDialog> hold(frame);
        ASSERT_NE(frame->GetMinigame(), nullptr);
        EXPECT_TRUE(shift->IsPaused());

        // A first play: the page shows until a click sends it away.
        for (int f = 0; f < kFramesToSettle && !frame->IsTutorialBuilt(); ++f) Play(16);
        ASSERT_TRUE(frame->IsTutorialBuilt()) << "no tutorial page on a first play";
        DemoWin::HandlerInput input(*handler, *frame, [this](int ms) { Play(ms); });
        input.Press(KX::Pointf(0.0f, 0.0f));
        input.Release(KX::Pointf(0.0f, 0.0f));
        input.Wait(32);
        ASSERT_EQ(frame->GetMinigame()->GetTutorialPhase(), Minigame::kTutorialFirstPlay);
        ASSERT_EQ(frame->GetState(), MinigameDialog::kStateRunning);

        winner->second(*frame, input);
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        for (int f = 0; f < kFramesToSettle && frame->GetState() != MinigameDialog::kStateClosed; ++f) Play(16);
        ASSERT_EQ(frame->GetState(), MinigameDialog::kStateClosed);

        EXPECT_TRUE(frame->WasSuccess());
        EXPECT_EQ(shift->GetPauseCount(), pauses);
        EXPECT_EQ(shift->GetElapsedTime(), clock);
        // A first play runs no time bar: every header heart is kept.
        const int kept = KeptHearts(frame);
        EXPECT_EQ(kept, kHeaderHearts);
        EXPECT_EQ(group->GetMood(), mood + kept);
        EXPECT_EQ(shift->GetScore().GetValue(), score + kept * HeartPoints(game));
        EXPECT_FALSE(log.Contains("no game could be made"));
        // Every pause taken was given back once, none more often.
        EXPECT_FALSE(log.Contains("pause count is lowered below 0"));
        // The shift runs on.
        Play(16);
        EXPECT_GT(shift->GetElapsedTime(), clock);
    }
}

}  // namespace
