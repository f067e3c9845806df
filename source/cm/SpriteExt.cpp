#include "source/cm/SpriteExt.h"

#include "engine/framework/AnimTree.h"
#include "engine/graphics/Image.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/Level.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/LuaTruth.h"

namespace {

const KX::utf8string kBaseAppearance("base");

}  // namespace

SpriteExt::SpriteExt(float x, float y, const std::shared_ptr<KX::Image>& image)
    : KX::BorderSprite(x, y, image), m_ShadowBlendModeName("blend"), m_WorldPosition{x, y} {
    m_DefaultAnimation.frameTime = 100;
    BindLuaClass("SpriteExt");
    SetAppearanceEntry(kBaseAppearance, KX::utf8string(), BaseLayerWeight);
}

SpriteExt::SpriteExt(const SpriteExt& other)
    : KX::BorderSprite(other),
      m_FloaterPosition(other.m_FloaterPosition),
      m_SpriteFlags(other.m_SpriteFlags),
      m_ShadowFloorOffset(other.m_ShadowFloorOffset),
      m_ShadowAlpha(other.m_ShadowAlpha),
      m_ShadowBlendModeName("blend"),
      m_WorldPosition(other.m_WorldPosition),
      m_Floor(other.m_Floor),
      m_FixedFloor(other.m_FixedFloor),
      m_OverheadParent(other.m_OverheadParent),
      m_OverheadPosition(other.m_OverheadPosition),
      m_OverheadFloor(other.m_OverheadFloor),
      m_OverheadFrameTime(other.m_OverheadFrameTime),
      m_OverheadFloorLift(other.m_OverheadFloorLift),
      m_IsInsidePriority(other.m_IsInsidePriority),
      m_AllowAutoHorizontalFlip(other.m_AllowAutoHorizontalFlip),
      m_ShadowVisible(other.m_ShadowVisible),
      m_RetainFrame(other.m_RetainFrame),
      m_VisibilityMode(other.m_VisibilityMode),
      m_Appearances(other.m_Appearances),
      m_DefaultSection(other.m_DefaultSection),
      m_AnimationFull(other.m_AnimationFull),
      m_CurrentAnimation(other.m_CurrentAnimation),
      m_FrameTimeAccumulator(other.m_FrameTimeAccumulator),
      m_RangeFrameCount(other.m_RangeFrameCount),
      m_DefaultAnimation(other.m_DefaultAnimation),
      m_HintArrowPosition(other.m_HintArrowPosition),
      m_HintDialogPosition(other.m_HintDialogPosition),
      m_HoldRemaining(other.m_HoldRemaining),
      m_IntroductionTextId(other.m_IntroductionTextId) {
    // A copy's callbacks are its own.
    m_CurrentAnimation.onFinishedCallback = KX::LuaVar();
    m_DefaultAnimation.onFinishedCallback = KX::LuaVar();
    if (!m_OverheadParent || m_OverheadParent == &other) m_OverheadParent = this;
    BindLuaClass("SpriteExt");
}

SpriteExt::~SpriteExt() {
    if (m_Shadow) m_Shadow->SetObsolete(true);
    if (m_Effect) m_Effect->SetObsolete(true);
    if (m_Overhead) m_Overhead->SetObsolete(true);
    m_TimedMultipliers.clear();
    m_TimedAdders.clear();
}

// ---------------------------------------------------------------------------
// Node overrides

void SpriteExt::Tick(int elapsedMs) {
    KX::BorderSprite::Tick(elapsedMs);
    ExpireTimedValues(elapsedMs);
}

std::shared_ptr<KX::Modifier> SpriteExt::CreateModifier(KX::AnimTree& tree, const KX::LuaVar& description,
                                                        int durationMs) {
    return KX::Sprite::CreateModifier(tree, description, durationMs);
}

void SpriteExt::SetFrame(int32_t index) {
    const int32_t count = GetFrameCount();
    if (index < 0 || index >= count) return;
    KX::BorderSprite::SetFrame(index);
    if (m_Shadow && index < m_Shadow->GetFrameCount()) m_Shadow->SetFrame(index);
}

void SpriteExt::Setup(const KX::LuaVar& description) {
    KX::BorderSprite::Setup(description);
    description.TryGetString("defaultSection", m_DefaultSection);
    KX::utf8string base;
    if (description.TryGetString("baseAnimation", base)) SetAppearanceEntry(kBaseAppearance, base, 0);
    KX::utf8string defaultAnimation;
    if (description.TryGetString("defaultAnimation", defaultAnimation)) m_DefaultAnimation.animation = defaultAnimation;
    description.TryGetInt("defaultFrameTime", m_DefaultAnimation.frameTime);
    description.TryGetInt("defaultCycles", m_DefaultAnimation.cycles);
    description.TryGetBool("isFixedFloor", m_FixedFloor);
    KX::LuaVar floater = description.Get("floaterPosition");
    if (floater.IsTable()) floater.ToPoint(m_FloaterPosition);
    ReadValueModifiers();
}

// ---------------------------------------------------------------------------
// Appearances and animations

bool SpriteExt::SetAppearanceEntry(const KX::utf8string& name, const KX::utf8string& value, int32_t weight) {
    for (Appearance& appearance : m_Appearances) {
        if (appearance.name != name) continue;
        if (appearance.value == value && (weight == 0 || weight == appearance.weight)) return false;
        appearance.value = value;
        if (weight != 0) appearance.weight = weight;
        return true;
    }
    Appearance added;
    added.name = name;
    added.value = value;
    added.weight = weight;
    m_Appearances.PushBack(added);
    return true;
}

void SpriteExt::SetBaseAnimation(const KX::utf8string& value) { SetAppearance(kBaseAppearance, value, 0); }

KX::utf8string SpriteExt::GetBaseAnimation() { return GetAppearance(kBaseAppearance); }

KX::utf8string SpriteExt::GetAppearance(const KX::utf8string& name) {
    for (const Appearance& appearance : m_Appearances) {
        if (appearance.name == name) return appearance.value;
    }
    SetAppearanceEntry(name, KX::utf8string(), 0);
    return KX::utf8string();
}

bool SpriteExt::SetAppearance(const KX::utf8string& name, const KX::utf8string& value, int32_t weight) {
    if (!SetAppearanceEntry(name, value, weight)) return false;
    PlayAnimation(m_CurrentAnimation.animation.IsEmpty() ? m_DefaultAnimation : m_CurrentAnimation);
    return true;
}

void SpriteExt::RemoveAppearance(const KX::utf8string& name) {
    for (Appearance* appearance = m_Appearances.begin(); appearance != m_Appearances.end(); ++appearance) {
        if (appearance->name != name) continue;
        m_Appearances.Erase(appearance);
        PlayAnimation(m_CurrentAnimation.animation.IsEmpty() ? m_DefaultAnimation : m_CurrentAnimation);
        return;
    }
}

bool SpriteExt::IsClickable() { return false; }
bool SpriteExt::IsInputActive() { return true; }

void SpriteExt::ApplyVisibilityMode(int32_t mode) {
    m_VisibilityMode = mode;
    if (mode == 1) SetVisible(false);
    if (mode == 2) SetVisible(true);
}

void SpriteExt::PlayAnimationByName(const KX::utf8string& name, int32_t cycles, int32_t whenFinished,
                                    int32_t frameTime, int32_t playbackType, bool flipped, int32_t playDuringStory,
                                    int32_t startFrame, int32_t endFrame,
                                    const Animation::FrozenFrames& frozenFrames) {
    PlayAnimation(Animation(name, cycles, frameTime, whenFinished, playbackType, flipped, playDuringStory,
                            startFrame, endFrame, frozenFrames));
}

void SpriteExt::PlayAnimation(const Animation& animation) {
    AnimationLayerList layers;
    CollectAnimationLayers(animation.animation, layers);
    ApplyAnimation(animation, layers);
}

void SpriteExt::PlayDefaultAnimation() { PlayAnimation(m_DefaultAnimation); }

void SpriteExt::ApplyAnimation(const Animation& animation, AnimationLayerList& layers) {
    bool complete = false;
    const KX::utf8string full = ResolveFullAnimationName(layers, m_DefaultSection, complete);
    if (&animation != &m_CurrentAnimation) m_CurrentAnimation = animation;
    m_AnimationFull = full;
    if (!m_RetainFrame) {
        m_FrameTimeAccumulator = 0;
        m_RangeFrameCount = GetFrameCount() > 0 ? GetFrameCount() : 1;
    }
}

void SpriteExt::CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) {
    for (const Appearance& appearance : m_Appearances) {
        if (appearance.value.IsEmpty()) continue;
        layers.layers.PushBack(AnimationLayer{appearance.value, appearance.weight});
    }
    if (!name.IsEmpty()) layers.layers.PushBack(AnimationLayer{name, AnimationLayerWeight});
}

KX::utf8string SpriteExt::ResolveFullAnimationName(AnimationLayerList& layers, const KX::utf8string&,
                                                   bool& complete) {
    KX::utf8string full;
    for (const AnimationLayer& layer : layers.layers) {
        if (!full.IsEmpty()) full += "_";
        full += layer.name;
    }
    complete = !layers.layers.IsEmpty();
    return full;
}

int32_t SpriteExt::GetFrameTimeFor(const KX::utf8string&) { return m_DefaultAnimation.frameTime; }

void SpriteExt::CalcSpriteObstructs() {}

float SpriteExt::GetIsInsidePriority() const {
    return GetWidth() * GetHeight() < 2500.0f ? m_IsInsidePriority + 100.0f : m_IsInsidePriority;
}

void SpriteExt::SetIntroductionTextId(const KX::utf8string& id) {
    m_IntroductionTextId = id == "none" ? KX::utf8string() : id;
}

// ---------------------------------------------------------------------------
// Lua

void SpriteExt::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<KX::BorderSprite>(state, "SpriteExt", "BorderSprite");
    RegisterLuaMethods(classTable);
}

void SpriteExt::RegisterLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using S = SpriteExt;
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
        .Getter("isInfiniteAnimation",
                [](S* s) { return s->m_CurrentAnimation.cycles < 0 && s->GetFrameCount() > 1; })
        .Getter("isCyclingAnimation", [](S* s) { return s->m_CurrentAnimation.cycles > 0; })
        .Getter("shadowResource", [](S* s) { return s->GetShadowResource(); })
        .Getter("shadowAlpha", [](S* s) { return s->m_ShadowAlpha; })
        .Getter("shadowFloorOffset", [](S* s) { return s->m_ShadowFloorOffset; })
        .Getter("shadowBlendMode", [](S* s) { return s->m_ShadowBlendModeName; })
        .Getter("floaterPosition", [](S* s) { return s->m_FloaterPosition; })
        .Getter("allowAutoHorizontalFlip", [](S* s) { return s->m_AllowAutoHorizontalFlip; })
        .Getter("hintArrowPosition", [](S* s) { return s->m_HintArrowPosition; })
        .Getter("introductionTextId", [](S* s) { return s->m_IntroductionTextId; })
        .Getter("retainFrame", [](S* s) { return s->m_RetainFrame; })
        .Getter("isInsidePriority", [](S* s) { return s->GetIsInsidePriority(); })
        .Getter("currentFrame", [](S* s) { return s->GetFrame(); });
    bind.Setter("floor", [](S* s, float floor) { s->SetFloor(floor); })
        .Setter("fixedFloor", [](S* s, bool fixed) { s->m_FixedFloor = fixed; })
        .Setter("overheadFloor",
                [](S* s, float floor) {
                    s->m_OverheadFloor = floor;
                    s->m_OverheadFloorLift = floor;
                    s->UpdateOverheadPosition();
                })
        .Setter("baseAnimation", [](S* s, const KX::utf8string& value) { s->SetBaseAnimation(value); })
        .Setter("defaultAnimation", [](S* s, const KX::utf8string& name) { s->m_DefaultAnimation.animation = name; })
        .Setter("defaultSection", [](S* s, const KX::utf8string& section) { s->m_DefaultSection = section; })
        .Setter("defaultFrameTime", [](S* s, int ms) { s->m_DefaultAnimation.frameTime = ms; })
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
                    s->m_ShadowVisible = visible;
                    if (s->m_Shadow) s->m_Shadow->SetVisible(s->IsShadowShown());
                })
        .Setter("shadowAlpha", [](S* s, float alpha) { s->m_ShadowAlpha = alpha; })
        .Setter("shadowFloorOffset", [](S* s, float offset) { s->SetShadowFloorOffset(offset); })
        .Setter("shadowBlendMode",
                [](S* s, const KX::LuaVar& mode) {
                    s->SetShadowBlendMode(mode.IsString() ? mode.AsString() : KX::utf8string());
                })
        .Setter("floaterPosition", [](S* s, const KX::Pointf& position) { s->m_FloaterPosition = position; })
        .Setter("floaterPositionX", [](S* s, float x) { s->SetFloaterPositionX(x); })
        .Setter("floaterPositionY", [](S* s, float y) { s->SetFloaterPositionY(y); })
        .Setter("allowAutoHorizontalFlip",
                [](S* s, bool allow) {
                    if (s->m_AllowAutoHorizontalFlip == allow) return;
                    s->m_AllowAutoHorizontalFlip = allow;
                    s->PlayDefaultAnimation();
                })
        .Setter("hintArrowPosition", [](S* s, const KX::Pointf& position) { s->m_HintArrowPosition = position; })
        .Setter("introductionTextId", [](S* s, const KX::utf8string& id) { s->SetIntroductionTextId(id); })
        .Setter("retainFrame", [](S* s, bool retain) { s->m_RetainFrame = retain; })
        .Setter("isInsidePriority", [](S* s, float priority) { s->m_IsInsidePriority = priority; })
        .Setter("currentFrame", [](S* s, int frame) { s->SetFrame(frame); });
    // Methods.
    bind.Method("calcSpriteObstructs", [](S* s) { s->CalcSpriteObstructs(); })
        .Method("playDefaultAnimation", [](S* s) { s->PlayDefaultAnimation(); })
        .Method("def_isInside", [](S* s, float x, float y) { return s->DefaultIsInside(x, y); })
        .Method("calcValue", [](S* s, const KX::LuaVar& argument) { return s->LuaCalcValue(argument); })
        .Method("removeOverhead",
                [](S* s, const KX::LuaVar& animated) {
                    s->RemoveOverhead(animated.IsBoolean() ? animated.ToBoolean() : true);
                })
        .Method("removeAppearance", [](S* s, const KX::utf8string& name) { s->RemoveAppearance(name); })
        .Method("addTimedMultiplier",
                [](S* s, const KX::utf8string& id, const KX::LuaVar& description, int ms) {
                    s->AddTimedMultiplier(id, description, ms);
                })
        .Method("addTimedAdder",
                [](S* s, const KX::utf8string& id, const KX::LuaVar& description, int ms) {
                    s->AddTimedAdder(id, description, ms);
                })
        .Method("hasTimedMultiplier", [](S* s, const KX::utf8string& id) { return s->HasTimedMultiplier(id); })
        .Method("hasTimedAdder", [](S* s, const KX::utf8string& id) { return s->HasTimedAdder(id); })
        .Method("getTimedMultiplierDuration",
                [](S* s, const KX::utf8string& id) { return s->GetTimedMultiplierDuration(id); })
        .Method("getTimedAdderDuration", [](S* s, const KX::utf8string& id) { return s->GetTimedAdderDuration(id); })
        .Method("calcSpriteShadow", [](S* s) { s->CalcSpriteShadow(); })
        .Method("repositionShadow", [](S* s) { s->RepositionShadow(); });
}
