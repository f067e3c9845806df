// Buying and applying a decoration of the room: OK pays the selected
// product with diamonds (or only applies it when owned), the room's item
// shows what is in use again, the diamond counter's click and the back
// button's guard.

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/widgets/Button.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/MetagameScene.h"

namespace {

constexpr int kPurchaseOwned = 2;
constexpr int kPurchaseInUse = 3;

KX::utf8string PurchaseStatusName(const KX::utf8string& name) { return KX::utf8string("DIAMOND_") + name; }

// The look's base name: the basic look's own name, or a colour's product
// (its name up to the second underscore).
KX::utf8string LookBase(const KX::utf8string& image) {
    if (image.Find(KX::utf8string("_basic")) >= 0) return image.Substring(0, image.FindChar(':'));
    const int second = image.FindNth(KX::utf8string("_"), 2);
    return second < 0 ? image : image.Substring(0, second);
}

}  // namespace

void MetagameScene::CancelPreview(const KX::utf8string& name) {
    // An empty name would match the unnamed groups of everything else.
    if (name.IsEmpty()) return;
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->CancelAllAnimations(name);
    // The scene's own animations, whether or not a scene manager holds them
    // under the global tree.
    if (const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot()) {
        for (std::shared_ptr<KX::Modifier> found = root->FindByName(name); found; found = root->FindByName(name))
            found->SetDone(true);
    }
}

void MetagameScene::OpenNoDiamondsDialog() {
    KX::Scene* active = KX::Application::GetMainActiveScene();
    KX::SmartPtr<KX::Dialog> dialog =
        active ? active->CreateDialog(KX::utf8string(kNoDiamondsDialog)) : KX::SmartPtr<KX::Dialog>();
    if (dialog)
        active->ShowDialog(dialog);
    else
        KX_LOG_ERROR("The room cannot open the dialog \"%s\"", kNoDiamondsDialog);
}

void MetagameScene::OnOkClicked() {
    const RoomItemProduct* selected = SelectedProduct();
    MazPlayer* player = GetCurrentMazPlayer();
    if (!selected || !player) return;
    const RoomItemProduct product = *selected;
    KX::utf8string reaction;
    if (player->GetUpgradeStatus(PurchaseStatusName(product.productName)) < kPurchaseOwned) {
        if (player->GetDiamonds() < product.price) {
            OpenNoDiamondsDialog();
            return;
        }
        DemoteItemsInUse();
        reaction = product.reaction;
        player->SpendCurrency(KX::utf8string(MazPlayer::kDiamonds), product.price);
        player->SetUpgradeStatus(PurchaseStatusName(product.productName), kPurchaseOwned);
        for (const KX::utf8string& colour : product.colors)
            player->SetUpgradeStatus(PurchaseStatusName(colour), kPurchaseOwned);
        // A picture of the room taken now is one of what was bought.
        m_PendingScreenshotName = product.productName;
        UpdateHud();
    } else {
        DemoteItemsInUse();
    }
    player->SetUpgradeStatus(PurchaseStatusName(product.productName), kPurchaseInUse);
    player->SetUpgradeStatus(PurchaseStatusName(m_SelectedColour), kPurchaseInUse);
    MazPlayer::SaveProfiles();

    RefreshSlotRoomItem();
    FadeBackButton(true);
    AnimateColourSelector(kPopOut, -1, KX::utf8string());
    if (reaction.IsEmpty()) {
        SlideProductPanel(kSlideOut, true);
        return;
    }
    SlideProductPanel(kSlideOut, false);
    SetBackButtonInput(false);
    Level* level = GetCurrentLevel();
    TaskSystem* tasks = level ? level->GetTaskSystem() : nullptr;
    if (tasks && tasks->CreateAnimation(reaction, KX::LuaVar(), KX::LuaVar())) return;
    // Without its animation nothing would ever bring the list back.
    KX_LOG_ERROR("The room's level has no reaction animation \"%s\"; the slot list comes back at once",
                 reaction.c_str());
    OnEndStoryTaskStart(reaction);
}

void MetagameScene::DemoteItemsInUse() {
    const RoomItem* item = SelectedItem();
    Player* player = GetCurrentGamePlayer();
    if (!item || !player) return;
    for (const RoomItemProduct& product : item->products) {
        if (player->GetUpgradeStatus(PurchaseStatusName(product.productName)) == kPurchaseInUse)
            player->SetUpgradeStatus(PurchaseStatusName(product.productName), kPurchaseOwned);
        for (const KX::utf8string& colour : product.colors)
            if (player->GetUpgradeStatus(PurchaseStatusName(colour)) == kPurchaseInUse)
                player->SetUpgradeStatus(PurchaseStatusName(colour), kPurchaseOwned);
    }
}

void MetagameScene::RefreshSlotRoomItem() {
    CancelPreview(m_SelectedColour);
    const RoomItem* item = SelectedItem();
    if (!item) return;
    KX::Application* application = GetApp();
    KX::ResourceManager* resources = application ? application->GetResourceManager().get() : nullptr;
    const KX::utf8string image = GetItemImage(m_SelectedSlot);
    if (SpriteExt* sprite = item->sprite.Get()) {
        // A cancelled preview may have left the item part of the way in.
        sprite->SetUniformScale(1.0f);
        if (!image.IsEmpty() && resources) sprite->SetImage(resources->GetImage(image));
        sprite->SetVisible(!image.IsEmpty());
    }
    const KX::utf8string base = LookBase(image);
    if (item->shadow) {
        item->shadow->SetUniformScale(1.0f);
        const KX::utf8string shadow = GetShadowImage(m_SelectedSlot, base, false, false);
        const bool shown = !shadow.IsEmpty() && resources && resources->HasResource(shadow);
        if (shown) item->shadow->SetImage(resources->GetImage(shadow));
        item->shadow->SetVisible(shown);
    }
    if (item->effectNode) {
        const bool placed = image.Find(KX::utf8string("_basic")) < 0;
        item->effectNode->SetVisible(placed);
        if (placed) {
            const KX::Pointf at = GetParticleOffset(m_SelectedSlot, base);
            item->effectNode->SetLocation(at.x, at.y);
        }
    }
}

void MetagameScene::OnDiamondCounterClicked() {
    OpenNoDiamondsDialog();
    KX::AnimTree::CancelModifier(m_DiamondPulse);
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal())
        tree->CancelAnimation(KX::utf8string("diamondParticles"));
    if (const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot())
        KX::AnimTree::CancelModifier(root->FindByName(KX::utf8string("diamondParticles")));
    KX::SmartPtr<KX::GameNode> counters = m_CounterGroup.Lock();
    if (auto* icon = counters ? counters->FindChild<KX::Sprite>(KX::utf8string("icon"), true) : nullptr)
        icon->SetRotation(0.0f);
    MazPlayer* player = GetCurrentMazPlayer();
    if (player && player->GetDiamonds() == 0) player->SetNoDiamondsSeen(true);
}

void MetagameScene::OnBackClicked() {
    KX::SmartPtr<KX::Button> back = m_BackButton.Lock();
    // Only the slot list leaves: the button fades out while a slot is open.
    if (!back || back->GetColor().alpha < 1.0f) return;
    KX::Application* application = GetApp();
    if (KX::SceneManager* scenes = application ? application->GetSceneManager().get() : nullptr)
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
}
