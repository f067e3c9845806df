#pragma once
// Focus9Slice: the tutorial's spotlight. A screen-sized nine-slice frame
// darkens everything but a window that follows one target node every frame;
// scripts show it in a style ("Focus", "Angel", "Devil", "Custom") with an
// opening animation of the window, can bring the target in front of the
// darkening, and hide it again. It draws nothing itself and holds its parts
// as children. The "Angel" style adds a particle light ray above the window.
//
// The styles' frame images are the image resources "focus9slice_focus",
// "focus9slice_angel" and "focus9slice_devil", looked up when a style is
// shown; a style without its image darkens nothing and opens a window of
// size 0, as does "Custom" before setCustomImage found an image.

#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/math/Point_t.h"
#include "engine/widgets/Sprite.h"

namespace KX {
class BorderSprite;
class GameNode;
class Image;
class Modifier;
class ParticleEffect;
}  // namespace KX

class Focus9Slice : public KX::Sprite {
public:
    enum Mode : int { kFocus = 0, kAngel = 1, kDevil = 2, kCustom = 3 };

    Focus9Slice();
    ~Focus9Slice() override;

    // Places the frame, the window and the light ray; only while visible.
    void Tick(int elapsedMs) override;

    // The style's frame image and window, the window's opening animation,
    // the light ray (style 1 only) and, when hidden, the fade in to alpha.
    void Show(int mode, float alpha);
    // Fades out and closes the window; the node hides when the window is
    // closed. A target shown in front goes back to its place at once.
    void Hide();
    // Hidden at once; a target shown in front stays there.
    void Skip();
    // Moves the target right after this node in this node's parent, so it is
    // drawn above the darkening; its old place is remembered.
    void ShowTargetInFront();
    // The first live node of that name in the active scene (depth first);
    // none makes the window follow the hero again.
    void SetFollowTarget(const KX::utf8string& name);
    // The named image becomes the frame's image when it exists.
    void SetCustomImage(const KX::utf8string& name);

    void SetFollowOffset(const KX::Pointf& offset) { m_FollowOffset = offset; }
    const KX::Pointf& GetFollowOffset() const { return m_FollowOffset; }
    void SetTargetScale(float scale) { m_TargetScale = scale; }
    float GetTargetScale() const { return m_TargetScale; }
    int GetMode() const { return m_Mode; }
    KX::GameNode* GetFollowTarget() const { return m_FollowTarget.Get(); }
    KX::GameNode* GetRestorePoint() const { return m_RestorePoint.Get(); }
    KX::ParticleEffect* GetLightRay() const { return m_LightRay.Get(); }
    KX::BorderSprite* GetFrame() const { return m_Frame.Get(); }
    KX::Sprite* GetWindow() const { return m_Window.Get(); }

    // The index of a style name; -1 for any other name.
    static int ModeOf(const KX::utf8string& name);

    class Focus9SliceFactory;
    // "Focus9Slice" with base "Sprite".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ApplyMode();
    void DropLightRay();
    // The target back in its old place, before the restore point.
    void PutTargetBack();
    std::shared_ptr<KX::Image> ModeImage(int mode);

    KX::Pointf m_FollowOffset{0.0f, -75.0f};
    KX::SmartPtr<KX::GameNode> m_FollowTarget;
    float m_TargetScale = 1.0f;
    int m_Mode = kFocus;
    KX::SmartPtr<KX::GameNode> m_RestorePoint;
    KX::SmartPtr<KX::ParticleEffect> m_LightRay;
    std::shared_ptr<KX::Modifier> m_PendingHideStep;
    KX::SmartPtr<KX::BorderSprite> m_Frame;
    KX::SmartPtr<KX::Sprite> m_Window;
    std::shared_ptr<KX::Image> m_ModeImages[3];
};

class Focus9Slice::Focus9SliceFactory : public KX::FactoryFor<Focus9Slice> {};
