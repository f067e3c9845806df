#pragma once
// What the game-dialog tests share: the game started headless on the capture
// sound output with the dialog sounds "dialog_show" and "dialog_hide", a
// plain scene shown so that dialogs animate on its tree, and the demo's own
// dialog descriptions and texts read from the checkout.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/fsound/Channel.h"
#include "source/dialogs/MazDialog.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace DialogTest {

constexpr int kStepMs = 16;

inline const std::string kScriptWithSound = std::string(GameTest::kHeadlessScript) + "{ name = 'SoundManager' },\n";

class DialogWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_TRUE(KX::SoundManager::audioAvailable);
        const sound_test::Bytes wav = sound_test::MakeWav(sound_test::Sine(22050, 100, 8000), 1, 44100);
        for (const char* name : {"dialog_show", "dialog_hide"})
            GameTest::WriteWholeFile(std::string("sounds/") + name + ".wav", std::string(wav.begin(), wav.end()));
        GameTest::WriteWholeFile("script/Resources.lua",
                                 "resourceList = {\n"
                                 "  { class = 'Sound', id = 'dialog_show', file = 'sounds/dialog_show.wav', "
                                 "sections = 'default' },\n"
                                 "  { class = 'Sound', id = 'dialog_hide', file = 'sounds/dialog_hide.wav', "
                                 "sections = 'default' },\n}\n");
        world.App().GetResourceManager()->Reload();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        for (const char* file : {"content/engine/sprites.lua", "content/script/Text.lua", "content/script/Dialogs.lua"})
            RunCheckoutFile(file);
        world.Run("closes = 0; hides = 0");
    }

    void RunCheckoutFile(const char* relative) {
        const char* root = std::getenv("KX_SOURCE_DIR");
        world.Run(GameTest::ReadWholeFile(std::string(root ? root : ".") + "/" + relative));
    }

    KX::Scene* Active() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
    // The episodes of the Lua (which sets `episodeLevels`) made the game's,
    // for the current profile, which is given back.
    MazPlayer* UseEpisodes(const char* lua) {
        world.Run(lua);
        auto config = std::make_shared<EpisodesConfig>();
        config->Setup(world.State()->GetGlobals());
        world.App().SetEpisodesConfig(config);
        return dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    }
    void Step(int ms) {
        for (int done = 0; done < ms; done += kStepMs) world.App().GetAnimTree()->Advance(kStepMs);
    }
    int Number(const char* expression) {
        return static_cast<int>(world.Run(std::string("return ") + expression).ToNumber());
    }

    // The dialog made from the description and shown, its onClose and
    // onHide counted in the globals "closes" and "hides", its table the
    // global "d".
    template <class D = MazDialog>
    KX::SmartPtr<D> ShowCounted(const char* description) {
        KX::SmartPtr<D> dialog = CreateDialogOf<D>(Active(), KX::utf8string(description));
        if (!dialog) return dialog;
        Count(dialog.Get());
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        return dialog;
    }
    void Count(KX::Dialog* dialog) {
        world.State()->GetGlobals()["d"] = dialog->GetTable();
        world.Run("d.onClose = function() closes = closes + 1 end; d.onHide = function() hides = hides + 1 end");
    }

    // The sounds started since the last call (they are stopped).
    int TakeSounds() {
        int started = 0;
        for (int index = 0; index < FSOUND_GetMaxChannels(); ++index) {
            for (uint32_t generation = 1; generation < 1024; ++generation) {
                const int channel = KX::fsound::MakeChannelHandle(index, generation);
                if (!FSOUND_IsPlaying(channel)) continue;
                ++started;
                FSOUND_StopSound(channel);
            }
        }
        return started;
    }

    static KX::MouseMessageData At(const KX::Pointf& p) {
        return KX::MouseMessageData(p.x, p.y, KX::MouseMessageData::kLeft);
    }

    sound_test::CaptureAudio audio{false};
    LevelTest::LevelWorld world{kScriptWithSound.c_str()};
};

}  // namespace DialogTest
