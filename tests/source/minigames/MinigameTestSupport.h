#pragma once
// What the minigame tests share: a shift (the level controller) with its hero
// and a patient group that counts the hearts it is given, a shown scene to
// open the frame in, the frame's description "minigame", a Bandaid table of
// three variations, pictures answered by name, a recorder of the sounds
// asked for, and input sent through the application's input handler.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/framework/InputHandler.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/math/Random.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"
#include "source/minigames/Bandaid.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace MinigameTest {

// The frame: time bar at (100, 50), 1000 wide; three header hearts.
inline const char* const kFrameDescription = R"(
dialogs = dialogs or {}
dialogs.minigame = {
    class = 'MinigameDialog', width = 2048, height = 1536,
    checks = { { class = 'Sprite', name = 'right_mark' }, { class = 'Sprite', name = 'wrong_mark' } },
    tutorial_button = { class = 'Button', name = 'tutorial_button' },
    animationTime = 500.7, movetoBagTime = 300,
    children = {
        { class = 'Sprite', name = 'timebar', x = 100, y = 50, width = 1000, height = 40 },
        { class = 'Sprite', name = 'timebar_fill', x = 100, y = 50, width = 1000, height = 40 },
        { class = 'Sprite', name = 'heart1', frame = 1 }, { class = 'Sprite', name = 'heartDepleted1' },
        { class = 'Sprite', name = 'heart2', frame = 1 }, { class = 'Sprite', name = 'heartDepleted2' },
        { class = 'Sprite', name = 'heart3', frame = 1 }, { class = 'Sprite', name = 'heartDepleted3' },
        { class = 'Label', name = 'header' },
        { class = 'Label', name = 'message' },
        { class = 'Button', name = 'skip_minigame' },
        { class = 'Sprite', name = 'portrait', width = 200, height = 150 },
    },
}
)";

// Two bandaids (frames 0 and 1) and two matching scratches 100 wide (no
// pictures: the sizes are given); the
// second scratch is mirrored, and so is the second bandaid.
inline const char* const kBandaidTable = R"(
local function shapes()
    return {
        { class = 'Sprite', isScratch = true, image = 'scratch:bandaid_minigame', frame = 0, x = 300, y = 300,
          width = 100, height = 40 },
        { class = 'Sprite', isScratch = true, image = 'scratch:bandaid_minigame', frame = 1, x = 600, y = 300,
          width = 100, height = 40, isFlippedHorizontal = true },
        { class = 'Sprite', image = 'plaster_box:bandaid_minigame', x = 50, y = 900 },
        { isBandaid = true, frame = 0, x = 200, y = 800, width = 100, height = 40 },
        { isBandaid = true, frame = 1, x = 400, y = 800, width = 100, height = 40,
          isFlippedHorizontal = true },
    }
end
Bandaid = {
    heartPoints = 12.9,
    hideCursor = 'yes',
    background__ = { class = 'Sprite', name = 'bandaid_background' },
    knee_ = { class = 'Sprite', name = 'bandaid_knee' },
    shadow = { class = 'Sprite', name = 'bandaid_shadow' },
    variations = {
        { difficulty = 'easy', hearts = { 30000, 20000, 10000 }, shapes = shapes() },
        { difficulty = 'hard', hearts = { 20000, 10000, 5000 }, shapes = shapes() },
        { difficulty = 'easy', hearts = { 30000, 20000, 10000 }, shapes = shapes() },
    },
}
)";

// A group that writes down the hearts it is given.
class CountingGroup : public CustomerGroup {
public:
    void AddHearts(int32_t count) override {
        gained += count;
        ++calls;
        CustomerGroup::AddHearts(count);
    }
    int gained = 0;
    int calls = 0;
};

class MinigameFixture : public GroupTest::GroupFixture {
protected:
    void SetUp() override {
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        world.Run(kFrameDescription);
        world.Run(kBandaidTable);
        // Play starts timed unless a test plays the first time.
        if (MazPlayer* player = Player(); player && TutorialSeen())
            player->MarkMinigameTutorialShown(KX::utf8string("bandaid"));
        hero = AddCharacter("nurse_velmira");
        shift->SetHero(KX::SmartPtr<Character>(hero));
        KX::SmartPtr<CountingGroup> made(new CountingGroup());
        made->SetName(KX::utf8string("g"));
        level->GetGameLayer()->AddChild(made.Get());
        AddCustomer("p1", made.Get());
        group = made.Get();
    }

    virtual bool TutorialSeen() const { return true; }
    MazPlayer* Player() { return world.App().GetCurrentMazPlayer(); }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    // The Bandaid frame for the group, shown; null when none opened.
    MinigameDialog* Open(const char* difficulty = "easy", CustomerGroup* forGroup = nullptr) {
        return OpenGame("bandaid", difficulty, forGroup);
    }
    // The frame of the game with that minigame id for the group, shown.
    MinigameDialog* OpenGame(const char* id, const char* difficulty, CustomerGroup* forGroup = nullptr) {
        KX::SmartPtr<MinigameDialog> frame =
            OpenMinigameForGroup(KX::utf8string("MINIGAME"), forGroup ? forGroup : group, KX::utf8string(id), Scene(),
                                 KX::utf8string(difficulty), KX::utf8string("tool"));
        if (!frame) return nullptr;
        Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(frame.Get()));
        return frame.Get();
    }

    // The frame of the game with that id for the group, shown, into `shown`,
    // and its game as `Game`; null when either was not made.
    template <class Game>
    Game* OpenHosted(const char* id, const char* difficulty, MinigameDialog*& shown) {
        shown = OpenGame(id, difficulty);
        return shown ? dynamic_cast<Game*>(shown->GetMinigame()) : nullptr;
    }
    // How many times the sound of that name was asked for.
    static int Asked(const CmTest::SoundRecorder& sounds, const char* name) {
        return static_cast<int>(std::count(sounds.asked.begin(), sounds.asked.end(), name));
    }
    // Runs a script of the checkout, such as the demo's own game tables.
    void RunCheckoutFile(const std::string& relative) {
        const char* root = std::getenv("KX_SOURCE_DIR");
        world.Run(GameTest::ReadWholeFile(std::string(root ? root : ".") + "/" + relative));
    }

    // Closes the frame as its end does, and takes it out of the scene
    // without waiting for its fade.
    void CloseNow(MinigameDialog* frame) {
        frame->DoneCloseMinigame();
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame));
    }

    // Input as the window sends it, delivered by the input handler.
    void Send(KX::eMessageType type, float x, float y, int flags = KX::MouseMessageData::kLeft) {
        KX::InputHandler* input = world.App().GetInputHandler().get();
        input->OnMessage(KX::Message(type, std::make_shared<KX::MouseMessageData>(x, y, flags)));
        input->Update(0);
    }
    void Press(float x, float y) { Send(KX::eMsgMouseLeftDown, x, y); }
    void Release(float x, float y) { Send(KX::eMsgMouseLeftUp, x, y, 0); }
    void Move(float x, float y) { Send(KX::eMsgMouseMove, x, y, 0); }
    // An update in which the window sent nothing: the handler has no pointer.
    void NoInput() { world.App().GetInputHandler()->Update(0); }

    Character* hero = nullptr;
    CountingGroup* group = nullptr;
};

}  // namespace MinigameTest
