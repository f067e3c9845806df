// Bought upgrades fold their value tables into the level or into the sprites
// they name: the hero, the upgrade's own group ("self") or whatever the level
// script resolves a name to.

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/graphics/Color.h"
#include "engine/io/DataManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/widgets/Label.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

// owner[key], made an empty table when it is nil.
KX::LuaVar SubTable(KX::LuaVar owner, const char* key) {
    KX::LuaVar table = owner.Get(key);
    // Only nil is replaced. A field holding some other value is returned as it is, which is why
    // CombineInto checks for a table before it writes.
    if (table.IsNil()) {
        table = KX::LuaVar::NewTableOn(owner.GetState());
        // The new table is stored in the owner before it is returned, so what the caller writes
        // into it is seen through the owner as well.
        owner[key] = table;
    }
    return table;
}

// Changes one entry of the owner's value table, creating that table if needed. How the old and new
// values meet is left to combine, which multiplies, adds or replaces; ApplyBoughtUpgradeValues
// supplies all three.
void CombineInto(KX::LuaVar owner, const char* tableKey, const KX::LuaVar& id, const KX::LuaVar& value,
                 const Level::Combine& combine) {
    KX::LuaVar table = SubTable(owner, tableKey);
    if (table.IsTable()) combine(table, id, value);
}

}  // namespace

// Carries one value table of a bought upgrade over to the level or to the sprites its entries
// name. For valueMultipliers = {tips = {value = 2, object = "hero"}}, the hero's own
// valueMultipliers entry "tips" goes from 3 to 6, or becomes 2 if it had none. An upgrade without
// this table is left alone, so the caller can try each table name in turn.
void Level::ApplyUpgradeValueTable(const KX::utf8string& group, const KX::LuaVar& upgrade, const char* tableKey,
                                   const Combine& combine) {
    const KX::LuaVar values = upgrade.IsTable() ? upgrade.Get(tableKey) : KX::LuaVar();
    if (!values.IsTable()) return;
    const bool toLevel = IsTrue(upgrade.Get("objectDone"));
    for (KX::LuaTableIterator it(values), end; it != end; it.Next()) {
        KX::LuaVar entry = it.Value();
        if (!entry.IsTable()) continue;
        const KX::LuaVar value = entry.Get("value");
        KX::LuaVar id = entry.Get("id");
        // An entry may leave out its id; its key in the table then names the value, as "tips" does
        // in tips = {value = 2}.
        if (!IsTrue(id)) id = it.Key();
        const KX::LuaVar targets = entry.Get("object");
        // An entry that names no object is meant for the level as a whole and goes into the
        // level's own table.
        if (toLevel || (!targets.IsTable() && !targets.IsString())) {
            CombineInto(GetTable(), tableKey, id, value, combine);
            continue;
        }
        if (targets.IsTable()) {
            // Each name in the list is applied separately, so one that is listed twice, or that
            // leads to a sprite already reached through "self", is combined twice: a factor of 2
            // then counts as 4.
            for (KX::LuaTableIterator target(targets), tend; target != tend; target.Next())
                ApplyUpgradeValueToTarget(group, target.Value().AsString(), tableKey, id, value, combine);
        } else {
            ApplyUpgradeValueToTarget(group, targets.ToString(), tableKey, id, value, combine);
        }
        entry["objectDone"] = true;
    }
}

// Resolves one target name and combines the value into each sprite found. "self" and "hero" are
// handled here and never reach the level script, so a sprite with either name cannot be addressed
// through resolveSprite.
void Level::ApplyUpgradeValueToTarget(const KX::utf8string& group, const KX::utf8string& targetName,
                                      const char* tableKey, const KX::LuaVar& id, const KX::LuaVar& value,
                                      const Combine& combine) {
    if (targetName == "self") {
        KX::KXVector<SpriteExt*> sprites;
        // "self" covers the whole group, at any depth of the game layer, so several sprites may
        // each receive the value. An empty group changes nothing.
        CollectUpgradeGroup(m_GameLayer.Get(), sprites, group, true);
        for (SpriteExt* sprite : sprites) CombineInto(sprite->GetTable(), tableKey, id, value, combine);
        return;
    }
    SpriteExt* target = nullptr;
    if (targetName == "hero") {
        target = GetHero();
    } else {
        KX::LuaVar self = GetTable();
        // Any other name is given to the level table's resolveSprite method, so the level script
        // decides what it stands for.
        const KX::LuaVar resolved =
            self["resolveSprite"].CallMethod({KX::LuaVar::FromString(self.GetState(), targetName)});
        resolved.TryToObject(target);
    }
    // A missing hero or an unresolved name drops the value quietly; it does not fall back to the
    // level.
    if (target) CombineInto(target->GetTable(), tableKey, id, value, combine);
}

// ---------------------------------------------------------------------------
// The unlock effect: a burst with a caption and fairy dust over an object.

namespace {

constexpr const char* kBurstImage = "unlock_animaton:gamescene";
constexpr const char* kCaptionFont = "main_stroke_font:fonts";
constexpr const char* kDustLibrary = "effects:particles";
constexpr const char* kDustEmitter = "fairy_dust";
constexpr const char* kGroupingSymbol = "DIGIT_GROUPING_SYMBOL";
constexpr float kCaptionSize = 40.0f;
constexpr uint32_t kCaptionOutline = 0x00AD140Fu;

// A modifier for a node, ready to be queued.
template <class M, class... A>
std::shared_ptr<KX::Modifier> On(KX::GameNode* node, A&&... arguments) {
    auto modifier = std::make_shared<M>(std::forward<A>(arguments)...);
    // The modifier is tied to its node here, so the result can be queued without a further step.
    modifier->SetClient(node);
    return modifier;
}

// Every "%s" of the text becomes the number in groups of three digits.
KX::utf8string Caption(const KX::DataManager& data, const KX::utf8string& textId, int number) {
    std::string text = data.GetText(textId).Bytes();
    const std::string digits = KX::FormatGroupedInteger(number, data.GetText(kGroupingSymbol)).Bytes();
    // The search goes on behind the digits just inserted, so they are not scanned again. With a
    // comma as the grouping symbol, "+%s" and 12500 become "+12,500".
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + digits.size()))
        text.replace(at, 2, digits);
    return KX::utf8string(text);
}

}  // namespace

// Builds the burst, its caption and the dust, queues their animation behind parent, and returns
// the last step so that a caller can hang more on the end. When the text is unknown or there is
// nothing to queue behind, parent is returned unchanged and no node is created.
std::shared_ptr<KX::Modifier> Level::PlayUnlockEffect(const std::shared_ptr<KX::Modifier>& parent,
                                                      const KX::Pointf& position, const KX::utf8string& textId,
                                                      int number) {
    KX::Application* app = GetApp();
    KX::DataManager* data = app ? app->GetDataManager().get() : nullptr;
    if (textId.IsEmpty() || !data || !data->HasText(textId)) return parent;
    // Without a parent the effect is queued behind the level's own animation root.
    std::shared_ptr<KX::Modifier> root = parent ? parent : std::shared_ptr<KX::Modifier>(m_AnimationRoot);
    if (!root) return parent;
    KX::ResourceManager* resources = app->GetResourceManager().get();

    KX::SmartPtr<KX::Sprite> burst(
        new KX::Sprite(position.x, position.y, resources ? resources->GetImage(kBurstImage) : nullptr));
    burst->SetAnchorKind(4);
    // The burst starts transparent and at no size; the first alpha and scale steps below bring it
    // up to 1.
    burst->SetAlpha(0.0f);
    burst->SetUniformScale(0.0f);
    if (m_Layer3) m_Layer3->AddChild(burst.Get());

    KX::Label* caption = new KX::Label(KX::utf8string(kCaptionFont), 0.0f, 0.0f);
    caption->SetAnchorKind(4);
    caption->SetAlign(KX::eAlignCenter);
    caption->SetRoundPos(false);
    caption->SetRotation(-0.1f);
    caption->SetSkewX(-0.3f);
    caption->SetTextSize(kCaptionSize);
    caption->SetLayerColor(KX::Color(1.0f, 1.0f, 1.0f, 1.0f), 0);
    caption->SetLayerColor(KX::Color(kCaptionOutline), 1);
    caption->SetText(Caption(*data, textId, number));
    // As a child of the burst, the caption grows and shrinks with it and needs no modifiers of its
    // own.
    burst->AddChild(caption);

    KX::SmartPtr<KX::ParticleEffect> dust(new KX::ParticleEffect(
        resources ? resources->GetParticleLibrary(kDustLibrary) : nullptr, KX::utf8string(kDustEmitter)));
    // The dust is placed at the same point but is not a child of the burst, so it can still fade
    // out after the burst has gone.
    dust->SetLocation(position.x, position.y);
    dust->SetAlpha(0.0f);
    if (m_TopLayer) m_TopLayer->AddChild(dust.Get());

    const KX::Easing linear;
    KX::ParticleEffect* dustNode = dust.Get();
    // The start function holds a weak link, so a queued animation does not keep the dust alive,
    // and a dust node that has gone by then is simply not started.
    KX::WeakPtr<KX::ParticleEffect> dustLink(dust);
    auto start = std::make_shared<KX::ModifierFunction>([dustLink]() {
        if (KX::SmartPtr<KX::ParticleEffect> effect = dustLink.Lock()) effect->Start();
    });
    root->AtEnd(start);

    std::shared_ptr<KX::Modifier> frames =
        KX::ModifierFrame::Create(burst.Get(), 100, -1, KX::ModifierFrame::kForward, KX::ModifierFrame::kLoop);
    frames->SetClient(burst.Get());
    start->AtEnd(frames);
    frames->Also(On<KX::ModifierAlpha>(burst.Get(), 1.0f, 200, false, linear));
    frames->Also(On<KX::ModifierScale>(burst.Get(), 1.0f, 1.0f, 300, false, linear, 1));

    // The main chain hangs beside the looping frames and not behind them, because an endless loop
    // gives no end to wait for. The delay of 950 outlasts the fade-in of 200 and the growth of
    // 300, so the burst stands at full size for 650.
    std::shared_ptr<KX::Modifier> chain = frames->Also(std::make_shared<KX::ModifierDelay>(950));
    chain = chain->AtEnd(On<KX::ModifierAlpha>(dustNode, 1.0f, 150, false, linear));
    chain = chain->AtEnd(On<KX::ModifierScale>(burst.Get(), 0.0f, 0.0f, 150, false, linear, 1));
    // This fade runs beside the shrinking and is not taken as the new chain end. Both last 150, so
    // the burst is gone from view when the next step marks it obsolete.
    chain->Also(On<KX::ModifierAlpha>(burst.Get(), 0.0f, 150, false, linear));
    chain = chain->AtEnd(On<KX::ModifierObsolete>(burst.Get()));
    chain = chain->AtEnd(On<KX::ModifierAlpha>(dustNode, 0.0f, 800, false, linear));
    chain = chain->AtEnd(On<KX::ModifierObsolete>(dustNode));
    // The closing delay holds back whatever the caller queues next. Along the chain, 950, 150,
    // 150, 800 and 1150 add up to 3200 from the start of the frames.
    return chain->AtEnd(std::make_shared<KX::ModifierDelay>(1150));
}
