/*
 * Runs the shop room: loads it as a level, pairs its nodes with their price tags, opens the buying
 * dialog on a click and plays the purchase when "buy" comes back. OnShow builds everything in a
 * fixed order, because the tags, the HUD and the hints rely on the items AddItem has prepared. The
 * script tables of item and tag carry the upgrade group and the price from there to UpdateTags and
 * OpenItemDialog, and the scene's own table leads from a group back to its item. The code only
 * reads the player's money. m_IntroductionMode narrows clicks to one item until a dialog is asked
 * for.
 */
#include "source/scenes/ShopScene.h"

#include <string>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/DataManager.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFollow.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierNumberSpinner.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/LevelLoad.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/MazPlayer.h"

namespace {

// Pairs a node with its price tag by name alone: the tag of "1_6" has to be called "1_6_tag".
constexpr const char* kTagSuffix = "_tag";
constexpr const char* kHintDialog = "hint";
constexpr const char* kOpenHint = "DIALOG_HINT";
constexpr float kCoinFlightLift = -800.0f;
// The flying coin goes from 0.5 up to 2.5 and back to 1.0, each of the two legs taking
// kCoinGrowMs.
constexpr float kCoinStartScale = 0.5f;
constexpr float kCoinGrownScale = 2.5f;
constexpr float kFlashScale = 2.0f;
// Shared by the HUD counter and the turning coin, so a change alters both.
constexpr int kCoinFrameMs = 10;
constexpr int kAdditiveBlend = 1;

KX::Application* ShopApp() { return KX::Application::GetMain(); }

// Gives an empty variable when there is no application or script state, so callers test the type
// of the result before they read it.
KX::LuaVar ShopGlobal(const char* name) {
    KX::Application* application = ShopApp();
    KX::LuaState* state = application ? application->GetLuaState().get() : nullptr;
    return state ? state->GetGlobals().Get(name) : KX::LuaVar();
}

// The two numbers are handed to the target scene: episode and shift for "game", zeros for "map".
// Without a scene manager the request is dropped.
void RequestShopExit(const char* name, int param1, int param2) {
    KX::Application* application = ShopApp();
    if (KX::SceneManager* scenes = application ? application->GetSceneManager().get() : nullptr)
        scenes->GotoScene(KX::utf8string(name), param1, param2);
}

// Fractions are cut off, so 250.9 costs 250. A price that is missing or no number counts as 0,
// which UpdateTags treats as affordable for any balance of 0 or more.
int ShopPrice(const KX::LuaVar& price) { return price.IsNumber() ? KX::TruncateToInt(price.ToNumber()) : 0; }

// For price labels only. The HUD balance is written without grouping, because PlayPurchase reads
// it back as a number.
KX::utf8string ShopNumber(int value) {
    return KX::FormatGroupedInteger(value, KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL")));
}

// The length test has to come first: the sizes are unsigned, and their difference would wrap for a
// text shorter than the tail. For "1_6_tag" and "_tag" the comparison starts at 7 - 4 = 3.
bool NameEndsWith(const KX::utf8string& text, const char* tail) {
    const std::string whole(text.c_str());
    const std::string end(tail);
    return whole.size() >= end.size() && whole.compare(whole.size() - end.size(), end.size(), end) == 0;
}

KX::SmartPtr<KX::Sprite> NewShopSprite(const char* name, const char* image, float x, float y) {
    KX::SmartPtr<KX::Sprite> sprite(new KX::Sprite(x, y, KX::GetImageResource(KX::utf8string(image))));
    sprite->SetName(KX::utf8string(name));
    return sprite;
}

// Only makes the step; it runs once the caller has chained it to a group with AtEnd or Also.
// `style` is an easing's script name, such as "over".
std::shared_ptr<KX::Modifier> ShopScaleTo(KX::Sprite* node, float scale, int ms, const char* style) {
    return KX::CreateScaleModifier(node, scale, ms, false, KX::Easing::FromScriptName(style));
}

}  // namespace

ShopScene::ShopScene() { BindLuaClass("ShopScene"); }

ShopScene::~ShopScene() {
    m_SavedLevelFile = KX::utf8string();
    m_DiamondLabel = nullptr;
    m_CoinsLabel = nullptr;
    m_CoinIcon = nullptr;
    m_Tags.Clear();
    m_Items.Clear();
    m_ShopAnimations.clear();
}

// ---------------------------------------------------------------------------
// Showing the shop

void ShopScene::OnShow() {
    // The player may be missing. The room is then "room0", and no level file is saved or replaced.
    MazPlayer* player = GetCurrentMazPlayer();
    const int episode = player ? player->GetShopEpisode() : 0;
    // Has to be read before the room's own file is set below; Leave gives this value back to the
    // player.
    if (player) m_SavedLevelFile = player->GetLevelFile();
    // One name with two uses: for episode 3, "room3" is both the level file under "script/levels/"
    // and the key of the room's offers in `shopDesc`.
    const KX::utf8string room = KX::utf8string("room") + KX::IntToString(episode);

    // Empties the global before the room script runs, so that nothing of an earlier level's
    // description is left in it.
    KX::Application* application = ShopApp();
    if (KX::LuaState* state = application ? application->GetLuaState().get() : nullptr)
        state->GetGlobals()["levelDesc"].AssignNil();
    LoadLevelScript(KX::utf8string(kRoomScript), KX::utf8string(kAnimationsScript));
    // The player has to point at the shop room before LoadLevel runs, so that a load which asks
    // the player for the level file finds this one.
    if (player) player->SetLevelFile(KX::utf8string("script/levels/") + room);
    MazScene::LoadLevel();
    FindShopAnimations(episode);
    MazScene::OnShow();

    const KX::LuaVar shops = ShopGlobal("shopDesc");
    // Without a `shopDesc` table the items are still built and can be clicked, but they carry no
    // price.
    BuildItems(shops.IsTable() ? shops.Get(room) : KX::LuaVar());
    // No tag is excepted here. The call follows BuildItems because it walks the list of tags
    // filled there.
    UpdateTags(nullptr);
    UpdateHud();
    ShowIntroductionHints();
    PlayRandomShopAnimation();
}

// Collects the ids whose number pieces include the episode: "shop_1_3" serves episodes 1 and 3. An
// id that names the episode twice is added twice and so is drawn twice as often.
void ShopScene::FindShopAnimations(int episode) {
    const KX::LuaVar list = ShopGlobal("animationsList");
    if (!list.IsTable()) return;
    for (KX::LuaTableIterator it(list), end; it != end; it.Next()) {
        // Entries that are no tables, or whose id is no string, are passed over.
        const KX::LuaVar id = it.Value().IsTable() ? it.Value().Get("id") : KX::LuaVar();
        if (!id.IsString()) continue;
        const std::string text(id.ToString().c_str());
        // Every piece after the first names an episode the animation plays in.
        for (size_t at = text.find('_'); at != std::string::npos; at = text.find('_', at + 1)) {
            // In "shop_1_3" the first underscore is at 4 and the next at 6, so the piece is the 6
            // - 4 - 1 = 1 character from 5, "1". At the last underscore there is no next one, and
            // the piece runs to the end of the text.
            const size_t next = text.find('_', at + 1);
            const std::string piece = text.substr(at + 1, next == std::string::npos ? next : next - at - 1);
            if (KX::StringToInt(KX::utf8string(piece.c_str())) != episode) continue;
            m_ShopAnimations.push_back(id.ToString());
            KX_LOG_INFO("ShopScene::OnShow: found shop anim: %s", text.c_str());
        }
    }
}

// Position matters: only siblings that come after "background" can become items, and nodes before
// it are not looked at.
void ShopScene::BuildItems(const KX::LuaVar& offers) {
    KX::GameNode* background = m_Level ? m_Level->FindChild(KX::utf8string("background"), true) : nullptr;
    if (!background) {
        KX_LOG_ERROR("The shop room has no node \"background\"; the shop has no items");
        return;
    }
    // AddItem hangs its new nodes under the item and the tag, not beside them, so this walk over
    // the siblings is not disturbed.
    for (KX::GameNode* node = background->GetNextSibling(); node; node = node->GetNextSibling()) {
        if (NameEndsWith(node->GetName(), kTagSuffix)) continue;
        auto* tag = m_Level->FindChild<KX::Sprite>(node->GetName() + kTagSuffix, true);
        auto* item = dynamic_cast<KX::Sprite*>(node);
        // A node without a tag, or one that is no sprite, is plain scenery of the room.
        if (!tag || !item) continue;
        AddItem(*item, *tag, offers);
    }
}

// Prepares one item and its tag: shared script fields, a coin and a checkmark on the tag, a price
// label unless the upgrade is owned, and a hidden highlight over the item.
void ShopScene::AddItem(KX::Sprite& item, KX::Sprite& tag, const KX::LuaVar& offers) {
    // Both lists grow together, so equal indexes in m_Items and m_Tags belong to the same pair.
    m_Items.PushBack(KX::SmartPtr<KX::Sprite>(&item));
    m_Tags.PushBack(KX::SmartPtr<KX::Sprite>(&tag));
    tag.AddChild(NewShopSprite("tag_coin", "icon_coin:ui", -53.3f, -15.2f).Get());

    KX::LuaVar itemTable = item.GetTable();
    KX::LuaVar tagTable = tag.GetTable();
    const KX::LuaVar group = itemTable.Get("baseAnimation");
    // Group and price are written to both tables because a click may land on either node, and
    // OpenItemDialog reads them from the one it is given.
    itemTable["upgradeGroup"] = group;
    tagTable["upgradeGroup"] = group;
    MazPlayer* player = GetCurrentMazPlayer();
    const bool owned = player && player->HasUpgrade(group.AsString());

    // Added for owned and unowned items alike; UpdateTags decides which are seen. The centre
    // anchor lets the purchase grow it around its middle.
    KX::SmartPtr<KX::Sprite> check = NewShopSprite("checkmark", "checkbox_full:ui", 107.4f, 36.1f);
    check->SetAnchorKind(KX::AnchorPoint::Center);
    tag.AddChild(check.Get());
    itemTable["check"] = check->GetTable();
    itemTable["_tag"] = tagTable;
    // FindItemOf starts from this entry in the scene's table. If two items name the same group,
    // the later one replaces the earlier.
    if (group.HasValue()) GetTable()[group.AsString()] = itemTable;

    // The owned test sits in the loop's condition, so an owned upgrade gets neither a price field
    // nor a label.
    for (KX::LuaTableIterator it(offers), end; !owned && offers.IsTable() && it != end; it.Next()) {
        const KX::LuaVar offer = it.Value();
        if (!offer.IsTable() || offer.Get("upgradeGroup") != group) continue;
        const int price = ShopPrice(offer.Get("price"));
        itemTable["price"] = price;
        tagTable["price"] = price;
        KX::Application* application = ShopApp();
        KX::DataManager* data = application ? application->GetDataManager().get() : nullptr;
        // The cast leaves the pointer null for a blueprint of another kind too, so both cases end
        // in the same log line. The item keeps its price in the tables and can still be opened.
        const KX::SmartPtr<KX::Label> label =
            KX::SmartPtrCast<KX::Label>(data ? data->CreateBlueprint(KX::utf8string("shop_tag_label")) : nullptr);
        if (label) {
            label->SetName(KX::utf8string("price"));
            label->SetText(ShopNumber(price));
            itemTable["label"] = label->GetTable();
            tag.AddChild(label.Get());
        } else {
            KX_LOG_ERROR("The blueprint \"shop_tag_label\" is missing or no label; %s shows no price",
                         item.GetName().c_str());
        }
        // The first offer for the group decides the price; later ones are ignored.
        break;
    }

    // A copy of the item's own sprite, laid over it at alpha 0 and so unseen until something
    // raises the alpha. ShowIntroductionHints finds it by its name, "highlight_1_6" for the item
    // "1_6".
    KX::SmartPtr<KX::Sprite> highlight(new KX::Sprite(item));
    highlight->SetName(KX::utf8string("highlight_") + item.GetName());
    // As a child of the item it needs no offset; the item's own location already applies to it.
    highlight->SetLocation(0.0f, 0.0f);
    highlight->SetAlpha(0.0f);
    highlight->SetBlendMode(kAdditiveBlend);
    item.AddChild(highlight.Get());
    itemTable["highlight"] = highlight->GetTable();
}

// ---------------------------------------------------------------------------
// Tags and HUD

void ShopScene::UpdateTags(KX::Sprite* except) {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    for (const KX::SmartPtr<KX::Sprite>& tag : m_Tags) {
        // PlayPurchase excepts the tag being bought, since its animation still needs the price
        // label that an owned tag loses below.
        if (!tag || tag.Get() == except) continue;
        KX::GameNode* check = tag->FindChild(KX::utf8string("checkmark"), false);
        if (player->HasUpgrade(tag->GetTable().Get("upgradeGroup").AsString())) {
            if (KX::GameNode* price = tag->FindChild(KX::utf8string("price"), false)) price->SetObsolete(true);
            tag->SetAlpha(1.0f);
            if (check) check->SetVisible(true);
        } else {
            if (check) check->SetVisible(false);
            // A balance equal to the price is enough: at a price of 500, a player with 500 sees
            // the tag in full and one with 499 sees it faded.
            const bool short_ = player->GetMoney() < ShopPrice(tag->GetTable().Get("price"));
            tag->SetAlpha(short_ ? kShortOfMoneyAlpha : 1.0f);
        }
    }
}

// Labels are looked up until found and then kept, so later calls mostly just write the new
// numbers.
void ShopScene::UpdateHud() {
    const MazPlayer* player = GetCurrentMazPlayer();
    auto* diamonds = FindRequiredChild<KX::Button>("hud_diamond");
    if (!m_DiamondLabel && diamonds)
        m_DiamondLabel = KX::SmartPtr<KX::Label>(diamonds->FindChild<KX::Label>(KX::utf8string("label"), true));
    if (auto* plus = diamonds ? diamonds->FindChild(KX::utf8string("diamond_plus"), true) : nullptr)
        plus->SetVisible(false);
    if (m_DiamondLabel && player) m_DiamondLabel->SetText(KX::IntToString(player->GetDiamonds()));

    if (!m_CoinsLabel) {
        if (auto* coins = FindRequiredChild<KX::GameNode>("hud_coins")) {
            m_CoinsLabel = KX::SmartPtr<KX::Label>(coins->FindChild<KX::Label>(KX::utf8string("label"), true));
            // Kept as the starting point of the coin that flies in PlayPurchase.
            m_CoinIcon = KX::SmartPtr<KX::Sprite>(coins->FindChild<KX::Sprite>(KX::utf8string("icon"), true));
        }
    }
    // Written as plain digits on purpose: PlayPurchase turns this text back into the number its
    // counter starts from.
    if (m_CoinsLabel && player) m_CoinsLabel->SetText(KX::IntToString(player->GetMoney()));
}

// ---------------------------------------------------------------------------
// Shop animations

void ShopScene::PlayRandomShopAnimation() {
    // Leaves early for an episode without animations, which also keeps the count below from being
    // 0.
    if (m_ShopAnimations.empty()) return;
    const int count = static_cast<int>(m_ShopAnimations.size());
    // The 32 random bits may turn negative as an int, and % would keep the sign: -7 % 3 is -1,
    // outside the list. Draws are independent, so the same animation can come twice in a row.
    const KX::utf8string& id = m_ShopAnimations[KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), count)];
    TaskSystem* tasks = m_Level ? m_Level->GetTaskSystem() : nullptr;
    if (!id.IsEmpty() && tasks) tasks->CreateAnimation(id, KX::LuaVar(), KX::LuaVar());
}

// The story's name is not looked at: the end of any story reported here queues a shop animation.
void ShopScene::OnEndStoryTaskStart(const KX::utf8string& /*storyName*/) {
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    if (!root) return;
    // Both ends are included: 15000 - 10000 + 1 = 5001 values, from 10000 to 15000 ms. If the
    // maximum lies below the minimum, the span is 0 or less and the pause is simply the minimum.
    const int span = m_AnimationDelayMax - m_AnimationDelayMin + 1;
    const int delay =
        m_AnimationDelayMin + (span > 0 ? KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), span) : 0);
    // Held weakly, so a waiting pause does not keep a closed shop alive; the step does nothing
    // once the scene is gone.
    KX::WeakPtr<ShopScene> self(this);
    root->AddGroup(KX::utf8string())->AtEnd(KX::CreateDelayModifier(delay))->AtEnd(KX::CreateFunctionModifier([self] {
        if (KX::SmartPtr<ShopScene> scene = self.Lock()) scene->PlayRandomShopAnimation();
    }));
}

// ---------------------------------------------------------------------------
// Input

bool ShopScene::OnMouseMove(const KX::MouseMessageData& mouse) {
    for (const KX::SmartPtr<KX::Sprite>& item : m_Items) {
        if (!item) continue;
        KX::LuaVar table = item->GetTable();
        // AddItem sets `_tag`; an item whose script has cleared it takes no part in hovering.
        if (!table.Get("_tag").ToBoolean()) continue;
        KX::LuaState* state = table.GetState();
        const KX::LuaVar inside = table["isInsideItem"].CallMethod(
            {KX::LuaVar::FromNumber(state, mouse.x), KX::LuaVar::FromNumber(state, mouse.y)});
        table["mouse_is_over"] = inside.ToBoolean();
    }
    return KX::Dialog::OnMouseMove(mouse);
}

// During the introduction the name has to match exactly, so a click on "1_6" counts but one on its
// tag "1_6_tag" does not.
bool ShopScene::IsItemClickable(KX::Sprite& node, const KX::MouseMessageData& mouse) const {
    if (!node.IsInside(mouse.x, mouse.y)) return false;
    return !m_IntroductionMode || node.GetName() == kIntroductionItem;
}

bool ShopScene::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    // Tags go first, so a tag that overlaps an item wins the click. The first hit ends the search,
    // and one click opens one dialog at most.
    for (const auto* list : {&m_Tags, &m_Items}) {
        for (const KX::SmartPtr<KX::Sprite>& node : *list) {
            if (!node || !IsItemClickable(*node, mouse)) continue;
            OpenItemDialog(*node);
            return false;
        }
    }
    return false;
}

// Takes an item or a tag, as both carry the fields the dialog needs.
void ShopScene::OpenItemDialog(KX::Sprite& node) {
    if (const KX::SmartPtr<KX::Dialog> hint = FindDialog(KX::utf8string(kOpenHint))) hint->Close();
    if (const KX::SmartPtr<KX::Dialog> dialog = CreateDialog(KX::utf8string(kItemDialog))) {
        KX::LuaVar table = dialog->GetTable();
        // Filled in before the dialog is shown. PlayPurchase later reads the group from this same
        // table when the dialog sends "buy".
        table["upgradeGroup"] = node.GetTable().Get("upgradeGroup");
        table["price"] = node.GetTable().Get("price");
        ShowDialog(dialog);
    } else {
        KX_LOG_ERROR("The shop cannot make its dialog \"%s\"; the item is not offered", kItemDialog);
    }
    // Done last and also when no dialog could be made, so the introduction cannot leave the player
    // with one clickable item and a disabled back button.
    m_IntroductionMode = false;
    SetBackEnabled(true);
}

void ShopScene::SetBackEnabled(bool enabled) {
    if (auto* back = FindRequiredChild<KX::Button>("back")) back->SetEnabled(enabled);
}

// ---------------------------------------------------------------------------
// Commands: leaving and buying

void ShopScene::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    if (command == "buy") {
        PlayPurchase(sender);
    } else if (command == "back" || command == "map") {
        Leave();
    }
}

void ShopScene::Leave() {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    // Undoes the change OnShow made, before any other scene is asked for.
    player->SetLevelFile(m_SavedLevelFile);
    const KX::utf8string& target = player->GetShopReturnScene();
    if (target == "map") {
        // Map spots count from 0 and episodes from 1: the shop of episode 3 returns to spot 2.
        player->SetLastMapSpot(player->GetShopEpisode() - 1);
        RequestShopExit("map", 0, 0);
    } else if (target == "game") {
        RequestShopExit("game", player->GetEpisode(), player->GetShift());
    }
}

// The entry under the group's name has to be the table of a listed item, so some other field of
// the scene with that name gives null.
KX::Sprite* ShopScene::FindItemOf(const KX::utf8string& upgradeGroup) const {
    const KX::LuaVar registered = GetTable().Get(upgradeGroup);
    for (const KX::SmartPtr<KX::Sprite>& item : m_Items)
        if (item && registered.IsTable() && item->GetTable() == registered) return item.Get();
    return nullptr;
}

// Shows a purchase and does not carry it out. The sequence is a wait, the counter, the coin's
// flight to the tag, and then flash, sound and checkmark together while the price shrinks away.
void ShopScene::PlayPurchase(KX::GameNode* sender) {
    auto* dialog = dynamic_cast<KX::Dialog*>(sender);
    // Read before the dialog is closed, while its table is certain to be there.
    const KX::utf8string group = dialog ? dialog->GetTable().Get("upgradeGroup").AsString() : KX::utf8string();
    KX::Sprite* item = FindItemOf(group);
    auto* tag = item && m_Level ? m_Level->FindChild<KX::Sprite>(item->GetName() + kTagSuffix, true) : nullptr;
    if (dialog) dialog->Close();
    if (!tag) {
        KX_LOG_ERROR("The shop sells no upgrade group \"%s\"; its purchase is not shown", group.c_str());
        return;
    }
    auto* check = tag->FindChild<KX::Sprite>(KX::utf8string("checkmark"), false);
    auto* price = tag->FindChild<KX::Label>(KX::utf8string("price"), false);
    // Visible but at scale 0, so nothing shows until the last step lets it grow.
    if (check) {
        check->SetVisible(true);
        check->SetUniformScale(0.0f);
    }

    KX::SmartPtr<KX::Sprite> coin = NewShopSprite("coin", "rotating_coin:ui", 0.0f, 0.0f);
    coin->SetVisible(false);
    coin->SetUniformScale(kCoinStartScale);
    coin->SetAnchorKind(KX::AnchorPoint::Center);
    if (m_CoinIcon && m_CoinIcon->GetParent()) {
        // The icon's coordinates count from its own parent, so the coin is first placed there and
        // then moved under the scene with its place on the screen kept. Without an icon it starts
        // at the scene's origin.
        coin->SetLocation(m_CoinIcon->GetX(), m_CoinIcon->GetY());
        m_CoinIcon->GetParent()->AddChild(coin.Get());
        KX::GameNode::ReparentKeepingScreenPosition(this, coin.Get(), false, false);
    } else {
        AddChild(coin.Get());
    }
    // The other tags react to the new balance at once, before the animation has run.
    UpdateTags(tag);

    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    const MazPlayer* player = GetCurrentMazPlayer();
    if (!root || !player) return;
    // AtEnd puts a step after another, Also beside it. The wait of 300 ms and the count of 400 ms
    // let the coin set off after about 700 ms.
    std::shared_ptr<KX::Modifier> wait =
        root->AddGroup(KX::utf8string())->AtEnd(KX::CreateDelayModifier(kPurchaseWaitMs));
    // The label still shows the old balance, while the player already has the new one: with "1200"
    // on the label and 950 left, the counter runs from 1200 to 950. The money therefore has to be
    // taken before "buy" arrives.
    const int shown = m_CoinsLabel ? KX::StringToInt(m_CoinsLabel->GetText()) : player->GetMoney();
    auto counter = std::make_shared<KX::ModifierNumberSpinner>(shown, player->GetMoney(), kCounterMs, kCoinFrameMs);
    if (m_CoinsLabel) counter->SetClient(m_CoinsLabel.Get());
    wait->AtEnd(counter);
    counter->Also(
        KX::ModifierFrame::Create(coin.Get(), kCoinFrameMs, -1, KX::ModifierFrame::kForward, KX::ModifierFrame::kLoop));

    const KX::WeakPtr<KX::Sprite> weakCoin(coin.Get());
    std::shared_ptr<KX::Modifier> flight = counter->AtEnd(KX::CreateFunctionModifier([weakCoin] {
        if (KX::SmartPtr<KX::Sprite> shownCoin = weakCoin.Lock()) shownCoin->SetVisible(true);
    }));
    // Aims at the tag node itself and not at a point worked out beforehand.
    auto follow = std::make_shared<KX::ModifierFollow>(KX::SmartPtr<KX::GameNode>(tag), KX::Pointf(0.0f, 0.0f),
                                                       KX::Pointf(0.0f, 0.0f), KX::Pointf(0.0f, kCoinFlightLift),
                                                       kCoinFlightMs, false, KX::Easing::FromScriptName("easeInOut"));
    follow->SetClient(coin.Get());
    flight = flight->AtEnd(follow);
    std::shared_ptr<KX::Modifier> landed =
        follow->Also(ShopScaleTo(coin.Get(), kCoinGrownScale, kCoinGrowMs, "easeInOut"))
            ->AtEnd(ShopScaleTo(coin.Get(), 1.0f, kCoinGrowMs, "easeInOut"));

    // The coin is removed once it is back to scale 1. From here on `landed` is that removal, and
    // the closing effects are hung beside it.
    auto gone = std::make_shared<KX::ModifierObsolete>();
    gone->SetClient(coin.Get());
    landed = landed->AtEnd(gone);
    landed->Also(
        KX::CreateParticlesModifierAt(tag, Effects::EffectsLibrary(), KX::utf8string("flashing"), kFlashScale));
    // The sound is fetched when the step runs; if it is missing, the purchase just stays silent.
    landed->Also(KX::CreateFunctionModifier([] {
        if (const std::shared_ptr<KX::Sound> sound =
                KX::GetSoundResource(ShopApp(), KX::utf8string("buy_an_upgrade:sound")))
            sound->PlaySample(1.0f, 0.0f, 1.0f, false);
    }));
    if (check) landed->Also(ShopScaleTo(check, 1.0f, kCheckmarkMs, "over"));
    if (price) {
        // The label is removed only after it has shrunk to 0; taking it away sooner would cut the
        // animation off.
        std::shared_ptr<KX::Modifier> shrink = landed->Also(ShopScaleTo(price, 0.0f, kCheckmarkMs, "back"));
        auto removal = std::make_shared<KX::ModifierObsolete>();
        removal->SetClient(price);
        shrink->AtEnd(removal);
    }
}

// ---------------------------------------------------------------------------
// The introduction

void ShopScene::ShowIntroductionHints() {
    KX::WeakPtr<ShopScene> self(this);
    const KX::utf8string first(kFirstHint);
    const bool firstShown = Hints::TryShowHint(first, [self, first] {
        auto description = std::make_shared<HintDialogDescription>();
        description->hintId = first;
        description->flags = HintDialogDescription::BlockInputToLevel | HintDialogDescription::CloseOnClickAnywhere;
        description->pointerType = HintDialogDescription::PointerCentered;
        description->onClosed = [self](const KX::utf8string&) {
            if (KX::SmartPtr<ShopScene> scene = self.Lock()) scene->ShowIntroductionHints();
        };
        if (const KX::SmartPtr<HintDialog> dialog = Hints::ShowHintDialog(description, KX::utf8string(kHintDialog)))
            dialog->SetAutoCenter(true);
    });
    if (firstShown) {
        // Without this mark the closing callback would bring the welcome up again each time.
        Hints::SetNeverShowHint(first);
        m_IntroductionMode = true;
        return;
    }
    // The welcome has closed. Only a hint that points at the one item may
    // keep the others from a click: without it the player would see a shop
    // that ignores them, and nothing saying why.
    m_IntroductionMode = false;

    KX::Sprite* item = nullptr;
    for (const KX::SmartPtr<KX::Sprite>& candidate : m_Items)
        if (candidate && candidate->GetTable().Get("_tag").ToBoolean() && candidate->GetName() == kIntroductionItem) {
            item = candidate.Get();
            break;
        }
    if (!item) return;
    auto* node = FindChild<KX::Sprite>(KX::utf8string(kIntroductionItem), true);
    auto* highlight = FindChild<KX::Sprite>(KX::utf8string("highlight_") + kIntroductionItem, true);
    const int price = ShopPrice(item->GetTable().Get("price"));
    const MazPlayer* player = GetCurrentMazPlayer();
    // The second hint waits for a visit on which the item can be seen and paid for; a balance
    // equal to the price will do.
    if (!node || !node->IsVisible() || !player || price > player->GetMoney()) return;

    const KX::utf8string second(kSecondHint);
    // The callback holds both sprites strongly until it has run, while the description gets only
    // weak pointers to them.
    const KX::SmartPtr<KX::Sprite> subject(node);
    const KX::SmartPtr<KX::Sprite> glow(highlight);
    const bool secondShown = Hints::TryShowHint(second, [second, subject, glow] {
        auto description = std::make_shared<HintDialogDescription>();
        description->hintId = second;
        description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(subject.Get()));
        if (glow) description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(glow.Get()));
        description->target = static_cast<KX::GameNode*>(subject.Get());
        // Input to the level is blocked except for the subject, and a click on the subject closes
        // the hint, so the way on leads through the item.
        description->flags = HintDialogDescription::BlockInputToLevel | HintDialogDescription::UnblockInputToSubject |
                             HintDialogDescription::CloseOnClickSubject;
        description->pointerType = HintDialogDescription::PointerBottomLeft;
        if (const KX::SmartPtr<HintDialog> dialog = Hints::ShowHintDialog(description, KX::utf8string(kHintDialog)))
            dialog->Layout();
    });
    if (secondShown) {
        Hints::SetNeverShowHint(second);
        m_IntroductionMode = true;
        // The back button stays off until OpenItemDialog turns it on again and ends the
        // introduction.
        SetBackEnabled(false);
    }
}

void ShopScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazScene>(state, "ShopScene", "MazScene");
}
