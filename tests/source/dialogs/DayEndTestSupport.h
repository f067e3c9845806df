#pragma once
// What the day-end tests share: the game started headless on the capture
// sound output, with the sound "level_done" in its resources, the scene
// "game" shown on a level file the test writes, and the level-done dialog's
// description "levelDone" with every node it fills.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/GameScene.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace DayEndTest {

constexpr int kFrameMs = 16;

inline const std::string kScriptWithSound = std::string(GameTest::kHeadlessScript) + "{ name = 'SoundManager' },\n";

inline const char* const kContent = R"(
scenes.game = { class = 'GameScene', name = 'game' }
texts = texts or {}
texts.LEVEL_DONE_WON = 'Shift won'
texts.LEVEL_DONE_LOST = 'Shift lost'
dialogs = dialogs or {}
dialogs.levelDone = {
    class = 'LevelDoneDialog',
    displayScoreDuration = 500,
    children = { { class = 'Sprite', name = 'score_window', children = {
        { class = 'Label', name = 'score', font = 'main_font:fonts' }, { class = 'Button', name = 'continue' } } } },
}
dialogs.shift_close = { class = 'ShiftClosedDialog',
    children = { { class = 'Sprite', name = 'back' }, { class = 'Label', name = 'level_closed', font = 'main_font:fonts' } } }
hookLog = {}
function log(entry) hookLog[#hookLog + 1] = entry end
)";

class DayEndFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
        const sound_test::Bytes wav = sound_test::MakeWav(sound_test::Sine(22050, 100, 8000), 1, 44100);
        GameTest::WriteWholeFile("sounds/level_done.wav", std::string(wav.begin(), wav.end()));
        GameTest::WriteWholeFile("script/Resources.lua",
                                 "resourceList = { { class = 'Sound', id = 'level_done', "
                                 "file = 'sounds/level_done.wav', sections = 'sound' } }\n");
        world.App().GetResourceManager()->Reload();
        world.Run(kContent);
    }

    KX::SceneManager* Scenes() { return world.App().GetSceneManager().get(); }
    KX::Scene* Active() { return Scenes()->GetActiveScene().Get(); }

    // The level file written and made the player's, then the scene "game"
    // shown with the level built from it.
    MazLevel* Open(const std::string& levelScript) {
        GameTest::WriteWholeFile("script/levels/dayend.lua", levelScript);
        player->SetLevelFile(KX::utf8string("script/levels/dayend.lua"));
        // A game scene already shown builds the new level at once.
        if (auto* shown = dynamic_cast<GameScene*>(Active())) {
            shown->LoadLevel();
        } else {
            world.Run("gotoScene('game')");
            for (int i = 0; i < 5 && !dynamic_cast<GameScene*>(Active()); ++i) Scenes()->Update(kFrameMs);
        }
        scene = dynamic_cast<GameScene*>(Active());
        level = scene ? scene->GetLevel() : nullptr;
        return level;
    }

    // Scene changes take a few frames of the scene manager.
    void SettleScenes() {
        for (int i = 0; i < 5; ++i) Scenes()->Update(kFrameMs);
    }
    void Advance(int ms) { world.App().GetAnimTree()->Advance(ms); }

    int Count(const std::string& entry) {
        int count = 0;
        const KX::LuaVar log = world.State()->GetGlobals().Get("hookLog");
        for (int i = 1; log.IsTable() && log.Get(i).IsString(); ++i) count += log.Get(i).ToString() == entry.c_str();
        return count;
    }

    static std::shared_ptr<EndLevelInfo> Record(int score, bool won, int stars) {
        auto info = std::make_shared<EndLevelInfo>();
        info->m_Score = score;
        info->m_Won = won;
        info->m_Stars = stars;
        return info;
    }

    sound_test::CaptureAudio audio{false};
    LevelTest::LevelWorld world{kScriptWithSound.c_str()};
    MazPlayer* player = nullptr;
    GameScene* scene = nullptr;
    MazLevel* level = nullptr;
};

}  // namespace DayEndTest
