/*
 * Works out how every item of the room should look and puts that look on the level's objects. A
 * look is an image name assembled from an item or colour name, a suffix and the resource section,
 * chosen by the completed shifts and the player's upgrade statuses. DressItem applies the name to
 * the sprite and derives the shadow and the effect node's place from it. LoadRoomDescription has
 * to fill the item maps before ApplyRoomToLevel, which also binds each item to its nodes.
 * ShowItemPreview relies on those bindings and on m_SelectedSlot to try another look on one item.
 */
#include "source/scenes/MetagameScene.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaVar.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/Player.h"

namespace {

// The player's status of a product or colour: 3 is owned and in use, 2
// owned.
constexpr int kInUse = 3;
constexpr int kOwned = 2;
constexpr const char* kChangeEffect = "metagameItemChange";
constexpr float kChangeEffectScale = 2.0f;
constexpr const char* kStatusPrefix = "DIAMOND_";
constexpr const char* kBasic = "_basic";
constexpr const char* kLocked = "_locked";
constexpr const char* kShadow = "_shadow";
// Stands for "no offset found", yet the callers here hand it to SetLocation like any other point,
// so the effect node then stands at (-1, -1).
const KX::Pointf kNoParticleOffset(-1.0f, -1.0f);

// Matches the part anywhere in the text, not just at its end, so an item name must not itself
// contain a suffix such as "_basic".
bool NameHolds(const KX::utf8string& text, const char* part) { return text.Find(KX::utf8string(part), 0) >= 0; }

KX::ResourceManager* RoomResources() {
    KX::Application* application = GetApp();
    return application ? application->GetResourceManager().get() : nullptr;
}

bool RoomResourceExists(const KX::utf8string& name) {
    const KX::ResourceManager* resources = RoomResources();
    return resources && resources->HasResource(name);
}

// Products and colours share one key scheme, "DIAMOND_" plus the name. Without a player the answer
// is 0, which every caller treats as not owned.
int DecorationStatus(const KX::utf8string& name) {
    Player* player = GetCurrentGamePlayer();
    return player ? player->GetUpgradeStatus(kStatusPrefix + name) : 0;
}

// A price of 0 settles the question without asking the player's statuses, so a free product counts
// as in use from the start.
bool ProductInUse(const RoomItemProduct& product) {
    return product.price == 0 || DecorationStatus(product.productName) == kInUse;
}

bool HasFreeProduct(const RoomItem& item) {
    for (const RoomItemProduct& product : item.products)
        if (product.price == 0) return true;
    return false;
}

// The name a look's effect offset and shadow are found by: the basic look's
// own name, or a colour's product (its name up to the second underscore).
KX::utf8string BaseName(const KX::utf8string& image) {
    // "s4_basic:metagame" gives "s4_basic". The section is cut off because the shadow's name
    // appends its own.
    if (NameHolds(image, kBasic)) return image.Substring(0, image.FindChar(':'));
    const int first = image.FindChar('_');
    // "s4_1_2:metagame" has underscores at 2 and 4, so the result is "s4_1". With fewer than two
    // underscores the name comes back whole, section included, as for "s4_locked:metagame";
    // GetShadowImage's second candidate, built on the item's own name, covers that case.
    const int second = first < 0 ? -1 : image.FindChar('_', first + 1);
    return second < 0 ? image : image.Substring(0, second);
}

// A colour's product: its name up to the last underscore.
KX::utf8string ProductOfColour(const KX::utf8string& colour) {
    // "s4_1_2" gives "s4_1". This must agree with the productName in the description, since
    // GetParticleOffset compares the two for equality.
    const int cut = colour.ReverseFindChar('_');
    return cut < 0 ? colour : colour.Substring(0, cut);
}

// Where the change effect bursts around an item, by the item's name: the
// big pieces of the room burst at their ends.
std::vector<KX::Pointf> ChangeBurstOffsets(const KX::utf8string& item) {
    // The offsets are relative to the sprite's position. With s4 at (300, 400), the burst comes at
    // (420, 390).
    static const std::map<std::string, std::vector<KX::Pointf>> kBursts = {
        {"s12", {{520.0f, 160.0f}, {-520.0f, -110.0f}}},
        {"s11", {{620.0f, 200.0f}, {-620.0f, -80.0f}, {-350.0f, 200.0f}}},
        {"s8", {{110.0f, -150.0f}, {-120.0f, -35.0f}}},
        {"s4", {{120.0f, -10.0f}}},
        {"s3", {{-75.0f, -596.0f}}},
    };
    const auto found = kBursts.find(item.Bytes());
    // An item without an entry still gets one burst, at its own position, so the list is not empty
    // for any item.
    return found != kBursts.end() ? found->second : std::vector<KX::Pointf>{{0.0f, 0.0f}};
}

}  // namespace

MetagameScene::MetagameScene() { BindLuaClass("MetagameScene"); }

MetagameScene::~MetagameScene() {
    // The cancel needs the pointer, so it comes before the reset.
    KX::AnimTree::CancelModifier(m_DiamondPulse);
    m_DiamondPulse.reset();
    m_BackFade.reset();
    m_PreviewDialog = nullptr;
    m_Scroller = nullptr;
    m_DiamondButton = nullptr;
    m_DiamondPlusButton = nullptr;
    m_Background = nullptr;
    m_DiamondLabel = nullptr;
    m_CoinsLabel = nullptr;
    m_OkButton = nullptr;
    m_CloseButton = nullptr;
    m_ScreenshotButton = nullptr;
    m_FirstSlotButton = nullptr;
    m_FirstProductButton = nullptr;
    m_SecondColourButton = nullptr;
    m_LinkLabel = nullptr;
    m_LogoSprite = nullptr;
    m_RoomItems.clear();
    m_FreeRoomItems.clear();
}

// --- the looks ---

bool MetagameScene::IsUnlocked(const RoomItems& items, const KX::utf8string& name) const {
    const auto found = items.find(name);
    KX::Application* application = GetApp();
    const auto config = application ? application->GetEpisodesConfig() : nullptr;
    const Player* player = GetCurrentGamePlayer();
    if (found == items.end() || !config || !player) return false;
    const RoomItem& item = found->second;
    return player->IsShiftCompleted(item.visibleAfterRoom,
                                    config->FindNthRegularShift(item.visibleAfterRoom, item.visibleAfterDay));
}

// ApplyRoomToLevel erases items with a free product from m_RoomItems, and from then on this
// answers false for them whatever the player has completed.
bool MetagameScene::IsItemUnlocked(const KX::utf8string& name) const { return IsUnlocked(m_RoomItems, name); }

bool MetagameScene::IsFreeItemUnlocked(const KX::utf8string& name) const { return IsUnlocked(m_FreeRoomItems, name); }

bool MetagameScene::HasBasicImage(const KX::utf8string& name) const {
    return RoomResourceExists(name + kBasic + kRoomSection);
}

KX::utf8string MetagameScene::GetItemImage(const KX::utf8string& name) const {
    const auto found = m_RoomItems.find(name);
    if (found == m_RoomItems.end()) return KX::utf8string();
    const bool unlocked = IsItemUnlocked(name);
    // The starting look, used if no product supplies a colour: the basic image wins over the lock
    // state, then a locked item takes "_locked" and an unlocked one has no suffix.
    KX::utf8string suffix(HasBasicImage(name) ? kBasic : unlocked ? "" : kLocked);
    KX::utf8string chosen = name;
    // The first colour in use of a product in use wins; a product in use with
    // none of its colours in use leaves the choice to the next product.
    for (const RoomItemProduct& product : found->second.products) {
        if (!ProductInUse(product)) continue;
        const KX::utf8string* colour = nullptr;
        for (const KX::utf8string& candidate : product.colors) {
            // For a product priced 0 the first listed colour is taken without a status check; a
            // paid one needs a colour with status 3. The lock state is not asked here, so even a
            // locked item can get a colour as its look, which DressItem then hides.
            if (product.price != 0 && DecorationStatus(candidate) != kInUse) continue;
            colour = &candidate;
            break;
        }
        if (!colour) continue;
        chosen = *colour;
        suffix = KX::utf8string();
        break;
    }
    // An unlocked item with no basic image and nothing in use ends here, and the empty name makes
    // DressItem hide its object.
    if (chosen == name && suffix.IsEmpty()) return KX::utf8string();
    return chosen + suffix + kRoomSection;
}

KX::utf8string MetagameScene::GetShadowImage(const KX::utf8string& name, const KX::utf8string& base, bool anyProduct,
                                             bool locked) const {
    // Returned without checking that the image exists; DressItem makes that check before showing
    // it.
    if (NameHolds(base, kBasic)) return base + kShadow + kRoomSection;
    const auto found = m_RoomItems.find(name);
    if (found == m_RoomItems.end()) return KX::utf8string();
    bool productInUse = false;
    // An item with no products leaves this false even with anyProduct, and so has no shadow beyond
    // the basic one.
    for (const RoomItemProduct& product : found->second.products) productInUse |= anyProduct || ProductInUse(product);
    if (!productInUse) return KX::utf8string();
    const char* tail = locked ? kLocked : "";
    // The product's own shadow goes before the item's common one: for s4 with base "s4_1",
    // "s4_1_shadow:metagame" is tried first, then "s4_shadow:metagame".
    for (const KX::utf8string& candidate : {base + kShadow + tail + kRoomSection, name + kShadow + tail + kRoomSection})
        if (RoomResourceExists(candidate)) return candidate;
    return KX::utf8string();
}

KX::Pointf MetagameScene::GetParticleOffset(const KX::utf8string& name, const KX::utf8string& productName) const {
    if (!IsItemUnlocked(name)) return kNoParticleOffset;
    // The at() call relies on the check above: IsItemUnlocked is true only for a name that
    // m_RoomItems holds.
    for (const RoomItemProduct& product : m_RoomItems.at(name).products)
        if (product.productName == productName) return KX::Pointf(product.particleX, product.particleY);
    return kNoParticleOffset;
}

KX::utf8string MetagameScene::GetProductCurrentColour(const KX::utf8string& name, int productIndex) const {
    const auto found = m_RoomItems.find(name);
    if (found == m_RoomItems.end() || productIndex < 0 || productIndex >= found->second.products.Count())
        return KX::utf8string();
    const RoomItemProduct& product = found->second.products[productIndex];
    // Looks at the colours' statuses alone; whether the product itself is in use plays no part,
    // unlike in GetItemImage.
    for (const KX::utf8string& colour : product.colors)
        if (DecorationStatus(colour) > kOwned) return colour;
    return product.colors.IsEmpty() ? KX::utf8string() : product.colors[0];
}

MetagameScene::SlotColour MetagameScene::GetSlotCurrentColour(const KX::utf8string& name) const {
    SlotColour slot;
    const auto found = m_RoomItems.find(name);
    if (found == m_RoomItems.end()) return slot;
    const auto& products = found->second.products;
    for (int i = 0; i < products.Count(); ++i) {
        for (const KX::utf8string& colour : products[i].colors) {
            if (DecorationStatus(colour) <= kOwned) continue;
            slot.colour = colour;
            slot.productIndex = i;
            slot.product = ProductOfColour(colour);
            return slot;
        }
    }
    // Nothing is in use, so the first product's first colour stands in and productIndex keeps its
    // default 0. If that product has no colours, the names stay empty.
    if (!products.IsEmpty() && !products[0].colors.IsEmpty()) {
        slot.colour = products[0].colors[0];
        slot.product = ProductOfColour(slot.colour);
    }
    return slot;
}

// --- the preview on the room's item ---

void MetagameScene::ShowItemPreview(const KX::utf8string& image, bool useCurrent) {
    const auto found = m_RoomItems.find(m_SelectedSlot);
    if (found == m_RoomItems.end()) return;
    const RoomItem& item = found->second;
    KX::utf8string look = image;
    KX::utf8string product;
    // With useCurrent the image argument is ignored, and the selected product and colour are set
    // back to what the item has. Otherwise the selection members are left as they are.
    if (useCurrent) {
        const SlotColour current = GetSlotCurrentColour(m_SelectedSlot);
        look = current.colour;
        product = current.product;
        m_SelectedProductIndex = current.productIndex;
        m_SelectedColour = current.colour;
    } else {
        product = ProductOfColour(image);
    }
    KX::ResourceManager* resources = RoomResources();
    SpriteExt* sprite = item.sprite.Get();
    if (!sprite || !resources) return;
    sprite->SetImage(resources->GetImage(look + kRoomSection));
    // Starts at nothing so that the scale modifier below can grow the sprite to 1 within
    // kItemChangeMs, 130 ms.
    sprite->SetUniformScale(0.0f);
    sprite->SetVisible(true);

    // Any product counts here because the player may be previewing one that is not bought; the
    // locked shadow is not wanted for the same reason.
    const KX::utf8string shadowImage = GetShadowImage(m_SelectedSlot, product, true, false);
    if (item.shadow) {
        if (!shadowImage.IsEmpty()) {
            item.shadow->SetImage(resources->GetImage(shadowImage));
            item.shadow->SetUniformScale(0.0f);
            item.shadow->SetVisible(true);
        } else {
            item.shadow->SetVisible(false);
        }
    }
    if (item.effectNode) {
        item.effectNode->SetVisible(true);
        const KX::Pointf at = GetParticleOffset(m_SelectedSlot, product);
        item.effectNode->SetLocation(at.x, at.y);
    }

    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    if (!root) return;
    std::shared_ptr<KX::Modifier> last =
        root->AddGroup(look)->AtEnd(KX::CreateScaleModifier(sprite, 1.0f, kItemChangeMs, false, KX::Easing()));
    // The bursts belong to the parent because their positions are built from the sprite's own
    // coordinates, and the sprite itself is at scale 0 when they are set up.
    KX::GameNode* parent = sprite->GetParent();
    for (const KX::Pointf& offset : ChangeBurstOffsets(sprite->GetName())) {
        if (!parent) break;
        auto burst = std::make_shared<KX::ModifierParticles>(Effects::EffectsLibrary(), KX::utf8string(kChangeEffect),
                                                             sprite->GetX() + offset.x, sprite->GetY() + offset.y, 1, 1,
                                                             kChangeEffectScale);
        burst->SetClient(parent);
        last->Also(burst);
    }
    if (item.shadow)
        root->AtEndGroup(look)->AtEnd(
            KX::CreateScaleModifier(item.shadow.Get(), 1.0f, kItemChangeMs, false, KX::Easing()));
}

// --- dressing the room level ---

SpriteExt* MetagameScene::FindItemObject(const KX::utf8string& name) const {
    if (auto* node = FindChild<SpriteExt>(name, true)) return node;
    // A scene made only to dress a level has no children: its objects are
    // the current level's.
    const Level* level = GetCurrentLevel();
    return level ? level->GetObject(name) : nullptr;
}

bool MetagameScene::DressItem(const KX::utf8string& name, RoomItem& item) {
    SpriteExt* object = FindItemObject(name);
    if (!object) return false;
    // The links are stored before any look is chosen, so an item that ends up hidden can still be
    // previewed later.
    item.sprite = object;
    item.shadow = object->GetShadow();
    item.effectNode = object->GetFirstChild();

    const bool unlocked = IsItemUnlocked(name);
    const bool basic = HasBasicImage(name);
    const KX::utf8string image = GetItemImage(name);
    const bool basicLook = basic && NameHolds(image, kBasic);
    // A colour counts only once the item is unlocked. A locked item with a free product therefore
    // fails all three tests and is hidden, even when it has a basic image.
    const bool productLook = unlocked && !image.IsEmpty() && !NameHolds(image, kBasic);
    // Only the locked look is checked before it is shown: content may leave
    // a locked item without one.
    const bool lockedLook = !unlocked && !image.IsEmpty() && NameHolds(image, kLocked) && RoomResourceExists(image);
    KX::ResourceManager* resources = RoomResources();
    if ((basicLook || productLook || lockedLook) && resources) {
        object->SetImage(resources->GetImage(image));
        object->SetVisible(true);
    } else {
        object->SetVisible(false);
    }

    const KX::utf8string base = BaseName(image);
    if (item.effectNode) {
        // The basic look has no effect node showing; it is hidden below without being moved.
        const bool placed = productLook || lockedLook;
        if (placed) {
            const KX::Pointf at = GetParticleOffset(name, base);
            item.effectNode->SetLocation(at.x, at.y);
        }
        item.effectNode->SetVisible(placed);
    }

    // The locked shadow is asked for only when the item is locked and has no basic image, the same
    // case in which GetItemImage starts from "_locked".
    const KX::utf8string shadowImage = GetShadowImage(name, base, false, !(basic || unlocked));
    if (item.shadow) {
        const bool shown = !shadowImage.IsEmpty() && !image.IsEmpty() && RoomResourceExists(shadowImage) && resources;
        if (shown) item.shadow->SetImage(resources->GetImage(shadowImage));
        item.shadow->SetVisible(shown);
    }
    return true;
}

// Needs the items from LoadRoomDescription; with an empty map each object is passed over without a
// message.
void MetagameScene::ApplyRoomToLevel() {
    const KX::LuaVar roomDesc = RunRoomDescription();
    const KX::LuaVar objects = roomDesc.IsTable() ? roomDesc.Get("objects") : KX::LuaVar();
    if (!objects.IsTable())
        KX_LOG_ERROR("%s: levelDesc.objects is not a table; no room item is dressed", kRoomDescriptionFile);
    for (KX::LuaTableIterator it(objects), end; objects.IsTable() && it != end; it.Next()) {
        const KX::LuaVar object = it.Value().IsTable() ? it.Value().Get("object") : KX::LuaVar();
        if (!object.IsTable() || !object.Get("class").EqualsString(kItemClass)) continue;
        const KX::utf8string name = object.Get("name").ToString();
        const auto found = m_RoomItems.find(name);
        if (found == m_RoomItems.end()) continue;
        if (!DressItem(name, found->second))
            KX_LOG_ERROR("%s: the room item %s has no object in the level; it is not dressed", kRoomDescriptionFile,
                         name.c_str());
        // Such an item is the player's without buying it: the menu does not
        // offer it.
        if (HasFreeProduct(found->second)) m_RoomItems.erase(found);
    }

    const Level* level = GetCurrentLevel();
    // Runs after the dressing, which may have shown a locked item in its basic or locked look;
    // items marked isFree stay hidden until their day is completed.
    for (const auto& [name, item] : m_FreeRoomItems) {
        if (IsFreeItemUnlocked(name)) continue;
        if (Object* object = level ? level->GetObject(name) : nullptr) object->SetVisible(false);
    }
}
