// Building a shift's level from its description. The steps run in a fixed
// order because level scripts hook in between them: the pre-initialise hooks
// see the whole level but no chooser yet, and the initialisation (through the
// chooser or at once) runs before the star celebrations, the minigame list
// and the reset of the skip flag.

#include "source/game/shift/level/MazLevel.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/io/DataManager.h"
#include "engine/script/LuaState.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/TasksAnimation.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/level/View.h"
#include "source/cm/paths/Grid.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/staff/StationaryCharacter.h"

namespace {

// The camera's screen rectangle, in design units.
constexpr float kViewWidth = 2048.0f;
constexpr float kViewHeight = 1536.0f;
// The layers that scroll and zoom with the camera, in registration order.
constexpr int kViewLayers[] = {0, 1, 7, 8, 9, 10, 4};
constexpr const char* kStarFloaters[3] = {"star1_reached_floater", "star2_reached_floater", "star3_reached_floater"};

// A point given as {x = .., y = ..} or {x, y}; false for anything else.
bool ReadPoint(const KX::LuaVar& value, KX::Pointf& point) {
    // Each coordinate falls back to its array slot separately. The point is written only on
    // success, so after false the caller's value is unchanged.
    if (!value.IsTable()) return false;
    const KX::LuaVar x = value.Get("x").IsNumber() ? value.Get("x") : value.Get(1);
    const KX::LuaVar y = value.Get("y").IsNumber() ? value.Get("y") : value.Get(2);
    if (!x.IsNumber() || !y.IsNumber()) return false;
    point = KX::Pointf(static_cast<float>(x.ToNumber()), static_cast<float>(y.ToNumber()));
    return true;
}

// A missing value is not false: options tested with this keep their default unless the description
// or script says false outright.
bool IsFalse(const KX::LuaVar& value) { return value.IsBoolean() && !value.ToBoolean(); }

}  // namespace

// Later steps lean on earlier ones: the camera needs the layers and the grid, the daily look needs
// the hero to be found, and tray visibility must come after the main tray has joined the list.
void MazLevel::Setup(const KX::LuaVar& description) {
    // A hook below may let go of the level.
    KX::SmartPtr<MazLevel> self(this);
    Level::Setup(description);
    BuildLayersInOrder();
    BuildContent(description);
    SetupCamera(description);
    ReadKitchenArea(description);
    BuildSceneGui();
    BuildEvent();
    PrepareChallengeBar();
    BuildTriggers();
    // A hero the level already had keeps its look.
    const bool hadHero = GetHero() != nullptr;
    FindHeroByName();
    // hadHero was taken before the search by name, so the daily look goes just to a hero that this
    // search brought in.
    if (!hadHero) ApplyDailyHeroLook();
    SetupMainTray();
    SetupTrayVisibility();
    PlaceEntertainerAtEntrance(true);

    KX::LuaVar table = GetTable();
    // Both hooks run before the unlocked choices are applied and before the init scene, so what
    // they change is in place for those steps.
    table["preInitializeLevel"].CallOrGet();
    table["defaultOnPreInitialized"].CallOrGet();
    ApplyUnlockedChoices();
    RunInitScene();

    // A gameplay level whose shift has not begun goes through the chooser, and Initialize is not
    // called here. In the other case the level is initialised at once, and layers 6 and 5 are
    // given up.
    if (m_IsGamePlayLevel && m_ShiftState == ShiftState::None) {
        StartPreShiftChoice();
    } else {
        Initialize();
        for (LevelLayer* layer : {GetLayer6(), GetLayer5()}) {
            if (layer) layer->SetObsolete(true);
        }
    }
    MakeStarReachedFloaters();
    ReadMinigames(description);
    if (auto* player = GetCurrentMazPlayer()) player->SetFoundMouse(false);
    hasSkipStory = false;
}

// The view is made after the play area is set, then given its layers, and the description's
// overrides come last.
void MazLevel::SetupCamera(const KX::LuaVar& description) {
    // Without a grid the play area stays as the level made it.
    if (m_Grid) SetPlayArea(KX::Rectf(0.0f, 0.0f, m_Grid->GetWidth(), m_Grid->GetHeight()));
    CreateView();
    m_View->SetScreenRect(KX::Rectf(0.0f, 0.0f, kViewWidth, kViewHeight));
    for (int index : kViewLayers) {
        // A level need not have every layer; absent ones are skipped.
        if (LevelLayer* layer = GetLayer(index)) m_View->AddLayer(layer);
    }
    if (IsFalse(description.Get("lockToPlayArea"))) m_View->SetClampToPlayArea(false);
    KX::Pointf position;
    // A missing or malformed viewPos leaves the view where CreateView put it.
    if (ReadPoint(description.Get("viewPos"), position)) m_View->SetPosition(position);
    const KX::LuaVar zoom = description.Get("viewZoom");
    if (zoom.IsNumber()) m_View->SetZoom(static_cast<float>(zoom.ToNumber()));
}

// Needs both corners, otherwise the area stays unchanged. Corners (100, 200) and (500, 600) give a
// rectangle at 100, 200 that is 400 wide and 400 high, so the bottom right corner must have the
// larger coordinates.
void MazLevel::ReadKitchenArea(const KX::LuaVar& description) {
    KX::Pointf topLeft;
    KX::Pointf bottomRight;
    if (!ReadPoint(description.Get("kitchenAreaTopLeft"), topLeft) ||
        !ReadPoint(description.Get("kitchenAreaBottomRight"), bottomRight))
        return;
    m_KitchenArea = KX::Rectf(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

void MazLevel::PrepareChallengeBar() {
    if (!m_ChallengeBar) return;
    // The shift start opens it.
    if (hasEventBar) {
        // With an event bar it stays in the level but fully transparent; without one it is given
        // up.
        m_ChallengeBar->SetAlpha(0.0f);
    } else {
        m_ChallengeBar->SetObsolete(true);
    }
}

// Does nothing unless the player's current episode and shift are the daily one and a challenge is
// set.
void MazLevel::ApplyDailyHeroLook() {
    Character* hero = GetHero();
    auto* player = GetCurrentMazPlayer();
    const EpisodesConfig* episodes = EpisodesConfig::Current();
    if (!hero || !player || !episodes || !episodes->IsDailyShift(player->GetEpisode(), player->GetShift())) return;
    const MazDailyChallengesManager* daily = player->GetDailyChallengesManager();
    if (!daily || !daily->GetChallenge()) return;
    const MazDailyChallengesManager::HeroRef& look = daily->GetHero();
    // The challenge may name no usable hero; that is logged and the level's own hero stays as it
    // is.
    if (!look) {
        KX_LOG_WARNING("The daily challenge \"%s\" has no hero of the pool: the level's hero keeps its look",
                       daily->GetChallenge()->chId.c_str());
        return;
    }
    hero->SetBaseAnimation(look->baseAnimation);
    hero->SetDefaultSection(look->sectionAnimation);
    // Played last, once both the base animation and the section are set, so that it draws on the
    // new look.
    hero->PlayDefaultAnimation();
}

// Looks for a child named "tray" at any depth; a level without one simply has no main tray.
void MazLevel::SetupMainTray() {
    Tray* tray = FindChild<Tray>(KX::utf8string("tray"), true);
    if (!tray) return;
    tray->SetMaxSize(static_cast<int>(CalcValue(KX::utf8string("maxTraySize"), 0.0f)));
    tray->SetMainTray(true);
    // Put at the front, so walks over the trays meet the main tray first.
    m_Trays.Insert(0, KX::SmartPtr<Tray>(tray));
}

// In gameplay the trays are kept and merely hidden, and that only when showTray is explicitly
// false. Other levels have no use for trays, so they are made obsolete and dropped from the list.
void MazLevel::SetupTrayVisibility() {
    if (m_IsGamePlayLevel) {
        if (!IsFalse(GetTable().Get("showTray"))) return;
        for (const KX::SmartPtr<Tray>& tray : m_Trays) {
            if (tray) tray->SetVisible(false);
        }
        return;
    }
    for (const KX::SmartPtr<Tray>& tray : m_Trays) {
        if (tray) tray->SetObsolete(true);
    }
    m_Trays.Clear();
}

// Applies to an entertainer whose script table sets enterFromEntrance to true, and uses the
// entrance of the first area.
void MazLevel::PlaceEntertainerAtEntrance(bool checkUpgrade) {
    Character* entertainer = GetEntertainer();
    if (!entertainer || m_Areas.IsEmpty() || !m_Areas[0]) return;
    const KX::LuaVar table = entertainer->GetTable();
    if (!(table.Get("enterFromEntrance").IsBoolean() && table.Get("enterFromEntrance").ToBoolean())) return;
    if (checkUpgrade) {
        const KX::LuaVar group = table.Get("upgradeGroup");
        const KX::utf8string name = group.IsString() ? group.ToString() : KX::utf8string();
        Player* player = GetCurrentGamePlayer();
        // An entertainer without an upgrade group is placed regardless. One with a group is moved
        // only if there is a player who has that upgrade.
        if (!name.IsEmpty() && !(player && player->HasUpgrade(name))) return;
    }
    const KX::Pointf entrance = m_Areas[0]->GetEntrance();
    entertainer->SetLocation(entrance.x, entrance.y);
}

// Skipped in the trophy scene and when there is no task system. A level without an initScene
// animation gets null and goes on.
void MazLevel::RunInitScene() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if ((scene && scene->GetName() == "trophy") || !m_TaskSystem) return;
    TaskSystem::AnimationPtr animation =
        m_TaskSystem->CreateAnimation(KX::utf8string("initScene"), KX::LuaVar(), KX::LuaVar());
    // Run straight to its end, so its effects are in place before the chooser or Initialize
    // follows in Setup.
    if (animation) m_TaskSystem->RunAnimationToEnd(animation);
}

// A slot stays null when there is no data manager or the blueprint is not a sprite, so users of
// these floaters must check for null.
void MazLevel::MakeStarReachedFloaters() {
    KX::Application* app = GetApp();
    KX::DataManager* data = app ? app->GetDataManager().get() : nullptr;
    for (int i = 0; i < 3; ++i) {
        KX::SmartPtr<KX::GameNode> node = data ? data->CreateBlueprint(KX::utf8string(kStarFloaters[i])) : nullptr;
        m_StarReachedFloaters[i] = KX::SmartPtrCast<KX::Sprite>(node);
    }
}

// Fills two parallel lists: the start time at an index belongs to the minigame at the same index.
// Both are appended to, so this expects them to be empty and to run once per level.
void MazLevel::ReadMinigames(const KX::LuaVar& description) {
    const KX::LuaVar minigames = description.Get("minigames");
    if (minigames.IsTable()) {
        const int count = minigames.GetLength();
        // Lua arrays count from 1 to their length.
        for (int i = 1; i <= count; ++i) m_Minigames.PushBack(minigames.Get(i).AsString());
    }
    KX::LuaState* state = GetTable().GetState();
    const KX::LuaVar levelDesc = state ? state->GetGlobals().Get("levelDesc") : KX::LuaVar();
    for (const KX::utf8string& name : m_Minigames) {
        // The time comes from the global levelDesc, not from the description: "darts" reads
        // "darts_start", and 12.7 becomes 12. A missing time is stored as 0, which keeps the two
        // lists equally long.
        const KX::LuaVar start = levelDesc.IsTable() ? levelDesc.Get(name + "_start") : KX::LuaVar();
        m_MinigameStartTimes.PushBack(start.IsNumber() ? KX::TruncateToInt(start.ToNumber()) : 0);
    }
}
