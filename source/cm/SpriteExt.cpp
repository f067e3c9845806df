/*
 * Keeps a sprite's logical position and floor apart from where it is drawn, and carries its shadow
 * and overhead along. The setters for x, y and floor write the logical values, and SyncPosition
 * derives the drawn position from them. Changes of alpha, scale, anchor and visibility are passed
 * on to the shadow when there is one, and anchor changes also place the overhead anew.
 * UpdateShadowPosition places both from the current position. Shadow, effect and overhead are
 * nodes of their own, marked obsolete when the sprite goes.
 */
#include "source/cm/SpriteExt.h"

#include "engine/framework/AnimTree.h"
#include "engine/graphics/Image.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaState.h"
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
    // The base appearance entry is there from the start, though still empty; the copy constructor
    // takes over the other sprite's entries instead.
    SetAppearanceEntry(kBaseAppearance, KX::utf8string(), BaseLayerWeight);
}

// Shadow, effect, overhead and timed modifiers are not in this list, so a copy starts without the
// original's. The shadow's blend mode name starts again at "blend" whatever the other sprite has.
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
    // A sprite that is its own overhead parent must not leave the copy pointing at the original,
    // so the copy becomes its own parent. A null parent is replaced in the same way; any other
    // parent is shared.
    if (!m_OverheadParent || m_OverheadParent == &other) m_OverheadParent = this;
    BindLuaClass("SpriteExt");
}

// The overhead may hang under a node other than this sprite, so it is marked obsolete here rather
// than left to go with the sprite's children.
SpriteExt::~SpriteExt() {
    if (m_Shadow) m_Shadow->SetObsolete(true);
    if (m_Effect) m_Effect->SetObsolete(true);
    if (m_Overhead) m_Overhead->SetObsolete(true);
    StopLoopSample();
    m_TimedMultipliers.clear();
    m_TimedAdders.clear();
}

// ---------------------------------------------------------------------------
// Node and render-state overrides

void SpriteExt::Render(KX::Graphics& graphics) { RenderSprite(graphics); }

void SpriteExt::RenderSprite(KX::Graphics& graphics) { KX::BorderSprite::Render(graphics); }

void SpriteExt::SetX(float x) {
    m_WorldPosition.x = x;
    SyncPosition();
}

void SpriteExt::SetY(float y) {
    m_WorldPosition.y = y;
    SyncPosition();
}

void SpriteExt::SyncPosition() {
    KX::BorderSprite::SetX(m_WorldPosition.x);
    KX::BorderSprite::SetY(m_WorldPosition.y - m_Floor);
}

bool SpriteExt::IsInside(float x, float y) {
    if (m_CheckScriptIsInside) {
        KX::LuaVar table = GetTable();
        const KX::LuaVar scripted = table.Get("isInside");
        if (scripted.IsCallable()) {
            KX::LuaState* state = table.GetState();
            return IsTrue(
                table["isInside"].CallMethod({KX::LuaVar::FromNumber(state, x), KX::LuaVar::FromNumber(state, y)}));
        }
        // The first test that finds no script function clears the flag, so later tests skip the
        // table lookup. An isInside put on the table after that goes unnoticed while the flag
        // stays down.
        m_CheckScriptIsInside = false;
    }
    return DefaultIsInside(x, y);
}

bool SpriteExt::DefaultIsInside(float x, float y) { return KX::BorderSprite::IsInside(x, y); }

KX::GameNode* SpriteExt::AddChild(KX::GameNode* child) { return KX::BorderSprite::AddChild(child); }

void SpriteExt::SetObsolete(bool obsolete) {
    KX::BorderSprite::SetObsolete(obsolete);
    if (m_Shadow) m_Shadow->SetObsolete(obsolete);
}

void SpriteExt::SetVisible(bool visible) {
    KX::BorderSprite::SetVisible(visible);
    // The shadow gets IsShadowShown, not the argument, so showing the sprite does not bring back a
    // shadow that was switched off. The base call comes first because IsShadowShown reads the
    // visibility it sets.
    if (m_Shadow) m_Shadow->SetVisible(IsShadowShown());
}

std::shared_ptr<KX::Modifier> SpriteExt::CreateModifier(KX::AnimTree& tree, const KX::LuaVar& description,
                                                        int durationMs) {
    return KX::Sprite::CreateModifier(tree, description, durationMs);
}

void SpriteExt::SetAlpha(float alpha) {
    KX::BorderSprite::SetAlpha(alpha);
    if (m_Shadow) m_Shadow->SetAlpha(alpha);
}

void SpriteExt::SetScaleX(float scale) {
    KX::BorderSprite::SetScaleX(scale);
    if (m_Shadow) m_Shadow->SetScaleX(scale);
}

void SpriteExt::SetScaleY(float scale) {
    KX::BorderSprite::SetScaleY(scale);
    if (m_Shadow) m_Shadow->SetScaleY(scale);
}

void SpriteExt::OnAnchorChanged() {
    UpdateOverheadPosition();
    CalcSpriteObstructs();
}

void SpriteExt::SetAnchorKind(int kind) {
    KX::BorderSprite::SetAnchorKind(kind);
    if (m_Shadow) m_Shadow->SetAnchorKind(kind);
    OnAnchorChanged();
}

void SpriteExt::SetAnchor(const KX::AnchorPoint& anchor) {
    KX::BorderSprite::SetAnchor(anchor);
    if (m_Shadow) m_Shadow->SetAnchor(anchor);
    OnAnchorChanged();
}

void SpriteExt::SetAnchorPosition(float x, float y) {
    KX::BorderSprite::SetAnchorPosition(x, y);
    if (m_Shadow) m_Shadow->SetAnchorPosition(x, y);
    OnAnchorChanged();
}

bool SpriteExt::IsClickable() { return false; }
bool SpriteExt::IsInputActive() { return true; }

// ---------------------------------------------------------------------------
// Blinking

void SpriteExt::Blink(float startAlpha, float endAlpha, int32_t timeToEndMs, int32_t timeBackMs, int32_t holdAtEndMs,
                      int32_t holdAtStartMs, int32_t count) {
    std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal();
    // Without a global animation tree the request is dropped and the alpha stays as it is.
    if (!tree) return;
    auto blink = std::make_shared<KX::ModifierBlink>(startAlpha, endAlpha, timeToEndMs, timeBackMs, holdAtEndMs,
                                                     holdAtStartMs, count, true, KX::Easing());
    tree->AddModifier(this, blink, 0);
}

void SpriteExt::BlinkAlpha(float startAlpha, float endAlpha, int32_t count) {
    // The timing is fixed: 100 ms to the end alpha, no hold there, 50 ms back and 100 ms held at
    // the start alpha, so one round adds up to 250 ms.
    Blink(startAlpha, endAlpha, 100, 50, 0, 100, count);
}

void SpriteExt::BlinkTimes(int32_t count) { BlinkAlpha(1.0f, 0.0f, count); }

void SpriteExt::BlinkDefault() { BlinkTimes(3); }

// ---------------------------------------------------------------------------
// Overhead, shadow, floors

void SpriteExt::SetOverheadPositionX(float x) {
    m_OverheadPosition.x = x;
    UpdateOverheadPosition();
}

void SpriteExt::SetOverheadPositionY(float y) {
    m_OverheadPosition.y = y;
    // Only y leaves a mark that it was set; with it, a y set to zero can be told from one that was
    // never set.
    m_SpriteFlags |= OverheadYSet;
    UpdateOverheadPosition();
}

void SpriteExt::SetOverheadParent(KX::GameNode* node) { m_OverheadParent = node; }

void SpriteExt::SetOverheadFrameTime(int32_t ms) { m_OverheadFrameTime = ms; }

void SpriteExt::SetOverheadAnimation(const KX::utf8string&, KX::GameNode*, const KX::utf8string&, int32_t) {}

void SpriteExt::SetOverheadImage(const std::shared_ptr<KX::Image>& image, KX::GameNode* parent,
                                 const KX::utf8string& sound, int32_t popMode) {
    // Each call makes a new sprite, so setting the same image twice replaces the overhead, while
    // SetOverhead with the same sprite does nothing.
    KX::SmartPtr<SpriteExt> overhead(new SpriteExt(0.0f, 0.0f, image));
    SetOverhead(overhead, parent, sound, popMode);
}

// The new overhead goes under the given parent, else under m_OverheadParent, else under the
// level's system layer. With none of these it is held but not attached. A null overhead just
// removes the current one.
void SpriteExt::SetOverhead(const KX::SmartPtr<SpriteExt>& overhead, KX::GameNode* parent, const KX::utf8string&,
                            int32_t) {
    // Setting the current overhead again has to stop here, or RemoveOverhead would mark obsolete
    // the very node that is about to be attached.
    if (m_Overhead == overhead) return;
    RemoveOverhead(false);
    m_Overhead = overhead;
    if (!m_Overhead) return;
    KX::GameNode* target = parent ? parent : m_OverheadParent;
    if (!target) {
        Level* level = GetCurrentLevel();
        target = level ? level->GetSystemLayer() : nullptr;
    }
    if (target) target->AddChild(m_Overhead.Get());
    UpdateOverheadPosition();
}

void SpriteExt::RemoveOverhead(bool) {
    if (!m_Overhead) return;
    // The node is marked before the pointer is dropped, since afterwards it can't be reached from
    // here.
    m_Overhead->SetObsolete(true);
    m_Overhead = nullptr;
}

void SpriteExt::UpdateOverheadPosition() {
    if (!m_Overhead) return;
    // With an offset of (10, -40), a sprite at (100, 200) puts its overhead at (110, 160).
    m_Overhead->SetLocation(GetX() + m_OverheadPosition.x, GetY() + m_OverheadPosition.y);
}

// The hook gets the difference, not the new floor: going from 10 to 25 passes 15. The difference
// is taken before m_Floor is overwritten, and the position is already in step when OnFloorChanged
// runs.
void SpriteExt::SetFloor(float floor) {
    const float change = floor - m_Floor;
    m_Floor = floor;
    SyncPosition();
    OnFloorChanged(change);
}

float SpriteExt::GetFloor() { return m_Floor; }

float SpriteExt::GetWorldFloor() { return m_WorldPosition.y + m_Floor; }

// The reverse of GetWorldFloor: with world y 200, a world floor of 230 sets the floor to 30.
void SpriteExt::SetWorldFloor(float worldFloor) { SetFloor(worldFloor - m_WorldPosition.y); }

void SpriteExt::OnFloorChanged(float) {}

void SpriteExt::UpdateDepthOrder(float, bool) {}

void SpriteExt::SetFloaterPositionX(float x) { m_FloaterPosition.x = x; }
void SpriteExt::SetFloaterPositionY(float y) { m_FloaterPosition.y = y; }

KX::Pointf SpriteExt::GetFloaterPosition() {
    return KX::Pointf(GetX() + m_FloaterPosition.x, GetY() + m_FloaterPosition.y);
}

// Adds up positions through parents that are SpriteExt and stops at the level's game layer, whose
// own position is not counted. A sprite at 5 inside a sprite at 40 on the game layer gives 45. A
// parent of another kind ends the sum too, and without a level no parent is left out as the game
// layer.
float SpriteExt::GetWorldX() const {
    const SpriteExt* parent = dynamic_cast<const SpriteExt*>(GetParent());
    Level* level = GetCurrentLevel();
    if (parent && (!level || parent != level->GetGameLayer())) return parent->GetWorldX() + m_WorldPosition.x;
    return m_WorldPosition.x;
}

// Climbs the parents as GetWorldX does. It reads m_WorldPosition, so a raised floor does not
// change the result.
float SpriteExt::GetWorldY() const {
    const SpriteExt* parent = dynamic_cast<const SpriteExt*>(GetParent());
    Level* level = GetCurrentLevel();
    if (parent && (!level || parent != level->GetGameLayer())) return parent->GetWorldY() + m_WorldPosition.y;
    return m_WorldPosition.y;
}

void SpriteExt::UpdateShadowPosition() {
    // World coordinates leave the floor out, so the shadow stays put when the sprite is raised;
    // only m_ShadowFloorOffset shifts it in y.
    if (m_Shadow) m_Shadow->SetLocation(GetWorldX(), GetWorldY() + m_ShadowFloorOffset);
    UpdateOverheadPosition();
}

KX::utf8string SpriteExt::GetShadowResource() { return m_ShadowResource; }

void SpriteExt::SetShadowResource(const KX::utf8string& name) {
    m_ShadowResource = name;
    CalcSpriteShadow();
}

void SpriteExt::CalcSpriteShadow() {}

bool SpriteExt::IsShadowShown() { return m_ShadowVisible && IsVisible(); }

void SpriteExt::CalcSpriteObstructs() {}

float SpriteExt::GetIsInsidePriority() const {
    // An area under 2500 raises the priority by 100: 40 by 50 is 2000 and gets it, 50 by 50 is
    // exactly 2500 and does not.
    return GetWidth() * GetHeight() < 2500.0f ? m_IsInsidePriority + 100.0f : m_IsInsidePriority;
}

void SpriteExt::SetIntroductionTextId(const KX::utf8string& id) {
    // The word "none" clears the id instead of being stored as one.
    m_IntroductionTextId = id == "none" ? KX::utf8string() : id;
}
