/*
 * Creates, copies and tears down a sprite that can carry a shadow, an effect and an overhead, and
 * gives plain default answers for input and pointing. Both constructors bind the Lua class
 * themselves. Copying takes over looks, animation state and placement but not the attached nodes,
 * and the destructor marks those nodes obsolete.
 */
#include "source/cm/objects/SpriteExt.h"

#include "engine/framework/AnimTree.h"
#include "engine/graphics/Image.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaState.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"

namespace {

const KX::utf8string kBaseAppearance("base");

}  // namespace

SpriteExt::SpriteExt(float x, float y, const std::shared_ptr<KX::Image>& image)
    : KX::BorderSprite(x, y, image), m_ShadowBlendModeName("blend"), m_WorldPosition{x, y} {
    m_DefaultAnimation.frameTime = 100;
    BindLuaClass("SpriteExt");
    // Gives a new sprite its "base" appearance entry from the start; a copy gets its entries from
    // the source's m_Appearances instead.
    SetAppearanceEntry(kBaseAppearance, KX::utf8string(), BaseLayerWeight);
}

// Shadow, effect, overhead and the timed multipliers and adders are missing from the list on
// purpose of ownership: the destructor marks the first three obsolete, so a copy sharing them
// would end the original's when it dies.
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
    // A sprite that was its own overhead parent must not leave the copy pointing at the original,
    // so that case and null both become the copy itself. A third sprite as parent is kept.
    if (!m_OverheadParent || m_OverheadParent == &other) m_OverheadParent = this;
    BindLuaClass("SpriteExt");
}

SpriteExt::~SpriteExt() {
    // The attached nodes are marked while the pointers to them still exist; whoever else holds one
    // can then see that it is finished.
    if (m_Shadow) m_Shadow->SetObsolete(true);
    if (m_Effect) m_Effect->SetObsolete(true);
    if (m_Overhead) m_Overhead->SetObsolete(true);
    StopLoopSample();
    m_TimedMultipliers.clear();
    m_TimedAdders.clear();
}

// ---------------------------------------------------------------------------
// Node overrides

std::shared_ptr<KX::Modifier> SpriteExt::CreateModifier(KX::AnimTree& tree, const KX::LuaVar& description,
                                                        int durationMs) {
    return KX::Sprite::CreateModifier(tree, description, durationMs);
}

bool SpriteExt::IsClickable() { return false; }
bool SpriteExt::IsInputActive() { return true; }

// ---------------------------------------------------------------------------
// Obstruction and pointing

void SpriteExt::CalcSpriteObstructs() {}

float SpriteExt::GetIsInsidePriority() const {
    // Small sprites gain 100: 40 by 50 has an area of 2000 and gets it, while 50 by 50 reaches
    // 2500 and does not.
    return GetWidth() * GetHeight() < 2500.0f ? m_IsInsidePriority + 100.0f : m_IsInsidePriority;
}

void SpriteExt::SetIntroductionTextId(const KX::utf8string& id) {
    // The word "none" is stored as an empty id, so having no introduction text has a single form.
    m_IntroductionTextId = id == "none" ? KX::utf8string() : id;
}
