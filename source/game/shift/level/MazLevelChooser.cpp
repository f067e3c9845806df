// The pre-shift choice: whether it opens, how it ends (a short fade of the
// two choice layers, or a black fade of the whole window during which the
// choice is dismissed), and the product choices of the level's upgrade
// places, kept in step with the player's progress.

#include "source/game/shift/level/MazLevel.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/graphics/RenderState.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/dialogs/ProductChooser.h"
#include "source/game/app/MazApp.h"
#include "source/game/metagame/UpgradeMenu.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/shift/MenuChooser.h"
#include "source/game/shift/NodeModifiers.h"
#include "source/scenes/GameScene.h"

namespace {

constexpr int kLayerFadeMs = 200;
// The black fade runs these three in a row: black is full after 200 ms, rests for 20 ms and is
// gone after another 600 ms, 820 ms in all. The choice is dismissed at the 200 ms mark, when the
// overlay has finished fading in.
constexpr int kBlackInMs = 200;
constexpr int kBlackPauseMs = 20;
constexpr int kBlackOutMs = 600;
// Places are numbered from 1 to this value; ApplyUnlockedChoices does not look at places beyond
// it.
constexpr int kPlacesPerGroup = 6;
constexpr const char* kProductPanel = "product_chooser";
// Choice statuses this level writes.
constexpr int kChoiceLocked = 0;
// From this value up a status counts as unlocked when ApplyUnlockedChoices gathers the choices it
// may hand out.
constexpr int kChoiceUnlockedAtSetup = 1;
constexpr int kChoiceUnlockedInShift = 2;
constexpr int kChoiceFree = 8;

// Nil, numbers and strings do not count as true, so a script entry has to hold the boolean itself.
bool IsExactlyTrue(const KX::LuaVar& value) { return value.IsBoolean() && value.ToBoolean(); }

// The current shift's entry in the episode list: the player's episode, its
// "shifts", the shift, then the sublevel.
KX::LuaVar CurrentShiftEntry(const Player& player) {
    // Each step is checked to be a table before the next lookup, so a gap anywhere on the way
    // gives an empty value. Callers therefore test the result with IsTable.
    const KX::LuaVar episode = Player::GetEpisodeEntry(player.GetEpisode());
    const KX::LuaVar shifts = episode.IsTable() ? episode.Get("shifts") : KX::LuaVar();
    const KX::LuaVar shift = shifts.IsTable() ? shifts.Get(player.GetShift()) : KX::LuaVar();
    return shift.IsTable() ? shift.Get(player.GetLevel()) : KX::LuaVar();
}

// A missing player, entry or key reads the same as a flag that is switched off.
bool ShiftEntryFlag(const char* key) {
    Player* player = GetCurrentGamePlayer();
    if (!player) return false;
    const KX::LuaVar entry = CurrentShiftEntry(*player);
    return entry.IsTable() && IsExactlyTrue(entry.Get(key));
}

bool IsFirstShiftOfGame() {
    Player* player = GetCurrentGamePlayer();
    return player && player->GetEpisode() == 1 && player->GetShift() == 1;
}

// The index of the product groups a shift's choices are kept under: the
// current episode, limited to the configured episodes. The counters the
// deliveries raise use the same index.
int ProductGroupIndex() {
    Player* player = GetCurrentGamePlayer();
    return player ? ClampEpisode(player->GetEpisode()) : 0;
}

// Only builds the modifier and binds it to the node; nothing fades until the caller appends it to
// a modifier root.
std::shared_ptr<KX::ModifierAlpha> FadeOf(KX::GameNode* node, float alpha, int ms, const char* easing) {
    auto fade = std::make_shared<KX::ModifierAlpha>(alpha, ms, false, KX::Easing::FromScriptName(easing));
    fade->SetClient(node);
    return fade;
}

// Its running modifiers gone; shown only when the bar stands at the side.
void ResetBar(KX::Sprite* bar, bool atSide, const std::shared_ptr<KX::ModifierGroup>& levelRoot) {
    // Goes before the alpha is set, since a fade still running on the bar could overwrite the new
    // value.
    RemoveModifiersOfNode(bar, levelRoot);
    bar->SetAlpha(atSide ? 1.0f : 0.0f);
    bar->SetTag(0);
}

}  // namespace

void MazLevel::StartPreShiftChoice() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    // Only a level whose shift state is still None may open the choice, so a second call while it
    // is open does nothing.
    if (m_ShiftState != ShiftState::None || (scene && scene->GetName() == "trophy")) return;
    if (ShiftEntryFlag("skipChooser")) {
        for (LevelLayer* layer : {GetLayer6(), GetLayer5()}) {
            if (layer) layer->SetObsolete(true);
        }
        SkipPreShiftChooser();
        // Without the shop the bought upgrades still show.
        if (auto* menu = dynamic_cast<UpgradeMenu*>(GetObject(KX::utf8string("UpgradeMenu")))) menu->Open(false);
        return;
    }
    // The state is still None here, which FinishPreShiftChoice accepts just like Chooser.
    if (IsPlaying() && IsFirstShiftOfGame()) {
        FinishPreShiftChoice();
        return;
    }
    // Set before the menu chooser starts, because Start may already end the choice and move the
    // state on. The check after it then keeps the product panel from opening over a choice that is
    // over.
    m_ShiftState = ShiftState::Chooser;
    if (LevelLayer* hud = GetLayer3()) hud->SetVisible(false);
    for (LevelLayer* layer : {GetLayer6(), GetLayer5()}) {
        if (layer) layer->SetVisible(true);
    }
    if (m_MenuChooser) m_MenuChooser->Start();
    if (m_ShiftState == ShiftState::Chooser) OpenProductPanel(scene);
}

void MazLevel::OpenProductPanel(KX::Scene* scene) {
    if (!scene || !ShiftEntryFlag("productPanel")) return;
    const KX::SmartPtr<ProductChooser> panel = CreateDialogOf<ProductChooser>(scene, KX::utf8string(kProductPanel));
    if (!panel) {
        KX_LOG_WARNING("The shift asks for the product panel, but the scene cannot make \"%s\"", kProductPanel);
        return;
    }
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(panel.Get()));
    m_ProductPanel = panel;
}

void MazLevel::CloseProductPanel() {
    // The panel is held only by a weak link, so one that has gone in the meantime locks to null
    // and is left alone.
    const KX::SmartPtr<ProductChooser> panel = m_ProductPanel.Lock();
    m_ProductPanel = nullptr;
    // The panel's own table tells whether it was closed already, which prevents a second Close.
    if (panel && !IsExactlyTrue(panel->GetTable().Get("closed"))) panel->Close();
}

// Ends the choice by one of three routes: the next shift is loaded at once for "onlyChooser", the
// two layers fade briefly when "hasStoryFadeOut" is false, and otherwise the window fades through
// black. Any state other than None or Chooser makes the call do nothing.
void MazLevel::FinishPreShiftChoice() {
    if (m_ShiftState != ShiftState::None && m_ShiftState != ShiftState::Chooser) return;
    CloseProductPanel();
    // Holds the level until the method returns, as the calls below can load another shift or
    // finish the chooser.
    KX::SmartPtr<MazLevel> self(this);
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal())
        tree->CancelAnimation(KX::utf8string("shop_tutorial_arrows"));
    if (m_GuiBar) ResetBar(m_GuiBar.Get(), isGuiAtSide, m_AnimationRoot);

    KX::LuaVar table = GetTable();
    Player* player = GetCurrentGamePlayer();
    // The first shift drops the choice layers right away, while a challenge shift leaves them to
    // fade. Both write false into the level's table, which is read back below and selects the
    // short fade.
    if (IsFirstShiftOfGame()) {
        for (LevelLayer* layer : {GetLayer6(), GetLayer5()}) {
            if (layer) layer->SetObsolete(true);
        }
        table["hasStoryFadeOut"] = false;
    } else if (player && IsCurrentChallengeShift(*player)) {
        table["hasStoryFadeOut"] = false;
    }

    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (ShiftEntryFlag("onlyChooser")) {
        if (auto* game = dynamic_cast<GameScene*>(scene)) game->LoadNextShift();
        return;
    }
    // Only the boolean false picks the short fade; a missing entry goes through black.
    const KX::LuaVar fadeOut = table.Get("hasStoryFadeOut");
    if (fadeOut.IsBoolean() && !fadeOut.ToBoolean()) {
        FadeOutChoiceLayers(scene);
        // The chooser is finished at once and does not wait for the 200 ms layer fade.
        if (m_MenuChooser) m_MenuChooser->Finish(0);
        return;
    }
    StartBlackFade(scene);
}

void MazLevel::FadeOutChoiceLayers(KX::Scene* scene) {
    const std::shared_ptr<KX::ModifierRoot> root = scene ? scene->GetAnimRoot() : nullptr;
    for (LevelLayer* layer : {GetLayer6(), GetLayer5()}) {
        if (!layer) continue;
        // With no root to run a fade on, the layer is removed immediately instead of staying on
        // screen.
        if (!root) {
            layer->SetObsolete(true);
            continue;
        }
        // The layer may go before its fade ends, so the last step holds it weakly and checks it.
        KX::WeakPtr<LevelLayer> link(layer);
        root->AtEnd(FadeOf(layer, 0.0f, kLayerFadeMs, "linear"))->AtEnd(KX::CreateFunctionModifier([link]() {
            if (KX::SmartPtr<LevelLayer> faded = link.Lock()) faded->SetObsolete(true);
        }));
    }
}

void MazLevel::StartBlackFade(KX::Scene* scene) {
    if (!scene) {
        SkipPreShiftChooser();
        return;
    }
    // While the fade runs nothing in the scene takes input, so the choice
    // cannot be ended a second time.
    scene->SetInputActive(false);
    KX::Application* app = GetApp();
    const auto& window = app ? app->GetGameWindow() : nullptr;
    KX::SmartPtr<KX::Sprite> overlay(new KX::Sprite());
    // Without a window the overlay has no size and covers nothing, but the chain below still runs
    // and dismisses the choice.
    overlay->SetSize(window ? window->GetUnitWidth() : 0.0f, window ? window->GetUnitHeight() : 0.0f);
    overlay->SetDrawKind(KX::eDrawColor);
    overlay->SetColor(KX::Color(0.0f, 0.0f, 0.0f, 0.0f));
    overlay->SetAlpha(0.0f);
    scene->AddComponent(overlay.Get(), true);

    // The chain belongs to the scene's root and can outlast the level or the overlay, hence the
    // weak links.
    KX::WeakPtr<MazLevel> level(this);
    KX::WeakPtr<KX::Sprite> link(overlay);
    std::shared_ptr<KX::Modifier> chain =
        scene->GetAnimRoot()->AtEnd(FadeOf(overlay.Get(), 1.0f, kBlackInMs, "easeOut"));
    // Runs once the overlay's fade to black has ended, so the layers vanish behind it. It also
    // turns input back on, 620 ms before the overlay has faded out again.
    chain = chain->AtEnd(KX::CreateFunctionModifier([level]() {
        if (KX::SmartPtr<MazLevel> alive = level.Lock()) alive->SkipPreShiftChooser();
    }));
    chain = chain->AtEnd(std::make_shared<KX::ModifierDelay>(kBlackPauseMs));
    chain = chain->AtEnd(FadeOf(overlay.Get(), 0.0f, kBlackOutMs, "easeIn"));
    // A faded overlay would otherwise stay in the scene as an invisible sprite over the whole
    // window.
    chain->AtEnd(KX::CreateFunctionModifier([link]() {
        if (KX::SmartPtr<KX::Sprite> gone = link.Lock()) gone->SetObsolete(true);
    }));
}

// Dismisses the choice at once, without a fade of its own. It serves shifts flagged "skipChooser",
// a missing scene and the middle of the black fade.
void MazLevel::SkipPreShiftChooser() {
    KX::SmartPtr<MazLevel> self(this);
    // Undoes the input lock that StartBlackFade sets; on the other routes it merely confirms that
    // input is on.
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) scene->SetInputActive(true);
    // A level without a bar still starts its shift: only the bar's step goes.
    if (m_GuiBar) ResetBar(m_GuiBar.Get(), isGuiAtSide, m_AnimationRoot);
    if (m_MenuChooser) m_MenuChooser->Finish(0);
    if (m_MenuBar) m_MenuBar->SetVisible(false);
    for (LevelLayer* layer : {GetLayer6(), GetLayer5()}) {
        if (layer) layer->SetObsolete(true);
    }
}

void MazLevel::CloseMenuChooser() {
    if (m_MenuChooser) m_MenuChooser->CloseChooser();
}

// ---------------------------------------------------------------------------
// Product choices of the upgrade places

namespace {

// The objects of a product group at a place, in child order.
std::vector<Object*> ObjectsAtPlace(const Level& level, const KX::utf8string& group, int place) {
    KX::KXVector<Object*> found;
    level.CollectObjectsByProductPlace(found, group, place, false);
    std::vector<Object*> objects;
    for (int i = 0; i < found.Count(); ++i) objects.push_back(found[i]);
    return objects;
}

}  // namespace

// Records each choice's status, then deals the unlocked choices out to the places not yet
// upgraded. With choices 1, 2 and 3 unlocked, choice 2 in use at place 1 and places 2, 3 and 4
// open, place 2 gets choice 1, place 3 gets choice 3 and place 4 leaves the level.
void MazLevel::ApplyUnlockedChoices() {
    Player* player = GetCurrentGamePlayer();
    const int index = ProductGroupIndex();
    const KX::LuaVar groups = GetProductGroup(index);
    if (!player || !groups.IsTable()) return;
    for (KX::LuaTableIterator it(groups), end; it != end; it.Next()) {
        const KX::LuaVar choices = it.Value();
        if (!it.Key().IsString() || !choices.IsTable()) continue;
        const KX::utf8string group = it.Key().ToString();

        std::vector<int> unlocked;
        const int count = choices.GetLength();
        for (int n = 1; n <= count; ++n) {
            // A goal of 0 or less makes the choice free (8). With a goal of 10, a progress of 10
            // gives 1 and a progress of 9 gives 0.
            const int goal = GetStepGoal(index, group, n);
            const int status =
                goal <= 0 ? kChoiceFree
                          : (GetGoalProgress(index, group, n) >= goal ? kChoiceUnlockedAtSetup : kChoiceLocked);
            // Goes through the if-higher setter so that a 2 earned during a shift is not lowered
            // to 1 at the next setup.
            player->SetShiftRecordIfHigher(index, group, n, status);
            if (status >= kChoiceUnlockedAtSetup) unlocked.push_back(n);
        }

        std::vector<int> openPlaces;
        std::vector<int> usedChoices;
        for (int place = 1; place <= kPlacesPerGroup; ++place) {
            const std::vector<Object*> objects = ObjectsAtPlace(*this, group, place);
            if (objects.empty()) continue;
            // The first object speaks for the whole place. An upgrade status above 1 means the
            // place keeps its choice, which is then withheld from the open places.
            if (player->GetUpgradeStatus(objects.front()->GetUpgradeChoiceKey()) > 1) {
                usedChoices.push_back(objects.front()->GetProductChoice());
            } else {
                openPlaces.push_back(place);
            }
        }
        if (openPlaces.empty()) continue;

        std::vector<int> spare;
        for (int choice : unlocked) {
            if (std::find(usedChoices.begin(), usedChoices.end(), choice) == usedChoices.end()) spare.push_back(choice);
        }
        for (size_t j = 0; j < openPlaces.size(); ++j) {
            const std::vector<Object*> objects = ObjectsAtPlace(*this, group, openPlaces[j]);
            if (objects.empty()) continue;
            if (j < spare.size()) {
                // Only the place's first object receives the choice, whereas removal below takes
                // all objects of the place.
                objects.front()->SetProductChoice(spare[j]);
            } else {
                // No choice is left for this place: it leaves the level.
                for (Object* object : objects) object->SetObsolete(true);
            }
        }
    }
}

void MazLevel::CheckProductChoicesUnlocked(const KX::utf8string& groupName) {
    auto* player = GetCurrentMazPlayer();
    const int index = ProductGroupIndex();
    const KX::LuaVar groups = GetProductGroup(index);
    const KX::LuaVar choices = groups.IsTable() ? groups.Get(groupName) : KX::LuaVar();
    if (!player || !choices.IsTable()) return;
    const int count = choices.GetLength();
    for (int n = 1; n <= count; ++n) {
        // Only a locked record is looked at. Since the unlock below writes 2, later calls pass
        // over this choice and its popup is not asked for again.
        if (player->GetShiftRecord(index, groupName, n) != kChoiceLocked) continue;
        if (GetGoalProgress(index, groupName, n) < GetStepGoal(index, groupName, n)) continue;
        // Recorded even when there is no trophy manager to show the popup.
        player->SetShiftRecordIfHigher(index, groupName, n, kChoiceUnlockedInShift);
        if (MazTrophyManager* trophies = player->GetTrophyManager())
            trophies->ShowProductUnlockPopup(groupName, n, nullptr);
    }
}
