#pragma once
// BalloonDialog: the speech and tip balloon of the levels. A nine-slice frame
// whose tip points at a speaker holds a message label ("message"), optionally
// a portrait ("portrait") and a content node of icons; it pops in when shown,
// pops out when hidden, widens its text to keep it to a few lines and keeps
// itself on the screen. When it has hidden it tells its owner's script
// (`removeMessageDialog`) and goes.
//
// BuildFrame is the shared frame builder: it also shapes the stations' order
// balloons.

#include <cstdint>
#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iInputListener.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"
#include "source/cm/objects/SpriteExt.h"

namespace KX {
class BorderSprite;
class GameNode;
class Label;
class Modifier;
}  // namespace KX

class BalloonDialog : public SpriteExt, public KX::iInputListener {
public:
    enum BalloonAnimation : int32_t { AnimationNone = 0, DialogPopin = 1, DialogPopout = 2, Popin = 3, Popout = 4 };
    enum BalloonTipType : int32_t {
        TipNone = 0,
        TipPoint = 1,
        TipMediumPoint = 2,
        TipLongPoint = 3,
        TipBubble = 4,
        TipCustom = 5
    };
    enum BalloonTipSide : int32_t { TipCenter = 0, TipLeft = 1, TipRight = 2 };

    // The tip hangs this far over the body's bottom edge.
    static constexpr float kTipOverlap = 38.625f;

    BalloonDialog();
    ~BalloonDialog() override;

    // --- node overrides ---
    // The plain rectangle: the sprite's script hook is not asked.
    bool IsInside(float x, float y) override;
    bool IsInputListener() const override { return true; }
    // Reads the balloon's own keys; the input flags of a description are not read.
    void Setup(const KX::LuaVar& description) override;
    // Both bases at once.
    void Reset() override;
    void Describe(KX::LuaVar& description) override;
    void ResetInputState() override;

    // --- placing and laying out ---
    // Points the tip at position + the screen point (taken into the parent's
    // coordinates) + the script's `offset`, then keeps the balloon on screen.
    void PlaceAt(const KX::Pointf& position, const KX::Pointf& screenPoint);
    // Moves the balloon so that its tip lies on the target, moved by (dx, dy).
    void PlaceByTarget(float dx, float dy);
    // Places by the target; widens the text until it has at most
    // `maxLineCount` lines, and moves a balloon that sticks out above the
    // screen down into it.
    void CalculateVerticalPosition();
    // Lays out text, content, portrait and frame for a body at least `width`
    // wide; with measureOnly the frame is sized but nothing moves.
    void ArrangeContents(float width, bool measureOnly);
    // Cancels the running animation and starts one of kind `kind`
    // (BalloonAnimation) after `delayMs`.
    void RunAnimation(int32_t kind, int32_t delayMs);
    // The text of the id, or of id + "_" + the player's selection of the
    // balloon's `upgradeId` when the texts have that.
    void SetTextId(const KX::utf8string& id);

    // --- the script methods ---
    void OnShow();
    void OnShowEnd();
    void OnHide(int32_t delayMs);
    void OnHideEnd();

    // A modifier that calls the function once with the balloon's table.
    static std::shared_ptr<KX::Modifier> MakeLuaCallModifier(BalloonDialog* balloon, const KX::LuaVar& function);

    // Shapes `frame` as a balloon body of width x height with its tip
    // (a descendant named "tip") under its bottom edge. heightOut gets the
    // frame's height once the tip is placed; tipPoint, when given, the tip's
    // point relative to the frame's top-left corner. A custom image picks
    // "balloon_<custom>:gamescene" (or a full "name:section").
    static void BuildFrame(KX::BorderSprite* frame, int width, int height, int tipType, int tipSide, int& heightOut,
                           KX::Pointf* tipPoint, int tipShift, const KX::utf8string& customImage);

    // --- state ---
    int32_t GetShowAnimation() const { return m_ShowAnimation; }
    int32_t GetHideAnimation() const { return m_HideAnimation; }
    bool IsHiding() const { return m_Hiding; }
    bool GetRestrictScreenPosition() const { return m_RestrictScreenPosition; }
    void SetRestrictScreenPosition(bool on) { m_RestrictScreenPosition = on; }
    void SetPaddings(float side, float top, float bottom) {
        m_SidePadding = side;
        m_TopPadding = top;
        m_BottomPadding = bottom;
    }
    float GetBodyWidth() const { return m_BodyWidth; }
    float GetBodyHeight() const { return m_BodyHeight; }
    int32_t GetMaxLineCount() const { return m_MaxLineCount; }
    void SetMaxLineCount(int32_t count) { m_MaxLineCount = count; }
    int32_t GetTipType() const { return m_TipType; }
    int32_t GetTipSide() const { return m_TipSide; }
    const KX::utf8string& GetCustomTip() const { return m_CustomTip; }
    const KX::utf8string& GetBubbleLayer() const { return m_BubbleLayer; }
    const KX::Pointf& GetTipOffset() const { return m_TipOffset; }
    float GetTipShift() const { return m_TipShift; }
    const KX::Pointf& GetTarget() const { return m_Target; }
    KX::GameNode* GetContent() const { return m_Content.Get(); }
    const std::shared_ptr<KX::Modifier>& GetAnimation() const { return m_Animation; }
    // x, y, w, h of the screen in the parent's coordinates, as the last show saw it.
    const float* GetScreenRect() const { return m_ScreenRect; }

    // --- Lua ---
    class BalloonDialogFactory;
    // "BalloonDialog" with base "SpriteExt".
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMethods(KX::LuaVar& classTable);

private:
    KX::Label* Message() const;
    SpriteExt* Portrait() const;
    // The frame again at the body's size with the tip shifted by tipShift.
    void RebuildFrame(int tipShift, const KX::utf8string& customImage, int& frameHeight);
    // The top edge's distance below the screen's top, less 1.
    float DistanceBelowScreenTop() const;
    // The balloon's script hook of that name, called when the running animation ends.
    void QueueAtAnimationEnd(const char* hook);

    int32_t m_ShowAnimation = DialogPopin;
    int32_t m_HideAnimation = DialogPopout;
    bool m_Hiding = false;
    bool m_RestrictScreenPosition = true;
    float m_SidePadding = 0.0f;
    float m_TopPadding = 0.0f;
    float m_BottomPadding = 0.0f;
    float m_BodyWidth = 0.0f;
    float m_BodyHeight = 0.0f;
    int32_t m_MaxLineCount = -1;
    int32_t m_TipType = TipPoint;
    KX::utf8string m_CustomTip;
    KX::utf8string m_BubbleLayer;
    int32_t m_TipSide = TipCenter;
    KX::Pointf m_TipOffset{0.0f, 0.0f};
    float m_TipShift = 0.0f;
    KX::Pointf m_Target{0.0f, 0.0f};
    float m_ContentY = 0.0f;
    KX::SmartPtr<KX::GameNode> m_Content;
    std::shared_ptr<KX::Modifier> m_Animation;
    // The script call queued for the animation's end; it goes with a
    // cancelled animation, which would otherwise run it at once.
    std::shared_ptr<KX::Modifier> m_AnimationEnd;
    float m_ScreenRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The anchor offset the screen rectangle was taken with: the balloon's
    // size, and so its anchor, changes after the show.
    KX::Pointf m_ScreenAnchor{0.0f, 0.0f};
};

// Registered under "BalloonDialog".
class BalloonDialog::BalloonDialogFactory : public KX::FactoryFor<BalloonDialog> {};
