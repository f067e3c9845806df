#pragma once
// What the tests of the map's show, its introductions and its daily button
// share: two episodes in the rooms "room1" and "room2" with a daily shift,
// a map with every node its show looks for, the demo's map music, and the
// daily script, written only by the tests that want challenges on offer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/io/ArchiveFile.h"
#include "engine/math/Point_t.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundStream.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/scenes/MapScene.h"
#include "tests/source/dialogs/DialogTestSupport.h"

namespace MapShowTest {

inline const char* const kWorld = R"(
episodeLevels = {
    { room = "room1", shifts = { { { "a1.lua" } }, { { "a2.lua" } }, { { "a3.lua" } }, { { "a4.lua" } },
                                 { { "a5.lua" } }, { { "a_daily.lua" } } } },
    { room = "room2", shifts = { { { "b1.lua" } }, { { "b2.lua" } }, { { "b3.lua" } } } },
}
challenges = { {}, {} }
totalTrophyCount = 18
setups = { day_button = { group = 1 } }
titleShown = {}
scenes.map = { class = "MapScene", name = "map", components = {
    { class = "SwipeSpriteLight", name = "scroll", stops = { 1024, 3072 }, scrollLimitMin = -2048, scrollLimitMax = 0 },
    { class = "Sprite", name = "chapterTitle", children = {
        { class = "Sprite", name = "chapterTitleContainer" }, { class = "Label", name = "episodeTitleLabel" } },
      show = function(self, spot) titleShown[#titleShown + 1] = spot end },
    { class = "Label", name = "timeH" }, { class = "Label", name = "timeM" }, { class = "Label", name = "timeS" },
    { class = "Sprite", name = "clock_pointer" }, { class = "Sprite", name = "clock_pointer_little" },
    { class = "ThresholdSprite", name = "clock_frame_passed" },
    { class = "Button", name = "abilities" }, { class = "Button", name = "menu" },
    { class = "Button", name = "trophy", x = 1900, y = 100, width = 120, height = 120 },
    { class = "Button", name = "metagame", x = 1700, y = 100, width = 120, height = 120 },
    { class = "Button", name = "neighbors" },
    { class = "Sprite", name = "daily", x = 200, y = 1300, children = {
        { class = "Button", name = "daily_btn", width = 120, height = 120, anchor = "center" },
        { class = "Sprite", name = "time_bg", y = 150, width = 200, height = 60, anchor = "center" },
        { class = "Sprite", name = "little_diamond_1" }, { class = "Sprite", name = "little_diamond_2" },
        { class = "Sprite", name = "little_diamond_3" } },
      show = function(self) self.visible = true end },
    { class = "Button", name = "scrollLeft" }, { class = "Button", name = "scrollRight" },
    { class = "Sprite", name = "hud_counter_group", children = {
        { class = "Button", name = "hud_diamond", children = { { class = "Label", name = "label" } } },
        { class = "BorderSprite", name = "hud_coins", children = { { class = "Label", name = "label" } } },
        { class = "Button", name = "diamond_plus" }, { class = "Button", name = "icon", width = 80, height = 80 } } },
} }
scenes.game = { class = "Scene", name = "game" }
for _, name in ipairs({ "daily_dialog", "no_diamonds", "abilitiesDialog" }) do
    dialogs[name] = { class = "MazDialog", name = name }
end
)";

// A day and a few of its kind on each page, the pages 2048 units wide.
inline std::string Page(int episode, int days) {
    std::string page =
        "levelDesc = { objects = {\n{ object = { class = 'SpriteExt', name = 'background', width = 2048, "
        "height = 1536 } },\n";
    for (int day = 1; day <= days; ++day)
        page += "{ object = { class = 'DaySprite', name = 'day_" + std::to_string(day) +
                "', indexId = " + std::to_string(day) + ", episodeId = " + std::to_string(episode) +
                ", x = " + std::to_string(300 * day) + ", y = 700 } },\n";
    return page + "} }\n";
}

// One challenge on the first episode's daily shift, two heroes.
inline const char* const kDailyScript = R"(
forceHour = true
startOnlyWithDialog = false
availabilityTime = 3600
timeForNewHour = 10
timeForNewMinute = 0
dailychallenges = {
    { chId = "ward_daily", episodeId = 1, shiftId = 6, availableWhenCompleteEpisodeId = 0,
      availableWhenCompleteShiftId = 0, unavailableWhenCompleteEpisodeId = 0, unavailableWhenCompleteShiftId = 0 },
}
heroes = {
    { heroId = "velmirra", baseAnimation = "heroine", sectionAnimation = "level", unavailableForChallenges = {} },
    { heroId = "cleaner", baseAnimation = "cleaner", sectionAnimation = "level", unavailableForChallenges = {} },
}
)";

class MapShowWorld : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        player = UseEpisodes(kWorld);
        ASSERT_NE(player, nullptr);
        // Back from a shift: no menu overlay waits for the map.
        player->SetPlayerChanged(false);
        GameTest::WriteWholeFile("script/rooms/map1.lua", Page(1, 5));
        GameTest::WriteWholeFile("script/rooms/map2.lua", Page(2, 3));
        const char* root = std::getenv("KX_SOURCE_DIR");
        const std::string music = std::string(root ? root : ".") + "/content/music/";
        for (const char* loop : {"map_loop", "map_room2_loop"}) {
            GameTest::WriteWholeFile(std::string("music/") + loop + ".ogg",
                                     GameTest::ReadWholeFile(music + loop + ".ogg"));
        }
        GameTest::WriteWholeFile(
            "script/Resources.lua",
            GameTest::ReadWholeFile("script/Resources.lua") +

                "table.insert(resourceList, { class = 'Stream', id = 'MUSIC_main', file = 'music/map_loop.ogg', "
                "sections = 'music' })\n"
                "table.insert(resourceList, { class = 'Stream', id = 'MUSIC_main_room2', "
                "file = 'music/map_room2_loop.ogg', sections = 'music' })\n");
        world.App().GetResourceManager()->Reload();
    }

    // Daily challenges on offer, none running yet.
    void OfferDailyChallenges() {
        GameTest::WriteWholeFile("script/DailyChallenges.lua", kDailyScript);
        MazDailyChallengesManager* daily = player->GetDailyChallengesManager();
        daily->Start();
        daily->Update();
        ASSERT_FALSE(daily->GetAvailableChallenges().empty());
    }

    MapScene* OpenMap() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
        for (int frame = 0; frame < 5 && (!dynamic_cast<MapScene*>(Active()) || Active() == m_LastMap); ++frame)
            scenes->Update(16);
        m_LastMap = Active();
        return dynamic_cast<MapScene*>(Active());
    }

    // The hint on show in the active scene, or null.
    HintDialog* OpenHint() {
        for (const KX::SmartPtr<KX::Dialog>& dialog : Active()->GetDialogs())
            if (dialog->GetState() == KX::Dialog::kStateShown)
                if (auto* hint = dynamic_cast<HintDialog*>(dialog.Get())) return hint;
        return nullptr;
    }
    std::string OpenHintId() {
        HintDialog* hint = OpenHint();
        return hint && hint->GetDescription() ? hint->GetDescription()->hintId.c_str() : "";
    }
    // Closes the hint on show once its guard against early clicks is over.
    void CloseHint() {
        HintDialog* hint = OpenHint();
        ASSERT_NE(hint, nullptr);
        hint->Tick(HintDialog::kCloseGuardMs + 10);
        hint->Close();
        Step(100);
    }

    // The file of the music playing, or coming in, or "".
    std::string PlayingMusic() {
        const KX::SoundManager* sounds = world.App().GetSoundManager().get();
        const std::shared_ptr<KX::SoundStream>& stream =
            sounds->IsSwitching() ? sounds->GetIncomingStream() : sounds->GetCurrentStream();
        return stream && stream->GetFile() ? stream->GetFile()->GetFullPath().c_str() : "";
    }

    // Where the running particle effects of the emitter on the node stand
    // (with `ended`, those that have played too), in the scene's tree, in
    // the order met.
    static std::vector<KX::Pointf> RunningEffectPlaces(KX::Scene& scene, KX::GameNode* node, const char* emitter,
                                                       bool ended = false) {
        std::vector<KX::Pointf> places;
        // What follows an effect that has played may still run; what a
        // stopped group holds does not.
        std::function<void(const KX::Modifier::Ptr&, bool)> walk = [&](const KX::Modifier::Ptr& m, bool stopped) {
            if (!m) return;
            auto* group = dynamic_cast<KX::ModifierGroup*>(m.get());
            stopped = stopped || m->IsDoneFlag();
            // A group counts as over for its followers while its contents still run.
            const bool over = stopped || (!group && m->IsDone());
            auto* effect = dynamic_cast<KX::ModifierParticles*>(m.get());
            if ((!over || ended) && effect && effect->GetClientIdentity() == node &&
                effect->GetEmitterName() == emitter)
                places.emplace_back(effect->GetX(), effect->GetY());
            if (group)
                for (const KX::Modifier::Ptr& content : group->GetContents()) walk(content, stopped);
            for (const KX::Modifier::Ptr& child : m->GetChildren()) walk(child, stopped);
        };
        // The root itself counts as finished.
        for (const KX::Modifier::Ptr& child : scene.GetAnimRoot()->GetChildren()) walk(child, false);
        return places;
    }
    static int RunningEffects(KX::Scene& scene, KX::GameNode* node, const char* emitter) {
        return static_cast<int>(RunningEffectPlaces(scene, node, emitter).size());
    }

    MazPlayer* player = nullptr;

private:
    KX::Scene* m_LastMap = nullptr;
};

}  // namespace MapShowTest
