// The Lua class "SpriteExt", with the operations that only scripts reach:
// samples from a description, overheads from a description, the pop, and the
// point-valued position properties.

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/paths/Target.h"

namespace {

// The object of class T behind a table's "__cpp" or a light userdata; null
// for anything else.
template <class T>
T* ObjectBehind(const KX::LuaVar& value) {
    // The result is null unless the conversion to exactly this T succeeds, so callers can try one
    // value as several kinds of object.
    T* object = nullptr;
    return value.TryToObject(object) ? object : nullptr;
}

// The field when it has the type, else the element when it has it, else nil:
// descriptions may be written with keys or as plain lists.
template <class IsType>
KX::LuaVar FieldOrElement(const KX::LuaVar& table, const char* key, int index, IsType isType) {
    // A key holding the wrong type counts as missing. For {"boom", 0.5} the key "sound" finds
    // nothing and element 1 gives "boom"; for {sound = 5, "boom"} the 5 is passed over and the
    // result is "boom" as well.
    const KX::LuaVar field = table.Get(key);
    if (isType(field)) return field;
    const KX::LuaVar element = table.Get(index);
    return isType(element) ? element : table.MakeNil();
}

// These tests are free functions so that they can be passed to FieldOrElement; IsNode looks for an
// object behind the value instead of a Lua type.
bool IsString(const KX::LuaVar& v) { return v.IsString(); }
bool IsNumber(const KX::LuaVar& v) { return v.IsNumber(); }
bool IsBoolean(const KX::LuaVar& v) { return v.IsBoolean(); }
bool IsNode(const KX::LuaVar& v) { return ObjectBehind<KX::GameNode>(v) != nullptr; }

float NumberOr(const KX::LuaVar& value, float fallback) {
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : fallback;
}

// A sample description: a resource name, or {sound, vol|volume, pan, pitch}
// with elements 1 to 4 in place of the keys. The pan defaults to where the
// sprite is on the screen.
struct SampleRequest {
    // Tells a missing name from an empty one, which matters to LoopSampleFromScript: the first is
    // ignored, the second is passed on.
    bool named = false;
    KX::utf8string name;
    float volume = 1.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
};

SampleRequest ReadSampleRequest(SpriteExt* sprite, const KX::LuaVar& description) {
    SampleRequest request;
    // Set before the description is looked at, so a plain string and a table without a pan both
    // keep the sprite's own pan.
    request.pan = SpritePan(sprite);
    if (description.IsString()) {
        request.named = true;
        request.name = description.ToString();
        return request;
    }
    // Nil, a number or another type leaves the request unnamed and its name empty, and both
    // callers then do nothing.
    if (!description.IsTable()) return request;
    const KX::LuaVar name = FieldOrElement(description, "sound", 1, IsString);
    request.named = name.IsString();
    request.name = name.ToString();
    // Each value falls back on its own, so gaps are allowed: {"boom", 0.5, pitch = 2} plays "boom"
    // at volume 0.5 and pitch 2, with the pan taken from the sprite.
    request.volume = NumberOr(FieldOrElement(description, "vol|volume", 2, IsNumber), request.volume);
    request.pan = NumberOr(FieldOrElement(description, "pan", 3, IsNumber), request.pan);
    request.pitch = NumberOr(FieldOrElement(description, "pitch", 4, IsNumber), request.pitch);
    return request;
}

void PlaySampleFromScript(SpriteExt* sprite, const KX::LuaVar& description) {
    const SampleRequest request = ReadSampleRequest(sprite, description);
    // The empty name covers both cases here, no name given and an empty one, so request.named need
    // not be asked.
    if (request.name.IsEmpty()) return;
    PlaySampleByName(request.name, request.volume, request.pan, request.pitch);
}

// Unlike a one-shot sample, an empty name still counts: it stops the loop.
void LoopSampleFromScript(SpriteExt* sprite, const KX::LuaVar& description) {
    const SampleRequest request = ReadSampleRequest(sprite, description);
    if (request.named) sprite->LoopSample(request.name, request.volume, request.pan, request.pitch);
}

// The position in this list is the pop mode handed to the sprite: "never" is 0, "always" 1 and
// "if_new" 2. Keep kPopIfNew equal to the place of "if_new" when changing the list.
const char* const kPopModes[] = {"never", "always", "if_new"};
constexpr int32_t kPopIfNew = 2;

// An overhead from a description: an animation id, an order balloon showing
// an image, or an existing sprite.
void CreateOverheadFromScript(SpriteExt* sprite, const KX::LuaVar& description) {
    // Anything but a table is taken as an animation id, with no sound, no parent of its own and
    // the if_new mode.
    if (!description.IsTable()) {
        sprite->SetOverheadAnimation(description.ToString(), nullptr, KX::utf8string(), kPopIfNew);
        return;
    }
    const KX::utf8string sound = FieldOrElement(description, "soundId", 2, IsString).ToString();
    const int32_t named = FieldOrElement(description, "doPop", 3, IsString).ToOption(kPopModes, 3);
    // The test has to be for a negative number, because 0 is a real choice, "never". Only a mode
    // that matched no word becomes if_new.
    const int32_t popMode = named < 0 ? kPopIfNew : named;
    // Element 4 has two readings, told apart by type: a node there is the parent, while a boolean
    // is showDuringStory, read at the end. With {"wave", "ding", "always", true} the parent stays
    // null and the flag is true.
    KX::GameNode* parent = ObjectBehind<KX::GameNode>(FieldOrElement(description, "parent", 4, IsNode));
    const KX::utf8string id = FieldOrElement(description, "id", 1, IsString).ToString();
    const bool balloon = FieldOrElement(description, "balloon", 5, IsBoolean).ToBoolean();
    const bool checkParent = FieldOrElement(description, "checkParent", 6, IsBoolean).ToBoolean();

    // The balloon flag is asked before the id, since a balloon uses the same id field, there as
    // the name of its image.
    if (balloon) {
        KX::SmartPtr<SpriteExt> made = GetLevelHost().CreateImageBalloon(id);
        // checkParent matters only for balloons: it puts the sprite's own parent in place of the
        // described one, even when a parent was given. If no balloon could be made, the overhead
        // the sprite already has stays.
        if (made) sprite->SetOverhead(made, checkParent ? sprite->GetParent() : parent, sound, popMode);
    } else if (!id.IsEmpty()) {
        sprite->SetOverheadAnimation(id, parent, sound, popMode);
    } else {
        // Reached when no id string was found. The table may itself be the sprite, or hold it
        // under "sprite" or as element 1; the first that fits wins. An element 1 that is a
        // sprite's table is no string, so {someSprite} leaves the id empty and gets here.
        SpriteExt* node = ObjectBehind<SpriteExt>(description);
        if (!node) node = ObjectBehind<SpriteExt>(description.Get("sprite"));
        if (!node) node = ObjectBehind<SpriteExt>(description.Get(1));
        if (node) sprite->SetOverhead(KX::SmartPtr<SpriteExt>(node), parent, sound, popMode);
    }

    // Read after the branches above, so that the flag lands on the overhead now in place. When
    // none of them set a new one, that is the overhead from before, if there is one.
    const KX::SmartPtr<SpriteExt>& overhead = sprite->GetOverhead();
    const KX::LuaVar showDuringStory = FieldOrElement(description, "showDuringStory", 4, IsBoolean);
    // Written only for a real boolean: a description that leaves the key out does not touch the
    // overhead's table.
    if (overhead && showDuringStory.IsBoolean()) overhead->GetTable()["showDuringStory"] = showDuringStory;
}

bool BoolOr(const KX::LuaVar& value, bool fallback) { return value.IsBoolean() ? value.ToBoolean() : fallback; }

// Reads the options by key only, without list elements. Left out, the delays are 0, popIn is true
// and the other flags are false, so an empty table asks for a plain pop that does not remove the
// sprite.
KX::LuaObject* PopFromScript(SpriteExt* sprite, const KX::LuaVar& description) {
    const KX::LuaVar before = description.Get("delayBefore");
    const KX::LuaVar after = description.Get("delayAfter");
    std::shared_ptr<KX::ModifierGroup> pop =
        Effects::Pop(sprite, before.IsNumber() ? KX::TruncateToInt(before.ToNumber()) : 0,
                     after.IsNumber() ? KX::TruncateToInt(after.ToNumber()) : 0,
                     BoolOr(description.Get("remove"), false), BoolOr(description.Get("popIn"), true),
                     BoolOr(description.Get("hide"), false), BoolOr(description.Get("popOut"), false));
    return pop.get();
}

}  // namespace

void RemoveNodeWithPop(KX::Sprite* node, bool animated) {
    if (!node) return;
    // Running modifiers go first, so that none of them goes on changing the node during its
    // removal; a pop started below comes after this and is not swept away with them.
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(node);
    // One zero is enough to make the node unseen, for instance a scale of 0 in x with full alpha.
    // Such a node is dropped at once, without a pop nobody would see.
    const bool shown =
        node->GetScaleX() != 0.0f && node->GetScaleY() != 0.0f && node->GetColor().alpha != 0.0f && node->IsVisible();
    if (!shown) {
        node->SetObsolete(true);
    } else if (animated) {
        // The arguments stand in the order PopFromScript uses: no delays, remove true, then popIn,
        // hide and popOut false. The node is not marked obsolete here; its removal is left to the
        // pop.
        Effects::Pop(node, 0, 0, true, false, false, false);
    } else {
        node->SetObsolete(true);
        node->SetVisible(false);
    }
}

void SpriteExt::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // The base class is named twice, as a C++ type and as the Lua class "BorderSprite"; the two
    // must stay in step.
    KX::LuaVar classTable = KX::DefineLuaClass<KX::BorderSprite>(state, "SpriteExt", "BorderSprite");
    RegisterLuaMethods(classTable);
}

// Fills a class table that already exists, apart from RegisterLuaClass, which creates it. The
// lambdas stand inside a member function, and this lets them use the sprite's fields directly.
void SpriteExt::RegisterLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using S = SpriteExt;
    // Getters and setters are separate lists, so a name may have only one here: worldFloor can
    // only be read, effectPos only written. The animation getters split on the cycle count: 0 is
    // not playing, above 0 is cycling, below 0 is endless. An endless animation of one frame is
    // playing but not infinite.
    KX::LuaClassBinder<SpriteExt> bind(state, classTable);
    // Properties: getters, then setters.
    bind.Getter("floor", [](S* s) { return s->GetFloor(); })
        .Getter("fixedFloor", [](S* s) { return s->m_FixedFloor; })
        .Getter("overheadFloor", [](S* s) { return s->m_OverheadFloor; })
        .Getter("currentAnimation", [](S* s) { return s->m_CurrentAnimation.animation; })
        .Getter("baseAnimation", [](S* s) { return s->GetBaseAnimation(); })
        .Getter("animationFull", [](S* s) { return s->m_AnimationFull; })
        .Getter("defaultAnimation", [](S* s) { return s->m_DefaultAnimation.animation; })
        .Getter("defaultSection", [](S* s) { return s->m_DefaultSection; })
        .Getter("calcSection", [](S* s) { return s->m_DefaultSection; })
        .Getter("defaultFrameTime", [](S* s) { return s->m_DefaultAnimation.frameTime; })
        .Getter("currentFrameTime", [](S* s) { return s->m_CurrentAnimation.frameTime; })
        .Getter("defaultCycles", [](S* s) { return s->m_DefaultAnimation.cycles; })
        .Getter("overhead", [](S* s) -> KX::LuaObject* { return s->m_Overhead.Get(); })
        .Getter("worldFloor", [](S* s) { return s->GetWorldFloor(); })
        .Getter("worldX", [](S* s) { return s->GetWorldX(); })
        .Getter("worldY", [](S* s) { return s->GetWorldY(); })
        .Getter("isPlayingAnimation", [](S* s) { return s->m_CurrentAnimation.cycles != 0; })
        .Getter("isInfiniteAnimation", [](S* s) { return s->m_CurrentAnimation.cycles < 0 && s->GetFrameCount() > 1; })
        .Getter("isCyclingAnimation", [](S* s) { return s->m_CurrentAnimation.cycles > 0; })
        .Getter("shadowResource", [](S* s) { return s->GetShadowResource(); })
        .Getter("shadowAlpha", [](S* s) { return s->m_ShadowAlpha; })
        .Getter("shadowFloorOffset", [](S* s) { return s->m_ShadowFloorOffset; })
        .Getter("shadowBlendMode", [](S* s) { return s->m_ShadowBlendModeName; })
        .Getter("topLeft", [](S* s) { return s->GetTopLeft(); })
        .Getter("screenTopLeft", [](S* s) { return s->GetTopLeft(); })
        .Getter("center", [](S* s) { return s->GetCenter(); })
        .Getter("scaledCenter", [](S* s) { return s->GetScaledCenter(); })
        .Getter("scaledSpriteCenter", [](S* s) { return s->GetScaledLocalCenter(); })
        .Getter("screenCenter", [](S* s) { return s->GetGlobalCenter(); })
        .Getter("floaterPosition", [](S* s) { return s->GetFloaterPosition(); })
        .Getter("allowAutoHorizontalFlip", [](S* s) { return s->m_AllowAutoHorizontalFlip; })
        .Getter("hintArrowPosition", [](S* s) { return s->GetHintArrowPosition(); })
        .Getter("introductionTextId", [](S* s) { return s->m_IntroductionTextId; })
        .Getter("retainFrame", [](S* s) { return s->m_RetainFrame; })
        .Getter("isInsidePriority", [](S* s) { return s->GetIsInsidePriority(); })
        .Getter("currentFrame", [](S* s) { return s->GetFrame(); })
        .Getter("effect", [](S* s) -> KX::LuaObject* { return s->m_Effect.Get(); });
    // The floor goes through SetFloor, which also re-sorts the sprite among its siblings.
    // fixedFloor only stores the flag, which SetY reads later: moving y from 100 to 110 then
    // lowers the floor by 10, and the world floor stays the same.
    bind.Setter("floor", [](S* s, float floor) { s->SetFloor(floor); })
        .Setter("fixedFloor", [](S* s, bool fixed) { s->m_FixedFloor = fixed; })
        .Setter("overheadFloor",
                [](S* s, float floor) {
                    // Both fields take the new value before the position is updated, so the
                    // overhead is never placed with one new and one old number.
                    s->m_OverheadFloor = floor;
                    s->m_OverheadFloorLift = floor;
                    s->UpdateOverheadPosition();
                })
        .Setter("baseAnimation", [](S* s, const KX::utf8string& value) { s->SetBaseAnimation(value); })
        .Setter("defaultAnimation", [](S* s, const KX::utf8string& name) { s->m_DefaultAnimation.animation = name; })
        .Setter("defaultSection", [](S* s, const KX::utf8string& section) { s->m_DefaultSection = section; })
        // Only a present value changes it: a description's false is copied in
        // through here before setup reads the key, and must leave the 100.
        .Setter("defaultFrameTime",
                [](S* s, const KX::LuaVar& ms) {
                    // Fractions are cut off, not rounded: 33.9 is stored as 33.
                    if (IsTrue(ms)) s->m_DefaultAnimation.frameTime = KX::TruncateToInt(ms.ToNumber());
                })
        .Setter("currentFrameTime", [](S* s, int ms) { s->m_CurrentAnimation.frameTime = ms; })
        .Setter("defaultCycles", [](S* s, int cycles) { s->m_DefaultAnimation.cycles = cycles; })
        .Setter("currentCycles", [](S* s, int cycles) { s->m_CurrentAnimation.cycles = cycles; })
        .Setter("overheadPosition",
                [](S* s, const KX::Pointf& position) {
                    s->SetOverheadPositionX(position.x);
                    s->SetOverheadPositionY(position.y);
                })
        .Setter("overheadParent", [](S* s, KX::GameNode* node) { s->SetOverheadParent(node); })
        .Setter("overheadFrameTime", [](S* s, int ms) { s->SetOverheadFrameTime(ms); })
        .Setter("shadowResource", [](S* s, const KX::utf8string& name) { s->SetShadowResource(name); })
        .Setter("shadowVisible",
                [](S* s, bool visible) {
                    // Stored even without a shadow, and before IsShadowShown is asked.
                    // SpriteExt::SetVisible puts the same question, so the shadow is judged alike
                    // whichever of the two changes.
                    s->m_ShadowVisible = visible;
                    if (s->m_Shadow) s->m_Shadow->SetVisible(s->IsShadowShown());
                })
        .Setter("shadowAlpha", [](S* s, float alpha) { s->m_ShadowAlpha = alpha; })
        .Setter("shadowFloorOffset", [](S* s, float offset) { s->SetShadowFloorOffset(offset); })
        .Setter("shadowBlendMode",
                [](S* s, const KX::LuaVar& mode) {
                    // Nil or any other type that is not a string is passed on as an empty name.
                    s->SetShadowBlendMode(mode.IsString() ? mode.AsString() : KX::utf8string());
                })
        .Setter("floaterPosition",
                [](S* s, const KX::Pointf& position) {
                    // The point is an offset from the sprite's location. Setting both parts to 0
                    // does not pin the floater there: GetFloaterPosition takes (0, 0) as unset and
                    // returns the centre.
                    s->SetFloaterPositionX(position.x);
                    s->SetFloaterPositionY(position.y);
                })
        .Setter("floaterPositionX", [](S* s, float x) { s->SetFloaterPositionX(x); })
        .Setter("floaterPositionY", [](S* s, float y) { s->SetFloaterPositionY(y); })
        .Setter("locationByTarget",
                [](S* s, const Target& target) {
                    // The target is asked once and both coordinates are set together, so x and y
                    // come from the same answer.
                    const KX::Pointf position = target.GetPosition();
                    s->SetLocation(position.x, position.y);
                })
        .Setter("allowAutoHorizontalFlip",
                [](S* s, bool allow) {
                    // Writing the value it already has must do nothing, or a script that sets it
                    // repeatedly would start the default animation over each time.
                    if (s->m_AllowAutoHorizontalFlip == allow) return;
                    s->m_AllowAutoHorizontalFlip = allow;
                    s->PlayDefaultAnimation();
                })
        .Setter("hintArrowPosition", [](S* s, const KX::Pointf& position) { s->m_HintArrowPosition = position; })
        .Setter("introductionTextId", [](S* s, const KX::utf8string& id) { s->SetIntroductionTextId(id); })
        .Setter("retainFrame", [](S* s, bool retain) { s->m_RetainFrame = retain; })
        .Setter("isInsidePriority", [](S* s, float priority) { s->m_IsInsidePriority = priority; })
        .Setter("currentFrame", [](S* s, int frame) { s->SetFrame(frame); })
        .Setter("effect", [](S* s, const KX::LuaVar& value) { s->SetEffect(value); })
        .Setter("effectPos", [](S* s, const KX::Pointf& position) { s->SetEffectPosition(position); })
        .Setter("effectEnabled", [](S* s, bool enabled) { s->SetEffectEnabled(enabled); });
    // Methods.
    bind.Method("calcSpriteObstructs", [](S* s) { s->CalcSpriteObstructs(); })
        .Method("playDefaultAnimation", [](S* s) { s->PlayDefaultAnimation(); })
        .Method("playSample", &PlaySampleFromScript)
        .Method("loopSample", &LoopSampleFromScript)
        .Method("stopLoopSample", [](S* s) { s->StopLoopSample(); })
        .Method("startEffect", [](S* s) { s->StartEffect(); })
        .Method("stopEffect", [](S* s) { s->StopEffect(); })
        .Method("def_isInside", [](S* s, float x, float y) { return s->DefaultIsInside(x, y); })
        .Method("calcValue", [](S* s, const KX::LuaVar& argument) { return s->LuaCalcValue(argument); })
        .Method("createOverhead", &CreateOverheadFromScript)
        .Method("removeOverhead",
                [](S* s, const KX::LuaVar& animated) {
                    // The removal is animated unless the script passes an explicit false; a
                    // missing argument counts as true.
                    s->RemoveOverhead(animated.IsBoolean() ? animated.ToBoolean() : true);
                })
        .Method("linkNodeUnderAtFront", [](S* s, KX::GameNode* node) { KX::GameNode::PrependChild(s, node); })
        .Method("removeAppearance", [](S* s, const KX::utf8string& name) { s->RemoveAppearance(name); })
        .Method("addTimedMultiplier", [](S* s, const KX::utf8string& id, const KX::LuaVar& description,
                                         int ms) { s->AddTimedMultiplier(id, description, ms); })
        .Method("addTimedAdder", [](S* s, const KX::utf8string& id, const KX::LuaVar& description,
                                    int ms) { s->AddTimedAdder(id, description, ms); })
        .Method("hasTimedMultiplier", [](S* s, const KX::utf8string& id) { return s->HasTimedMultiplier(id); })
        .Method("hasTimedAdder", [](S* s, const KX::utf8string& id) { return s->HasTimedAdder(id); })
        .Method("getTimedMultiplierDuration",
                [](S* s, const KX::utf8string& id) { return s->GetTimedMultiplierDuration(id); })
        .Method("getTimedAdderDuration", [](S* s, const KX::utf8string& id) { return s->GetTimedAdderDuration(id); })
        .Method("calcSpriteShadow", [](S* s) { s->CalcSpriteShadow(); })
        .Method("repositionShadow", [](S* s) { s->RepositionShadow(); })
        .Method("pop", &PopFromScript);
    // The animation methods go into the same class table from a function of their own.
    RegisterAnimationMethods(classTable);
}
