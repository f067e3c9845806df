#pragma once
// ThresholdSprite: a sprite that uncovers its picture gradually. A grey-level
// mask of the picture's size gives, for every pixel, the progress at which it
// shows; the sprite draws a generated copy of the picture (its source image)
// in which each pixel whose mask value lies outside the band allowed by the
// progress is fully transparent. Timers and progress displays drive it by
// the progress alone: geometry and drawing stay those of a plain sprite.

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Factory.h"
#include "engine/widgets/Sprite.h"

namespace KX {
class Image;
class Mask;
}  // namespace KX

class ThresholdSprite : public KX::Sprite {
public:
    // What m_BuiltLevel becomes when a new source image is set: no progress
    // level equals it, so the next draw rebuilds.
    static constexpr int32_t kNeverBuilt = std::numeric_limits<int32_t>::min();

    explicit ThresholdSprite(float minProgress = 0.0f);
    ~ThresholdSprite() override;

    void Render(KX::Graphics& graphics) override;
    // The sprite's own setup, then the mask ("thresholdMask", with "section"
    // for bare names); a shown image becomes the source when none is set.
    void Setup(const KX::LuaVar& description) override;

    // Kept within 0 to 1 (anything that is not a number counts as 1).
    void SetProgress(float progress);
    float GetProgress() const { return m_Progress; }
    float GetMinProgress() const { return m_MinProgress; }
    // A new source replaces the shown image by a new, transparent generated
    // image of the source's first frame and forces a rebuild; the same
    // source again changes nothing.
    void SetSourceImage(const std::shared_ptr<KX::Image>& image);
    const std::shared_ptr<KX::Image>& GetSourceImage() const { return m_SourceImage; }
    // The mask, the flags: each shows at the next rebuild, none asks for one.
    void SetMask(const std::shared_ptr<KX::Mask>& mask) { m_Mask = mask; }
    // A new reveal order shown at once; the same mask again changes nothing.
    void SetThresholdMask(const std::shared_ptr<KX::Mask>& mask);
    const std::shared_ptr<KX::Mask>& GetMask() const { return m_Mask; }
    void SetInverse(bool inverse) { m_Inverse = inverse; }
    bool IsInverse() const { return m_Inverse; }
    void SetCanShowWhite(bool canShow) { m_CanShowWhite = canShow; }
    void SetCanShowBlack(bool canShow) { m_CanShowBlack = canShow; }
    int32_t GetBuiltLevel() const { return m_BuiltLevel; }

    class ThresholdSpriteFactory;
    // "ThresholdSprite" with base "Sprite".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Whether a pixel of mask value m shows within the band lower..upper.
    bool Shows(uint8_t m, int32_t lower, int32_t upper) const;
    // Writes the source's first frame into the shown image's first frame,
    // hiding the pixels outside the band; only the part that the source
    // frame, the shown frame and the mask all cover is touched.
    void Rebuild(int32_t upper, int32_t lower);
    void SetMaskFromDescription(const KX::LuaVar& description);

    int32_t m_BuiltLevel = -1;
    float m_Progress = 0.0f;
    float m_MinProgress;
    std::shared_ptr<KX::Mask> m_Mask;
    std::shared_ptr<KX::Image> m_SourceImage;
    bool m_NeedsRebuild = false;
    bool m_Inverse = false;
    bool m_CanShowWhite = true;
    bool m_CanShowBlack = false;
};

// Registered under "ThresholdSprite": minimum progress 0, set up from the
// description, then laid out.
class ThresholdSprite::ThresholdSpriteFactory : public KX::FactoryFor<ThresholdSprite> {};
