/*
 * Runs the phase before a shift in which product places are marked and the upgrade shop is
 * offered. Start clears old marks, has Prepare put a button on each visible place and a sparkle on
 * those with news, and then tries the shop; if that does not open, it goes straight to Finish,
 * which cleans up and initialises the level. MarkPlace raises the statuses in the player's records
 * while collecting what is still to be announced, and the dialogs come after all places are
 * marked. Clicks and the delayed reset reach the chooser through a weak pointer to m_Self.
 */
#include "source/game/shift/MenuChooser.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/dialogs/MazDialog.h"
#include "source/dialogs/ProductUnlockedDialog.h"
#include "source/game/metagame/UpgradeMenu.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr int kWasOpenResetMs = 200;
constexpr const char* kWasOpenGroup = "menuchooserwasopen";
constexpr const char* kShopArrows = "shop_tutorial_arrows";
// Statuses: below 1 and from 7 on there is nothing to show; below 4 the
// choice is still to be announced.
constexpr int kStatusNew = 1;
constexpr int kStatusAnnounced = 4;
constexpr int kStatusDone = 7;
// The sparkles of several places do not pulse together: each starts up to
// a second into its cycle.
constexpr int kSparkleSpreadRange = 10000000;
constexpr int kSparkleSpreadDivisor = 10000;
// Before the product tutorial the first shift announces nothing, and the
// ward's second ice choice counts as announced.
constexpr const char* kTutorialPlace = "ice";
constexpr int kTutorialChoice = 2;

void StopGlobalAnimation(const char* name) {
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal())
        tree->CancelAnimation(KX::utf8string(name));
}

// A direct child of the game layer whose place offers product choices.
Object* ProductPlaceObject(KX::GameNode* node) {
    auto* object = dynamic_cast<Object*>(node);
    return object && !object->GetProductGroup().IsEmpty() ? object : nullptr;
}

bool IsBeforeProductTutorial(const MazPlayer& player) {
    // All three conditions must hold, so a later episode or shift counts as past the tutorial
    // whatever its step.
    return player.GetEpisode() == 1 && player.GetShift() <= 1 && player.GetProductTutorialStep() <= 1;
}

}  // namespace

void MenuChooser::RestorePlaces() {
    LevelLayer* game = m_Level ? m_Level->GetGameLayer() : nullptr;
    for (KX::GameNode* child = game ? game->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        if (Object* object = ProductPlaceObject(child)) object->SetAlpha(1.0f);
    }
}

void MenuChooser::Start() {
    if (!m_Level) return;
    // Prepare adds a new button for each place, so marks from an earlier run have to go first or
    // they would pile up.
    RemoveChooserMarks();
    Prepare();
    RestorePlaces();
    auto* shop = dynamic_cast<UpgradeMenu*>(m_Level->GetObject(KX::utf8string("UpgradeMenu")));
    // Once the shop is open, Start returns without ending the phase; the level is not initialised
    // until Finish is called.
    if (shop && shop->Open(true)) return;
    for (LevelLayer* layer : {m_Level->GetLayer6(), m_Level->GetLayer5()}) {
        if (layer) layer->SetObsolete(true);
    }
    Finish(0);
}

void MenuChooser::Prepare() {
    StopGlobalAnimation(kShopArrows);
    MazPlayer* player = GetCurrentMazPlayer();
    LevelLayer* game = m_Level ? m_Level->GetGameLayer() : nullptr;
    // A game layer is found only when m_Level is set, and MarkPlace relies on that when it uses
    // m_Level unchecked.
    if (!player || !game) return;
    const int episode = ClampEpisode(player->GetEpisode());
    Announcements due;
    for (KX::GameNode* child = game->GetFirstChild(); child; child = child->GetNextSibling()) {
        Object* object = ProductPlaceObject(child);
        // Skipped places keep their statuses, so their news is still there when they are visible
        // in a later run.
        if (!object || object->IsObsolete() || !object->IsVisible()) continue;
        if (MarkPlace(*object, episode, due)) AddSparkle(*object);
    }
    if (IsBeforeProductTutorial(*player)) {
        // Returning here drops the collected announcements, and MarkPlace has already raised those
        // choices to 5, so they do not come due later. If the second ice choice is still at 0, it
        // goes to 4: news for a sparkle next time, but no dialog.
        player->SetShiftRecordIfHigher(episode, KX::utf8string(kTutorialPlace), kTutorialChoice, kStatusAnnounced);
        return;
    }
    Announce(due);
}

bool MenuChooser::MarkPlace(Object& object, int episode, Announcements& due) {
    KX::SmartPtr<ObjectButton> button(new ObjectButton(&object));
    // The click handler may outlive both the chooser and the object, so it holds each weakly and
    // does nothing unless both still exist.
    const std::weak_ptr<MenuChooser*> self = m_Self;
    KX::WeakPtr<Object> marked(&object);
    button->GetClickHandler().BindFunction([self, marked]() {
        const std::shared_ptr<MenuChooser*> chooser = self.lock();
        if (KX::SmartPtr<Object> clicked = marked.Lock(); chooser && clicked)
            (*chooser)->OnObjectButtonClick(clicked.Get());
    });
    if (LevelLayer* layer = m_Level->GetLayer5()) layer->AddChild(button.Get());
    // Lets scripts reach the button through the object's own table.
    object.GetTable()["objectButton"] = button->GetTable();

    Player* player = GetCurrentGamePlayer();
    const KX::utf8string& place = object.GetProductGroup();
    bool news = false;
    // The list is read again at every step: a script may change it while
    // the statuses are raised.
    for (int i = 1;; ++i) {
        const KX::LuaVar groups = GetProductGroup(episode);
        const KX::LuaVar choices = groups.IsTable() ? groups.Get(place) : KX::LuaVar();
        if (!choices.IsTable() || i > choices.GetLength()) break;
        // Read before the raise below, since the old value decides about the announcement. Status
        // 0 or 7 is skipped, 2 becomes 5 and is announced, and 5 stays 5 and counts as news only.
        const int status = player->GetShiftRecord(episode, place, i);
        if (status < kStatusNew || status >= kStatusDone) continue;
        player->SetShiftRecordIfHigher(episode, place, i, kStatusSeen);
        news = true;
        // When two objects share a place, the second finds the status at 5: it still gets its
        // sparkle, but the choice is not collected twice.
        if (status < kStatusAnnounced) due[place].insert(i);
    }
    return news;
}

void MenuChooser::AddSparkle(Object& object) {
    const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary();
    // Without the library only the sparkle is left out; the object keeps its button.
    if (!library) {
        KX_LOG_WARNING("No particle library for the chooser's sparkle on %s", object.GetName().c_str());
        return;
    }
    KX::SmartPtr<KX::ParticleEffect> sparkle(new KX::ParticleEffect(library, KX::utf8string(kSparkleEmitter)));
    // The sparkle becomes a child of the object, so its location is in the object's local
    // coordinates.
    const KX::Pointf centre = object.GetLocalCenter();
    sparkle->SetLocation(centre.x, centre.y);
    // A spread of 7345678 advances the effect by 734, and the largest one below the range,
    // 9999999, by 999.
    const int spread = KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), kSparkleSpreadRange);
    sparkle->AdvanceTime(spread / kSparkleSpreadDivisor);
    sparkle->SetLoop(true);
    sparkle->Start();
    sparkle->SetTag(kSparkleTag);
    object.AddChild(sparkle.Get());
}

void MenuChooser::Announce(const Announcements& due) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (!scene) return;
    // The map and its sets are sorted, so the dialogs come by place and then by ascending choice,
    // one for each choice.
    for (const auto& [place, choices] : due) {
        for (int choice : choices) {
            const KX::SmartPtr<ProductUnlockedDialog> dialog =
                CreateDialogOf<ProductUnlockedDialog>(scene, KX::utf8string(kUnlockedDialog));
            if (!dialog) {
                KX_LOG_WARNING("No dialog \"%s\" to announce choice %d of %s", kUnlockedDialog, choice, place.c_str());
                continue;
            }
            dialog->SetProduct(place, choice);
            scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        }
    }
}

void MenuChooser::RemoveChooserMarks() {
    LevelLayer* game = m_Level ? m_Level->GetGameLayer() : nullptr;
    for (KX::GameNode* child = game ? game->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        if (KX::GameNode* sparkle = child->FindChildByTag(kSparkleTag, true)) {
            // An obsolete node can still be in the tree for a while. Clearing the tag keeps a
            // later search from finding this sparkle again instead of a new one.
            sparkle->SetTag(0);
            sparkle->SetObsolete(true);
        }
    }
    LevelLayer* buttons = m_Level ? m_Level->GetLayer5() : nullptr;
    for (KX::GameNode* child = buttons ? buttons->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        // The loop asks this child for its next sibling after marking it, so it depends on
        // SetObsolete leaving the node linked.
        if (dynamic_cast<ObjectButton*>(child)) child->SetObsolete(true);
    }
}

void MenuChooser::OnObjectButtonClick(Object*) {}

void MenuChooser::Finish(int) {
    if (!m_Level) return;
    RemoveChooserMarks();
    RestorePlaces();
    if (auto* shop = dynamic_cast<UpgradeMenu*>(m_Level->GetObject(KX::utf8string("UpgradeMenu")))) shop->Reset();
    // The layer comes back only if the level does not hide its GUI.
    if (LevelLayer* hud = m_Level->GetLayer3()) hud->SetVisible(!m_Level->HidesGui());
    if (TaskSystem* tasks = m_Level->GetTaskSystem()) tasks->SetSkipping(false);
    // Comes last, so the level initialises with the marks cleared, the shop reset and the task
    // system no longer skipping.
    m_Level->Initialize();
}

void MenuChooser::CloseChooser() {
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string(kWasOpenGroup));
    // Without a group there is nothing to carry the delay, so the flag is cleared at once.
    if (!group) {
        m_WasOpen = false;
        return;
    }
    // The level (and with it the chooser) may be gone before the step runs.
    std::weak_ptr<MenuChooser*> self = m_Self;
    group->AtEnd(std::make_shared<KX::ModifierDelay>(kWasOpenResetMs))->AtEnd(KX::CreateFunctionModifier([self]() {
        if (std::shared_ptr<MenuChooser*> chooser = self.lock()) (*chooser)->SetWasOpen(false);
    }));
}

void MenuChooser::SetWasOpen(bool wasOpen) {
    StopGlobalAnimation(kWasOpenGroup);
    m_WasOpen = wasOpen;
}
