#pragma once
// SpriteExt: the scriptable sprite of almost every node inside a level
// (layers, objects, characters, balloons). Over the engine's nine-slice
// sprite it keeps named appearances combined into frame animations, a world
// position on the level's ground with a floor above it, a drop shadow, an
// overhead node, a particle effect, value tables that tune the level's values
// for this sprite (with timed factors and addends), a looping sound and
// script hooks.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/widgets/BorderSprite.h"
#include "source/cm/objects/Animation.h"

namespace KX {
class Image;
class Modifier;
class ParticleEffect;
}  // namespace KX

class SpriteExt : public KX::BorderSprite {
public:
    // Bits of m_SpriteFlags.
    static constexpr uint32_t OverheadYSet = 0x20;
    // Layer weights: the required bit and the score below it.
    static constexpr int32_t RequiredLayer = 0x40000000;
    static constexpr int32_t BaseLayerWeight = 0x40001000;
    static constexpr int32_t AnimationLayerWeight = 0x40000200;

    struct Appearance {
        KX::utf8string name;
        KX::utf8string value;  // the layer it contributes; empty contributes none
        int32_t weight = 0;
    };
    struct AnimationLayer {
        KX::utf8string name;
        int32_t weight = 0;
    };
    struct AnimationLayerList {
        KX::KXVector<AnimationLayer> layers;
        // 2 not decided yet, 0 not flipped, 1 a "left" layer is drawn as the
        // mirrored "right".
        int32_t flipState = 2;
    };
    struct SectionCacheEntry {
        AnimationLayerList layers;
        KX::utf8string name;
        bool complete = false;
    };
    struct TimedValueEntry {
        KX::utf8string valueName;
        float amount = 0.0f;
        int32_t remainingMs = 0;
    };
    using TimedValueMap = std::unordered_map<KX::utf8string, TimedValueEntry, KX::utf8stringHash>;

    explicit SpriteExt(float x = 0.0f, float y = 0.0f, const std::shared_ptr<KX::Image>& image = nullptr);
    SpriteExt(const SpriteExt& other);
    ~SpriteExt() override;

    // --- overrides, in the base's order ---
    void Render(KX::Graphics& graphics) override;
    void SetX(float x) override;
    void SetY(float y) override;
    bool IsInside(float x, float y) override;
    KX::GameNode* AddChild(KX::GameNode* child) override;
    void SetObsolete(bool obsolete) override;
    void SetVisible(bool visible) override;
    void Tick(int elapsedMs) override;
    std::shared_ptr<KX::Modifier> CreateModifier(KX::AnimTree& tree, const KX::LuaVar& description,
                                                 int durationMs) override;
    void SetFrame(int32_t index) override;
    void SetImage(const std::shared_ptr<KX::Image>& image) override;
    void Setup(const KX::LuaVar& description) override;
    void SetAlpha(float alpha) override;
    void SetScaleX(float scale) override;
    void SetScaleY(float scale) override;
    void SetAnchorKind(int kind) override;
    void SetAnchor(const KX::AnchorPoint& anchor) override;
    void SetAnchorPosition(float x, float y) override;

    // --- the sprite's own operations, in their order ---
    virtual void SetBaseAnimation(const KX::utf8string& value);
    virtual KX::utf8string GetBaseAnimation();
    virtual KX::utf8string GetAppearance(const KX::utf8string& name);
    virtual bool SetAppearance(const KX::utf8string& name, const KX::utf8string& value, int32_t weight);
    virtual void RemoveAppearance(const KX::utf8string& name);
    virtual bool IsClickable();
    virtual bool IsInputActive();
    virtual void ApplyVisibilityMode(int32_t mode);
    virtual void PlayAnimationByName(const KX::utf8string& name, int32_t cycles, int32_t whenFinished,
                                     int32_t frameTime, int32_t playbackType, bool flipped, int32_t playDuringStory,
                                     int32_t startFrame, int32_t endFrame, const Animation::FrozenFrames& frozenFrames);
    virtual void PlayAnimation(const Animation& animation);
    virtual void PlayDefaultAnimation();
    virtual void ApplyAnimation(const Animation& animation, AnimationLayerList& layers);
    virtual void Blink(float startAlpha, float endAlpha, int32_t timeToEndMs, int32_t timeBackMs, int32_t holdAtEndMs,
                       int32_t holdAtStartMs, int32_t count);
    virtual void BlinkAlpha(float startAlpha, float endAlpha, int32_t count);
    virtual void BlinkTimes(int32_t count);
    virtual void BlinkDefault();
    virtual void SetOverheadPositionX(float x);
    virtual void SetOverheadPositionY(float y);
    virtual void SetOverheadParent(KX::GameNode* node);
    virtual void SetOverheadFrameTime(int32_t ms);
    virtual void SetOverheadAnimation(const KX::utf8string& name, KX::GameNode* parent, const KX::utf8string& sound,
                                      int32_t popMode);
    virtual void SetOverheadImage(const std::shared_ptr<KX::Image>& image, KX::GameNode* parent,
                                  const KX::utf8string& sound, int32_t popMode);
    virtual void SetOverhead(const KX::SmartPtr<SpriteExt>& overhead, KX::GameNode* parent, const KX::utf8string& sound,
                             int32_t popMode);
    virtual void RemoveOverhead(bool animated);
    virtual void SetFloor(float floor);
    // Re-links the sprite among its siblings by `floor`; with onlyInGameLayer
    // only when its parent is the game layer.
    void ResortByFloor(float floor, bool onlyInGameLayer);
    virtual float GetFloor();
    virtual float GetWorldFloor();
    virtual void SetWorldFloor(float worldFloor);
    virtual void SetFloaterPositionX(float x);
    virtual void SetFloaterPositionY(float y);
    virtual KX::Pointf GetFloaterPosition();
    virtual void UpdateShadowPosition();
    virtual void RenderSprite(KX::Graphics& graphics);
    virtual float CalcValue(const KX::utf8string& name, float defaultValue);
    virtual KX::utf8string GetShadowResource();
    virtual void SetShadowResource(const KX::utf8string& name);
    virtual bool DefaultIsInside(float x, float y);
    virtual void CalcSpriteShadow();
    virtual void CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers);
    virtual KX::utf8string ResolveFullAnimationName(AnimationLayerList& layers, const KX::utf8string& section,
                                                    bool& complete);
    virtual int32_t GetFrameTimeFor(const KX::utf8string& name);
    virtual void SyncPosition();
    virtual void OnFloorChanged(float change);
    virtual bool IsShadowShown();
    virtual void UpdateOverheadPosition();
    virtual void CalcSpriteObstructs();

    // --- appearances ---
    // The bare list update: false when nothing changed.
    bool SetAppearanceEntry(const KX::utf8string& name, const KX::utf8string& value, int32_t weight);
    const KX::KXVector<Appearance>& GetAppearances() const { return m_Appearances; }

    // --- animations ---
    // The image name that serves the layers (after the "left" to "right"
    // flip); false, and name untouched, when the match is incomplete (unless
    // forced) or no such image exists.
    bool FindFullAnimationName(AnimationLayerList& layers, KX::utf8string& name, bool force, bool applyFlip);
    bool CanPlayAnimation(const KX::utf8string& name);
    // Plays the current animation again from its start.
    void ReplayCurrentAnimation();
    // Ends the current animation: its callbacks, then rewind, default or stay.
    void FinishCycleAnimation();
    // A frame time that makes every pass of the current animation together
    // last ms.
    void SetAnimationDuration(int32_t ms);
    const KX::KXVector<std::shared_ptr<KX::Image>>& GetLayerImages() const { return m_LayerImages; }
    int32_t GetHoldRemaining() const { return m_HoldRemaining; }
    static void RegisterAnimationMethods(KX::LuaVar& classTable);

    // --- values ---
    // The description's adders, multipliers and timed multipliers become
    // tables of this sprite's own.
    void ReadValueModifiers();
    void AddTimedMultiplier(const KX::utf8string& id, const KX::LuaVar& description, int32_t durationMs);
    void AddTimedAdder(const KX::utf8string& id, const KX::LuaVar& description, int32_t durationMs);
    bool HasTimedMultiplier(const KX::utf8string& id) const { return m_TimedMultipliers.count(id) != 0; }
    bool HasTimedAdder(const KX::utf8string& id) const { return m_TimedAdders.count(id) != 0; }
    int32_t GetTimedMultiplierDuration(const KX::utf8string& id) const;
    int32_t GetTimedAdderDuration(const KX::utf8string& id) const;
    // Counts the timed entries down; at most one factor and one addend
    // expire per call.
    void ExpireTimedValues(int32_t elapsedMs);
    // Lua calcValue: a value name (default 0) or {id, default}.
    float LuaCalcValue(const KX::LuaVar& argument);

    // --- sounds ---
    // The sprite's looping sample, started again from the top. Each sprite
    // keeps its loop on a channel of its own, also when others loop the
    // same sample.
    void LoopSample(const KX::utf8string& name, float volume, float pan, float pitch);
    void StopLoopSample();
    const KX::utf8string& GetLoopSampleName() const { return m_LoopSampleName; }
    // The name the sample keeps this sprite's loop under.
    KX::utf8string GetLoopSampleKey() const;

    // --- attached particle effect ---
    // Replaces the sprite's effect (the old one leaves the tree): from a
    // library name, a description that names a library under "effect" or
    // "effectId" together with the effect's own keys, or a node description
    // for the object factory. Anything that makes no effect leaves none.
    void SetEffect(const KX::LuaVar& value);
    void SetEffectPosition(const KX::Pointf& position);
    // True starts a stopped effect and attaches a detached one; false only
    // stops new particles where the effect moves, it does not stop it.
    void SetEffectEnabled(bool enabled);
    void StartEffect();
    // The emitter goes; the node stays and can be started again.
    void StopEffect();

    // --- depth order, shadow and overhead ---
    // Re-links the sprite before the first sibling from `start` on whose
    // world floor is not below `floor` (ties go behind); last when none is.
    void MoveAmongSiblingsByFloor(float floor, KX::GameNode* start);
    // After a change of the world floor: a rise searches from the next
    // sibling, a fall from the first child.
    void UpdateDepthOrder(float change, bool onlyInGameLayer);
    // Centres the shadow under the sprite.
    void RepositionShadow();
    // "blend", "multiply", "additive" or "screen"; anything else blends.
    void SetShadowBlendMode(const KX::utf8string& name);
    void SetShadowFloorOffset(float offset);
    KX::Pointf GetHintArrowPosition() const;
    // Drawn over the body at the body's frame.
    KX::KXVector<std::shared_ptr<KX::Image>>& GetLayerImages() { return m_LayerImages; }

    // --- accessors ---
    const KX::Pointf& GetWorldPosition() const { return m_WorldPosition; }
    float GetWorldX() const;
    float GetWorldY() const;
    bool IsFixedFloor() const { return m_FixedFloor; }
    void SetFixedFloor(bool fixed) { m_FixedFloor = fixed; }
    const KX::SmartPtr<SpriteExt>& GetShadow() const { return m_Shadow; }
    const KX::SmartPtr<SpriteExt>& GetOverhead() const { return m_Overhead; }
    KX::GameNode* GetOverheadParent() const { return m_OverheadParent; }
    const KX::Pointf& GetOverheadPosition() const { return m_OverheadPosition; }
    int32_t GetOverheadFrameTime() const { return m_OverheadFrameTime; }
    const KX::SmartPtr<KX::ParticleEffect>& GetEffect() const { return m_Effect; }
    const KX::utf8string& GetDefaultSection() const { return m_DefaultSection; }
    void SetDefaultSection(const KX::utf8string& section) { m_DefaultSection = section; }
    const KX::utf8string& GetAnimationFull() const { return m_AnimationFull; }
    const Animation& GetCurrentAnimation() const { return m_CurrentAnimation; }
    Animation& GetCurrentAnimation() { return m_CurrentAnimation; }
    const Animation& GetDefaultAnimation() const { return m_DefaultAnimation; }
    Animation& GetDefaultAnimation() { return m_DefaultAnimation; }
    int32_t GetRangeFrameCount() const { return m_RangeFrameCount; }
    float GetIsInsidePriority() const;
    const KX::utf8string& GetIntroductionTextId() const { return m_IntroductionTextId; }
    void SetIntroductionTextId(const KX::utf8string& id);
    bool GetRetainFrame() const { return m_RetainFrame; }
    const TimedValueMap& GetTimedMultipliers() const { return m_TimedMultipliers; }
    const TimedValueMap& GetTimedAdders() const { return m_TimedAdders; }

    // --- Lua ---
    class SpriteExtFactory;
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMethods(KX::LuaVar& classTable);

protected:
    KX::SmartPtr<SpriteExt> m_Shadow;
    KX::Pointf m_FloaterPosition{0.0f, 0.0f};
    uint32_t m_SpriteFlags = 0;
    KX::utf8string m_ShadowResource;
    float m_ShadowFloorOffset = 0.0f;
    float m_ShadowAlpha = 1.0f;
    KX::utf8string m_ShadowBlendModeName;
    int32_t m_ShadowBlendMode = 0;
    KX::SmartPtr<KX::ParticleEffect> m_Effect;
    KX::Pointf m_WorldPosition{0.0f, 0.0f};
    float m_Floor = 0.0f;
    bool m_FixedFloor = false;
    KX::SmartPtr<SpriteExt> m_Overhead;
    std::shared_ptr<KX::Modifier> m_OverheadFrameModifier;
    KX::GameNode* m_OverheadParent = nullptr;
    KX::Pointf m_OverheadPosition{0.0f, 0.0f};
    float m_OverheadFloor = 0.0f;
    int32_t m_OverheadFrameTime = 0;
    float m_OverheadFloorLift = 0.0f;
    float m_IsInsidePriority = 0.0f;
    bool m_CheckScriptIsInside = true;
    bool m_AllowAutoHorizontalFlip = false;
    bool m_ShadowVisible = true;
    bool m_RetainFrame = false;
    int32_t m_VisibilityMode = 0;
    KX::KXVector<Appearance> m_Appearances;
    KX::utf8string m_DefaultSection;
    KX::utf8string m_AnimationFull;
    KX::KXVector<SectionCacheEntry> m_SectionCache;
    Animation m_CurrentAnimation;
    int32_t m_FrameTimeAccumulator = 0;
    // A frame count of 0 would make the tick's frame step divide by zero.
    int32_t m_RangeFrameCount = 1;
    Animation m_DefaultAnimation;
    KX::Pointf m_HintArrowPosition{0.0f, 0.0f};
    KX::Pointf m_HintDialogPosition{0.0f, 0.0f};
    int32_t m_HoldRemaining = 0;
    KX::utf8string m_LoopSampleName;
    KX::utf8string m_IntroductionTextId;
    KX::KXVector<std::shared_ptr<KX::Image>> m_LayerImages;
    TimedValueMap m_TimedMultipliers;
    TimedValueMap m_TimedAdders;

private:
    struct LayerSearch;
    // Layers for an animation request, without the unnamed ones.
    AnimationLayerList CollectNamedLayers(const KX::utf8string& name);
    // Plays again what still can be played after the appearances changed.
    bool ReplayAppearances();
    void SearchLayerCombinations(LayerSearch& search, int32_t depth, uint32_t score, uint32_t flags);
    // The frame stepping of the tick, and the overhead's fading in a story.
    void StepFrameAnimation(int32_t elapsedMs);
    void FadeOverheadInStory();

    // What follows every change of the anchor.
    void OnAnchorChanged();
    void AddTimedValue(TimedValueMap& entries, const char* tableKey, bool multiply, const KX::utf8string& id,
                       const KX::LuaVar& description, int32_t durationMs);
};

// Registered under "SpriteExt": a sprite at (0, 0) without image, set up from
// the description, then laid out.
class SpriteExt::SpriteExtFactory : public KX::FactoryFor<SpriteExt> {};

// Plays a sound resource once. The name is asked for as given: a bare name is
// found in whichever section holds it. Nothing without sound.
void PlaySampleByName(const KX::utf8string& name, float volume, float pan, float pitch);
// The stereo pan of a sample played at the node: its screen x across the
// window, from -0.85 at the left edge to 0.85 at the right; 0 without a node
// or a window.
float SpritePan(KX::GameNode* node);
// Takes away a node shown over a sprite: popped out when animated and shown,
// otherwise marked obsolete at once.
void RemoveNodeWithPop(KX::Sprite* node, bool animated);
