// The map's one-time introductions and its music. Each introduction is a
// hint dialog built here rather than read from the hint table, shown once
// per profile in the dialog layer; closing one may open the next. The music
// prefers the version made for the current episode's room.

#include <memory>

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/sound/SoundManager.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/dialogs/GameplayDialogConstants.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/MapScene.h"

namespace {

using Description = HintDialogDescription;

constexpr const char* kMusicSection = "music";
// The quick fades of the music, from the scripts.
constexpr const char* kFadeSpeed = "quick";

// A map introduction: closed by any click, keeping input from the map.
std::shared_ptr<Description> Introduction(const char* hintId, KX::GameNode* target, int pointerType) {
    auto description = std::make_shared<Description>();
    description->hintId = hintId;
    description->target = target;
    description->flags = Description::BlockInputToLevel | Description::CloseOnClickAnywhere;
    description->pointerType = pointerType;
    description->inDialogLayer = true;
    return description;
}

// The hint's subject is also where it points.
void AboutSubject(Description& description, KX::Sprite* subject) {
    description.subjects.PushBack(KX::WeakPtr<KX::Sprite>(subject));
    description.target = static_cast<KX::GameNode*>(subject);
}

// A whole number of milliseconds from the script global; 0 when it is
// missing or no number.
int FadeMs(const char* prefix) {
    KX::Application* application = KX::Application::GetMain();
    if (!application) return 0;
    const KX::LuaVar value(application->GetLuaGlobal(KX::utf8string(prefix) + kFadeSpeed));
    return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : 0;
}

bool DailyChallengesOffered(const MazPlayer& player) {
    const MazDailyChallengesManager* daily = player.GetDailyChallengesManager();
    return daily && !daily->GetAvailableChallenges().empty() && !daily->GetAvailableHeroes().empty();
}

}  // namespace

void MapScene::ShowTrophiesHint() {
    const std::shared_ptr<Description> description =
        Introduction("TROPHIES_HINT", FindChild(KX::utf8string("trophy"), true), Description::PointerTopRight);
    description->targetAnchor = KX::AnchorPoint(KX::AnchorPoint::TopRight);
    description->targetOffset = KX::Pointf(-100.0f, 100.0f);
    KX::WeakPtr<MapScene> self(this);
    description->onClosed = [self](const KX::utf8string&) {
        if (KX::SmartPtr<MapScene> map = self.Lock()) map->ShowDiamondsIntroduction();
    };
    Hints::ShowDescribedHint(description);
}

void MapScene::ShowDiamondsHint() {
    const std::shared_ptr<Description> description =
        Introduction("DIAMONDS_INTRODUCTION", nullptr, Description::PointerCentered);
    KX::WeakPtr<MapScene> self(this);
    // Tried again on its close, it finds itself shown and stops there.
    description->onClosed = [self](const KX::utf8string&) {
        if (KX::SmartPtr<MapScene> map = self.Lock()) map->ShowDiamondsIntroduction();
    };
    Hints::ShowDescribedHint(description);
}

void MapScene::ShowMetagameHint() {
    const std::shared_ptr<Description> description =
        Introduction("METAGAME_HINT_2_1", nullptr, Description::PointerTopRight);
    if (auto* metagame = FindChild<KX::Sprite>(KX::utf8string("metagame"), true)) AboutSubject(*description, metagame);
    Hints::ShowHintDialog(description, KX::utf8string(kHintDialogKind));
}

void MapScene::ShowDailyHint1() {
    const std::shared_ptr<Description> description =
        Introduction("DAILY_INTRODUCTION1", nullptr, Description::PointerCentered);
    KX::WeakPtr<MapScene> self(this);
    description->onClosed = [self](const KX::utf8string&) {
        if (KX::SmartPtr<MapScene> map = self.Lock()) map->ShowDailyIntroduction(1);
    };
    if (const KX::SmartPtr<HintDialog> dialog = Hints::ShowHintDialog(description, KX::utf8string(kHintDialogKind))) {
        dialog->SetAutoCenter(true);
        dialog->ApplyAutoCenter();
    }
}

void MapScene::ShowDailyHint2() {
    KX::Scene* active = KX::Application::GetMainActiveScene();
    auto* button = active ? active->FindChild<KX::Sprite>(KX::utf8string("daily_btn"), true) : nullptr;
    // Left unmarked, it is offered again on a later show.
    if (!button) return;
    const std::shared_ptr<Description> description =
        Introduction("DAILY_INTRODUCTION2", nullptr, Description::PointerBottomLeft);
    AboutSubject(*description, button);
    // It asks for a click on the clock: that click reaches the clock too,
    // and opens the daily challenge as it closes the hint.
    description->flags |= Description::UnblockInputToSubject;
    Hints::ShowDescribedHint(description);
}

void MapScene::ShowDiamondsIntroduction() {
    const MazPlayer* player = GetCurrentMazPlayer();
    const KX::utf8string hint("DIAMONDS_INTRODUCTION");
    if (!player || !player->CanShowHint(hint) || player->GetUnlockedShift() != 2 || player->GetUnlockedEpisode() != 1 ||
        player->GetPlayerChanged())
        return;
    Hints::TryShowHint(hint, [this] { ShowDiamondsHint(); });
}

void MapScene::ShowDailyIntroduction(int) {
    const MazPlayer* player = GetCurrentMazPlayer();
    if (!player || !DailyChallengesOffered(*player)) return;
    const KX::utf8string first("DAILY_INTRODUCTION1");
    if (Hints::TryShowHint(first, [this] { ShowDailyHint1(); })) {
        Hints::SetNeverShowHint(first);
        return;
    }
    Hints::TryShowHint(KX::utf8string("DAILY_INTRODUCTION2"), [this] { ShowDailyHint2(); });
}

void MapScene::PlayMusic(const KX::utf8string& name) {
    if (name == m_MusicName) return;
    const KX::utf8string base = "MUSIC_" + name;
    const KX::utf8string section(kMusicSection);
    KX::utf8string candidate = base;
    if (const MazPlayer* player = GetCurrentMazPlayer()) {
        const KX::utf8string room = player->GetRoom();
        if (!room.IsEmpty() && KX::ResourceExists(base + "_" + room, section)) candidate = base + "_" + room;
    }
    // Without the music the one playing goes on, and the name is tried again next time.
    if (!KX::ResourceExists(candidate, section)) return;
    KX::Application* application = KX::Application::GetMain();
    KX::ResourceManager* resources = application ? application->GetResourceManager().get() : nullptr;
    KX::SoundManager* sounds = application ? application->GetSoundManager().get() : nullptr;
    if (resources && sounds) {
        sounds->ChangeStream(FadeMs("musicFadeOut_"), 1.0f, FadeMs("musicFadeIn_"),
                             resources->GetStream(candidate + ":" + section), FadeMs("musicFadeDelay_"));
    }
    m_MusicName = name;
}
